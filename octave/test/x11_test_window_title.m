% On an X display the control's window is a top-level window titled
% "Velmora Control", as a window manager and xdotool see it.
% (Run under tests/x11/with-xvfb, not headless like the test_*.m scripts.)
h = actxcontrol('VELMORA.VelmoraCtrl.1', [10 10 200 100]);
assert(strcmp(velmora_mex('displaykind'), 'x11'));
velmora_pump();
[status, out] = system('xdotool search --name "^Velmora Control$"');
assert(status == 0 && ~isempty(strtrim(out)), 'no window titled "Velmora Control": %s', out);
[status, out] = system('xdotool search --name "^Velmora$"');
assert(status ~= 0, 'a window is still titled "Velmora": %s', out);
delete(h);
