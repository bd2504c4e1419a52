% The Velmora demo panel written with named properties (velmora_add): the
% same panel and behaviour as demo.m, which writes it with the ten methods'
% parameter strings. A Button starts and stops a simulated signal that
% streams into the WaveForm's Data; a Knob sets its gain, a Lamp shows
% whether it runs, a Meter and an LED follow its level, a Progress bar its
% running time.
%
% With a display ($DISPLAY) the panel is live until its window is closed.
% Headless, it runs a few steps, writes the panel's picture to
% build/demo-named.png (or $VELMORA_DEMO_PNG) and prints the path.
%
% Run: octave --no-gui examples/demo_named.m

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
addpath (fullfile (here, 'demo_lib'));   % demo_named_step, one step of the simulation

h = actxcontrol ('VELMORA.VelmoraCtrl.1', [100 100 600 400]);
demo = struct ('t', 0, 'n', 200, 'presses', 0, 'lamp', 0);

% The panel: Run/Stop switch, a spare lever, the level meter, the
% frequency read-out, the running time, the Lamp, the Gain knob and label,
% and the plot.
ic.run = velmora_add (h, 'Button', 'Id', 20, 'Position', [20 20 110 36], ...
                      'FontSize', 11, 'Align', 'centred', 'FontStyle', 'bold', ...
                      'Label', 'Run/Stop', 'Style', 'toggle', 'FaceColor', 7, 'TextColor', 0, ...
                      'Shade', 2, 'Callback', 'demo.presses = demo.presses + 1;');
velmora_add (h, 'Button', 'Id', 21, 'Position', [20 70 60 90], 'FontSize', 10, ...
             'Align', 'centred', 'FontStyle', 'plain', 'Style', 'standing rocker', ...
             'FaceColor', 7, 'TextColor', 8, 'Shade', 0);
ic.meter = velmora_add (h, 'Meter', 'Id', 12, 'Position', [150 20 170 170], 'MarginX', 8, ...
                        'MarginY', 4, 'BackColor', 15, 'ScaleColor', 0, 'NeedleColor', 12, ...
                        'MeterUnused6', 1, 'MeterUnused7', 1, 'Style', 0, 'Min', 0, 'Max', 100, ...
                        'Value', 0, 'LowColor', 60, 'HighColor', 85, 'BandWidth', 6, 'Border', 1);
ic.led = velmora_add (h, 'LED', 'Id', 40, 'Position', [340 20 120 40], 'BackColor', 0, ...
                      'DigitColor', [0 255 0], 'Cells', 4, 'Align', 1, 'Value', 0);
ic.progress = velmora_add (h, 'Progress', 'Id', 41, 'Position', [340 70 240 24], 'Mode', 1, ...
                           'Color1', [255 0 0], 'Color2', 0, 'Color3', 15, 'Value', 0);
ic.plot = velmora_add (h, 'WaveForm', 'Id', 30, 'Position', [20 200 560 180], 'Margin', 10, ...
                       'Mode', 1, 'SampleCount', 200, 'BackColor', 0, 'GridColor', 8, ...
                       'TraceColor', [255 255 0], 'YMin', -1.2, 'YMax', 1.2);
ic.gain = velmora_add (h, 'Knob', 'Id', 50, 'Position', [490 100 90 90], 'BezelWidth', 4, ...
                       'ScaleGap', 6, 'KnobColor', 9, 'ScaleColor', 1, 'PointerColor', 12, ...
                       'Divisions', 10, 'Min', 0, 'Max', 100, 'Value', 100, 'Step', 1, ...
                       'Scale', 1, 'Style', 0);
ic.lamp = velmora_add (h, 'LAMP', 'Id', 51, 'Position', [340 110 41 30], 'Color0', 12, ...
                       'Color1', 10, 'Color2', 9, 'FrameColor', 8, 'Value', 0, 'Style', 0);
velmora_add (h, 'Font', 'Id', 52, 'Position', [390 110 90 30], 'FontSize', 12, 'Align', 0, ...
             'FontStyle', 0, 'Text', 'Gain', 'Direction', 0, 'BackColor', 7, 'TextColor', 0, ...
             'Shade', 1);

if (strcmp (velmora_mex ('displaykind'), 'x11'))
  fprintf ('Velmora demo: press Run; close the window to end.\n');
  while (velmora_mex ('isopen', h.Handle))
    demo = demo_named_step (ic, demo);
    velmora_mex ('wait', h.Handle, 0.03);
  end
else
  velmora_input (h, 'click', 75, 38);        % press Run
  for k = 1:40
    demo = demo_named_step (ic, demo);
  end
  out = getenv ('VELMORA_DEMO_PNG');
  if (isempty (out))
    out = fullfile (top, 'build', 'demo-named.png');
  end
  outdir = fileparts (out);
  if (~isempty (outdir) && ~exist (outdir, 'dir'))
    mkdir (outdir);
  end
  velmora_snapshot (h, out);
  fprintf ('Velmora demo (headless): %d steps, Run pressed %d time(s), meter at %.1f\n', ...
           demo.t, demo.presses, ic.meter.Value);
  fprintf ('%s\n', out);
end
delete (h);
