// The module's automation functions, for tests and for users who test their
// panels (the Python side of the package documents them): snapshots,
// synthetic input, answers for modal UI, the tooltip's state, the clipboard,
// and keeping the panel live (pump, wait, sleep).
#pragma once

#include <Python.h>

PyObject* Snapshot(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* Capture(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* Input(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* Respond(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* Tooltip(PyObject* module, PyObject* unused);
PyObject* Clipboard(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* Pump(PyObject* module, PyObject* unused);
PyObject* Wait(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* Sleep(PyObject* module, PyObject* const* args, Py_ssize_t nargs);
PyObject* DisplayKind(PyObject* module, PyObject* unused);
