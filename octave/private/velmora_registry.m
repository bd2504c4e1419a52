function varargout = velmora_registry(op, varargin)
% What the named-property layer knows of each instrument it made, by control
% and id: its kind, its serial (a removed instrument's objects stay refused
% when the id is taken again), the values of its fields and its callback.
%   s = velmora_registry('get', handle, id)        [] when unknown
%   velmora_registry('set', handle, id, s)
%   velmora_registry('remove', handle, id)
%   ids = velmora_registry('ids', handle)
%   n = velmora_registry('serial')                 a new serial
  persistent states serial;
  if isempty(states)
    states = containers.Map('KeyType', 'char', 'ValueType', 'any');
    serial = 0;
  end
  switch op
    case 'get'
      key = sprintf('%.17g/%d', varargin{1}, varargin{2});
      if isKey(states, key)
        varargout{1} = states(key);
      else
        varargout{1} = [];
      end
    case 'set'
      states(sprintf('%.17g/%d', varargin{1}, varargin{2})) = varargin{3};
    case 'remove'
      key = sprintf('%.17g/%d', varargin{1}, varargin{2});
      if isKey(states, key)
        remove(states, key);
      end
    case 'ids'
      prefix = sprintf('%.17g/', varargin{1});
      all = keys(states);
      mine = all(strncmp(all, prefix, numel(prefix)));
      varargout{1} = sort(cellfun(@(k) str2double(k(numel(prefix) + 1:end)), mine));
    case 'serial'
      serial = serial + 1;
      varargout{1} = serial;
  end
end
