"""The Velmora demo panel in Python, the same panel and behaviour as demo.m:
a Button starts and stops a simulated signal that streams into the WaveForm
with setICArray; a Knob sets its gain, a Lamp shows whether it runs, a
Meter and an LED follow its level, a Progress bar its running time.

With a display ($DISPLAY) the panel is live until its window is closed.
Headless, it runs a few steps, writes the panel's picture to build/demo.png
(or $VELMORA_DEMO_PNG) and prints the path.

Run: /usr/bin/python3 examples/demo.py     (scripts/demo --python builds and runs it)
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


def step_signal():
    """One step of the simulation, in the state kept in __main__."""
    global demo_signal
    h = demo.control
    running = h.getICValue(20, 0) != 0
    if running != demo.lamp:
        demo.lamp = running
        h.setICValue(51, 0, running)  # the Lamp follows the Run switch
    if not running:
        return
    demo.t += 1
    f = 1 + 0.5 * math.sin(demo.t / 20)  # slowly wandering frequency
    x = np.arange(demo.n) / demo.n
    gain = h.getICValue(50, 0) / 100  # the Gain knob, 0 .. 100
    demo_signal = (gain * (0.6 + 0.3 * math.sin(demo.t / 7))
                   * np.sin(2 * math.pi * 3 * f * x + demo.t / 3)
                   + 0.05 * np.random.randn(demo.n))
    h.setICArray(30, 0, demo.n, "demo_signal", 1 / demo.n, 0)
    level = 100 * math.sqrt(np.mean(demo_signal ** 2)) / 0.75
    h.setICValue(12, 0, min(100, level))
    h.setICValue(40, 0, math.floor(f * 300 + 0.5))
    h.setICValue(41, 0, demo.t % 100)


h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [100, 100, 600, 400])
demo = SimpleNamespace(control=h, t=0, n=200, presses=0, lamp=False)
demo_signal = np.zeros(demo.n)

# The panel: Run/Stop switch, a spare lever, the level meter, the frequency
# read-out, the running time, the Lamp, the Gain knob and label, and the plot.
h.addIC2Container("Button", 20, "20,20,110,36", "11,1,1", "Run/Stop", "0,7,0,2",
                  "demo.presses = demo.presses + 1")
h.addIC2Container("Button", 21, "20,70,60,90", "10,1,0", "", "2,7,8,0", "")
h.addIC2Container("Meter", 12, "150,20,170,170", "8,4,15,0,12,1,1,0", "0,100,0,60,85,6,1")
h.addIC2Container("LED", 40, "340,20,120,40", "0,65280,4,1", "0")
h.addIC2Container("Progress", 41, "340,70,240,24", "1,255,0,15", "0")
h.addIC2Container("WaveForm", 30, "20,200,560,180", "10,1,200,0,8,65535", "-1.2,1.2")
h.addIC2Container("Knob", 50, "490,100,90,90", "4,6,9,1,12,10", "0,100,100,1,1,0", "")
h.addIC2Container("LAMP", 51, "340,110,41,30", "12,10,9,8,0,0")
h.addIC2Container("Font", 52, "390,110,90,30", "12,0,0", "Gain", "0,7,0,1")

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
    out = os.environ.get("VELMORA_DEMO_PNG") or os.path.join(top, "build", "demo.png")
    if os.path.dirname(out):
        os.makedirs(os.path.dirname(out), exist_ok=True)
    velmora.snapshot(h, out)
    print("Velmora demo (headless): %d steps, Run pressed %d time(s), meter at %.1f"
          % (demo.t, demo.presses, h.getICValue(12, 0)))
    print(out)
h.close()
