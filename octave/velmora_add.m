function ic = velmora_add(h, kind, varargin)
% velmora_add  Add an instrument by its named properties.
%
%   ic = velmora_add(h, kind, Name, Value, ...) creates an instrument of the
%   kind on the control h and returns its VelmoraInstrument. Names are the
%   kind's properties (velmora_properties(kind)), matched ignoring case;
%   every property not given has its default. 'Id' picks the id; otherwise
%   the lowest free one is taken.
%
%     m = velmora_add(h, 'Meter', 'Position', [10 10 200 105], 'Value', 40);
%     b = velmora_add(h, 'Button', 'Position', [10 130 90 30], 'Label', 'Off/On', ...
%                     'Callback', @(ic, event) disp(ic.Value));
%
%   Errors: Velmora:unknownKind and Velmora:unknownProperty name the
%   nearest names; Velmora:badValue names the property, what it takes and
%   what was given.
%
%   See also VelmoraInstrument, velmora_instruments, velmora_properties.
  handle = velmora_handle(h, 'velmora_add');
  k = velmora_kind(kind, 'velmora_add');
  if mod(numel(varargin), 2) ~= 0
    error('Velmora:usage', 'velmora_add: properties come in Name, Value pairs');
  end
  values = cell(1, numel(k.parameters));
  for p = 1:numel(k.parameters)
    values{p} = cellfun(@(f) f.defaultValue, k.parameters{p}.fields, 'UniformOutput', false);
  end
  id = [];
  callback = '';
  later = {};  % properties set once it stands: Value, Text, Data, Visible
  for i = 1:2:numel(varargin)
    name = varargin{i};
    value = varargin{i + 1};
    if ischar(name) && strcmpi(name, 'Id')
      if ~isnumeric(value) || ~isscalar(value) || ~isreal(value) || value ~= fix(value) || ...
            value < 1 || value > 2147483647
        error('Velmora:badValue', 'velmora_add: Id takes a whole number from 1 to 2147483647; given %s', ...
              velmora_describe_value(value));
      end
      id = double(value);
      continue;
    end
    p = velmora_property(k, name, 'velmora_add');
    switch p
      case 'Kind'
        error('Velmora:badValue', 'velmora_add: Kind is the second argument');
      case 'Position'
        fields = k.parameters{1}.fields;
        if ~isnumeric(value) || numel(value) ~= numel(fields)
          error('Velmora:badValue', 'velmora_add: Position of %s takes [%s]; given %s', k.key, ...
                strjoin(cellfun(@(f) f.name, fields, 'UniformOutput', false), ' '), ...
                velmora_describe_value(value));
        end
        for f = 1:numel(fields)
          values{1}{f} = velmora_field_value(fields{f}, value(f), k.key, 'velmora_add');
        end
      case 'Callback'
        callback = velmora_callback_value(value, k.key, 'velmora_add');
      otherwise
        % Value and Text fill the kind's field of that name at creation
        % (the picture is then the raw call's); otherwise they wait.
        i = find(strcmpi(k.fieldNames, p), 1);
        if isempty(i)
          later(end + 1, :) = {p, value};
          continue;
        end
        place = k.fieldPlaces(i, :);
        f = k.parameters{place(1)}.fields{place(2)};
        values{place(1)}{place(2)} = velmora_field_value(f, value, k.key, 'velmora_add');
    end
  end
  if isempty(id)
    id = 1;
    while velmora_mex('ic_stands', handle, id) || ~isempty(velmora_registry('get', handle, id))
      id = id + 1;
    end
  elseif velmora_mex('ic_stands', handle, id)
    error('Velmora:badValue', 'velmora_add: Id %d is taken by an instrument of the panel', id);
  end
  state.serial = velmora_registry('serial');
  state.kind = k.key;
  state.control = h;
  state.values = values;
  state.callback = callback;
  strings = velmora_strings(k, values, velmora_command(handle, id, state.serial));
  h.addIC2Container(k.key, id, strings{:});
  if ~velmora_mex('ic_stands', handle, id)
    error('Velmora:badValue', 'velmora_add: the %s could not be created (is the panel open?)', k.key);
  end
  velmora_registry('set', handle, id, state);
  ic = VelmoraInstrument(h, k.key, id, state.serial);
  for i = 1:size(later, 1)
    ic = set(ic, later{i, 1}, later{i, 2});
  end
end
