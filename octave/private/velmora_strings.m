function strings = velmora_strings(k, values, command)
% The parameter strings p1 .. pN of an instrument from the values of its
% fields (values{p}{f}), every field written out, the command text in the
% command field.
  strings = cell(1, numel(k.parameters));
  for p = 1:numel(k.parameters)
    param = k.parameters{p};
    vals = values{p};
    switch param.codec
      case 'integers'
        strings{p} = strjoin(cellfun(@(v) sprintf('%d', v), vals, 'UniformOutput', false), ',');
      case 'numbers'
        strings{p} = strjoin(cellfun(@(v) sprintf('%.17g', v), vals, 'UniformOutput', false), ',');
      case 'text list'
        strings{p} = strjoin(vals{1}, param.fields{1}.separator);
      otherwise
        strings{p} = vals{1};
    end
  end
  if ~isempty(k.command)
    strings{k.command(1)} = command;
  end
end
