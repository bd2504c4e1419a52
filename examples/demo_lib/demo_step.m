function demo_step ()
% demo_step  One step of the demo's simulation (examples/demo.m), in the
% base workspace's state.
  demo = evalin ('base', 'demo');
  running = demo.control.getICValue (20, 0) ~= 0;
  if (running ~= demo.lamp)
    demo.lamp = running;
    demo.control.setICValue (51, 0, running);  % the Lamp follows the Run switch
    assignin ('base', 'demo', demo);
  end
  if (~running)
    return;
  end
  demo.t = demo.t + 1;
  f = 1 + 0.5 * sin (demo.t / 20);            % slowly wandering frequency
  x = (0:demo.n - 1) / demo.n;
  gain = demo.control.getICValue (50, 0) / 100;   % the Gain knob, 0 .. 100
  demo_signal = gain * (0.6 + 0.3 * sin (demo.t / 7)) * sin (2 * pi * 3 * f * x + demo.t / 3) ...
                + 0.05 * randn (1, demo.n);
  assignin ('base', 'demo_signal', demo_signal);
  h = demo.control;
  h.setICArray (30, 0, demo.n, 'demo_signal', 1 / demo.n, 0);
  level = 100 * sqrt (mean (demo_signal .^ 2)) / 0.75;
  h.setICValue (12, 0, min (100, level));
  h.setICValue (40, 0, round (f * 300));
  h.setICValue (41, 0, mod (demo.t, 100));
  assignin ('base', 'demo', demo);
end
