"""examples/demo.py behaves as examples/demo.m: headless, both press Run,
run 40 steps and write the same panel (the noisy signal and the level meter
that follows it aside)."""

import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

from pngfile import read_png

TOP = os.environ.get("VELMORA_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
NOISY = [(150, 20, 170, 170), (20, 200, 560, 180)]  # the Meter and the WaveForm


def run_demo(command, png, extra_env=None):
    env = dict(os.environ, DISPLAY="", VELMORA_DEMO_PNG=png, **(extra_env or {}))
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stdout + done.stderr
    return done.stdout.splitlines()


def test_demo_py_and_demo_m_make_the_same_panel(output_dir):
    import velmora._velmora as module

    py_png = os.path.join(output_dir, "demo-py.png")
    py = run_demo([sys.executable, os.path.join(TOP, "examples", "demo.py")], py_png)
    assert py[0].startswith("Velmora demo (headless): 40 steps, Run pressed 1 time(s), meter at ")
    assert py[1] == py_png
    assert shutil.which("octave-cli"), "GNU Octave (octave-cli) is missing: scripts/setup installs it"
    m_png = os.path.join(output_dir, "demo-m.png")
    octave_dir = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(module.__file__))),
                              "octave")
    m = run_demo(["octave-cli", "--no-init-file", "--quiet", "--no-history", os.path.join(TOP, "examples", "demo.m")],
                 m_png, {"VELMORA_OCTAVE_DIR": octave_dir})
    summary = lambda line: line[:line.index("meter at")]  # noqa: E731
    assert summary(py[0]) == summary(m[0])
    a, b = read_png(py_png)[:, :, :3], read_png(m_png)[:, :, :3]
    assert a.shape == b.shape == (400, 600, 3)
    same = np.ones(a.shape[:2], bool)
    for x, y, w, h in NOISY:
        same[y:y + h, x:x + w] = False
    assert (a[same] == b[same]).all()
    # The level both meters show is the signal's, near the same value.
    level = lambda line: float(line.split("meter at ")[1])  # noqa: E731
    assert abs(level(py[0]) - level(m[0])) < 5


@pytest.mark.parametrize("language", ["py", "m"])
def test_the_named_demo_makes_the_raw_demos_panel(output_dir, language):
    """examples/demo_named.* writes the demo panel with named properties
    alone: the same picture as demo.* (the noisy signal and meter aside)."""
    import velmora._velmora as module

    octave_dir = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(module.__file__))),
                              "octave")
    lines = {}
    pictures = {}
    for name in ("demo", "demo_named"):
        png = os.path.join(output_dir, f"{name}-{language}.png")
        script = os.path.join(TOP, "examples", f"{name}.{language}")
        if language == "py":
            command = [sys.executable, script]
        else:
            command = ["octave-cli", "--no-init-file", "--quiet", "--no-history", script]
        lines[name] = run_demo(command, png, {"VELMORA_OCTAVE_DIR": octave_dir})
        pictures[name] = read_png(png)[:, :, :3]
    summary = lambda line: line[:line.index("meter at")]  # noqa: E731
    assert summary(lines["demo"][0]) == summary(lines["demo_named"][0])
    a, b = pictures["demo"], pictures["demo_named"]
    assert a.shape == b.shape == (400, 600, 3)
    same = np.ones(a.shape[:2], bool)
    for x, y, w, h in NOISY:
        same[y:y + h, x:x + w] = False
    assert (a[same] == b[same]).all()
