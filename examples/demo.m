## The Velmora demo panel: a Button starts and stops a simulated signal that
## streams into the WaveForm with setICArray; a Knob sets its gain, a Lamp
## shows whether it runs, a Meter and an LED follow its level, a Progress bar
## its running time.
##
## With a display ($DISPLAY) the panel is live until its window is closed.
## Headless, it runs a few steps, writes the panel's picture to
## build/demo.png (or $VELMORA_DEMO_PNG) and prints the path.
##
## Run: octave --no-gui examples/demo.m     (scripts/demo builds and runs it)
1;

## Ending the demo with a signal (Ctrl-C in the terminal, a kill) must not
## leave an octave-workspace file behind.
crash_dumps_octave_core (false);
sigterm_dumps_octave_core (false);
sighup_dumps_octave_core (false);

function step_signal ()
  ## One step of the simulation, in the base workspace's state.
  demo = evalin ("base", "demo");
  running = demo.control.getICValue (20, 0) != 0;
  if (running != demo.lamp)
    demo.lamp = running;
    demo.control.setICValue (51, 0, running);  # the Lamp follows the Run switch
    assignin ("base", "demo", demo);
  endif
  if (! running)
    return;
  endif
  demo.t += 1;
  f = 1 + 0.5 * sin (demo.t / 20);            # slowly wandering frequency
  x = (0:demo.n - 1) / demo.n;
  gain = demo.control.getICValue (50, 0) / 100;   # the Gain knob, 0 .. 100
  demo_signal = gain * (0.6 + 0.3 * sin (demo.t / 7)) * sin (2 * pi * 3 * f * x + demo.t / 3) ...
                + 0.05 * randn (1, demo.n);
  assignin ("base", "demo_signal", demo_signal);
  h = demo.control;
  h.setICArray (30, 0, demo.n, "demo_signal", 1 / demo.n, 0);
  level = 100 * sqrt (mean (demo_signal .^ 2)) / 0.75;
  h.setICValue (12, 0, min (100, level));
  h.setICValue (40, 0, round (f * 300));
  h.setICValue (41, 0, mod (demo.t, 100));
  assignin ("base", "demo", demo);
endfunction

here = fileparts (mfilename ("fullpath"));
top = fileparts (here);
octave_dir = getenv ("VELMORA_OCTAVE_DIR");
if (isempty (octave_dir))
  octave_dir = fullfile (top, "build", "octave");
endif
addpath (octave_dir);

h = actxcontrol ("VELMORA.VelmoraCtrl.1", [100 100 600 400]);
demo = struct ("control", h, "t", 0, "n", 200, "presses", 0, "lamp", 0);

## The panel: Run/Stop switch, a spare lever, the level meter, the
## frequency read-out, the running time, the Lamp, the Gain knob and label,
## and the plot.
h.addIC2Container ("Button", 20, "20,20,110,36", "11,1,1", "Run/Stop", "0,7,0,2", ...
                   "demo.presses = demo.presses + 1;");
h.addIC2Container ("Button", 21, "20,70,60,90", "10,1,0", "", "2,7,8,0", "");
h.addIC2Container ("Meter", 12, "150,20,170,170", "8,4,15,0,12,1,1,0", "0,100,0,60,85,6,1");
h.addIC2Container ("LED", 40, "340,20,120,40", "0,65280,4,1", "0");
h.addIC2Container ("Progress", 41, "340,70,240,24", "1,255,0,15", "0");
h.addIC2Container ("WaveForm", 30, "20,200,560,180", "10,1,200,0,8,65535", "-1.2,1.2");
h.addIC2Container ("Knob", 50, "490,100,90,90", "4,6,9,1,12,10", "0,100,100,1,1,0", "");
h.addIC2Container ("LAMP", 51, "340,110,41,30", "12,10,9,8,0,0");
h.addIC2Container ("Font", 52, "390,110,90,30", "12,0,0", "Gain", "0,7,0,1");

live = strcmp (velmora_mex ("displaykind"), "x11");
served = ! isempty (getenv ("VELMORA_WEB"));   # the address is on standard error
if (served)
  printf ("Velmora demo: open the address above in a browser and press Run; Ctrl-C ends.\n");
endif
if (live || served)
  if (live)
    printf ("Velmora demo: press Run; close the window to end.\n");
  endif
  while (velmora_mex ("isopen", h.Handle))
    step_signal ();
    velmora_mex ("wait", h.Handle, 0.03);
  endwhile
else
  velmora_input (h, "click", 75, 38);        # press Run
  for k = 1:40
    step_signal ();
  endfor
  out = getenv ("VELMORA_DEMO_PNG");
  if (isempty (out))
    out = fullfile (top, "build", "demo.png");
  endif
  outdir = fileparts (out);
  if (! isempty (outdir) && ! exist (outdir, "dir"))
    mkdir (outdir);
  endif
  velmora_snapshot (h, out);
  printf ("Velmora demo (headless): %d steps, Run pressed %d time(s), meter at %.1f\n", ...
          demo.t, demo.presses, h.getICValue (12, 0));
  printf ("%s\n", out);
endif
delete (h);
