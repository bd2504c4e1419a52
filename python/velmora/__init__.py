"""Velmora from Python: an instrument panel that a script builds at run time.

    import velmora
    h = velmora.actxcontrol('VELMORA.VelmoraCtrl.1', [100, 100, 640, 480])
    h.addIC2Container('Meter', 12, '20,20,160,160', '8,4,15,0,12,1,1,0',
                      '0,100,25,10,12,6,1')
    h.setICValue(12, 0, 40)
    v = h.getICValue(12, 0)
    h.close()

The control has the ten methods under their own names (also through
``velmora.invoke(h, 'getICValue', 12, 0)``). Integer arguments (id, m, len)
take any real number (NumPy scalars and 0-d arrays too), rounded to the
nearest integer, halves to even, as an automation call converts them; a number outside the 32-bit range is a
ValueError, a wrong type or count a TypeError, each naming the method and
the argument. ``len`` of the array methods is at most 2**24 (16 777 216): a
longer one is a ValueError, memory that cannot be had a MemoryError.
Strings are str.

The command text of an input instrument is Python source run in the
namespace of ``__main__`` when the user operates it; an exception in it
prints its traceback and the panel goes on. ``setICArray`` and
``getICArray`` name a variable of ``__main__`` (see ``velmora._arrays`` for
what is read and written): a missing variable gives zeros to setICArray and
is not created by getICArray; a variable of another type reads as missing
and is never written; a shorter variable gives and takes as many values as
it has columns.

The panel shows in a window when ``$DISPLAY`` names an X server, and runs
headless otherwise, where ``snapshot`` and ``input`` see and operate it.
Events are handled inside every call, in ``pump``, ``sleep`` and ``run``,
and while the interactive prompt waits for a line. ``from velmora import *``
leaves out ``input`` (it would hide the built-in ``input()``): call it as
``velmora.input``.

A control whose window the user closed is ``closed``, and its methods raise
ClosedError. The panel belongs to the thread that made the first control
(another thread gets velmora.Error) until that thread ends; a forked child
cannot use the parent's panel (velmora.Error) and leaves it alone.
"""

import atexit as _atexit
import collections as _collections
import json as _json

from . import _arrays
from . import _instruments
from . import _velmora
from ._velmora import (
    ClosedError,
    CommandTruncatedWarning,
    Control,
    Error,
    actxcontrol,
    clipboard,
    display_kind,
    input,
    invoke,
    pump,
    respond,
    sleep,
)

from ._instruments import (
    Event,
    Instrument,
    Property,
    PropertyTypeError,
    PropertyValueError,
    kinds,
    properties,
)

__version__ = "1.0.0"

__all__ = [
    "ClosedError",
    "CommandTruncatedWarning",
    "Control",
    "Error",
    "Event",
    "Instrument",
    "Property",
    "PropertyTypeError",
    "PropertyValueError",
    "kinds",
    "properties",
    "Tooltip",
    "actxcontrol",
    "clipboard",
    "describe",
    "display_kind",
    # Not "input": `from velmora import *` would hide the built-in input();
    # velmora.input is there all the same.
    "invoke",
    "pump",
    "respond",
    "run",
    "sleep",
    "snapshot",
    "tooltip",
]

_velmora._set_array_converters(_arrays.read, _arrays.write)
# Instruments by named properties (velmora._instruments), on every control.
Control.add = _instruments.add
Control.instruments = property(
    _instruments.instruments,
    doc="The instruments made by add that still stand, in the order of their ids.",
)
# At exit the controls go while the interpreter can still refuse their
# commands cleanly.
_atexit.register(_velmora._shutdown)

Tooltip = _collections.namedtuple("Tooltip", "visible text x y")
Tooltip.__doc__ = """The tracking tooltip that instruments show while pressed or dragged:
visible (bool), text (str), x and y (its screen position in pixels)."""


def describe(kind=None):
    """The description of an instrument kind, or of every kind.

    describe('Meter') is a dict: 'key', 'summary', 'command' (when its
    command runs, or None), 'parameters' (p1, p2, ... in order, each with
    'layout', 'codec', 'description' and 'fields'; each field has 'name',
    'type', 'default', 'min', 'max' (None: no bound), 'separator',
    'choices' (a list of 'value' and 'name'), 'range' and 'description'),
    'channels' ('method', 'm', 'result'), 'menus' ('menu', 'number' as
    respond('menu', number) takes it, 'label', 'action') and 'keys'. The key
    is a type key as addIC2Container takes it (ASCII case ignored); an
    unknown one is a ValueError that lists the kinds. describe() is the list
    of every kind's dict, in the reference's order.
    """
    if kind is None:
        return _json.loads(_velmora._describe())
    return _json.loads(_velmora._describe(kind))


def tooltip():
    """The state of the tracking tooltip, as a Tooltip."""
    return Tooltip(*_velmora._tooltip())


def snapshot(h, file=None):
    """The client area of control h exactly as it is composed on screen.

    With a file name, writes it as a PNG file and returns None (OSError when
    the file cannot be written); without one, returns it as a NumPy array of
    uint8, shape (height, width, 3), RGB. Pending events are handled first.
    """
    if file is not None:
        return _velmora._snapshot_file(h, file)
    import numpy as np

    width, height, data = _velmora._capture(h)
    return np.frombuffer(data, np.uint8).reshape(height, width, 3).copy()


def run(h, timeout=None):
    """Handle the panel's events until the window of control h is closed
    (or closed by close()), or timeout seconds have passed. Commands run
    meanwhile; Ctrl-C stops the loop. Headless, no event can come from
    outside: the loop ends as soon as nothing is pending."""
    if timeout is not None and not timeout >= 0:
        raise ValueError("velmora.run: timeout must be a number of seconds >= 0")
    import time

    end = None if timeout is None else time.monotonic() + timeout
    # Each turn waits at most 50 ms, so that Python sees Ctrl-C and the
    # timeout between turns.
    while _velmora._wait(h, 0.05):
        if end is not None and time.monotonic() >= end:
            break

