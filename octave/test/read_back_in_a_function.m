function read_back_in_a_function (h)
  % The variable named is the base workspace's, even from inside a function.
  w = 123;
  h.getICArray (1, 0, 5, 'w');
  assert (w, 123);
end
