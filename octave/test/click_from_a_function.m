function click_from_a_function (h)
  % The command must still reach the base workspace, not this function's.
  velmora_input (h, 'click', 30, 20);
  assert (~exist ('presses', 'var'));
end
