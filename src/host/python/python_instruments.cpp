/*
 * Turns one Python call into a request to a control's window and the answer back into a Python
 * object. RunInstrumentRequest picks the operation by its name, fills one request structure from
 * the arguments and passes it to Serve, directly or, for samples, through ReadData and WriteData.
 * The helpers that return false leave a Python error set, so their callers just return null.
 * Arguments are checked before a request is sent.
 */
#include "host/python/python_instruments.h"

#include <cmath>
#include <cstring>
#include <string>

#include "container/dispatch_methods.h"
#include "control/instrument_requests.h"
#include "host/common/event_pump.h"
#include "host/python/control_object.h"
#include "host/python/python_session.h"

namespace {

constexpr const char* kUsage = "_instrument(h, op, id, ...)";

// Takes only an int (or a bool, which is a subclass of int), so a float is refused rather than
// truncated. A value beyond 64 bits fails in the conversion with Python's own OverflowError, and
// one beyond 32 bits, such as 2147483648, gets the ValueError below. out is written only on
// success.
bool ReadWhole(PyObject* o, const char* what, int* out) {
    if (!PyLong_Check(o)) {
        PyErr_Format(PyExc_TypeError, "%s: %s must be an int", kUsage, what);
        return false;
    }
    const long long v = PyLong_AsLongLong(o);
    if (v == -1 && PyErr_Occurred()) return false;
    if (v < -2147483648LL || v > 2147483647LL) {
        PyErr_Format(PyExc_ValueError, "%s: %s is outside the 32-bit range", kUsage, what);
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

bool ReadReal(PyObject* o, const char* what, double* out) {
    *out = PyFloat_AsDouble(o);
    // -1.0 is also a legal value, so only a set error marks a failure. That error is replaced by
    // one that names the argument.
    if (*out == -1.0 && PyErr_Occurred()) {
        PyErr_Format(PyExc_TypeError, "%s: %s must be a number", kUsage, what);
        return false;
    }
    return true;
}

// count includes h, op and id: a move with x and y expects 5.
bool Expect(Py_ssize_t nargs, Py_ssize_t count) {
    if (nargs == count) return true;
    PyErr_Format(PyExc_TypeError, "%s: %zd arguments for this operation", kUsage, count);
    return false;
}

// Serves the request; false with ClosedError set when the window is gone.
bool Serve(win::HWND window, VelmoraInstrumentRequest& r) {
    bool served;
    {
        CallScope scope;
        served = SendInstrumentRequest(window, r);
        FlushDisplay();
    }
    if (!served) PyErr_SetString(g_closedError, "the control's window is closed");
    return served;
}

// Sends the same request twice: the first answer gives the number of samples, the second fills a
// bytes object of that size, 8000 bytes for 1000 samples. A negative answer becomes None, and zero
// an empty bytes object without a second request.
PyObject* ReadData(win::HWND window, VelmoraInstrumentRequest& r) {
    r.operation = InstrumentOperation::kReadArray;
    if (!Serve(window, r)) return nullptr;
    if (r.result < 0) Py_RETURN_NONE;
    // The values straight into the bytes the caller wraps: one copy.
    PyObject* bytes =
        PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(r.result) * sizeof(double));
    if (!bytes || r.result == 0) return bytes;
    r.len = r.result;
    r.out = reinterpret_cast<double*>(PyBytes_AS_STRING(bytes));
    if (!Serve(window, r)) {
        Py_DECREF(bytes);
        return nullptr;
    }
    return bytes;
}

PyObject* WriteData(win::HWND window, VelmoraInstrumentRequest& r, PyObject* data) {
    Py_buffer view;
    if (PyObject_GetBuffer(data, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) < 0) return nullptr;
    const bool doubles = view.itemsize == sizeof(double) && view.format &&
                         (!std::strcmp(view.format, "d") || !std::strcmp(view.format, "<d") ||
                          !std::strcmp(view.format, "=d"));
    // view.len counts bytes over all dimensions, so 24 bytes give n = 3. For another format n
    // stays 0 and the call is refused below.
    const Py_ssize_t n = doubles ? view.len / static_cast<Py_ssize_t>(sizeof(double)) : 0;
    if (!doubles || n < 1 || n > kMaxArrayLength) {
        PyBuffer_Release(&view);
        return PyErr_Format(PyExc_ValueError,
                            "%s: the data must be 1 to %d float64 values in one block", kUsage,
                            kMaxArrayLength);
    }
    r.operation = InstrumentOperation::kWriteArray;
    r.len = static_cast<int>(n);
    // The request points into the caller's buffer, so the view must stay held until Serve has
    // returned.
    r.in = static_cast<const double*>(view.buf);
    const bool ok = Serve(window, r);
    PyBuffer_Release(&view);
    if (!ok) return nullptr;
    return PyBool_FromLong(r.result);
}

}  // namespace

PyObject* RunInstrumentRequest(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs < 3 || !PyUnicode_Check(args[1])) return PyErr_Format(PyExc_TypeError, "%s", kUsage);
    win::HWND window = ControlWindow(args[0], "velmora");
    if (!window || !OnOwnerThread("velmora")) return nullptr;
    const char* op = PyUnicode_AsUTF8(args[1]);
    if (!op) return nullptr;
    VelmoraInstrumentRequest r;
    if (!ReadWhole(args[2], "the id", &r.id)) return nullptr;
    struct Simple {
        const char* name;
        InstrumentOperation operation;
    };
    static const Simple kSimple[] = {
        {"stands", InstrumentOperation::kStands},
        {"visible", InstrumentOperation::kVisible},
        {"remove", InstrumentOperation::kRemove},
    };
    for (const Simple& s : kSimple) {
        if (std::strcmp(op, s.name)) continue;
        if (!Expect(nargs, 3)) return nullptr;
        r.operation = s.operation;
        if (!Serve(window, r)) return nullptr;
        return PyBool_FromLong(r.result);
    }
    if (!std::strcmp(op, "move")) {
        if (!Expect(nargs, 5) || !ReadWhole(args[3], "x", &r.x) || !ReadWhole(args[4], "y", &r.y))
            return nullptr;
        r.operation = InstrumentOperation::kMove;
        if (!Serve(window, r)) return nullptr;
        return PyBool_FromLong(r.result);
    }
    if (!std::strcmp(op, "show")) {
        if (!Expect(nargs, 4)) return nullptr;
        // Any object is accepted for its truth value. Finding it can run Python code that raises,
        // which gives -1.
        const int visible = PyObject_IsTrue(args[3]);
        if (visible < 0) return nullptr;
        r.operation = InstrumentOperation::kShow;
        r.visible = visible != 0;
        if (!Serve(window, r)) return nullptr;
        return PyBool_FromLong(r.result);
    }
    if (!std::strcmp(op, "getdata")) {
        if (!Expect(nargs, 4) || !ReadWhole(args[3], "the channel", &r.m)) return nullptr;
        return ReadData(window, r);
    }
    if (!std::strcmp(op, "setdata")) {
        // The numbers are converted before WriteData takes the buffer, so a bad dt or x0 fails
        // with no view to release.
        if (!Expect(nargs, 7) || !ReadWhole(args[3], "the channel", &r.m) ||
            !ReadReal(args[5], "dt", &r.dt) || !ReadReal(args[6], "x0", &r.x0))
            return nullptr;
        return WriteData(window, r, args[4]);
    }
    return PyErr_Format(PyExc_ValueError, "%s: unknown operation '%s'", kUsage, op);
}
