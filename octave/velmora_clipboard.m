function out = velmora_clipboard(kind, file)
% velmora_clipboard  Read the clipboard that ICs copy their data and pictures to.
%
%   text = velmora_clipboard('text') returns the CF_TEXT data as a char row
%   ('' when there is none).
%   ok = velmora_clipboard('bitmap', file) writes the CF_BITMAP picture to
%   the PNG file file and returns true, or returns false when the clipboard
%   holds no picture.
%
%   See also velmora_input.
  if nargin < 1 || nargin > 2
    error('Velmora:usage', 'Usage: velmora_clipboard(''text'') or velmora_clipboard(''bitmap'', file)');
  end
  if nargin < 2
    out = velmora_mex('clipboard', kind);
  else
    out = velmora_mex('clipboard', kind, file);
  end
end
