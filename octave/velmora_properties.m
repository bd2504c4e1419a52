function props = velmora_properties(kind)
% velmora_properties  The named properties of an instrument kind.
%
%   props = velmora_properties(kind) is a struct array with the fields Name,
%   Type, Default, Range and Description: first the properties of every
%   instrument (Kind, Id, Position, Visible, and Value, Text, Data and
%   Callback where the kind has them), then the kind's own, in the order of
%   its parameter strings. They come from the control's description of
%   every kind, as velmora_doc's pages do.
%
%     struct2table(velmora_properties('Meter'))   % where tables exist
%     {velmora_properties('Knob').Name}
%
%   See also velmora_add, VelmoraInstrument, velmora_doc.
  k = velmora_kind(kind, 'velmora_properties');
  props = k.properties;
end
