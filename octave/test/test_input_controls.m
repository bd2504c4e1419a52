% A bench of input controls driven as a user drives them, each command
% reading the control's new value back from the script's workspace.
h = new_control (640, 480);
speed = -1; choice = -1; setpoint = ''; range = [];
h.addIC2Container ('Knob', 20, '10,10,120,120', '4,6,9,1,12,10', '0,100,50,1,1,0', 'speed = h.getICValue (20, 0);');
h.addIC2Container ('COMBOX', 21, '150,10,90,24', '10,0,0,0', '10,20,50', 'choice = h.getICValue (21, 0);');
h.addIC2Container ('EDIT', 22, '150,50,120,24', '16,0,0', '12.5', '', 'setpoint = h.getICString (22, 0);');
h.addIC2Container ('ScrollBar', 23, '300,10,200,50', '0,7,12,1,0,15,10,3', '0,100,20,70,1,1', 'range = [h.getICValue(23, 0), h.getICValue(23, 1)];');
h.addIC2Container ('XButton', 24, '10,150,300,30', '10,1,0', 'Off#Slow#Fast', '0,7,0,1,3,0', 'mode = h.getICValue (24, 0);');

% The knob turns with a drag around its centre (from the top, clockwise
% to the right): the command sees the new value.
velmora_input (h, 'drag', 65, 30, [110 70]);
assert (speed > 50);
assert (h.getICValue (20, 0), speed);

% The drop list: the third item, "50", from its menu.
velmora_respond ('menu', 3);
velmora_input (h, 'click', 170, 20);
assert (choice, 50);

% The edit box: typed text reaches the script when the box is left.
velmora_input (h, 'click', 200, 60);
velmora_input (h, 'key', 0, 0, 'end');
velmora_input (h, 'text', 0, 0, '5');
velmora_input (h, 'click', 600, 400);           % elsewhere on the panel
assert (setpoint, '12.55');
assert (h.getICValue (22, 0), 12.55);

% The range slider and the button bar.
h.setICValue (23, 0, 30);
h.setICValue (23, 1, 60);
velmora_input (h, 'click', 480, 35);
assert (numel (range), 2);
velmora_input (h, 'click', 250, 165);
assert (mode, 2);
assert (h.getICValue (24, 0), 2);

% Deleting the control while an edit box has the focus runs no command:
% the handle the command would use is already gone.
leaves = 0;
h.addIC2Container ('EDIT', 25, '300,100,120,24', '16,0,0', '', '', 'leaves = leaves + 1;');
velmora_input (h, 'click', 350, 110);
velmora_input (h, 'click', 600, 400);
assert (leaves, 1);                              % leaving the box runs it
velmora_input (h, 'click', 350, 110);
delete (h);
assert (leaves, 1);                              % deleting the control does not

% Nor at exit, when the interpreter clears its variables (that used to
% crash it).
paths = sprintf ('addpath (''%s''); addpath (''%s''); ', fileparts (which ('velmora_mex')), ...
                 fileparts (which ('actxcontrol')));
code = [paths 'h = actxcontrol (''VELMORA.VelmoraCtrl.1'', [0 0 300 200]); ' ...
        'h.addIC2Container (''EDIT'', 1, ''10,10,100,24'', ''16,0,0'', ''1'', '''', ''s = h.getICString (1, 0);''); ' ...
        'velmora_input (h, ''click'', 50, 20);'];
octave = fullfile (matlabroot (), 'bin', 'octave-cli');
[status, output] = system (sprintf ('"%s" --no-gui --norc --no-history --eval "%s"', octave, code));
if (status ~= 0)
  error ('an exit with a focused edit box ended with status %d:\n%s', status, output);
end

% The grid: one click on a cell opens the entry box with the keyboard; the
% typed text reaches the cell when another cell is clicked.
g = new_control (400, 300);
g.addIC2Container ('Gird', 30, '10,10,300,200', '1,3,40,22,18,4,9', 'Time,Volt,Amp');
velmora_input (g, 'click', 70, 40);      % cell (1, 1)
velmora_input (g, 'text', 0, 0, '2.5');
velmora_input (g, 'click', 240, 95);     % cell (3, 4)
assert (g.getICString (30, 1001), '2.5');
delete (g);
