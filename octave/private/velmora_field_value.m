function v = velmora_field_value(f, value, kind, caller)
% The value a script gave a field, checked against the field's description
% and put in the form its parameter string takes; a value the field cannot
% take is a Velmora:badValue error naming the property, what it takes and
% what was given.
  switch f.type
    case {'number', 'integer', 'boolean', 'colour'}
      if islogical(value) && isscalar(value)
        value = double(value);
      end
      if strcmp(f.type, 'colour') && isnumeric(value) && numel(value) == 3 && ...
            all(value >= 0 & value <= 255 & value == fix(value))
        value = double(value(1)) + 256 * double(value(2)) + 65536 * double(value(3));
      end
      if ~isnumeric(value) || ~isscalar(value) || ~isreal(value) || ~isfinite(value)
        bad(f, kind, value, caller);
      end
      v = double(value);
      if ~strcmp(f.type, 'number') && v ~= fix(v)
        bad(f, kind, value, caller);
      end
      if v < f.min || v > f.max
        bad(f, kind, value, caller);
      end
    case 'choice'
      v = [];
      if ischar(value)
        i = find(strcmpi({f.choices.name}, value), 1);
        if ~isempty(i)
          v = f.choices(i).value;
        end
      elseif isnumeric(value) && isscalar(value) && isreal(value) && isfinite(value) && ...
            value == fix(value)
        v = double(value);
      end
      if isempty(v)
        bad(f, kind, value, caller);
      end
    case 'text'
      if ~(ischar(value) && (isrow(value) || isempty(value))) || numel(value) > f.max
        bad(f, kind, value, caller);
      end
      v = reshape(value, 1, []);
    case 'text list'
      if ischar(value) && (isrow(value) || isempty(value))
        value = strsplit(value, f.separator);
        if numel(value) == 1 && isempty(value{1})
          value = {};
        end
      end
      if ~iscellstr(value) || any(cellfun(@(s) any(s == f.separator), value)) || ...
            numel(strjoin(value, f.separator)) > f.max
        bad(f, kind, value, caller);
      end
      v = reshape(value, 1, []);
    otherwise
      v = value;
  end
end

function bad(f, kind, value, caller)
  takes = f.range;
  switch f.type
    case 'colour'
      takes = 'a colour code (1 .. 15 the palette, else 0x00BBGGRR) or [r g b]';
    case 'choice'
      takes = [f.range ': ' strjoin(arrayfun(@(c) sprintf('%d or ''%s''', c.value, c.name), ...
                                             f.choices(:)', 'UniformOutput', false), ', ')];
    case 'text list'
      takes = sprintf('texts without ''%s'' (a cell of char rows), %s', f.separator, f.range);
    case {'integer', 'boolean'}
      takes = ['a whole number, ' f.range];
  end
  error('Velmora:badValue', '%s: %s of %s takes %s; given %s', caller, f.name, kind, takes, ...
        velmora_describe_value(value));
end
