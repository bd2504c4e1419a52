% Instruments by their named properties: creation, reading and setting,
% creation fields that make the instrument again, moves, hiding, removal,
% callbacks, data by value, and the errors with their identifiers.
h = new_control(400, 300);

% Every property has its default; the names match ignoring case.
m = velmora_add(h, 'meter', 'position', [10 10 200 105], 'Min', 0, 'MAX', 100, 'Value', 40);
assert(isa(m, 'VelmoraInstrument'));
assert(m.Kind, 'Meter');
assert(m.Id, 1);
assert(m.Value, 40);
assert(m.Position, [10 10 200 105]);
assert(m.Max, 100);
assert(m.NeedleColor, 1);                      % what a missing field reads as
m.Value = 55;
assert(m.Value, 55);
assert(h.getICValue(1, 0), 55);                % the same channel the raw methods reach
assert(get(m, 'value'), 55);

% A creation field makes it again at its id, keeping its value.
m.NeedleColor = 12;
assert(m.NeedleColor, 12);
assert(m.Value, 55);
assert(m.Id, 1);
m.NeedleColor = [255 0 0];                     % [r g b] is the colour code 0x0000FF
assert(m.NeedleColor, 255);

% Ids: the lowest free one, or the one given; a taken one is refused.
led = velmora_add(h, 'LED', 'Position', [220 10 120 40], 'Value', 3.5);
assert(led.Id, 2);
assert(led.Value, 3.5);
assert(led.Cells, 1);                          % the LED's own field, not a grid's cells
led.Cells = 4;
assert(led.Cells, 4);
assert(led.Value, 3.5);
k = velmora_add(h, 'Knob', 'Id', 40, 'Position', [220 60 120 120], 'Min', 0, 'Max', 100);
assert(k.Id, 40);
check_error(@() velmora_add(h, 'LED', 'Id', 40), 'Velmora:badValue', 'Id 40 is taken');
h.addIC2Container('LED', 3, '10,200,60,30');  % a raw instrument's id is skipped
e = velmora_add(h, 'EDIT', 'Position', [10 240 120 24], 'FontSize', 16, 'Text', 'hello');
assert(e.Id, 4);
assert(e.Text, 'hello');
e.Text = 'a text longer than sixty-three characters, which the raw command would cut';
assert(e.Text, 'a text longer than sixty-three characters, which the raw command would cut');

% The kinds' own words in the errors.
check_error(@() velmora_add(h, 'Meterr'), 'Velmora:unknownKind', 'did you mean ''Meter''');
check_error(@() velmora_add(h, 'Meter', 'Postion', [1 1 1 1]), 'Velmora:unknownProperty', ...
            'did you mean ''Position''');
check_error(@() velmora_add(h, 'Meter', 'Position', [1 2 3]), 'Velmora:badValue', ...
            'Position of Meter takes \[X Y Width Height\]');
check_error(@() velmora_add(h, 'Meter', 'Width', -5), 'Velmora:badValue', ...
            'Width of Meter takes a whole number, 0 .. 16384; given the number -5');
check_error(@() velmora_add(h, 'Meter', 'Width', NaN), 'Velmora:badValue', 'Width of Meter');
check_error(@() velmora_add(h, 'Meter', 'Value'), 'Velmora:usage', 'Name, Value pairs');
check_error(@() velmora_add(h, 'Button', 'Callback', 7), 'Velmora:badValue', ...
            'Callback of Button takes a function handle');
check_error(@() set(m, 'NeedleColour', 3), 'Velmora:unknownProperty', 'NeedleColor');
check_error(@() set(m, 'Kind', 'LED'), 'Velmora:badValue', 'cannot be changed');
check_error(@() set(m, 'Value', 'x'), 'Velmora:badValue', 'Value of Meter takes a real number');
check_error(@() set(led, 'Callback', @disp), 'Velmora:unknownProperty', 'LED has no property');
check_error(@() velmora_add(42, 'LED'), 'Velmora:badHandle', 'Velmora control');
x = velmora_add(h, 'XButton', 'Position', [10 130 200 30], 'Count', 3, 'Captions', {'a', 'b', 'c'});
assert(x.Captions, {'a', 'b', 'c'});
check_error(@() set(x, 'Captions', {'a#b'}), 'Velmora:badValue', 'without ''#''');
check_error(@() set(x, 'Look', 'sideways'), 'Velmora:badValue', 'Look of XButton takes');

% Moving keeps the size and the value; a new size makes it again.
k.Value = 30;
k.Position = [230 70 120 120];
assert(k.Position, [230 70 120 120]);
assert(k.Value, 30);
k.Position = [230 70 100 100];
assert(k.Position, [230 70 100 100]);
assert(k.Value, 30);

% Hiding, listing, removing.
k.Visible = false;
assert(~k.Visible);
k.Visible = true;
assert(k.Visible);
check_error(@() set(k, 'Visible', 2), 'Velmora:badValue', 'Visible takes true or false');
list = velmora_instruments(h);
assert(numel(list), 5);
assert(arrayfun(@(i) list(i).Id, 1:5), [1 2 4 5 40]);
copy = led;
delete(led);
check_error(@() copy.Value, 'Velmora:deleted', 'LED instrument 2 has been deleted');
check_error(@() delete(copy), 'Velmora:deleted', 'deleted');
assert(~isvalid(copy));
assert(numel(velmora_instruments(h)), 4);
again = velmora_add(h, 'LED', 'Position', [220 10 120 40]);
assert(again.Id, 2);
check_error(@() copy.Value, 'Velmora:deleted', 'deleted');   % the id's new instrument is another

% The properties of a kind.
p = velmora_properties('knob');
assert(isequal(fieldnames(p)', {'Name', 'Type', 'Default', 'Range', 'Description'}));
names = {p.Name};
assert(isequal(names(1:6), {'Kind', 'Id', 'Position', 'Visible', 'Value', 'Callback'}));
assert(any(strcmp(names, 'PointerColor')));
assert(~any(strcmp(names, 'Command')));
check_error(@() velmora_properties('Nope'), 'Velmora:unknownKind', 'there is no kind');
% A field named as a property of every instrument is named by its kind too.
assert(any(strcmp({velmora_properties('AppButton').Name}, 'AppButtonKind')));
assert(any(strcmp({velmora_properties('RSwitch').Name}, 'RSwitchPosition')));
% The Image's path is its channel 2, not a Text of channel 0.
assert(~any(strcmp({velmora_properties('Image').Name}, 'Text')));

delete(h);
check_error(@() m.Value, 'Velmora:deleted', 'panel closed');
