% Arrays in both directions with row, column and matrix variables of the
% base workspace: only the column count limits a copy.
h = new_control ();
h.addIC2Container ('WaveForm', 1, '0,0,300,200', '10,1,50,0,8,255', '-10,10');

% Row vector in, row vector out; len larger than the variable: zeros after it.
row = 1:20;
h.setICArray (1, 0, 50, 'row', 0.1, 5);
assert (h.getICArraySize (1, 0), 50);
assert (h.getICArrayDT (1, 0), 0.1);
assert (h.getICArrayX0 (1, 0), 5);
out = -ones (1, 60);
h.getICArray (1, 0, 60, 'out');
assert (out(1:20), 1:20);
assert (out(21:50), zeros (1, 30));
assert (out(51:60), zeros (1, 10));      % past the channel's count: zeros

% A shorter variable is filled as far as it has columns.
short = nan (1, 10);
h.getICArray (1, 0, 60, 'short');
assert (short, 1:10);
% len limits too.
lim = nan (1, 10);
h.getICArray (1, 0, 3, 'lim');
assert (lim(1:3), 1:3);
assert (all (isnan (lim(4:10))));

% A 3 x 1 column gives one value (and receives one).
col = [7; 8; 9];
h.setICArray (1, 0, 3, 'col', 1, 0);
back = zeros (1, 3);
h.getICArray (1, 0, 3, 'back');
assert (back, [7 0 0]);
colout = [1; 1; 1];
h.getICArray (1, 0, 3, 'colout');
assert (colout, [7; 1; 1]);

% A 2 x 3 matrix: the first 3 of its column-major data.
mat = [1 2 3; 4 5 6];
h.setICArray (1, 0, 6, 'mat', 1, 0);
h.getICArray (1, 0, 6, 'back6');   % no such variable: nothing written, no error
assert (~exist ('back6', 'var'));
v = zeros (1, 6);
h.getICArray (1, 0, 6, 'v');
assert (v, [1 4 2 0 0 0]);
matout = zeros (2, 2);
h.getICArray (1, 0, 6, 'matout');
assert (matout, [1 0; 4 0]);

% A missing variable gives zeros; other numeric classes are read as numbers.
clear nothing_here
h.setICArray (1, 0, 4, 'nothing_here', 1, 0);
v = ones (1, 4);
h.getICArray (1, 0, 4, 'v');
assert (v, zeros (1, 4));
i8 = int8 ([-3 4 5]);
h.setICArray (1, 0, 3, 'i8', 1, 0);
v = ones (1, 3);
h.getICArray (1, 0, 3, 'v');
assert (v, [-3 4 5]);
lg = [true false true];
h.setICArray (1, 0, 3, 'lg', 1, 0);
h.getICArray (1, 0, 3, 'v');
assert (v, [1 0 1]);
% Variables that are not plain numbers read as missing, and are never written.
cel = {1, 2, 3};
h.setICArray (1, 0, 3, 'cel', 1, 0);
h.getICArray (1, 0, 3, 'v');
assert (v, [0 0 0]);
h.setICArray (1, 0, 3, 'i8', 1, 0);
h.getICArray (1, 0, 3, 'cel');
assert (cel, {1, 2, 3});
i8out = int8 ([0 0 0]);
h.getICArray (1, 0, 3, 'i8out');
assert (i8out, int8 ([0 0 0]));
empty = zeros (0, 5);                 % five columns and no data
h.getICArray (1, 0, 3, 'empty');
assert (size (empty), [0 5]);
h.setICArray (1, 0, 3, 'empty', 1, 0);
h.getICArray (1, 0, 3, 'v');
assert (v, [0 0 0]);
cplx = [1+2i 3];
h.setICArray (1, 0, 2, 'cplx', 1, 0);
h.getICArray (1, 0, 2, 'v');
assert (v(1:2), [0 0]);

% From inside a function the base workspace is still the one used.
w = zeros (1, 5);
h.setICArray (1, 0, 5, 'row', 1, 0);
read_back_in_a_function (h);
assert (w, 1:5);

% Odd names: not variables, nothing happens.
h.getICArray (1, 0, 3, '');
h.getICArray (1, 0, 3, '1abc');
h.getICArray (1, 0, 3, 'a b');
h.setICArray (1, 0, 3, '', 1, 0);

% An IC that serves no arrays: nothing is copied into another IC's slot.
h.addIC2Container ('LED', 2, '0,210,100,30', '0,255,5,1', '1');
keep = 41:45;
h.setICArray (1, 0, 5, 'keep', 1, 0);
h.setICArray (2, 0, 5, 'row', 1, 0);
v = zeros (1, 5);
h.getICArray (1, 0, 5, 'v');
assert (v, 41:45);

% Streaming a fixed length many times.
for k = 1:200
  sig = sin ((1:256) / 10 + k);
  h.setICArray (1, 0, 256, 'sig', 0.01, 0);
end
back = zeros (1, 256);
h.getICArray (1, 0, 256, 'back');
assert (back, sig);

% The longest array is 2^24 values: a longer len is an argument error, and
% the channel keeps what it held.
check_error (@() h.setICArray (1, 0, 2^24 + 1, 'sig', 1, 0), 'Velmora:badArgument', ...
             '^setICArray: argument 3 \(len\) must be at most 16777216$');
check_error (@() h.getICArray (1, 0, 2147483647, 'back'), 'Velmora:badArgument', ...
             '^getICArray: argument 3 \(len\) must be at most 16777216$');
assert (h.getICArraySize (1, 0), 256);
h.getICArray (1, 0, 256, 'back');
assert (back, sig);

% Under a limit of this process's address space the longest array's 128 MiB
% cannot be had: an error, never a call that quietly does nothing. The
% channel keeps what it held, and the limit goes again.
status = fileread ('/proc/self/status');
tokens = regexp (status, 'VmSize:\s*(\d+)', 'tokens', 'once');
size_kb = str2double (tokens{1});
limit = sprintf ('prlimit --pid %d --as=%d:', getpid (), (size_kb + 48 * 1024) * 1024);
assert (system (limit), 0);
failure = '';
try
  check_error (@() h.setICArray (1, 0, 2^24, 'missing', 1, 0), 'Velmora:outOfMemory', ...
               '^setICArray: out of memory$');
  check_error (@() h.getICArray (1, 0, 2^24, 'back'), 'Velmora:outOfMemory', ...
               '^getICArray: out of memory$');
catch err
  failure = err.message;
end
assert (system (sprintf ('prlimit --pid %d --as=unlimited:', getpid ())), 0);
assert (isempty (failure), failure);
assert (h.getICArraySize (1, 0), 256);
delete (h);
