// velmora.Control: one control as a Python script holds it, with the ten
// methods under their own names, close(), use as a context manager, and the
// properties closed, window_open and progid. A closed control's methods
// raise velmora.ClosedError.
#pragma once

#include <Python.h>

#include "platform/gdi/wintypes.h"

// Makes the type and adds it to the module as Control.
bool CreateControlType(PyObject* module);
// True for a velmora.Control.
bool IsControl(PyObject* object);

// velmora.actxcontrol(progid, position=(20, 20, 640, 480)).
PyObject* CreateControl(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                        PyObject* kwnames);
// velmora.invoke(h, name, *args): a method by name (names compare ignoring
// case); invoke(h) lists the methods.
PyObject* InvokeByName(PyObject* module, PyObject* const* args, Py_ssize_t nargs);

// The window of an open control, for the automation functions: null with
// TypeError set when the object is no control, ClosedError when it is closed.
win::HWND ControlWindow(PyObject* object, const char* function);
// True while the user has not closed the control's window.
bool ControlWindowOpen(PyObject* object);

// Closes every open control's link, at the interpreter's exit.
void CloseAllControls();
