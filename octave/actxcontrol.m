function h = actxcontrol(progid, position)
% actxcontrol  Create a Velmora control by its ProgID.
%
%   h = actxcontrol(progid)
%   h = actxcontrol(progid, [x y w h])
%
%   progid is the registered ProgID, 'VELMORA.VelmoraCtrl.1'. The optional
%   position gives the control window's place and size in pixels (default
%   [20 20 640 480]). The control shows in a window titled "Velmora Control"
%   when an X display is available ($DISPLAY) and runs headless otherwise,
%   where velmora_snapshot and velmora_input see and operate it.
%
%   The result is a handle object with the ten methods of the control:
%
%     h = actxcontrol('VELMORA.VelmoraCtrl.1', [100 100 640 480]);
%     h.addIC2Container('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1');
%     h.setICValue(12, 0, 40);
%     v = h.getICValue(12, 0);
%     invoke(h, 'setICValue', 12, 0, 50);
%     delete(h);
%
%   An unknown ProgID is an error naming it. Several controls may exist at
%   once; every method of a deleted control is an error.
%
%   See also VelmoraControl, velmora, velmora_snapshot, velmora_input, velmora_run.
  if nargin < 1 || nargin > 2
    error('Velmora:usage', 'Usage: h = actxcontrol(progid) or actxcontrol(progid, [x y w h])');
  end
  if nargin < 2
    position = [20 20 640 480];
  end
  h = VelmoraControl(progid, position);
end
