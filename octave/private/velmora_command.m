function text = velmora_command(handle, id, serial)
% The command an instrument of the named-property layer runs when it is
% operated: a call that finds its callback (velmora_callback).
  text = sprintf('velmora_callback(%.17g,%d,%d)', handle, id, serial);
end
