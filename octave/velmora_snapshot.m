## -*- texinfo -*-
## @deftypefn {} {} velmora_snapshot (@var{h}, @var{file})
## Write the client area of control @var{h}, exactly as it is composed on
## screen (every IC with its regions and overlaps), to the PNG file @var{file}.
##
## Pending events are handled first, so the picture shows the panel as the
## user would see it now.
## @seealso{actxcontrol, velmora_input, velmora_pump}
## @end deftypefn

function velmora_snapshot (h, file)
  if (nargin != 2)
    print_usage ();
  endif
  velmora_mex ("snapshot", velmora_handle (h, "velmora_snapshot"), file);
endfunction
