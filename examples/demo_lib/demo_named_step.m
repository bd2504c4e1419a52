function demo = demo_named_step (ic, demo)
% demo_named_step  One step of the named demo's simulation
% (examples/demo_named.m): the instruments by their properties.
  demo.presses = evalin ('base', 'demo.presses');   % counted by the Run button's callback
  running = ic.run.Value ~= 0;
  if (running ~= demo.lamp)
    demo.lamp = running;
    ic.lamp.Value = running;                  % the Lamp follows the Run switch
  end
  if (~running)
    return;
  end
  demo.t = demo.t + 1;
  f = 1 + 0.5 * sin (demo.t / 20);            % slowly wandering frequency
  x = (0:demo.n - 1) / demo.n;
  gain = ic.gain.Value / 100;                  % the Gain knob, 0 .. 100
  signal = gain * (0.6 + 0.3 * sin (demo.t / 7)) * sin (2 * pi * 3 * f * x + demo.t / 3) ...
           + 0.05 * randn (1, demo.n);
  ic.plot.Data = signal;
  level = 100 * sqrt (mean (signal .^ 2)) / 0.75;
  ic.meter.Value = min (100, level);
  ic.led.Value = round (f * 300);
  ic.progress.Value = mod (demo.t, 100);
end
