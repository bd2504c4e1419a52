function velmora_callback(handle, id, serial)
% velmora_callback  Runs the callback of an instrument made by velmora_add
% (its command calls this when the user operates it). A callback that fails
% is reported with the instrument it belongs to; the panel goes on.
  state = velmora_registry('get', handle, id);
  if isempty(state) || state.serial ~= serial || isempty(state.callback)
    return;
  end
  ic = VelmoraInstrument(state.control, state.kind, id, serial);
  event = struct('Source', ic, 'Kind', state.kind, 'Id', id);
  cb = state.callback;
  try
    if ischar(cb)
      evalin('base', cb);
    else
      n = nargin(cb);
      if n == 0
        cb();
      elseif n == 1
        cb(ic);
      else
        cb(ic, event);
      end
    end
  catch err
    fprintf(2, 'velmora: the callback of %s instrument %d failed: %s\n', state.kind, id, ...
            err.message);
  end
end
