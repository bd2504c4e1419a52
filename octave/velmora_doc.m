function text = velmora_doc(kind)
% velmora_doc  The reference of the Velmora instruments, in the terminal.
%
%   velmora_doc(kind) prints the reference page of one instrument kind:
%   its parameter strings field by field, its channels, what mouse and
%   keyboard do, and examples. kind is a type key as addIC2Container takes
%   it ('Meter', 'ScrollBar', ...; ASCII case is ignored).
%   velmora_doc() prints the overview: the kinds, the ten methods and
%   their argument rules, parameter strings, colours, automation
%   functions. text = velmora_doc(...) returns the page instead.
%
%   The pages are the Markdown files of doc/ beside this file; their
%   pictures are in doc/instruments/img/. Their tables of fields, channels,
%   menus and keys are made from the module's description of the kinds,
%   which jsondecode(velmora_mex('describe', kind)) gives as a struct.
%
%   See also velmora, actxcontrol.
  folder = fullfile(fileparts(mfilename('fullpath')), 'doc');
  if nargin < 1
    file = fullfile(folder, 'README.md');
  else
    if ~(ischar(kind) && (isempty(kind) || isrow(kind)))
      error('Velmora:badArgument', 'velmora_doc: KIND must be a type key such as ''Meter''');
    end
    % The kinds are those of the module's description, in the reference's
    % order; each has its page.
    kinds = jsondecode(velmora_mex('describe'));
    keys = {kinds.key};
    match = find(strcmpi(keys, kind), 1);
    if isempty(match)
      error('Velmora:unknownKind', 'velmora_doc: no instrument kind ''%s''; the kinds are %s', ...
            kind, strjoin(keys, ', '));
    end
    file = fullfile(folder, 'instruments', [keys{match} '.md']);
  end
  if ~exist(file, 'file')
    error('Velmora:noReference', 'velmora_doc: the reference pages are not installed (%s)', file);
  end
  page = fileread(file);
  % The markers around the parts made from the description are for its tools.
  page = regexprep(page, '<!-- /?kinds[^>]*-->\n', '');
  if nargout > 0
    text = page;
  else
    fprintf('%s', page);
    if isempty(page) || page(end) ~= sprintf('\n')
      fprintf('\n');
    end
  end
end
