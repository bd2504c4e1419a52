function velmora_snapshot(h, file)
% velmora_snapshot  Write the picture of a Velmora control to a PNG file.
%
%   velmora_snapshot(h, file) writes the client area of control h, exactly
%   as it is composed on screen (every IC with its regions and overlaps), to
%   the PNG file file.
%
%   Pending events are handled first, so the picture shows the panel as the
%   user would see it now.
%
%   See also actxcontrol, velmora_input, velmora_pump.
  if nargin ~= 2
    error('Velmora:usage', 'Usage: velmora_snapshot(h, file)');
  end
  velmora_mex('snapshot', velmora_handle(h, 'velmora_snapshot'), file);
end
