"""Instruments as objects with named properties, above the ten methods.

    m = h.add('Meter', position=(10, 10, 200, 105), min=0, max=100, value=40)
    m.value = 55
    m.needle_color = 12
    m.callback = lambda ic, event: print(ic.value)
    m.remove()

Every instrument has ``kind``, ``id``, ``position``, ``visible``; ``value``,
``text``, ``data`` and ``callback`` where its kind has them; and the
properties of its kind, in snake_case (``velmora.properties(kind)`` lists
them with their types, defaults and ranges). ``value`` and ``text`` go
through channel 0 of getICValue/setICValue and getICString/setICString;
``data`` is the WaveForm's samples (any sequence or NumPy array in, a
float64 array out). A new (x, y) ``position`` moves the instrument; any other
property of its kind is a creation field: setting it makes the instrument
again at its id, keeping its value, text, data and visibility (among
overlapping instruments it then lies where a newly added one lies).

The names, types, defaults and ranges come from the control module's own
description of every kind, as the reference's tables do.
"""

import json as _json
import re as _re
import sys as _sys
import traceback as _traceback
from collections import namedtuple as _namedtuple

from . import _velmora
from ._velmora import ClosedError, Error


class PropertyTypeError(Error, TypeError):
    """A property that does not exist, or a value of a type it does not take."""


class PropertyValueError(Error, ValueError):
    """A value of the right type that the property does not take."""


Property = _namedtuple("Property", "name type default range description")
Property.__doc__ = """One named property of an instrument kind: its snake_case
name, type, default, range and one line of what it does."""

_GENERIC = ("kind", "id", "position", "visible", "value", "text", "data", "callback")


def snake_case(name):
    """'NeedleColor' -> 'needle_color', 'YMin' -> 'y_min', 'Color0' -> 'color0'."""
    s = _re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name)
    s = _re.sub(r"(?<=[A-Z])([A-Z][a-z])", r"_\1", s)
    return s.lower()


class _Field:
    __slots__ = ("name", "raw_name", "type", "default", "min", "max", "separator", "choices",
                 "range", "description", "parameter", "index")

    def __init__(self, d, parameter, index):
        self.raw_name = d["name"]
        self.name = snake_case(d["name"])
        self.type = d["type"]
        self.min = -float("inf") if d["min"] is None else d["min"]
        self.max = float("inf") if d["max"] is None else d["max"]
        self.separator = d["separator"]
        self.choices = {c["name"]: c["value"] for c in d["choices"]}
        self.range = d["range"]
        self.description = d["description"]
        self.parameter = parameter
        self.index = index
        if self.type == "text":
            self.default = d["default"]
        elif self.type == "text list":
            self.default = tuple(d["default"].split(self.separator)) if d["default"] else ()
        elif self.type in ("integer", "boolean", "colour", "choice"):
            self.default = int(float(d["default"]))
        else:
            self.default = float(d["default"])


class _Kind:
    def __init__(self, d):
        self.key = d["key"]
        self.summary = d["summary"]
        self.parameters = []  # (codec, [fields])
        self.command = None  # (parameter, index) of the command field
        self.fields = {}
        for p, param in enumerate(d["parameters"]):
            fields = []
            for i, f in enumerate(param["fields"]):
                field = _Field(f, p, i)
                # A field named as a property of every instrument is named
                # by its kind too: AppButton's Kind is app_button_kind.
                if field.name in ("kind", "id", "position", "visible", "data", "callback"):
                    field.name = snake_case(d["key"] + f["name"])
                fields.append(field)
                if f["name"] == "Command" and f["type"] == "text":
                    self.command = (p, i)
                elif field.name not in _GENERIC:
                    self.fields[field.name] = field
            self.parameters.append((param["codec"], fields))
        # Value and text are channel 0 (a kind that serves them on another
        # channel only, the Image's path on 2, has neither).
        methods = {c["method"] for c in d["channels"]
                   if c["m"] == "any" or c["m"].split(",")[0].strip() == "0"}
        self.has_value = {"getICValue", "setICValue"} <= methods
        self.has_string = {"getICString", "setICString"} <= methods
        self.has_data = {"setICArray", "getICArray"} <= methods
        # A table whose cells are string channels 1000c + r (the grid).
        self.has_cells = any(c["method"] == "getICString" and c["m"] == "1000c + r"
                             for c in d["channels"])
        # The kind's own field of a generic name (the starting Value, a
        # label's Text) takes that property at creation.
        self.creation_fields = {}
        for _, fields in self.parameters:
            for field in fields:
                if field.name in ("value", "text"):
                    self.creation_fields[field.name] = field
        self.properties = self._property_list()

    def _property_list(self):
        box = self.parameters[0][1]
        props = [
            Property("kind", "text", self.key, "read only", "the kind of instrument"),
            Property("id", "integer", None, "read only; chosen at creation",
                     "the child-window id the ten methods address"),
            Property("position", "numbers", tuple(f.default for f in box),
                     "(" + ", ".join(f.name for f in box) + ")",
                     "where it stands; a new place moves it"),
            Property("visible", "boolean", True, "True or False", "shown on the panel"),
        ]
        if self.has_value:
            props.append(Property("value", "number", 0.0, "a number",
                                  "channel 0 through getICValue and setICValue"))
        if self.has_string or "text" in self.creation_fields:
            props.append(Property("text", "text", "", "a str",
                                  "channel 0 through getICString and setICString, or its text"))
        if self.has_data:
            props.append(Property("data", "numbers", None, "a sequence of real numbers",
                                  "the samples, read and written as numbers"))
        if self.has_cells:
            props.append(Property("cells", "text matrix", None,
                                  "rows of texts without commas, or of numbers; rows x columns at most",
                                  "the texts of the cells, row r and column c at [r][c]"))
        if self.command is not None:
            props.append(Property("callback", "callable", None, "f(ic, event), f(ic), f() or None",
                                  "called when the user operates the instrument"))
        for field in self.fields.values():
            rng = field.range
            if field.choices:
                rng += ": " + ", ".join(f"{v} {n!r}" for n, v in field.choices.items())
            props.append(Property(field.name, field.type, field.default, rng, field.description))
        return props

    def names(self):
        return [p.name for p in self.properties]


_kinds = None


def _all_kinds():
    global _kinds
    if _kinds is None:
        _kinds = {d["key"].lower(): _Kind(d) for d in _json.loads(_velmora._describe())}
    return _kinds


def _nearest(name, names):
    """" (did you mean 'position'?)" or ''."""

    def distance(a, b):
        row = list(range(len(b) + 1))
        for i, ca in enumerate(a, 1):
            prev, row[0] = row[:], i
            for j, cb in enumerate(b, 1):
                row[j] = min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (ca != cb))
        return row[-1]

    if not isinstance(name, str) or not names:
        return ""
    scored = sorted((distance(name.lower(), n.lower()), n) for n in names)
    best = scored[0][0]
    if best > max(2, len(name) // 3):
        return ""
    near = [n for d, n in scored if d == best][:3]
    return "; did you mean " + " or ".join(repr(n) for n in near) + "?"


def kind_of(name, caller="velmora"):
    if not isinstance(name, str):
        raise PropertyTypeError(f"{caller}: the kind must be a str, not {type(name).__name__}")
    k = _all_kinds().get(name.lower())
    if k is None:
        keys = [k.key for k in _all_kinds().values()]
        raise PropertyValueError(f"{caller}: there is no kind {name!r}{_nearest(name, keys)}")
    return k


def kinds():
    """The type keys of every kind, in the reference's order."""
    return [k.key for k in _all_kinds().values()]


def properties(kind):
    """The named properties of an instrument kind, as a list of Property
    (name, type, default, range, description): first those of every
    instrument, then the kind's own in the order of its parameter strings."""
    return list(kind_of(kind, "velmora.properties").properties)


def _describe(value):
    text = repr(value)
    return text if len(text) <= 40 else f"a {type(value).__name__} of {len(text)} characters"


def _check_field(field, value, kind, caller):
    def bad(takes, error=PropertyValueError):
        raise error(f"{caller}: {field.name} of {kind} takes {takes}; given {_describe(value)}")

    t = field.type
    if t in ("number", "integer", "boolean", "colour"):
        if t == "colour" and isinstance(value, (tuple, list)) and len(value) == 3:
            if all(isinstance(c, int) and 0 <= c <= 255 for c in value):
                value = value[0] + 256 * value[1] + 65536 * value[2]
        if isinstance(value, bool):
            value = int(value)
        try:
            import numbers

            if not isinstance(value, numbers.Real):
                raise TypeError
            v = float(value)
        except (TypeError, ValueError):
            bad(field.range if t == "number" else "a whole number, " + field.range,
                PropertyTypeError)
        takes = field.range if t == "number" else "a whole number, " + field.range
        if v != v or v in (float("inf"), -float("inf")):
            bad(takes)
        if t != "number":
            if v != int(v):
                bad(takes)
            v = int(v)
        if not field.min <= v <= field.max:
            bad(takes)
        return v
    if t == "choice":
        if isinstance(value, str):
            for n, v in field.choices.items():
                if n.lower() == value.lower():
                    return v
            bad(f"{field.range}: " + ", ".join(f"{v} or {n!r}" for n, v in field.choices.items()))
        import numbers

        if isinstance(value, numbers.Integral) and not isinstance(value, bool):
            return int(value)
        bad("a whole number or a name: " +
            ", ".join(f"{v} or {n!r}" for n, v in field.choices.items()), PropertyTypeError)
    if t == "text":
        if not isinstance(value, str):
            bad("a str, " + field.range, PropertyTypeError)
        if len(value) > field.max:
            bad(field.range)
        return value
    if t == "text list":
        if isinstance(value, str):
            value = tuple(value.split(field.separator)) if value else ()
        try:
            items = tuple(value)
        except TypeError:
            bad("a sequence of str", PropertyTypeError)
        if not all(isinstance(s, str) for s in items):
            bad("a sequence of str", PropertyTypeError)
        if any(field.separator in s for s in items):
            bad(f"texts without {field.separator!r}")
        if len(field.separator.join(items)) > field.max:
            bad(field.range)
        return items
    return value


def _strings(kind, values, command):
    strings = []
    for p, (codec, fields) in enumerate(kind.parameters):
        vals = values[p]
        if codec == "integers":
            strings.append(",".join("%d" % v for v in vals))
        elif codec == "numbers":
            strings.append(",".join(repr(float(v)) for v in vals))
        elif codec == "text list":
            strings.append(fields[0].separator.join(vals[0]))
        else:
            strings.append(vals[0] if vals else "")
    if kind.command is not None:
        strings[kind.command[0]] = command
    return strings


class _State:
    __slots__ = ("control", "kind", "id", "serial", "values", "callback", "removed")


_states = {}  # serial -> _State, for the instruments that stand
_serial = 0


def _command(serial):
    # Run in __main__ when the user operates the instrument: well inside
    # the 63 characters a command keeps.
    return f"__import__('velmora')._instruments._operated({serial})"


class Instrument:
    """One instrument of a Velmora panel, by its named properties (see the
    module velmora._instruments). Made by Control.add; compare equal when
    they name the same instrument."""

    __slots__ = ("_state",)

    def __init__(self, state):
        object.__setattr__(self, "_state", state)

    def _live(self):
        s = self._state
        if s.removed:
            raise Error(f"the {s.kind.key} instrument {s.id} has been removed")
        if s.control.closed or not s.control.window_open:
            raise ClosedError(f"the panel of the {s.kind.key} instrument {s.id} is closed")
        if not _velmora._instrument(s.control, "stands", s.id):
            s.removed = True
            _states.pop(s.serial, None)
            raise Error(f"the {s.kind.key} instrument {s.id} has been removed")
        return s

    @property
    def kind(self):
        return self._state.kind.key

    @property
    def id(self):
        return self._state.id

    def __eq__(self, other):
        return isinstance(other, Instrument) and other._state is self._state

    def __hash__(self):
        return hash(self._state.serial)

    def __repr__(self):
        s = self._state
        gone = " (removed)" if s.removed else ""
        return f"<velmora {s.kind.key} instrument {s.id}{gone}>"

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._state.kind.names()))

    def remove(self):
        """Takes the instrument off its panel."""
        s = self._live()
        s.removed = True
        _states.pop(s.serial, None)
        _velmora._instrument(s.control, "remove", s.id)

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        s = self._live()
        k = s.kind
        h = s.control
        if name == "position":
            return tuple(s.values[0])
        if name == "visible":
            return _velmora._instrument(h, "visible", s.id)
        if name == "value" and k.has_value:
            return h.getICValue(s.id, 0)
        if name == "text" and k.has_string:
            return h.getICString(s.id, 0)
        if name == "text" and "text" in k.creation_fields:
            f = k.creation_fields["text"]
            return s.values[f.parameter][f.index]
        if name == "data" and k.has_data:
            import numpy as np

            raw = _velmora._instrument(h, "getdata", s.id, 0)
            return np.frombuffer(raw or b"", np.float64)
        if name == "callback" and k.command is not None:
            return s.callback
        if name == "cells" and k.has_cells:
            rows, columns = _table_size(s)
            return [[h.getICString(s.id, 1000 * c + r) for c in range(1, columns + 1)]
                    for r in range(1, rows + 1)]
        f = k.fields.get(name)
        if f is None:
            raise PropertyTypeError(f"{k.key} has no property {name!r}{_nearest(name, k.names())}")
        v = s.values[f.parameter][f.index]
        return v

    def __setattr__(self, name, value):
        s = self._live()
        k = s.kind
        h = s.control
        caller = f"{k.key}.{name}"
        if name in ("kind", "id"):
            raise PropertyTypeError(f"{caller}: the {name} of an instrument cannot be changed")
        if name == "position":
            new = _check_position(k, value, caller)
            old = s.values[0]
            s.values[0] = new
            if new[2:] == old[2:]:
                _velmora._instrument(h, "move", s.id, new[0], new[1])
            else:
                _recreate(s)
            return
        if name == "visible":
            if not isinstance(value, (bool, int)) or value not in (0, 1):
                raise PropertyTypeError(f"{caller}: takes True or False; given {_describe(value)}")
            _velmora._instrument(h, "show", s.id, bool(value))
            return
        if name == "value" and k.has_value:
            import numbers

            if not isinstance(value, numbers.Real):
                raise PropertyTypeError(f"{caller}: takes a real number; given {_describe(value)}")
            h.setICValue(s.id, 0, float(value))
            return
        if name == "text" and k.has_string:
            if not isinstance(value, str):
                raise PropertyTypeError(f"{caller}: takes a str; given {_describe(value)}")
            h.setICString(s.id, 0, value)
            return
        if name == "data" and k.has_data:
            _set_data(s, value, caller)
            return
        if name == "callback" and k.command is not None:
            s.callback = _check_callback(value, caller)
            return
        if name == "cells" and k.has_cells:
            _set_cells(s, value, caller)
            return
        f = k.fields.get(name) or (k.creation_fields.get(name) if name == "text" else None)
        if f is None:
            raise PropertyTypeError(f"{k.key} has no property {name!r}{_nearest(name, k.names())}")
        s.values[f.parameter][f.index] = _check_field(f, value, k.key, caller)
        _recreate(s)


def _table_size(s):
    k = s.kind
    rows, columns = k.fields["rows"], k.fields["columns"]
    return s.values[rows.parameter][rows.index], s.values[columns.parameter][columns.index]


def _cell_text(v):
    import numbers

    if isinstance(v, str):
        return v
    if isinstance(v, numbers.Integral):
        return str(int(v))
    if isinstance(v, numbers.Real):
        return format(float(v), "g")
    return None


def _set_cells(s, value, caller):
    """Every cell given, in its row and column: texts as they stand, numbers
    as format(v, 'g') writes them."""
    rows, columns = _table_size(s)
    try:
        table = [[_cell_text(v) for v in row] for row in value]
    except TypeError:
        table = None
    if (table is None or len(table) > rows or any(len(r) > columns for r in table) or
            any(t is None or "," in t for r in table for t in r)):
        raise PropertyValueError(
            f"{caller}: takes rows of texts without commas, or of numbers, at most {rows} x "
            f"{columns}; given {_describe(value)}")
    for r, row in enumerate(table, 1):
        for c, text in enumerate(row, 1):
            s.control.setICString(s.id, 0, f"{c},{r},SET,{text}")


def _check_position(k, value, caller):
    """The fields of p1 from a position: (x, y, width, height), or the kind's own."""
    box = k.parameters[0][1]
    try:
        items = tuple(value)
    except TypeError:
        items = ()
    if len(items) != len(box):
        raise PropertyTypeError(
            f"{caller}: takes ({', '.join(f.name for f in box)}); given {_describe(value)}")
    return [_check_field(f, v, k.key, caller) for f, v in zip(box, items)]


def _check_callback(value, caller):
    if value is None or callable(value):
        return value
    raise PropertyTypeError(f"{caller}: takes a callable or None; given {_describe(value)}")


def _set_data(s, value, caller):
    import numpy as np

    try:
        a = np.asarray(value)
    except Exception:
        a = None
    if a is None or a.ndim != 1 or a.size == 0 or a.dtype.kind not in "biuf":
        raise PropertyValueError(
            f"{caller}: takes a non-empty 1-D sequence of real numbers; given {_describe(value)}")
    # At most one copy: none for a contiguous float64 array.
    a = np.ascontiguousarray(a, dtype=np.float64)
    h = s.control
    # The spacing and start stay; samples given first count from 0 by 1.
    dt, x0 = 1.0, 0.0
    if h.getICArraySize(s.id, 0) > 0:
        dt, x0 = h.getICArrayDT(s.id, 0), h.getICArrayX0(s.id, 0)
    _velmora._instrument(h, "setdata", s.id, 0, a, dt, x0)


def _recreate(s):
    """A creation field changed: the instrument is made again at its id,
    keeping its value, text, data and visibility."""
    k, h, i = s.kind, s.control, s.id
    visible = _velmora._instrument(h, "visible", i)
    value = h.getICValue(i, 0) if k.has_value else None
    text = h.getICString(i, 0) if k.has_string else None
    data = None
    if k.has_data:
        data = _velmora._instrument(h, "getdata", i, 0)
        dt, x0 = h.getICArrayDT(i, 0), h.getICArrayX0(i, 0)
    _velmora._instrument(h, "remove", i)
    h.addIC2Container(k.key, i, *_strings(k, s.values, _command(s.serial)))
    if value is not None:
        h.setICValue(i, 0, value)
    if text is not None:
        h.setICString(i, 0, text)
    if data:
        _velmora._instrument(h, "setdata", i, 0, memoryview(data).cast("d"), dt, x0)
    if not visible:
        _velmora._instrument(h, "show", i, False)


def add(h, kind, id=None, position=None, **properties):
    """Adds an instrument of the kind to control h by its named properties
    and returns it (an Instrument). Names are the kind's properties in
    snake_case (velmora.properties(kind)); every property not given has its
    default. id picks the child id; otherwise the lowest free one is taken.

        m = h.add('Meter', position=(10, 10, 200, 105), min=0, max=100, value=40)
    """
    global _serial
    k = kind_of(kind, "add")
    values = [[f.default for f in fields] for _, fields in k.parameters]
    later = []
    callback = None
    if position is not None:
        properties = {"position": position, **properties}
    for name, value in properties.items():
        caller = f"add({k.key!r}, {name}=...)"
        if name == "position":
            values[0] = _check_position(k, value, caller)
        elif name == "callback" and k.command is not None:
            callback = _check_callback(value, caller)
        elif name in k.creation_fields:
            f = k.creation_fields[name]
            values[f.parameter][f.index] = _check_field(f, value, k.key, caller)
        elif name in k.fields:
            f = k.fields[name]
            values[f.parameter][f.index] = _check_field(f, value, k.key, caller)
        elif name in ("value", "text", "data", "cells", "visible") and name in k.names() and (
                name != "cells" or k.has_cells):
            later.append((name, value))
        else:
            raise PropertyTypeError(
                f"add: {k.key} has no property {name!r}{_nearest(name, k.names())}")
    if id is None:
        id = 1
        while _velmora._instrument(h, "stands", id):
            id += 1
    else:
        if isinstance(id, bool) or not isinstance(id, int):
            raise PropertyTypeError(f"add: id takes an int; given {_describe(id)}")
        if not 1 <= id <= 2147483647:
            raise PropertyValueError(f"add: id takes 1 .. 2147483647; given {id}")
        if _velmora._instrument(h, "stands", id):
            raise PropertyValueError(f"add: id {id} is taken by an instrument of the panel")
    _serial += 1
    s = _State()
    s.control, s.kind, s.id, s.serial = h, k, id, _serial
    s.values, s.callback, s.removed = values, callback, False
    h.addIC2Container(k.key, id, *_strings(k, values, _command(s.serial)))
    if not _velmora._instrument(h, "stands", id):
        raise Error(f"add: the {k.key} could not be created")
    _prune()
    _states[s.serial] = s
    ic = Instrument(s)
    for name, value in later:
        setattr(ic, name, value)
    return ic


def _prune():
    for serial in [n for n, s in _states.items() if s.control.closed]:
        del _states[serial]


def instruments(h):
    """The instruments of control h made by add that still stand, in the
    order of their ids."""
    live = []
    for s in list(_states.values()):
        if s.control is not h or s.removed:
            continue
        if h.closed or not h.window_open or not _velmora._instrument(h, "stands", s.id):
            s.removed = True
            _states.pop(s.serial, None)
            continue
        live.append(Instrument(s))
    return sorted(live, key=lambda ic: ic.id)


Event = _namedtuple("Event", "source kind id")
Event.__doc__ = "What a callback is told: the instrument operated, its kind and its id."


def _operated(serial):
    """The command of every instrument made by add: calls its callback. A
    callback that raises is reported with the instrument it belongs to; the
    panel goes on."""
    s = _states.get(serial)
    if s is None or s.removed or s.callback is None:
        return
    ic = Instrument(s)
    event = Event(ic, s.kind.key, s.id)
    cb = s.callback
    try:
        import inspect

        try:
            params = inspect.signature(cb).parameters.values()
            positional = [p for p in params if p.kind in (p.POSITIONAL_ONLY, p.POSITIONAL_OR_KEYWORD)]
            varargs = any(p.kind == p.VAR_POSITIONAL for p in params)
            n = 2 if varargs else min(2, len(positional))
        except (TypeError, ValueError):
            n = 2
        cb(*(ic, event)[:n])
    except Exception:
        print(f"velmora: the callback of {s.kind.key} instrument {s.id} failed:", file=_sys.stderr)
        _traceback.print_exc()


_STUB_TYPES = {
    "number": "float",
    "integer": "int",
    "boolean": "int",
    "colour": "int | tuple[int, int, int]",
    "choice": "int | str",
    "text": "str",
    "text list": "Sequence[str] | str",
}
_STUB_READ_TYPES = {"colour": "int", "choice": "int", "text list": "tuple[str, ...]"}

_STUB_HEAD = '''"""Types of the velmora package; the instrument classes and the overloads of
Control.add are written from the description of every kind."""

from typing import Any, Callable, Literal, NamedTuple, Sequence, overload

import numpy

__version__: str

class Error(RuntimeError): ...
class ClosedError(Error): ...
class PropertyTypeError(Error, TypeError): ...
class PropertyValueError(Error, ValueError): ...

class Property(NamedTuple):
    name: str
    type: str
    default: Any
    range: str
    description: str

class Tooltip(NamedTuple):
    visible: bool
    text: str
    x: int
    y: int

class Instrument:
    @property
    def kind(self) -> str: ...
    @property
    def id(self) -> int: ...
    position: tuple[int, ...]
    visible: bool
    def remove(self) -> None: ...

class Event(NamedTuple):
    source: Instrument
    kind: str
    id: int

Callback = Callable[[Instrument, Event], Any] | Callable[[Instrument], Any] | Callable[[], Any]
'''

_STUB_CONTROL = '''
class Control:
    def addIC2Container(self, ICName: str, id: float, p1: str = ..., p2: str = ..., p3: str = ...,
                        p4: str = ..., p5: str = ..., p6: str = ..., p7: str = ...,
                        p8: str = ...) -> int: ...
    def getICValue(self, id: float, m: float) -> float: ...
    def setICValue(self, id: float, m: float, v: float) -> int: ...
    def getICString(self, id: float, m: float) -> str: ...
    def setICString(self, id: float, m: float, v: str) -> int: ...
    def getICArraySize(self, id: float, m: float) -> int: ...
    def getICArrayX0(self, id: float, m: float) -> float: ...
    def getICArrayDT(self, id: float, m: float) -> float: ...
    def getICArray(self, id: float, m: float, len: float, data: str) -> int: ...
    def setICArray(self, id: float, m: float, len: float, data: str, dt: float,
                   x0: float) -> int: ...
    def close(self) -> None: ...
    def __enter__(self) -> Control: ...
    def __exit__(self, *args: Any) -> None: ...
    @property
    def closed(self) -> bool: ...
    @property
    def window_open(self) -> bool: ...
    @property
    def progid(self) -> str: ...
    @property
    def instruments(self) -> list[Instrument]: ...
'''

_STUB_TAIL = '''
def actxcontrol(progid: str, position: Sequence[float] = ...) -> Control: ...
def invoke(h: Control, name: str = ..., *args: Any) -> Any: ...
def input(h: Control, kind: str, x: float, y: float, extra: Any = ...) -> None: ...
def respond(kind: str, value: Any) -> None: ...
def clipboard(kind: str, file: str = ...) -> Any: ...
def pump() -> int: ...
def sleep(seconds: float) -> None: ...
def display_kind() -> str: ...
def snapshot(h: Control, file: str | None = ...) -> numpy.ndarray | None: ...
def run(h: Control, timeout: float | None = ...) -> None: ...
def tooltip() -> Tooltip: ...
def properties(kind: str) -> list[Property]: ...
def kinds() -> list[str]: ...
'''


def _stub_class(k):
    name = "".join(c for c in k.key if c.isalnum()) + "Instrument"
    lines = [f"class {name}(Instrument):", f'    """{k.summary}"""']
    if k.has_value:
        lines.append("    value: float")
    if k.has_string or "text" in k.creation_fields:
        lines.append("    text: str")
    if k.has_data:
        lines.append("    @property")
        lines.append("    def data(self) -> numpy.ndarray: ...")
        lines.append("    @data.setter")
        lines.append("    def data(self, value: Sequence[float] | numpy.ndarray) -> None: ...")
    if k.has_cells:
        lines.append("    cells: Sequence[Sequence[str | float]]")
    if k.command is not None:
        lines.append("    callback: Callback | None")
    for f in k.fields.values():
        lines.append(f"    {f.name}: {_STUB_READ_TYPES.get(f.type, _STUB_TYPES[f.type])}")
    return name, "\n".join(lines) + "\n"


def _stub_add(k, cls):
    args = ["self", f"kind: Literal[{k.key!r}]", "id: int | None = None",
            "position: Sequence[int] | None = None", "*"]
    if k.has_value:
        args.append("value: float = ...")
    if k.has_string or "text" in k.creation_fields:
        args.append("text: str = ...")
    if k.has_data:
        args.append("data: Sequence[float] | numpy.ndarray = ...")
    if k.has_cells:
        args.append("cells: Sequence[Sequence[str | float]] = ...")
    args.append("visible: bool = ...")
    if k.command is not None:
        args.append("callback: Callback | None = ...")
    args += [f"{f.name}: {_STUB_TYPES[f.type]} = ..." for f in k.fields.values()]
    return "    @overload\n    def add(" + ", ".join(args) + f") -> {cls}: ...\n"


def _stub_text():
    """The package's .pyi stub, written from the description of every kind."""
    classes, adds = [], []
    for k in _all_kinds().values():
        cls, text = _stub_class(k)
        classes.append(text)
        adds.append(_stub_add(k, cls))
    return (_STUB_HEAD + "\n" + "\n".join(classes) + _STUB_CONTROL + "".join(adds) +
            _STUB_TAIL)
