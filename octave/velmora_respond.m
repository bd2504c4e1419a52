function velmora_respond(kind, value)
% velmora_respond  Queue the answer to the next modal UI of a headless control.
%
%   velmora_respond('menu', n)        the next popup menu returns command n
%                                     (0 dismisses it);
%   velmora_respond('file', path)     the next file dialog returns path
%                                     ('' cancels it);
%   velmora_respond('dialog', 'ok')   the next dialog box is closed with OK.
%
%   Answers are used in the order they were queued. A modal UI without a
%   queued answer on a headless display is dismissed at once.
%
%   See also velmora_input.
  if nargin ~= 2
    error('Velmora:usage', 'Usage: velmora_respond(kind, value)');
  end
  velmora_mex('respond', kind, value);
end
