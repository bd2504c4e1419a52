function text = velmora_describe_value(value)
% A short account of a value for error messages: "the text 'abc'", "the
% number 7", "a 1x3 double".
  if ischar(value) && (isrow(value) || isempty(value))
    if numel(value) > 40
      text = sprintf('a text of %d characters', numel(value));
    else
      text = ['the text ''' value ''''];
    end
  elseif isnumeric(value) && isscalar(value)
    text = ['the number ' num2str(value, 17)];
  elseif islogical(value) && isscalar(value)
    text = mat2str(value);
  else
    sz = size(value);
    text = sprintf('a %s %s', strjoin(arrayfun(@num2str, sz, 'UniformOutput', false), 'x'), ...
                   class(value));
  end
end
