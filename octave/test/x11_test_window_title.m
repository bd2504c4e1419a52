% On an X display the control's window is a top-level window titled
% "Velmora Control", of WM_CLASS ("velmora", "Velmora"), as a window manager
% and xdotool see it.
% (Run under tests/x11/with-xvfb, not headless like the test_*.m scripts.)
h = actxcontrol('VELMORA.VelmoraCtrl.1', [10 10 200 100]);
assert(strcmp(velmora_mex('displaykind'), 'x11'));
velmora_pump();
[status, out] = system('xdotool search --name "^Velmora Control$"');
assert(status == 0 && ~isempty(strtrim(out)), 'no window titled "Velmora Control": %s', out);
[status, out] = system('xdotool search --name "^Velmora$"');
assert(status ~= 0, 'a window is still titled "Velmora": %s', out);
[status, id] = system('xdotool search --classname "^velmora$"');
assert(status == 0 && ~isempty(strtrim(id)), 'no window of instance "velmora": %s', id);
[status, out] = system(['xprop -id ' strtrim(id) ' WM_CLASS']);
assert(status == 0 && ~isempty(strfind(out, 'WM_CLASS(STRING) = "velmora", "Velmora"')), out);
delete(h);
