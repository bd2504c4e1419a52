## -*- texinfo -*-
## @deftypefn  {} {} velmora_run (@var{h})
## @deftypefnx {} {} velmora_run (@var{h}, @var{timeout})
## Handle the events of the panel until the window of control @var{h} is
## closed (or @var{timeout} seconds have passed).  The ICs' commands run in the
## base workspace meanwhile; Ctrl-C stops the loop.
##
## On a headless display no event can come from outside, so the loop ends as
## soon as nothing is pending.
## @seealso{velmora_pump, actxcontrol}
## @end deftypefn

function velmora_run (h, timeout)
  if (nargin < 1 || nargin > 2)
    print_usage ();
  endif
  if (nargin < 2)
    timeout = Inf;
  endif
  if (! (isnumeric (timeout) && isscalar (timeout) && timeout >= 0))
    error ("Velmora:badArgument", "velmora_run: TIMEOUT must be a non-negative number of seconds");
  endif
  handle = velmora_handle (h, "velmora_run");
  t0 = tic ();
  ## Each turn waits at most 50 ms for the display, so the interpreter sees
  ## Ctrl-C and the timeout between turns.
  while (velmora_mex ("wait", handle, 0.05))
    if (toc (t0) >= timeout)
      break;
    endif
  endwhile
endfunction
