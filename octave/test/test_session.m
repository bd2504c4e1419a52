% A session that clears its own workspace, and the errors a script can catch.

% clear functions unloads the control's class; the next pump (as at the
% prompt, where the idle hook pumps) loads it again: the control is still
% there, deletable, and tells the truth about itself.
h = new_control (200, 100);
h.addIC2Container ('LED', 1, '0,0,100,40', '0,10,4,1', '0');
clear functions
velmora_pump ();
assert (isvalid (h));
h.setICValue (1, 0, 3);
assert (h.getICValue (1, 0), 3);
delete (h);
assert (~isvalid (h));
assert (velmora_mex ('count'), 0);

% clear functions then delete in the same script, with no pump between:
% the control goes at once.
h = new_control (200, 100);
clear functions
delete (h);
assert (velmora_mex ('count'), 0);
assert (~isvalid (h));

% The same in an instrument's command: the control goes once the click that
% ran it is done.
h = new_control (200, 100);
h.addIC2Container ('Button', 1, '0,0,100,40', '11,1,1', 'Go', '1,7,0,2', 'clear functions; delete (h)');
velmora_input (h, 'click', 10, 10);
assert (velmora_mex ('count'), 0);
assert (~isvalid (h));

% An instrument whose command clears the functions, or everything.
h = new_control (200, 100);
h.addIC2Container ('Button', 1, '0,0,100,40', '11,1,1', 'Go', '1,7,0,2', 'clear functions');
velmora_input (h, 'click', 10, 10);
assert (isvalid (h));
assert (h.getICValue (1, 0), 0);
delete (h);
assert (~isvalid (h));
h = new_control (200, 100);
h.addIC2Container ('Button', 1, '0,0,100,40', '11,1,1', 'Go', '1,7,0,2', 'clear all');
velmora_input (h, 'click', 10, 10);
assert (exist ('h', 'var'), 0);
assert (velmora_mex ('count'), 0);

% Errors carry identifiers and begin with what the script called; a long
% wrong name is cut, and the coordinate limit is named.
check_error (@() actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 1e7 10]), 'Velmora:badArgument', ...
             '^actxcontrol: the position must hold numbers within -1000000 \.\. 1000000$');
check_error (@() actxcontrol (repmat ('P', 1, 1000)), 'Velmora:unknownProgID', ...
             '^actxcontrol: .*\(1000 characters\)$');
h = new_control (200, 100);
check_error (@() velmora_input (h, 'click', 1e7, 5), 'Velmora:badArgument', ...
             '^velmora_input: x must be a coordinate within -1000000');
check_error (@() velmora_input (h, repmat ('k', 1, 500), 1, 5), 'Velmora:badArgument', ...
             '^velmora_input: unknown kind ''k+\.\.\.'' \(500 characters\)$');
% Kinds and key names are read in any case; an unknown name is still refused.
velmora_input (h, 'CLICK', 1, 5);
velmora_input (h, 'Key', 1, 5, 'Return');
velmora_input (h, 'key', 1, 5, 'PageDown');
check_error (@() velmora_input (h, 'key', 1, 5, 'Retur'), 'Velmora:badArgument', ...
             '^velmora_input: unknown key ''Retur''$');
check_error (@() invoke (h, repmat ('x', 1, 1000)), 'Velmora:unknownMethod', '^invoke: ');
check_error (@() h.setICValue (1), 'Velmora:argumentCount', '^setICValue: ');
check_error (@() velmora_run (h, -1), 'Velmora:badArgument', '^velmora_run: ');
check_error (@() velmora_snapshot (h, ['a' char(0) 'b.png']), 'Velmora:badArgument', ...
             '^velmora_snapshot: the file name holds a NUL character$');
delete (h);
check_error (@() h.getICValue (1, 0), 'Velmora:deleted', '^getICValue: the control has been deleted$');

% At exit every control is destroyed quietly, also after clear functions.
octave = fullfile (OCTAVE_HOME (), 'bin', 'octave');
here = fileparts (which ('actxcontrol'));
script = sprintf (['addpath (''%s''); h = actxcontrol (''VELMORA.VelmoraCtrl.1'', [0 0 50 50]); ' ...
                   'g = actxcontrol (''VELMORA.VelmoraCtrl.1'', [0 0 50 50]); clear functions'], here);
[status, out] = system (sprintf ('"%s" --no-gui --no-init-file --quiet --no-window-system --no-history --eval "%s" 2>&1', ...
                                 octave, script));
assert (status, 0);
assert (isempty (strtrim (out)), out);
