function handle = velmora_handle(h, caller)
% The gateway's number of a control, or an error naming the caller.
  if ~isa(h, 'VelmoraControl')
    error('Velmora:badHandle', '%s: H must be a Velmora control made by actxcontrol', caller);
  end
  handle = h.Handle;
end
