"""getICValue from a Python script against an empty Python function call and
a bare C-extension call, in the same run: 100000 calls in a loop, the best
of several rounds. Each round times every case once, one after the other,
so that a machine whose speed drifts during the run (a shared or virtual
one) slows every case alike and the ratios stay comparable.

Run: cmake --build build --target bench_python_roundtrip
 (or DISPLAY= PYTHONPATH=build/python /usr/bin/python3 bench/python_roundtrip.py)
"""

import os
import sys
import timeit

if len(sys.argv) > 1:
    sys.path.insert(0, sys.argv[1])
os.environ["DISPLAY"] = ""

import velmora  # noqa: E402
from velmora import _velmora  # noqa: E402


def empty_function(id, m):
    return m


h = velmora.actxcontrol("VELMORA.VelmoraCtrl.1", [0, 0, 320, 200])
h.addIC2Container("LED", 12, "10,10,120,40", "0,255,5,1", "40")
assert h.getICValue(12, 0) == 40

CALLS, ROUNDS = 100000, 15
cases = [
    ("empty Python function call", "f(12, 0)"),
    ("bare C-extension call", "bare(12, 0)"),
    ("getICValue (h.getICValue)", "h.getICValue(12, 0)"),
    ("getICValue (bound method)", "get(12, 0)"),
    ("getICValue (velmora.invoke)", "invoke(h, 'getICValue', 12, 0)"),
]
names = {"f": empty_function, "bare": _velmora._bare, "h": h, "get": h.getICValue,
         "invoke": velmora.invoke}
timers = [timeit.Timer(code, globals=names) for _, code in cases]
best = [float("inf")] * len(cases)
for _ in range(ROUNDS):
    for k, timer in enumerate(timers):
        best[k] = min(best[k], timer.timeit(number=CALLS) / CALLS * 1e9)
print("%-34s %10s %8s" % (f"case ({CALLS} calls, best of {ROUNDS})", "ns/call", "ratio"))
for (name, _), ns in zip(cases, best):
    print("%-34s %10.1f %8.2f" % (name, ns, ns / best[0]))
h.close()
