## -*- texinfo -*-
## @deftypefn {} {} velmora_respond (@var{kind}, @var{value})
## Queue the answer to the next modal UI (popup menu, file dialog, dialog box)
## of a headless control.
##
## @table @code
## @item velmora_respond ('menu', n)
## the next popup menu returns command @var{n} (0 dismisses it);
## @item velmora_respond ('file', path)
## the next file dialog returns @var{path} ('' cancels it);
## @item velmora_respond ('dialog', 'ok')
## the next dialog box is closed with OK.
## @end table
##
## Answers are used in the order they were queued.  A modal UI without a
## queued answer on a headless display is dismissed at once.
## @seealso{velmora_input}
## @end deftypefn

function velmora_respond (kind, value)
  if (nargin != 2)
    print_usage ();
  endif
  velmora_mex ("respond", kind, value);
endfunction
