% The interpreter exits without a word on standard error when a script
% ends, also with controls still alive, with a focused edit box, and when
% the script ends with an error (then only that error is printed). Each
% case runs in a fresh interpreter whose home folder is new and empty, as
% on a machine where Octave has never run: started as scripts/demo starts
% it (--no-history, since a script has no history to keep; Octave 7 fails
% to save one into a missing ~/.local/share and says "error: ignoring const
% execution_exception& while preparing to exit").
paths = sprintf('addpath(''%s''); ', fileparts(which('velmora_mex')), fileparts(which('actxcontrol')));
make = 'h = actxcontrol(''VELMORA.VelmoraCtrl.1'', [0 0 300 200]); ';
edit = ['h.addIC2Container(''EDIT'', 1, ''10,10,100,24'', ''16,0,0'', ''1'', '''', ''s = h.getICString(1, 0);''); ' ...
        'velmora_input(h, ''click'', 50, 20); '];
% An error is reported once, with where it happened, and nothing after it.
stopped = '^error: stopped here\nerror: called from\n\s+\S+case\d+\.m at line 1 column \d+$';
cases = {
  % the script's text                                  exit status  standard error (a pattern; '': none)
  'x = 1;',                                            0, ''
  [make 'delete(h);'],                                 0, ''
  make,                                                0, ''
  [make 'g = actxcontrol(''VELMORA.VelmoraCtrl.1''); c = {h, g};'], 0, ''
  [make edit],                                         0, ''
  [make edit 'exit(3);'],                              3, ''
  [make 'error(''Velmora:test'', ''stopped here'');'], 1, stopped
  [make edit 'error(''Velmora:test'', ''stopped here'');'], 1, stopped
};
octave = fullfile(matlabroot(), 'bin', 'octave-cli');
work = tempname();
mkdir(work);
cleanup = onCleanup(@() rmdir(work, 's'));
for i = 1:size(cases, 1)
  home = fullfile(work, sprintf('home%d', i));
  mkdir(home);
  script = fullfile(work, sprintf('case%d.m', i));
  errors = fullfile(work, sprintf('case%d.err', i));
  fid = fopen(script, 'w');
  fprintf(fid, '%s\n', [paths cases{i, 1}]);
  fclose(fid);
  status = system(sprintf('env -u XDG_CONFIG_HOME -u XDG_DATA_HOME DISPLAY= HOME="%s" "%s" --no-init-file --quiet --no-history "%s" >/dev/null 2>"%s"', ...
                          home, octave, script, errors));
  text = strtrim(fileread(errors));
  expected = cases{i, 3};
  if isempty(expected)
    same = isempty(text);
  else
    same = ~isempty(regexp(text, expected, 'start', 'once'));
  end
  if status ~= cases{i, 2} || ~same
    error('case %d (%s) ended with status %d and standard error:\n%s', i, cases{i, 1}, status, text);
  end
end
