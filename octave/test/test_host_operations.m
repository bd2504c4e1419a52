% The three host operations under the real interpreter, through a test
% gateway that calls them directly (RunMatlabCommand, ReadMatlabArray,
% WriteMatlabArray).
% RunMatlabCommand: always 1; runs in the base workspace.
assert (velmora_host_test ('eval', 'counter = 1;'), 1);
assert (counter, 1);
assert (velmora_host_test ('eval', 'counter = counter + 1;'), 1);
assert (counter, 2);
assert (eval_from_a_function (), 0);
assert (made_in_base, 5);
assert (velmora_host_test ('eval', ''), 1);

% A failing command prints the interpreter's message and still returns 1.
out = evalc ('r = velmora_host_test (''eval'', ''error (''''Velmora:x'''', ''''broken %d'''', 7)'');');
assert (r, 1);
assert (~isempty (strfind (out, 'error: broken 7')), out);
out = evalc ('r = velmora_host_test (''eval'', ''y = [1 2 3](5);'');');
assert (r, 1);
assert (~isempty (strfind (out, 'error: ')), out);
out = evalc ('r = velmora_host_test (''eval'', ''q = 1 + ;'');');
assert (~isempty (strfind (out, 'parse error')), out);
assert (velmora_host_test ('count'), 7);
% Nothing of the failure is left behind in the base workspace.
assert (velmora_host_test ('eval', 'after_failure = 1;'), 1);
assert (after_failure, 1);

% ReadMatlabArray: min(n, columns) values; -1 for a missing variable.
row = [1 2 3 4 5];
assert (velmora_host_test ('read', 'row', 3), [1 1 2 3]);
assert (velmora_host_test ('read', 'row', 7), [1 1 2 3 4 5 -7 -7]);
col = [1; 2; 3];
assert (velmora_host_test ('read', 'col', 3), [1 1 -7 -7]);
mat = [1 2 3; 4 5 6];
assert (velmora_host_test ('read', 'mat', 6), [1 1 4 2 -7 -7 -7]);
clear missing
assert (velmora_host_test ('read', 'missing', 2), [-1 -7 -7]);
assert (velmora_host_test ('read', 'row', 0), 1);
assert (velmora_host_test ('read', 'row', -3), 1);
s = single ([1.5 2.5]);
assert (velmora_host_test ('read', 's', 2), [1 1.5 2.5]);
u = uint8 ([200 7]);
assert (velmora_host_test ('read', 'u', 2), [1 200 7]);
e = zeros (0, 4);
assert (velmora_host_test ('read', 'e', 4), [1 -7 -7 -7 -7]);
c = {1, 2};
assert (velmora_host_test ('read', 'c', 2), [-1 -7 -7]);
z = [1+1i 2];
assert (velmora_host_test ('read', 'z', 2), [-1 -7 -7]);
sp = sparse ([1 0 2]);
assert (velmora_host_test ('read', 'sp', 3), [-1 -7 -7 -7]);

% WriteMatlabArray: the base variable shows the values; min(n, columns).
w = zeros (1, 4);
assert (velmora_host_test ('write', 'w', [9 8]), 1);
assert (w, [9 8 0 0]);
assert (velmora_host_test ('write', 'w', [1 2 3 4 5 6]), 1);
assert (w, [1 2 3 4]);
wc = zeros (3, 1);
assert (velmora_host_test ('write', 'wc', [5 6 7]), 1);
assert (wc, [5; 0; 0]);
wm = zeros (2, 2);
velmora_host_test ('write', 'wm', [1 2 3]);
assert (wm, [1 0; 2 0]);
clear nothere
assert (velmora_host_test ('write', 'nothere', [1 2]), -1);
assert (~exist ('nothere', 'var'));
wi = int16 ([1 2]);
assert (velmora_host_test ('write', 'wi', [5 6]), -1);
assert (wi, int16 ([1 2]));
% A copy of the variable made before the write keeps its old values.
w = [0 0 0];
w_copy = w;
velmora_host_test ('write', 'w', [4 4 4]);
assert (w, [4 4 4]);
assert (w_copy, [0 0 0]);
