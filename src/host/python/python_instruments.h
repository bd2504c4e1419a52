// The module's instrument operations, beyond the ten methods, for the
// named-property layer of the package (velmora/_instruments.py): remove,
// move, hide and show an instrument, whether it stands, and a WaveForm's
// samples as numbers. The kinds' description comes from _describe.
#pragma once

#include <Python.h>

// _instrument(h, op, id, ...): op one of 'stands', 'visible', 'remove'
// (-> bool), 'move' (x, y -> bool), 'show' (visible -> bool), 'getdata'
// (m -> bytes of float64, None without an array), 'setdata' (m, buffer of
// float64, dt, x0 -> bool).
PyObject* RunInstrumentRequest(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
