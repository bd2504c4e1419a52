function v = eval_from_a_function ()
  % Commands run in the base workspace, not in the caller's.
  velmora_host_test ('eval', 'made_in_base = 5;');
  v = exist ('made_in_base', 'var');
end
