% Wrong counts and types are errors that name the method and the argument;
% numbers for integer arguments are rounded as an automation call rounds them.
h = new_control ();
h.addIC2Container ('LED', 5, '0,0,120,40', '0,255,5,1', '3');

cases = {
  @() h.getICValue (5),                        'getICValue: called with 1 argument; it takes id, m'
  @() h.getICValue (5, 0, 1),                  'getICValue: called with 3 arguments'
  @() h.setICValue (5, 0),                     'setICValue: called with 2 arguments; it takes id, m, v'
  @() h.addIC2Container ('LED'),               'addIC2Container: .*ICName, id, \[p1'
  @() h.addIC2Container ('LED', 1, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'), 'addIC2Container: called with 11'
  @() h.getICValue ('5', 0),                   'getICValue: argument 1 \(id\) must be a real numeric scalar'
  @() h.getICValue (5, [0 1]),                 'getICValue: argument 2 \(m\) must be a real numeric scalar'
  @() h.getICValue (5, {}),                    'argument 2 \(m\)'
  @() h.getICValue (5, 1i),                    'argument 2 \(m\)'
  @() h.getICValue (NaN, 0),                   'getICValue: argument 1 \(id\) must be a number in the 32-bit integer range'
  @() h.getICValue (2^31, 0),                  'argument 1 \(id\) must be a number in the 32-bit'
  @() h.getICValue (-Inf, 0),                  'argument 1 \(id\)'
  @() h.setICValue (5, 0, '7'),                'setICValue: argument 3 \(v\) must be a real numeric scalar'
  @() h.setICString (5, 0, 7),                 'setICString: argument 3 \(s\) must be a char row vector'
  @() h.setICString (5, 0, ['ab'; 'cd']),      'argument 3 \(s\) must be a char row'
  @() h.setICString (5, 0, ('ab')'),          'argument 3 \(s\) must be a char row'
  @() h.addIC2Container ('LED', 5, 3),         'addIC2Container: argument 3 \(p1\) must be a char row'
  @() h.addIC2Container (1, 5),                'addIC2Container: argument 1 \(ICName\)'
  @() h.getICArray (5, 0, 10, 3),              'getICArray: argument 4 \(data\) must be a char row'
  @() h.setICArray (5, 0, 10, 'y', 1),         'setICArray: called with 5 arguments; it takes id, m, len, data, dt, x0'
  @() h.setICArray (5, 0, 10, 'y', 1, '0'),    'setICArray: argument 6 \(x0\)'
  @() invoke (h, 'getICValue', 5),             'getICValue: called with 1 argument'
  @() invoke (h, 3, 5, 0),                     'invoke: the method name must be a char row'
};
for i = 1:size (cases, 1)
  expect_error (cases{i, 1}, cases{i, 2});
end

% The control goes on working after the errors.
assert (h.getICValue (5, 0), 3);

% Rounding: to the nearest integer, halves to even (1.5 -> 2, 2.5 -> 2).
% The unanswered getICValue returns its channel m, which shows the rounding.
rounding = [0.4 0; 0.5 0; 0.6 1; 1.5 2; 2.5 2; -1.5 -2; -2.5 -2; 2147483647.4 2147483647; -2147483648.4 -2147483648];
for i = 1:size (rounding, 1)
  assert (h.getICValue (99, rounding(i, 1)), rounding(i, 2));
end
% Other numeric classes and logicals are numbers too.
assert (h.getICValue (int8 (99), int32 (-7)), -7);
assert (h.getICValue (99, true), 1);
assert (h.getICValue (uint16 (5), single (0)), 3);
% Id 5.4 rounds to the LED's id 5.
assert (h.getICValue (5.4, 0), 3);
% A number beyond the doubles (1e400) is infinite
% of its sign: a real argument stores it (Python's 10**400 does the same).
h.setICValue (5, 0, 1e400);
assert (h.getICValue (5, 0), Inf);
h.setICValue (5, 0, -1e400);
assert (h.getICValue (5, 0), -Inf);
h.setICValue (5, 0, 3);
% Text arguments: the empty '' is an empty text; texts stop at a NUL.
assert (h.addIC2Container ('', 77, ''), 0);
h.setICString (99, 0, ['ab' char(0) 'cd']);
assert (h.getICString (99, 0), 'ab');
delete (h);
