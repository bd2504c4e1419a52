function post_install(desc)
% Run by pkg install once the files are in place.
%
% velmora_mex.m carries the help of the module velmora_mex.mex. pkg puts
% every .m file with the others, where it would come before the module on
% the path: it goes beside the module instead (there the module runs and
% the file answers help).
%
% Then the control is registered from where the package was installed (the
% module's path goes into the user's registry file), so the ProgID works
% with no step by hand.
  found = glob(fullfile(desc.archprefix, '*', 'velmora_mex.mex'));
  if isempty(found)
    warning('Velmora:register', 'velmora: the module velmora_mex.mex was not installed');
    return;
  end
  module_dir = fileparts(found{1});
  help_file = fullfile(desc.dir, 'velmora_mex.m');
  if exist(help_file, 'file')
    movefile(help_file, module_dir);
  end
  addpath(module_dir);
  try
    if ~velmora_mex('register')
      warning('Velmora:register', 'velmora: the control could not be registered; it registers itself at first use');
    end
  catch err
    warning('Velmora:register', 'velmora: the control could not be registered (%s)', err.message);
  end
  rmpath(module_dir);
end
