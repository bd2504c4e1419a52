## -*- texinfo -*-
## @deftypefn {} {@var{n} =} velmora_pump ()
## Handle the events that are pending for every control (input from the
## display, posted messages, repaints) and return how many were handled.
##
## Events are also handled inside every method call and, while Octave waits
## at its prompt, several times in each tenth of a second; a script that runs
## a long loop without calling the control calls @code{velmora_pump} to keep
## the panel answering.
## @seealso{velmora_run}
## @end deftypefn

function n = velmora_pump ()
  if (nargin != 0)
    print_usage ();
  endif
  n = velmora_mex ("pump");
endfunction
