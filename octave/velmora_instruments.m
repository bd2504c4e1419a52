function list = velmora_instruments(h)
% velmora_instruments  The instruments of a panel made by velmora_add that
% still stand, as a row of VelmoraInstrument in the order of their ids (an
% empty 1x0 when there is none).
%
%   See also velmora_add, VelmoraInstrument.
  handle = velmora_handle(h, 'velmora_instruments');
  ids = velmora_registry('ids', handle);
  list = zeros(1, 0);
  n = 0;
  open = velmora_mex('isopen', handle);
  for id = ids
    state = velmora_registry('get', handle, id);
    if open && velmora_mex('ic_stands', handle, id)
      n = n + 1;
      if n == 1
        list = VelmoraInstrument(h, state.kind, id, state.serial);
      else
        list(n) = VelmoraInstrument(h, state.kind, id, state.serial);
      end
    else
      velmora_registry('remove', handle, id);
    end
  end
end
