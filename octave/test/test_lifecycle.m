% Creation and deletion of controls through the class factory.

% An unknown ProgID is an error naming it.
expect_error (@() actxcontrol ('NO.SuchThing.7', [0 0 10 10]), 'NO\.SuchThing\.7');
expect_error (@() actxcontrol (42, [0 0 10 10]), 'ProgID');
expect_error (@() actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 10]), '\[x y w h\]');
expect_error (@() actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 0 10]), 'positive');
expect_error (@() actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 NaN 10]), 'position');
expect_error (@() actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 1e6 10]), 'at most');
assert (velmora_mex ('count'), 0);

% Default position; int32 positions are fine too.
h = actxcontrol ('VELMORA.VelmoraCtrl.1');
assert (isvalid (h));
g = actxcontrol ('VELMORA.VelmoraCtrl.1', int32 ([5 5 200 100]));
assert (velmora_mex ('count'), 2);

% Two controls at once keep their own ICs apart.
h.addIC2Container ('LED', 3, '10,10,120,40', '0,255,5,1', '7');
g.addIC2Container ('LED', 3, '10,10,120,40', '0,255,5,1', '9');
assert (h.getICValue (3, 0), 7);
assert (g.getICValue (3, 0), 9);
h.setICValue (3, 0, 70);
assert (g.getICValue (3, 0), 9);
assert (h.getICValue (3, 0), 70);

% After delete every method is an error naming it, not a crash; delete twice is fine.
delete (g);
assert (~isvalid (g));
assert (velmora_mex ('count'), 1);
expect_error (@() g.getICValue (3, 0), 'getICValue: the control has been deleted');
expect_error (@() g.setICArray (3, 0, 4, 'y', 1, 0), 'setICArray: the control has been deleted');
expect_error (@() invoke (g, 'setICString', 3, 0, 'x'), 'setICString: the control has been deleted');
expect_error (@() velmora_snapshot (g, 'x.png'), 'deleted');
delete (g);
disp (g);
assert (h.getICValue (3, 0), 70);

% The user closes the window: the control says so. isvalid is false, every
% method and automation function raises Velmora:closed naming itself, and
% delete still destroys it.
c = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 100 50]);
c.addIC2Container ('LED', 3, '0,0,50,20', '0,255,3,1', '4');
velmora_input (c, 'close', 0, 0);
assert (~isvalid (c));
calls = {@() c.addIC2Container('LED', 4, '0,0,50,20', '0,255,3,1', '4'), 'addIC2Container'
         @() c.getICValue (3, 5), 'getICValue'
         @() c.setICValue (3, 0, 1), 'setICValue'
         @() c.getICString (3, 0), 'getICString'
         @() invoke (c, 'setICString', 3, 0, 'x'), 'setICString'
         @() c.getICArraySize (3, 0), 'getICArraySize'
         @() c.getICArrayX0 (3, 0), 'getICArrayX0'
         @() c.getICArrayDT (3, 0), 'getICArrayDT'
         @() c.getICArray (3, 0, 4, 'y'), 'getICArray'
         @() c.setICArray (3, 0, 4, 'y', 1, 0), 'setICArray'
         @() velmora_input (c, 'click', 1, 1), 'velmora_input'
         @() velmora_snapshot (c, 'x.png'), 'velmora_snapshot'
         @() velmora_web (c), 'velmora_web'};
y = zeros (1, 4);
for i = 1:size (calls, 1)
  check_error (calls{i, 1}, 'Velmora:closed', ['^' calls{i, 2} ': the control''s window is closed$']);
end
velmora_run (c);  % returns at once: the window is closed
delete (c);
assert (velmora_mex ('count'), 1);

% The last reference going away deletes the control.
k = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 50 50]);
assert (velmora_mex ('count'), 2);
clear k
assert (velmora_mex ('count'), 1);

% A stale number never reaches a newer control.
n = h.Handle;
delete (h);
h2 = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 50 50]);
assert (h2.Handle ~= n);
expect_error (@() velmora_mex (2, n, 1, 0), 'deleted');

% Many controls, then clear all: every control goes, the gateway stays usable.
c = cell (1, 20);
for i = 1:20
  c{i} = actxcontrol ('VELMORA.VelmoraCtrl.1', [i i 60 40]);
  c{i}.addIC2Container ('LED', 1, '0,0,50,20', '0,255,3,1', num2str (i));
end
assert (c{13}.getICValue (1, 0), 13);
clear all
assert (velmora_mex ('count'), 0);
h = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 50 50]);
assert (h.getICValue (99, 4), 4);
% Left alive on purpose: exit must destroy it without a crash.
