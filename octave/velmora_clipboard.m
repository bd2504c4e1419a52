## -*- texinfo -*-
## @deftypefn  {} {@var{text} =} velmora_clipboard ('text')
## @deftypefnx {} {@var{ok} =} velmora_clipboard ('bitmap', @var{file})
## Read the clipboard that ICs copy their data and pictures to.
##
## @code{velmora_clipboard ('text')} returns the CF_TEXT data as a char row
## ('' when there is none).  @code{velmora_clipboard ('bitmap', file)} writes
## the CF_BITMAP picture to the PNG file @var{file} and returns true, or
## returns false when the clipboard holds no picture.
## @seealso{velmora_input}
## @end deftypefn

function out = velmora_clipboard (kind, file)
  if (nargin < 1 || nargin > 2)
    print_usage ();
  endif
  if (nargin < 2)
    out = velmora_mex ("clipboard", kind);
  else
    out = velmora_mex ("clipboard", kind, file);
  endif
endfunction
