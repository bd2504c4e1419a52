"""Writes the velmora package's type stub (argv[1]) from the description of
every kind, through the built package (PYTHONPATH names it; this file's own
folder, the package's sources, is left out of the search path)."""

import os
import sys

sys.path = [p for p in sys.path if os.path.abspath(p or ".") != os.path.dirname(os.path.abspath(__file__))]

from velmora import _instruments  # noqa: E402

with open(sys.argv[1], "w", encoding="utf-8") as out:
    out.write(_instruments._stub_text())
