function n = velmora_pump()
% velmora_pump  Handle the events pending for every Velmora control.
%
%   n = velmora_pump() handles input from the display, posted messages and
%   repaints, and returns how many events were handled.
%
%   Events are also handled inside every method call and, while Octave waits
%   at its prompt, several times in each tenth of a second; a script that
%   runs a long loop without calling the control calls velmora_pump to keep
%   the panel answering.
%
%   See also velmora_run.
  n = velmora_mex('pump');
end
