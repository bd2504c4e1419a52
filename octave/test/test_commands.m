% Commands of input ICs run in the base workspace; a failing command prints
% the interpreter's error and the control goes on working.
h = new_control ();
presses = 0;
h.addIC2Container ('Button', 4, '10,10,80,30', '10,1,0', 'Off/On', '0,7,0,2', 'presses = presses + 1;');
h.addIC2Container ('Button', 6, '10,60,80,30', '10,1,0', 'Off/On', '0,7,0,2', 'error (''Velmora:test'', ''boom %d'', 42)');
h.addIC2Container ('Button', 8, '10,110,80,30', '10,1,0', 'Off/On', '0,7,0,2', 'state8 = -1; state8 = h.getICValue (8, 0);');

velmora_input (h, 'click', 30, 20);
assert (presses, 1);
assert (h.getICValue (4, 0), 1);
click_from_a_function (h);
assert (presses, 2);
assert (h.getICValue (4, 0), 0);

% The command runs with the new state already stored and can call the control.
velmora_input (h, 'click', 30, 120);
assert (state8, 1);

% Only the press runs the command.
velmora_input (h, 'lbuttondown', 30, 20);
velmora_input (h, 'lbuttonup', 30, 20);
assert (presses, 3);
velmora_input (h, 'mousemove', 35, 22);
assert (presses, 3);

% A failing command: the error is printed, the state changed, nothing thrown.
out = evalc ('velmora_input (h, ''click'', 30, 70)');
assert (~isempty (strfind (out, 'error: in the command of Button 6: boom 42')), out);
assert (h.getICValue (6, 0), 1);
velmora_input (h, 'click', 30, 20);
assert (presses, 4);

% A command longer than 63 characters is cut when it is added, with a
% warning that says what to do instead; when it runs, the error names it.
lastwarn ('');
long = ['x = 1; ' repmat('y', 1, 70)];
h.addIC2Container ('Button', 12, '190,10,80,30', '10,1,0', 'Off/On', '0,7,0,2', long);
[msg, id] = lastwarn ();
assert (id, 'Velmora:commandTruncated');
assert (~isempty (regexp (msg, '^addIC2Container: the command of Button 12 is longer than 63 characters; .*function', 'once')), msg);
lastwarn ('');
h.addIC2Container ('Button', 13, '190,60,80,30', '10,1,0', 'Off/On', '0,7,0,2', long(1:63));
assert (isempty (lastwarn ()));
warning ('error', 'Velmora:commandTruncated');
check_error (@() h.addIC2Container ('Knob', 14, '0,0,10,10', '', '', long), 'Velmora:commandTruncated', 'Knob 14');
warning ('on', 'Velmora:commandTruncated');
out = evalc ('velmora_input (h, ''click'', 210, 20)');
assert (~isempty (strfind (out, 'error: in the command of Button 12: ')), out);

% A command with a parse error is reported the same way.
h.addIC2Container ('Button', 10, '100,10,80,30', '10,1,0', 'Off/On', '0,7,0,2', 'x = 1 + ;');
out = evalc ('velmora_input (h, ''click'', 120, 20)');
assert (~isempty (strfind (out, 'parse error')), out);
assert (h.getICValue (10, 0), 1);

% A command that deletes its own control: the control goes once the click is done.
h.addIC2Container ('Button', 12, '100,60,80,30', '10,1,0', 'Off/On', '0,7,0,2', 'delete (h); deleted_in_command = 1;');
velmora_input (h, 'click', 120, 70);
assert (deleted_in_command, 1);
assert (~isvalid (h));
expect_error (@() h.getICValue (4, 0), 'deleted');

% Two controls, each with its own command.
% Side by side: input is routed by screen position, as a real click is.
a = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 200 100]);
b = actxcontrol ('VELMORA.VelmoraCtrl.1', [300 0 200 100]);
hits = [0 0];
a.addIC2Container ('Button', 1, '0,0,50,30', '10,1,0', 'A', '0,7,0,2', 'hits(1) = hits(1) + 1;');
b.addIC2Container ('Button', 1, '0,0,50,30', '10,1,0', 'B', '0,7,0,2', 'hits(2) = hits(2) + 10;');
velmora_input (a, 'click', 10, 10);
velmora_input (b, 'click', 10, 10);
velmora_input (b, 'click', 10, 10);
assert (hits, [1 20]);
