classdef VelmoraInstrument
  % VelmoraInstrument  One instrument of a Velmora panel, by its properties.
  %
  %   ic = velmora_add(h, 'Meter', 'Position', [10 10 200 105], 'Value', 40)
  %   ic.Value = 55;  v = ic.Value;  ic.NeedleColor = 12;  ic.Visible = false;
  %   ic.Callback = @(ic, event) disp(ic.Value);
  %   delete(ic)                         % takes it off the panel
  %
  %   Every instrument has Kind, Id, Position, Visible; Value, Text, Data and
  %   Callback where its kind has them; and the properties of its kind
  %   (velmora_properties(kind) lists them with their types, defaults and
  %   ranges). Names match ignoring case. Value and Text go through channel
  %   0 of getICValue/setICValue and getICString/setICString; Data is the
  %   WaveForm's samples as numbers (the first samples given count from 0 by
  %   1; later ones keep the spacing and start). Position [x y] changes move it; any
  %   other property of its kind is a creation field: setting one creates
  %   the instrument again in place, with the same id, value, text, data and
  %   visibility (among overlapping instruments it then lies where a newly
  %   added one lies).
  %
  %   The object names the instrument: copies name the same one, and all of
  %   them are refused (Velmora:deleted) once it is removed or its panel is
  %   closed.
  %
  %   See also velmora_add, velmora_instruments, velmora_properties.

  properties (SetAccess = private)
    Kind = '';
    Id = 0;
  end

  properties (SetAccess = private, Hidden)
    Control = [];   % the VelmoraControl
    Handle = 0;     % its gateway number
    Serial = 0;     % which instrument of this id
  end

  methods

    function ic = VelmoraInstrument(control, kind, id, serial)
      if nargin == 0
        return;
      end
      ic.Control = control;
      ic.Handle = control.Handle;
      ic.Kind = kind;
      ic.Id = id;
      ic.Serial = serial;
    end

    function varargout = subsref(ic, s)
      switch s(1).type
        case '.'
          name = s(1).subs;
          if any(strcmp(name, {'get', 'set', 'delete', 'isvalid', 'disp'}))
            [varargout{1:nargout}] = builtin('subsref', ic, s);
            return;
          end
          if numel(ic) ~= 1
            error('Velmora:usage', 'VelmoraInstrument: read %s of one instrument at a time', name);
          end
          v = get(ic, name);
          if numel(s) > 1
            v = subsref(v, s(2:end));
          end
          varargout{1} = v;
        otherwise
          r = builtin('subsref', ic, s(1));
          if numel(s) > 1
            [varargout{1:max(1, nargout)}] = subsref(r, s(2:end));
          else
            varargout{1} = r;
          end
      end
    end

    function ic = subsasgn(ic, s, value)
      switch s(1).type
        case '.'
          if numel(s) > 1
            value = subsasgn(get(ic, s(1).subs), s(2:end), value);
          end
          set(ic, s(1).subs, value);
        otherwise
          ic = builtin('subsasgn', ic, s, value);
      end
    end

    function v = get(ic, name)
      % get(ic, name): the value of one property.
      [state, k] = live(ic, 'get');
      p = velmora_property(k, name, 'get');
      switch p
        case 'Kind'
          v = ic.Kind;
        case 'Id'
          v = ic.Id;
        case 'Position'
          v = cell2mat(state.values{1});
        case 'Visible'
          v = velmora_mex('ic_visible', ic.Handle, ic.Id);
        case 'Value'
          v = ic.Control.getICValue(ic.Id, 0);
        case 'Text'
          if k.hasString
            v = ic.Control.getICString(ic.Id, 0);
          else
            v = field_of(k, state, 'Text');
          end
        case 'Data'
          v = velmora_mex('ic_getdata', ic.Handle, ic.Id, 0);
        case 'Callback'
          v = state.callback;
        case 'Cells'
          if ~k.hasCells
            v = field_of(k, state, p);  % a kind's own field of that name (LED)
            return;
          end
          nrows = field_of(k, state, 'Rows');
          ncolumns = field_of(k, state, 'Columns');
          v = cell(nrows, ncolumns);
          for c = 1:ncolumns
            for r = 1:nrows
              v{r, c} = ic.Control.getICString(ic.Id, 1000 * c + r);
            end
          end
        otherwise
          v = field_of(k, state, p);
      end
    end

    function ic = set(ic, name, value)
      % set(ic, name, value): gives one property a new value.
      [state, k] = live(ic, 'set');
      p = velmora_property(k, name, 'set');
      switch p
        case {'Kind', 'Id'}
          error('Velmora:badValue', 'set: %s of an instrument cannot be changed', p);
        case 'Position'
          fields = k.parameters{1}.fields;
          if ~isnumeric(value) || numel(value) ~= numel(fields)
            error('Velmora:badValue', 'set: Position of %s takes [%s]; given %s', ic.Kind, ...
                  strjoin(cellfun(@(f) f.name, fields, 'UniformOutput', false), ' '), ...
                  velmora_describe_value(value));
          end
          old = cell2mat(state.values{1});
          for f = 1:numel(fields)
            state.values{1}{f} = velmora_field_value(fields{f}, value(f), ic.Kind, 'set');
          end
          new = cell2mat(state.values{1});
          if isequal(old(3:end), new(3:end))
            velmora_registry('set', ic.Handle, ic.Id, state);
            velmora_mex('ic_move', ic.Handle, ic.Id, new(1), new(2));
          else
            recreate(ic, k, state);
          end
        case 'Visible'
          if ~(islogical(value) || isnumeric(value)) || ~isscalar(value) || ...
                ~any(double(value) == [0 1])
            error('Velmora:badValue', 'set: Visible takes true or false; given %s', ...
                  velmora_describe_value(value));
          end
          velmora_mex('ic_show', ic.Handle, ic.Id, double(value));
        case 'Value'
          if ~(isnumeric(value) || islogical(value)) || ~isscalar(value) || ~isreal(value)
            error('Velmora:badValue', 'set: Value of %s takes a real number; given %s', ...
                  ic.Kind, velmora_describe_value(value));
          end
          ic.Control.setICValue(ic.Id, 0, double(value));
        case 'Text'
          if k.hasString
            if ~ischar(value) || ~(isrow(value) || isempty(value))
              error('Velmora:badValue', 'set: Text of %s takes text; given %s', ic.Kind, ...
                    velmora_describe_value(value));
            end
            ic.Control.setICString(ic.Id, 0, value);
          else
            set_field(ic, k, state, 'Text', value);
          end
        case 'Data'
          if ~(isnumeric(value) || islogical(value)) || ~isreal(value) || ~isvector(value)
            error('Velmora:badValue', 'set: Data of %s takes a real vector; given %s', ...
                  ic.Kind, velmora_describe_value(value));
          end
          % The spacing and start stay; samples given first count from 0 by 1.
          dt = 1;
          x0 = 0;
          if ic.Control.getICArraySize(ic.Id, 0) > 0
            dt = ic.Control.getICArrayDT(ic.Id, 0);
            x0 = ic.Control.getICArrayX0(ic.Id, 0);
          end
          velmora_mex('ic_setdata', ic.Handle, ic.Id, 0, double(value), dt, x0);
        case 'Callback'
          state.callback = velmora_callback_value(value, ic.Kind, 'set');
          velmora_registry('set', ic.Handle, ic.Id, state);
        case 'Cells'
          if k.hasCells
            set_cells(ic, k, state, value);
          else
            set_field(ic, k, state, p, value);
          end
        otherwise
          set_field(ic, k, state, p, value);
      end
    end

    function delete(ic)
      % delete(ic): takes the instrument off its panel.
      for i = 1:numel(ic)
        live(ic(i), 'delete');
        velmora_registry('remove', ic(i).Handle, ic(i).Id);
        velmora_mex('ic_remove', ic(i).Handle, ic(i).Id);
      end
    end

    function tf = isvalid(ic)
      % isvalid(ic): true while the instrument stands on an open panel.
      tf = false(size(ic));
      for i = 1:numel(ic)
        try
          live(ic(i), 'isvalid');
          tf(i) = true;
        catch
        end
      end
    end

    function disp(ic)
      for i = 1:numel(ic)
        if isvalid(ic(i))
          fprintf('  %s instrument %d\n', ic(i).Kind, ic(i).Id);
        else
          fprintf('  deleted %s instrument %d\n', ic(i).Kind, ic(i).Id);
        end
      end
    end

  end

  methods (Access = private)

    % The registry's state of a standing instrument, and its kind; an
    % instrument removed (or its id taken again) or on a closed panel is a
    % Velmora:deleted error.
    function [state, k] = live(ic, caller)
      if numel(ic) ~= 1 || ic.Handle == 0
        error('Velmora:deleted', '%s: not an instrument', caller);
      end
      state = velmora_registry('get', ic.Handle, ic.Id);
      open = ~isempty(state) && state.serial == ic.Serial && ...
             velmora_mex('isopen', ic.Handle) && velmora_mex('ic_stands', ic.Handle, ic.Id);
      if ~open
        error('Velmora:deleted', '%s: the %s instrument %d has been deleted or its panel closed', ...
              caller, ic.Kind, ic.Id);
      end
      k = velmora_kind(ic.Kind, caller);
    end

    % Every cell given, in its row and column: texts as they stand, numbers
    % as num2str writes them.
    function set_cells(ic, k, state, value)
      nrows = field_of(k, state, 'Rows');
      ncolumns = field_of(k, state, 'Columns');
      if isnumeric(value) && isreal(value) && ismatrix(value)
        value = arrayfun(@(x) num2str(x), value, 'UniformOutput', false);
      end
      if ~iscell(value) || ~ismatrix(value) || size(value, 1) > nrows || size(value, 2) > ncolumns || ...
            ~all(cellfun(@(s) ischar(s) && (isrow(s) || isempty(s)) && ~any(s == ','), value(:)))
        error('Velmora:badValue', ...
              'set: Cells of %s takes texts without commas, or numbers, at most %d x %d; given %s', ...
              ic.Kind, nrows, ncolumns, velmora_describe_value(value));
      end
      for c = 1:size(value, 2)
        for r = 1:size(value, 1)
          ic.Control.setICString(ic.Id, 0, sprintf('%d,%d,SET,%s', c, r, value{r, c}));
        end
      end
    end

    function set_field(ic, k, state, name, value)
      i = find(strcmpi(k.fieldNames, name), 1);
      place = k.fieldPlaces(i, :);
      f = k.parameters{place(1)}.fields{place(2)};
      state.values{place(1)}{place(2)} = velmora_field_value(f, value, ic.Kind, 'set');
      recreate(ic, k, state);
    end

    % A creation field changed: the instrument is made again at its id,
    % keeping its value, text, data and visibility.
    function recreate(ic, k, state)
      h = ic.Control;
      id = ic.Id;
      visible = velmora_mex('ic_visible', ic.Handle, id);
      if k.hasValue
        value = h.getICValue(id, 0);
      end
      if k.hasString
        text = h.getICString(id, 0);
      end
      if k.hasData
        data = velmora_mex('ic_getdata', ic.Handle, id, 0);
        dt = h.getICArrayDT(id, 0);
        x0 = h.getICArrayX0(id, 0);
      end
      velmora_registry('set', ic.Handle, id, state);
      velmora_mex('ic_remove', ic.Handle, id);
      strings = velmora_strings(k, state.values, velmora_command(ic.Handle, id, state.serial));
      h.addIC2Container(k.key, id, strings{:});
      if k.hasValue
        h.setICValue(id, 0, value);
      end
      if k.hasString
        h.setICString(id, 0, text);
      end
      if k.hasData && ~isempty(data)
        velmora_mex('ic_setdata', ic.Handle, id, 0, data, dt, x0);
      end
      if ~visible
        velmora_mex('ic_show', ic.Handle, id, 0);
      end
    end

  end
end

function v = field_of(k, state, name)
  i = find(strcmpi(k.fieldNames, name), 1);
  place = k.fieldPlaces(i, :);
  v = state.values{place(1)}{place(2)};
end
