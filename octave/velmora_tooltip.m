function tip = velmora_tooltip()
% velmora_tooltip  The state of the tracking tooltip of the Velmora controls.
%
%   tip = velmora_tooltip() returns the tooltip that ICs show while they are
%   pressed or dragged: a struct with fields visible (logical), text (char
%   row), x and y (its screen position in pixels).
%
%   See also velmora_input.
  tip = velmora_mex('tooltip');
end
