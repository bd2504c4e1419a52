function tf = isvalid(h)
% isvalid  True while a Velmora control made by actxcontrol still exists.
%
%   tf = isvalid(h) is false once delete(h) has destroyed the control (also
%   when a command of one of its ICs deleted it), and once the user has
%   closed its window: its methods then raise Velmora:closed, and delete(h)
%   still frees it.
%
%   In MATLAB the handle class answers isvalid itself; this function serves
%   Octave, whose handle class has none.
%
%   See also actxcontrol, VelmoraControl.
  if nargin ~= 1
    error('Velmora:usage', 'Usage: tf = isvalid(h)');
  end
  if ~isa(h, 'VelmoraControl')
    error('Velmora:badHandle', 'isvalid: H must be a Velmora control made by actxcontrol');
  end
  tf = h.Handle ~= 0 && velmora_mex('isvalid', h.Handle);
end
