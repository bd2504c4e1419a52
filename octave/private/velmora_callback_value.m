function cb = velmora_callback_value(value, kind, caller)
% A callback as the layer keeps it: a function handle, or text run in the
% base workspace ('' for none).
  if isa(value, 'function_handle') || (ischar(value) && (isrow(value) || isempty(value)))
    cb = value;
    return;
  end
  error('Velmora:badValue', ...
        '%s: Callback of %s takes a function handle f(ic, event) or text; given %s', caller, ...
        kind, velmora_describe_value(value));
end
