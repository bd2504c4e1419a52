// velmora._velmora: the C++ side of the Python package velmora (python/).
#include <Python.h>

#include "container/matlab_host.h"
#include "host/common/kind_describe.h"
#include "host/python/control_object.h"
#include "host/python/python_automation.h"
#include "host/python/python_instruments.h"
#include "host/python/python_session.h"

namespace {

// Takes the two Python callables that turn arrays into call values and back, and hands them to the
// session's host. The count is tested first, so args[0] and args[1] are not read when they were
// not passed.
PyObject* SetArrayConverters(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs != 2 || !PyCallable_Check(args[0]) || !PyCallable_Check(args[1])) {
        PyErr_SetString(PyExc_TypeError, "_set_array_converters(read, write)");
        return nullptr;
    }
    SessionHost().SetArrayConverters(args[0], args[1]);
    Py_RETURN_NONE;
}

// The closing of the controls is passed in as a function rather than called here, so the point at
// which it runs within the shutdown is decided by ShutDownSession.
PyObject* ShutDown(PyObject*, PyObject*) {
    ShutDownSession(&CloseAllControls);
    Py_RETURN_NONE;
}

PyObject* CommandCount(PyObject*, PyObject*) {
    return PyLong_FromLong(SessionHost().CommandCount());
}

// The kinds' description as JSON text (velmora.describe decodes it).
PyObject* Describe(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    // No argument asks for all kinds, one asks for a single kind; anything more is refused before
    // the arguments are looked at.
    if (nargs > 1) {
        PyErr_SetString(PyExc_TypeError, "describe: takes at most a type key");
        return nullptr;
    }
    // A C++ exception must not travel through the interpreter's C frames, so a HostError is turned
    // into a Python exception before the function returns.
    try {
        if (nargs == 0) return PyUnicode_FromString(DescribeKindsJson("describe").c_str());
        if (!PyUnicode_Check(args[0])) {
            PyErr_SetString(PyExc_TypeError, "describe: the type key must be a str");
            return nullptr;
        }
        Py_ssize_t size = 0;
        // The buffer belongs to the str object and is not freed here. The key is built with the
        // returned size, so a NUL inside it stays part of the key and does not cut it short. Null
        // means that the str has no UTF-8 form, with the exception already set.
        const char* key = PyUnicode_AsUTF8AndSize(args[0], &size);
        if (!key) return nullptr;
        // The temporary std::string lives to the end of this return expression, long enough for
        // PyUnicode_FromString to copy its text.
        return PyUnicode_FromString(
            DescribeKindJson("describe", std::string(key, static_cast<std::size_t>(size))).c_str());
    } catch (const HostError& e) {
        return RaiseHostError(e);
    }
}

// The cheapest call into the module, as the benchmark's baseline for what
// any C-extension call costs.
PyObject* Bare(PyObject*, PyObject* const*, Py_ssize_t) {
    Py_RETURN_NONE;
}

// Gives a fast-call function the pointer type that PyMethodDef stores. The cast discards the real
// signature, so nothing but the METH_ flags beside it in the table tells the interpreter how to
// call it.
template <typename F>
PyCFunction Fast(F f) {
    // The step through void (*)() is the conventional way to convert between unrelated function
    // types without a cast warning.
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

// The flags of an entry must agree with the function's signature: METH_FASTCALL passes an array
// and a count, METH_KEYWORDS adds the tuple of keyword names, and METH_NOARGS passes a null second
// argument. Functions of the last sort already have the type PyCFunction and need no Fast. The
// interpreter reads entries until the one with a null name, so new ones go before it.
PyMethodDef kFunctions[] = {
    {"actxcontrol", Fast(&CreateControl), METH_FASTCALL | METH_KEYWORDS,
     "actxcontrol(progid, position=(20, 20, 640, 480)) -> Control"},
    {"invoke", Fast(&InvokeByName), METH_FASTCALL, "invoke(h, name, *args); invoke(h) -> list"},
    {"_snapshot_file", Fast(&Snapshot), METH_FASTCALL, "_snapshot_file(h, file)"},
    {"_capture", Fast(&Capture), METH_FASTCALL, "_capture(h) -> (width, height, rgb bytes)"},
    {"input", Fast(&Input), METH_FASTCALL,
     "input(h, kind, x, y, extra=None)\n\n"
     "Synthetic input at client point (x, y) of control h, routed as a real\n"
     "event: the window under the point gets it (window regions and z-order\n"
     "honoured), or the window that has captured the mouse. kind is\n"
     "'lbuttondown', 'lbuttonup', 'mousemove', 'lbuttondblclk', 'rbuttondown',\n"
     "'rbuttonup' (one mouse event); 'click' (down and up); 'drag' (down,\n"
     "moves to extra = (x2, y2), up there); 'text' (the characters of extra\n"
     "typed into the focused window); 'key' (the key named by extra: 'return',\n"
     "'tab', 'escape', 'backspace', 'delete', 'left', 'right', 'up', 'down',\n"
     "'home', 'end', 'pageup', 'pagedown', 'space'); 'close' (the user closes\n"
     "the control's window, as with its frame's close button; the point is not\n"
     "used). Kinds and key names are read in any case. The events are handled,\n"
     "and the commands they lead to run in __main__, before it returns."},
    {"respond", Fast(&Respond), METH_FASTCALL,
     "respond(kind, value)\n\n"
     "Queues the answer to the next modal UI of a headless control:\n"
     "respond('menu', n) - the next popup menu returns command n (0 dismisses\n"
     "it); respond('file', path) - the next file dialog returns path ('' cancels\n"
     "it); respond('dialog', 'ok' | 'cancel') - the next dialog box closes so.\n"
     "Answers are used in the order queued; a modal UI without one is\n"
     "dismissed at once."},
    {"_tooltip", &Tooltip, METH_NOARGS, "_tooltip() -> (visible, text, x, y)"},
    {"clipboard", Fast(&Clipboard), METH_FASTCALL,
     "clipboard('text') -> str | clipboard('bitmap', file) -> bool\n\n"
     "The clipboard that instruments copy to: its CF_TEXT data ('' when there\n"
     "is none), or its CF_BITMAP picture written to a PNG file (False when\n"
     "there is none)."},
    {"pump", &Pump, METH_NOARGS,
     "pump() -> int\n\n"
     "Handles the pending events of every control (input from the display,\n"
     "posted messages, repaints) and returns how many. A script that runs a\n"
     "long loop without calling the control calls it to keep the panel live."},
    {"_wait", Fast(&Wait), METH_FASTCALL, "_wait(h, seconds) -> bool"},
    {"sleep", Fast(&Sleep), METH_FASTCALL,
     "sleep(seconds)\n\n"
     "Waits, keeping the panel live: events are handled, and commands run,\n"
     "while it waits. Ctrl-C interrupts it."},
    {"display_kind", &DisplayKind, METH_NOARGS,
     "display_kind() -> 'x11' | 'headless'\n\n"
     "The display the controls show on: X11 when $DISPLAY names a server that\n"
     "answers, headless otherwise; chosen once, at the first use."},
    {"_describe", Fast(&Describe), METH_FASTCALL,
     "_describe([kind]) -> str: the kinds' description as JSON"},
    {"_set_array_converters", Fast(&SetArrayConverters), METH_FASTCALL, nullptr},
    {"_shutdown", &ShutDown, METH_NOARGS, nullptr},
    {"_command_count", &CommandCount, METH_NOARGS, nullptr},
    {"_instrument", Fast(&RunInstrumentRequest), METH_FASTCALL,
     "_instrument(h, op, id, ...): the instrument operations (velmora._instruments)"},
    {"_bare", Fast(&Bare), METH_FASTCALL, "_bare(*args) -> None: does nothing (a baseline)"},
    {nullptr, nullptr, 0, nullptr},
};

// The size of -1 says that the module keeps its state in C++ globals and so does not support one
// copy per sub-interpreter. Python keeps pointers to this definition and its method table, so both
// need static storage.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT,
    "velmora._velmora",
    "The C++ side of the velmora package.",
    -1,
    kFunctions,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// Builds the module in one phase: first the exceptions, then the names and the Control type, and
// last the links to the rest of the process. Null is returned with an exception set when a step
// fails.
PyMODINIT_FUNC PyInit__velmora() {
    // One interpreter owns the windows: the module cannot be loaded twice.
    static bool loaded = false;
    // The flag is set at the very end, so an import that failed halfway may be tried again, while
    // one that succeeded makes any later initialisation an ImportError.
    if (loaded) {
        PyErr_SetString(PyExc_ImportError, "velmora._velmora: loaded once per process");
        return nullptr;
    }
    PyObject* m = PyModule_Create(&kModule);
    if (!m) return nullptr;
    // The global holds a reference of its own and PyModule_AddObjectRef takes another, so C++ code
    // can still raise the exception after a script has deleted the module's attribute.
    g_velmoraError = PyErr_NewExceptionWithDoc(
        "velmora.Error", "A Velmora call that failed for another reason than its arguments.",
        PyExc_RuntimeError, nullptr);
    // Derived from velmora.Error, which derives from RuntimeError: a script that catches
    // velmora.Error catches calls on closed controls too.
    g_closedError = PyErr_NewExceptionWithDoc("velmora.ClosedError",
                                              "A call on a control (or a window) that is closed.",
                                              g_velmoraError, nullptr);
    // A UserWarning rather than an error, so Python's warning filters can silence it or turn it
    // into an exception.
    g_commandTruncatedWarning = PyErr_NewExceptionWithDoc(
        "velmora.CommandTruncatedWarning",
        "An instrument's command longer than 63 characters, cut when it was added.",
        PyExc_UserWarning, nullptr);
    // The null tests come first and the chain stops at the first failure, so no attribute is added
    // unless all three exception types exist. The failing step leaves its exception set for the
    // import to report.
    if (!g_velmoraError || !g_closedError || !g_commandTruncatedWarning ||
        PyModule_AddObjectRef(m, "Error", g_velmoraError) < 0 ||
        PyModule_AddObjectRef(m, "ClosedError", g_closedError) < 0 ||
        PyModule_AddObjectRef(m, "CommandTruncatedWarning", g_commandTruncatedWarning) < 0 ||
        !CreateControlType(m)) {
        Py_DECREF(m);
        return nullptr;
    }
    // Reached when nothing that can fail is left, so a failed import leaves neither the host nor
    // the fork guard installed by this function.
    SetMatlabHost(&SessionHost());
    InstallForkGuard();
    loaded = true;
    return m;
}
