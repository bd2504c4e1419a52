% Every method through the real gateway, as methods and through invoke.
h = new_control ();

% addIC2Container returns 0, with all eight strings or with trailing ones omitted.
assert (h.addIC2Container ('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0', '0,100,25,10,12,6,1', '', '', '', '', ''), 0);
assert (h.addIC2Container ('LED', 5, '200,20,120,40', '0,255,5,1', '3'), 0);
assert (h.addIC2Container ('WaveForm', 7, '200,80,180,120', '10,1,40,0,8,255', '-1,1'), 0);
assert (h.addIC2Container ('NoSuchIC', 9), 0);

% Values.
assert (h.setICValue (12, 0, 40), 0);
assert (h.getICValue (12, 0), 40);
assert (h.getICValue (5, 0), 3);
assert (invoke (h, 'setICValue', 5, 0, 12.5), 0);
assert (invoke (h, 'getICValue', 5, 0), 12.5);
assert (getICValue (h, 5, 0), 12.5);           % function syntax
% No IC answers: the value is the channel number.
assert (h.getICValue (99, 3), 3);
assert (h.getICValue (9, -2), -2);

% Strings: a string command nobody answers leaves its text in the block,
% which the next unanswered getICString returns.
assert (h.setICString (99, 0, 'hello panel'), 0);
assert (h.getICString (99, 1), 'hello panel');
assert (ischar (h.getICString (99, 1)));
assert (invoke (h, 'getICString', 99, 0), 'hello panel');
h.setICString (99, 0, '');
assert (h.getICString (99, 0), '');
long = repmat ('x', 1, 9000);                  % longer than the block holds
h.setICString (99, 0, long);
s = h.getICString (99, 0);
assert (numel (s), 8191);

% Arrays: the WaveForm takes the samples and gives them back.
y = sin ((0:39) / 4);
assert (h.setICArray (7, 0, 40, 'y', 0.5, -2), 0);
assert (h.getICArraySize (7, 0), 40);
assert (h.getICArrayDT (7, 0), 0.5);
assert (h.getICArrayX0 (7, 0), -2);
z = zeros (1, 40);
assert (h.getICArray (7, 0, 40, 'z'), 0);
assert (z, y);
assert (invoke (h, 'getICArraySize', 7, 0), 40);

% invoke lists the methods and refuses unknown names.
list = invoke (h);
assert (numel (list), 10);
assert (list{1}, 'addIC2Container(ICName, id, p1, p2, p3, p4, p5, p6, p7, p8)');
assert (list{10}, 'setICArray(id, m, len, data, dt, x0)');
assert (list{5}, 'setICString(id, m, s)');
expect_error (@() invoke (h, 'getICValues', 1, 0), 'no method ''getICValues''');
expect_error (@() invoke (h, 'getivalue', 1, 0), 'no method');

% Snapshots of the panel show what the methods did.
out = getenv ('VELMORA_TEST_OUTPUT');
if (isempty (out)) out = tempdir (); end
if (~exist (out, 'dir')) mkdir (out); end
velmora_snapshot (h, fullfile (out, 'methods.png'));
delete (h);
