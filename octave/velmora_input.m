function velmora_input(h, kind, x, y, extra)
% velmora_input  Synthetic input to a Velmora control, routed as a real event.
%
%   velmora_input(h, kind, x, y)
%   velmora_input(h, kind, x, y, extra)
%
%   The input happens at client point (x, y) of control h: the window under
%   the point gets it (window regions and z-order honoured), or the window
%   that has captured the mouse. kind is one of:
%
%     'lbuttondown', 'lbuttonup', 'mousemove', 'lbuttondblclk', 'rbuttondown'
%               a single mouse event at the point;
%     'click'   button down and up at the point;
%     'drag'    button down at the point, moves to extra = [x2 y2], up there;
%     'text'    the characters of extra typed into the window that has the
%               focus;
%     'key'     the key named by extra: 'return', 'tab', 'escape',
%               'backspace', 'delete', 'left', 'right', 'up', 'down',
%               'home', 'end', 'pageup', 'pagedown', 'space';
%     'close'   the user closes the control's window (as with its frame's
%               close button); the point is not used. From then on the
%               control's methods and functions raise Velmora:closed.
%
%   Kinds and key names are read in any case ('Return' is 'return').
%
%   The events are handled before the function returns; commands that the
%   ICs run happen in the base workspace as with a real click.
%
%   See also velmora_snapshot, velmora_respond, velmora_tooltip.
  if nargin < 4 || nargin > 5
    error('Velmora:usage', 'Usage: velmora_input(h, kind, x, y) or velmora_input(h, kind, x, y, extra)');
  end
  handle = velmora_handle(h, 'velmora_input');
  if nargin < 5
    velmora_mex('input', handle, kind, x, y);
  else
    velmora_mex('input', handle, kind, x, y, extra);
  end
end
