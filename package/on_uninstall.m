function on_uninstall(desc)
% Run by pkg uninstall: takes the control's registration out of the user's
% registry file again.
  found = glob(fullfile(desc.archprefix, '*', 'velmora_mex.mex'));
  if isempty(found)
    return;
  end
  module_dir = fileparts(found{1});
  addpath(module_dir);
  try
    velmora_mex('unregister');
  catch err
    warning('Velmora:unregister', 'velmora: the registration was left in place (%s)', err.message);
  end
  rmpath(module_dir);
end
