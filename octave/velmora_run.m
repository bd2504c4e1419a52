function velmora_run(h, timeout)
% velmora_run  Handle the events of a panel until its window is closed.
%
%   velmora_run(h)
%   velmora_run(h, timeout)
%
%   Handles the events of the panel until the window of control h is closed
%   (or timeout seconds have passed). The ICs' commands run in the base
%   workspace meanwhile; Ctrl-C stops the loop.
%
%   On a headless display no event can come from outside, so the loop ends
%   as soon as nothing is pending.
%
%   See also velmora_pump, actxcontrol.
  if nargin < 1 || nargin > 2
    error('Velmora:usage', 'Usage: velmora_run(h) or velmora_run(h, timeout)');
  end
  if nargin < 2
    timeout = Inf;
  end
  if ~(isnumeric(timeout) && isscalar(timeout) && timeout >= 0)
    error('Velmora:badArgument', 'velmora_run: TIMEOUT must be a non-negative number of seconds');
  end
  handle = velmora_handle(h, 'velmora_run');
  t0 = tic();
  % Each turn waits at most 50 ms for the display, so the interpreter sees
  % Ctrl-C and the timeout between turns.
  while velmora_mex('wait', handle, 0.05)
    if toc(t0) >= timeout
      break;
    end
  end
end
