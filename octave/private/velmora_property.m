function name = velmora_property(k, name, caller)
% The property's own spelling for a name given in any case; a name the kind
% has no property of is a Velmora:unknownProperty error naming the nearest.
  names = {k.properties.Name};
  if ~ischar(name) || ~isrow(name)
    error('Velmora:unknownProperty', '%s: a property name must be text', caller);
  end
  i = find(strcmpi(names, name), 1);
  if isempty(i)
    error('Velmora:unknownProperty', '%s: %s has no property ''%s''%s', caller, k.key, name, ...
          velmora_nearest(name, names));
  end
  name = names{i};
end
