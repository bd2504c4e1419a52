"""setICArray of 1e6 samples from Python against a NumPy copy of them, in
the same run: float64 (read straight from its buffer), and the layouts and
types that take one conversion (a strided slice, float32, a list of 1e5).
Run: python3 bench/python_setarray.py [build/python]"""

import sys
import timeit

if len(sys.argv) > 1:
    sys.path.insert(0, sys.argv[1])

import __main__

import numpy as np
import velmora

h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 400, 300])
h.addIC2Container("WaveForm", 1, "10,10,305,200", "40,0,100,15,1,9", "0,100")
n = 1000000
base = np.sin(np.arange(2 * n) * 0.001) * 40 + 50


def best(f, number=5, repeat=7):
    return min(timeit.repeat(f, number=number, repeat=repeat)) / number


cases = [
    ("float64", base[:n].copy()),
    ("float64, every other", base[::2]),
    ("float32", base[:n].astype(np.float32)),
]
for what, value in cases:
    __main__.w = value
    t_set = best(lambda: h.setICArray(1, 0, n, "w", 0.01, 0))
    t_copy = best(lambda: np.array(value, dtype=np.float64))
    print(f"{what:22s} setICArray {t_set * 1e3:7.3f} ms  NumPy copy {t_copy * 1e3:7.3f} ms  "
          f"ratio {t_set / t_copy:5.2f}")
