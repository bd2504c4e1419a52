"""The Velmora demo panel written with named properties (h.add): the same
panel and behaviour as demo.py, which writes it with the ten methods'
parameter strings. A Button starts and stops a simulated signal that
streams into the WaveForm's data; a Knob sets its gain, a Lamp shows
whether it runs, a Meter and an LED follow its level, a Progress bar its
running time.

With a display ($DISPLAY) the panel is live until its window is closed.
Headless, it runs a few steps, writes the panel's picture to
build/demo-named.png (or $VELMORA_DEMO_PNG) and prints the path.

Run: /usr/bin/python3 examples/demo_named.py
"""

import math
import os
import sys
from types import SimpleNamespace

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
top = os.path.dirname(here)
sys.path.insert(0, os.environ.get("VELMORA_PYTHON_DIR") or os.path.join(top, "build", "python"))

import velmora  # noqa: E402

h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [100, 100, 600, 400])
demo = SimpleNamespace(t=0, n=200, presses=0, lamp=False)


def pressed(ic, event):
    demo.presses += 1


# The panel: Run/Stop switch, a spare lever, the level meter, the frequency
# read-out, the running time, the Lamp, the Gain knob and label, and the plot.
run = h.add("Button", id=20, position=(20, 20, 110, 36), font_size=11, align="centred",
            font_style="bold", label="Run/Stop", style="toggle", face_color=7, text_color=0,
            shade=2, callback=pressed)
h.add("Button", id=21, position=(20, 70, 60, 90), font_size=10, align="centred",
      font_style="plain", style="standing rocker", face_color=7, text_color=8, shade=0)
meter = h.add("Meter", id=12, position=(150, 20, 170, 170), margin_x=8, margin_y=4,
              back_color=15, scale_color=0, needle_color=12, meter_unused6=1, meter_unused7=1,
              style=0, min=0, max=100, value=0, low_color=60, high_color=85, band_width=6,
              border=1)
led = h.add("LED", id=40, position=(340, 20, 120, 40), back_color=0, digit_color=(0, 255, 0),
            cells=4, align=1, value=0)
progress = h.add("Progress", id=41, position=(340, 70, 240, 24), mode=1, color1=(255, 0, 0),
                 color2=0, color3=15, value=0)
plot = h.add("WaveForm", id=30, position=(20, 200, 560, 180), margin=10, mode=1,
             sample_count=200, back_color=0, grid_color=8, trace_color=(255, 255, 0),
             y_min=-1.2, y_max=1.2)
gain = h.add("Knob", id=50, position=(490, 100, 90, 90), bezel_width=4, scale_gap=6,
             knob_color=9, scale_color=1, pointer_color=12, divisions=10, min=0, max=100,
             value=100, step=1, scale=1, style=0)
lamp = h.add("LAMP", id=51, position=(340, 110, 41, 30), color0=12, color1=10, color2=9,
             frame_color=8, value=0, style=0)
h.add("Font", id=52, position=(390, 110, 90, 30), font_size=12, align=0, font_style=0,
      text="Gain", direction=0, back_color=7, text_color=0, shade=1)


def step_signal():
    """One step of the simulation."""
    running = run.value != 0
    if running != demo.lamp:
        demo.lamp = running
        lamp.value = running  # the Lamp follows the Run switch
    if not running:
        return
    demo.t += 1
    f = 1 + 0.5 * math.sin(demo.t / 20)  # slowly wandering frequency
    x = np.arange(demo.n) / demo.n
    g = gain.value / 100  # the Gain knob, 0 .. 100
    signal = (g * (0.6 + 0.3 * math.sin(demo.t / 7)) * np.sin(2 * math.pi * 3 * f * x + demo.t / 3)
              + 0.05 * np.random.randn(demo.n))
    plot.data = signal
    level = 100 * math.sqrt(np.mean(signal ** 2)) / 0.75
    meter.value = min(100, level)
    led.value = math.floor(f * 300 + 0.5)
    progress.value = demo.t % 100


if velmora.display_kind() == "x11":
    print("Velmora demo: press Run; close the window to end.")
    try:
        while h.window_open:
            step_signal()
            velmora.sleep(0.03)
    except KeyboardInterrupt:  # Ctrl-C ends the demo as closing the window does
        pass
else:
    velmora.input(h, "click", 75, 38)  # press Run
    for k in range(40):
        step_signal()
    out = os.environ.get("VELMORA_DEMO_PNG") or os.path.join(top, "build", "demo-named.png")
    if os.path.dirname(out):
        os.makedirs(os.path.dirname(out), exist_ok=True)
    velmora.snapshot(h, out)
    print("Velmora demo (headless): %d steps, Run pressed %d time(s), meter at %.1f"
          % (demo.t, demo.presses, meter.value))
    print(out)
h.close()
