function k = velmora_kind(name, caller)
% The description of one instrument kind as the named-property layer uses
% it, read once from the control module's own description of every kind:
% its key, its parameter strings (p1 .. pN, each with its fields) and the
% property list (velmora_properties). The key matches ignoring case. An
% unknown kind is a Velmora:unknownKind error naming the nearest kinds.
  persistent kinds keys;
  if isempty(kinds)
    all = as_cell(jsondecode(velmora_mex('describe')));
    kinds = cell(1, numel(all));
    keys = cell(1, numel(all));
    for i = 1:numel(all)
      kinds{i} = prepare(all{i});
      keys{i} = kinds{i}.key;
    end
  end
  if nargin == 0
    k = keys;
    return;
  end
  if nargin < 2
    caller = 'velmora';
  end
  if ~ischar(name) || ~isrow(name)
    error('Velmora:unknownKind', '%s: the kind must be text, one of %s', caller, strjoin(keys, ', '));
  end
  i = find(strcmpi(keys, name), 1);
  if isempty(i)
    error('Velmora:unknownKind', '%s: there is no kind ''%s''%s', caller, name, ...
          velmora_nearest(name, keys));
  end
  k = kinds{i};
end

function k = prepare(d)
  k.key = d.key;
  k.summary = d.summary;
  params = as_cell(d.parameters);
  k.parameters = cell(1, numel(params));
  for p = 1:numel(params)
    fields = as_cell(params{p}.fields);
    for f = 1:numel(fields)
      fields{f} = prepare_field(fields{f});
    end
    k.parameters{p} = struct('codec', params{p}.codec, 'fields', {fields});
  end
  channels = as_cell(d.channels);
  % Value and text are channel 0 (a kind that serves them on another
  % channel only, the Image's path on 2, has neither).
  zero = cellfun(@(c) strcmp(c.m, 'any') || strcmp(strtrim(strtok(c.m, ',')), '0'), channels);
  methods = cellfun(@(c) c.method, channels(zero), 'UniformOutput', false);
  k.hasValue = any(strcmp(methods, 'getICValue')) && any(strcmp(methods, 'setICValue'));
  k.hasString = any(strcmp(methods, 'getICString')) && any(strcmp(methods, 'setICString'));
  k.hasData = any(strcmp(methods, 'setICArray')) && any(strcmp(methods, 'getICArray'));
  % A table whose cells are string channels 1000c + r (the grid).
  k.hasCells = any(cellfun(@(c) strcmp(c.method, 'getICString') && strcmp(c.m, '1000c + r'), ...
                           channels));
  % Where each field stands: parameter p, field f.
  k.command = [];
  names = {};
  places = zeros(0, 2);
  for p = 1:numel(k.parameters)
    fields = k.parameters{p}.fields;
    for f = 1:numel(fields)
      if strcmp(fields{f}.name, 'Command') && strcmp(fields{f}.type, 'text')
        k.command = [p f];
      else
        % A field named as a property of every instrument is named by its
        % kind too: AppButton's Kind is AppButtonKind.
        name = fields{f}.name;
        if any(strcmp(name, {'Kind', 'Id', 'Position', 'Visible', 'Data', 'Callback'}))
          name = [k.key name];
          k.parameters{p}.fields{f}.name = name;
        end
        names{end + 1} = name;
        places(end + 1, :) = [p f];
      end
    end
  end
  k.fieldNames = names;
  k.fieldPlaces = places;
  k.properties = property_list(k);
end

function f = prepare_field(f)
  switch f.type
    case {'text'}
      f.defaultValue = f.default;
    case {'text list'}
      if isempty(f.default)
        f.defaultValue = {};
      else
        f.defaultValue = strsplit(f.default, f.separator);
      end
    otherwise
      f.defaultValue = str2double(f.default);
  end
  if isempty(f.min)
    f.min = -Inf;
  end
  if isempty(f.max)
    f.max = Inf;
  end
  if isempty(f.choices)
    f.choices = struct('value', {}, 'name', {});
  end
end

% The properties every instrument has, then the kind's own fields.
function props = property_list(k)
  p1 = k.parameters{1}.fields;
  box = strjoin(cellfun(@(f) f.name, p1, 'UniformOutput', false), ' ');
  props = struct('Name', {}, 'Type', {}, 'Default', {}, 'Range', {}, 'Description', {});
  props(end + 1) = prop('Kind', 'text', k.key, 'read only', 'the kind of instrument');
  props(end + 1) = prop('Id', 'integer', [], 'read only; chosen at creation', ...
                        'the child-window id the ten methods address');
  props(end + 1) = prop('Position', 'numbers', cellfun(@(f) f.defaultValue, p1), ...
                        ['[' box ']'], 'where it stands; a new place moves it');
  props(end + 1) = prop('Visible', 'boolean', true, 'true or false', 'shown on the panel');
  if k.hasValue
    props(end + 1) = prop('Value', 'number', 0, 'a number', ...
                          'channel 0 through getICValue and setICValue');
  end
  if k.hasString || any(strcmp(k.fieldNames, 'Text'))
    props(end + 1) = prop('Text', 'text', '', 'text', ...
                          'channel 0 through getICString and setICString, or its text field');
  end
  if k.hasData
    props(end + 1) = prop('Data', 'numbers', [], 'a real vector', ...
                          'the samples, read and written as numbers');
  end
  if k.hasCells
    props(end + 1) = prop('Cells', 'text matrix', {}, ...
                          'a cell matrix of texts or a numeric matrix, Rows x Columns at most', ...
                          'the texts of the cells, row r and column c at (r, c)');
  end
  if ~isempty(k.command)
    props(end + 1) = prop('Callback', 'function', '', ...
                          'a function handle f(ic, event), or text run in the base workspace', ...
                          'called when the user operates the instrument');
  end
  generic = {props.Name};
  for i = 1:numel(k.fieldNames)
    if any(strcmpi(generic, k.fieldNames{i}))
      continue;  % the property of every instrument stands for it
    end
    place = k.fieldPlaces(i, :);
    f = k.parameters{place(1)}.fields{place(2)};
    range = f.range;
    if ~isempty(f.choices)
      range = [range ': ' strjoin(arrayfun(@(c) sprintf('%d %s', c.value, c.name), ...
                                          f.choices(:)', 'UniformOutput', false), ', ')];
    end
    props(end + 1) = prop(f.name, f.type, f.defaultValue, range, f.description);
  end
end

function s = prop(name, type, default, range, description)
  s = struct('Name', name, 'Type', type, 'Default', {default}, 'Range', range, ...
             'Description', description);
end

% JSON arrays as jsondecode gives them (a struct array, a cell, or [] when
% empty) as a cell of structs.
function c = as_cell(x)
  if isstruct(x)
    c = num2cell(x(:)');
  elseif iscell(x)
    c = x(:)';
  else
    c = {};
  end
end
