## -*- texinfo -*-
## @deftypefn {} {@var{tip} =} velmora_tooltip ()
## The state of the tracking tooltip that ICs show while they are pressed or
## dragged: a struct with fields @code{visible} (logical), @code{text} (char
## row), @code{x} and @code{y} (its screen position in pixels).
## @seealso{velmora_input}
## @end deftypefn

function tip = velmora_tooltip ()
  if (nargin != 0)
    print_usage ();
  endif
  tip = velmora_mex ("tooltip");
endfunction
