% The Velmora demo panel: a Button starts and stops a simulated signal that
% streams into the WaveForm with setICArray; a Knob sets its gain, a Lamp
% shows whether it runs, a Meter and an LED follow its level, a Progress bar
% its running time.
%
% With a display ($DISPLAY) the panel is live until its window is closed;
% with VELMORA_WEB=host:port it is served to browsers until Ctrl-C.
% Headless, it runs a few steps, writes the panel's picture to
% build/demo.png (or $VELMORA_DEMO_PNG) and prints the path.
%
% Run: octave --no-gui examples/demo.m     (scripts/demo builds and runs it)

% Ending the demo with a signal (Ctrl-C in the terminal, a kill) must not
% leave an octave-workspace file behind (Octave's own settings: MATLAB
% writes no such file).
if exist ('OCTAVE_VERSION', 'builtin') ~= 0
  crash_dumps_octave_core (false);
  sigterm_dumps_octave_core (false);
  sighup_dumps_octave_core (false);
end

here = fileparts (mfilename ('fullpath'));
top = fileparts (here);
octave_dir = getenv ('VELMORA_OCTAVE_DIR');
if (isempty (octave_dir))
  octave_dir = fullfile (top, 'build', 'octave');
end
addpath (octave_dir);
addpath (fullfile (here, 'demo_lib'));   % demo_step, one step of the simulation

h = actxcontrol ('VELMORA.VelmoraCtrl.1', [100 100 600 400]);
demo = struct ('control', h, 't', 0, 'n', 200, 'presses', 0, 'lamp', 0);

% The panel: Run/Stop switch, a spare lever, the level meter, the
% frequency read-out, the running time, the Lamp, the Gain knob and label,
% and the plot.
h.addIC2Container ('Button', 20, '20,20,110,36', '11,1,1', 'Run/Stop', '0,7,0,2', ...
                   'demo.presses = demo.presses + 1;');
h.addIC2Container ('Button', 21, '20,70,60,90', '10,1,0', '', '2,7,8,0', '');
h.addIC2Container ('Meter', 12, '150,20,170,170', '8,4,15,0,12,1,1,0', '0,100,0,60,85,6,1');
h.addIC2Container ('LED', 40, '340,20,120,40', '0,65280,4,1', '0');
h.addIC2Container ('Progress', 41, '340,70,240,24', '1,255,0,15', '0');
h.addIC2Container ('WaveForm', 30, '20,200,560,180', '10,1,200,0,8,65535', '-1.2,1.2');
h.addIC2Container ('Knob', 50, '490,100,90,90', '4,6,9,1,12,10', '0,100,100,1,1,0', '');
h.addIC2Container ('LAMP', 51, '340,110,41,30', '12,10,9,8,0,0');
h.addIC2Container ('Font', 52, '390,110,90,30', '12,0,0', 'Gain', '0,7,0,1');

live = strcmp (velmora_mex ('displaykind'), 'x11');
served = ~isempty (getenv ('VELMORA_WEB'));   % its address is on standard error
if (served)
  fprintf ('Velmora demo: open the address above in a browser and press Run; Ctrl-C ends.\n');
end
if (live || served)
  if (live)
    fprintf ('Velmora demo: press Run; close the window to end.\n');
  end
  while (velmora_mex ('isopen', h.Handle))
    demo_step ();
    velmora_mex ('wait', h.Handle, 0.03);
  end
else
  velmora_input (h, 'click', 75, 38);        % press Run
  for k = 1:40
    demo_step ();
  end
  out = getenv ('VELMORA_DEMO_PNG');
  if (isempty (out))
    out = fullfile (top, 'build', 'demo.png');
  end
  outdir = fileparts (out);
  if (~isempty (outdir) && ~exist (outdir, 'dir'))
    mkdir (outdir);
  end
  velmora_snapshot (h, out);
  fprintf ('Velmora demo (headless): %d steps, Run pressed %d time(s), meter at %.1f\n', ...
          demo.t, demo.presses, h.getICValue (12, 0));
  fprintf ('%s\n', out);
end
delete (h);
