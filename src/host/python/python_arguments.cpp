#include "host/python/python_arguments.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "host/python/python_text.h"

namespace {

// A sequence without a length: a 0-d NumPy array, which holds one number
// (len() of it is a TypeError).
bool IsUnsizedSequence(PyObject* o) {
    if (PySequence_Size(o) >= 0) return false;
    PyErr_Clear();
    return true;
}

bool IsRefusedAsNumber(PyObject* o) {
    return PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o) || PyComplex_Check(o) ||
           (PySequence_Check(o) && !IsUnsizedSequence(o)) || o == Py_None;
}

// A failure of a conversion that tells "not a number" (TypeError,
// ValueError): cleared, and the argument is refused as such. Anything else
// (KeyboardInterrupt, MemoryError, an error of the object's own) stays set
// and reaches the script.
bool ClearConversionFailure() {
    if (!PyErr_ExceptionMatches(PyExc_TypeError) && !PyErr_ExceptionMatches(PyExc_ValueError))
        return false;
    PyErr_Clear();
    return true;
}

// An int too large for a double is still a real number, of its sign:
// infinite (the largest double rounds to it, as 10^400 does in Octave).
double InfinityOfSign(int overflow) {
    return overflow < 0 ? -HUGE_VAL : HUGE_VAL;
}

// An int as the call carries it: I4 when it fits, otherwise R8, so that the
// control's conversion reports the overflow.
win::VARIANT IntegerVariant(PyObject* integer) {
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(integer, &overflow);
    if (!overflow && v >= std::numeric_limits<std::int32_t>::min() &&
        v <= std::numeric_limits<std::int32_t>::max())
        return win::VARIANT::FromI4(static_cast<win::LONG>(v));
    double d = PyLong_AsDouble(integer);
    if (d == -1.0 && PyErr_Occurred()) {
        // Only an overflow fails here, and it leaves v at -1: its sign is
        // the one overflow gives.
        PyErr_Clear();
        d = InfinityOfSign(overflow);
    }
    return win::VARIANT::FromR8(d);
}

// Any other number than a plain int or float; false (without an error) when
// the object is not a real number.
[[gnu::noinline]] bool OtherNumberVariant(PyObject* o, win::VARIANT* out) {
    if (PyFloat_Check(o)) {
        *out = win::VARIANT::FromR8(PyFloat_AS_DOUBLE(o));
        return true;
    }
    if (PyLong_Check(o)) {
        *out = IntegerVariant(o);
        return true;
    }
    if (IsRefusedAsNumber(o)) return false;
    PyNumberMethods* nb = Py_TYPE(o)->tp_as_number;
    if (nb && nb->nb_index) {
        if (PyObject* integer = PyNumber_Index(o)) {
            *out = IntegerVariant(integer);
            Py_DECREF(integer);
            return true;
        }
        // No integer (a float scalar array has __index__ that refuses): the
        // object may still convert as a real number, below.
        if (!ClearConversionFailure()) return false;
    }
    double d = 0;
    if (!ReadRealNumber(o, &d)) return false;
    *out = win::VARIANT::FromR8(d);
    return true;
}

// False (without an error) when the object is not a real number.
inline bool NumberVariant(PyObject* o, win::VARIANT* out) {
    // The usual arguments, a plain int or float, first and written in place
    // (out is a fresh VARIANT): the checks of the general path would ask
    // their types about subclasses.
    if (PyLong_CheckExact(o)) {
        int overflow = 0;
        const long v = PyLong_AsLongAndOverflow(o, &overflow);
        if (overflow || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return OtherNumberVariant(o, out);
        out->vt = win::VT_I4;
        out->lVal = static_cast<win::LONG>(v);
        return true;
    }
    if (PyFloat_CheckExact(o)) {
        out->vt = win::VT_R8;
        out->dblVal = PyFloat_AS_DOUBLE(o);
        return true;
    }
    return OtherNumberVariant(o, out);
}

}  // namespace

const char* TypeName(PyObject* object) {
    return Py_TYPE(object)->tp_name;
}

bool ReadRealNumber(PyObject* o, double* value) {
    if (PyFloat_Check(o)) {
        *value = PyFloat_AS_DOUBLE(o);
        return true;
    }
    if (IsRefusedAsNumber(o)) return false;
    PyNumberMethods* nb = Py_TYPE(o)->tp_as_number;
    if (!PyLong_Check(o) && !(nb && (nb->nb_float || nb->nb_index))) return false;
    const double d = PyFloat_AsDouble(o);
    if (d == -1.0 && PyErr_Occurred()) {
        if (PyLong_Check(o) && PyErr_ExceptionMatches(PyExc_OverflowError)) {
            PyErr_Clear();
            int overflow = 0;
            (void)PyLong_AsLongLongAndOverflow(o, &overflow);
            *value = InfinityOfSign(overflow);
            return true;
        }
        ClearConversionFailure();
        return false;
    }
    *value = d;
    return true;
}

namespace {

// The refusals and the text arguments are apart from the loop below, which a
// call of numbers only then runs without their set-up.
[[gnu::noinline]] bool RefuseCount(const MethodInfo& method, Py_ssize_t count) {
    PyErr_Format(PyExc_TypeError, "%s: called with %zd argument%s; it takes %s", method.name, count,
                 count == 1 ? "" : "s", ArgumentList(method).c_str());
    return false;
}

[[gnu::noinline]] bool RefuseKind(const MethodInfo& method, int i, PyObject* given) {
    const bool text = method.arguments[i].kind == ArgumentKind::Text;
    PyErr_Format(PyExc_TypeError, "%s: %s must be %s, not %s", method.name,
                 ArgumentLabel(method, i).c_str(), text ? "a str" : "a real number",
                 TypeName(given));
    return false;
}

// Omitted (null): an empty text.
[[gnu::noinline]] bool TextVariant(PyObject* o, win::VARIANT* out) {
    std::string text;
    if (o && !TextFromPython(o, &text)) return false;
    *out = win::VARIANT::FromBSTR(std::move(text));
    return true;
}

}  // namespace

bool ReadMethodArguments(const MethodInfo& method, PyObject* const* args, Py_ssize_t count,
                         win::VARIANT* out) {
    if (count < method.required || count > method.count) return RefuseCount(method, count);
    for (int i = 0; i < method.count; ++i) {
        // Null: an omitted optional argument, which is always a text.
        PyObject* given = i < count ? args[i] : nullptr;
        const bool read = method.arguments[i].kind == ArgumentKind::Text
                              ? TextVariant(given, &out[i])
                              : NumberVariant(given, &out[i]);
        if (!read) return PyErr_Occurred() ? false : RefuseKind(method, i, given);
    }
    return true;
}

bool IsNumberMethod(const MethodInfo& method) {
    if (method.result == ArgumentKind::Text || method.required != method.count) return false;
    for (int i = 0; i < method.count; ++i)
        if (method.arguments[i].kind == ArgumentKind::Text) return false;
    return true;
}

bool ReadNumberArguments(const MethodInfo& method, PyObject* const* args, Py_ssize_t count,
                         double* out) {
    if (count != method.count) return false;
    for (int i = 0; i < method.count; ++i) {
        PyObject* o = args[i];
        if (PyLong_CheckExact(o)) {
            int overflow = 0;
            const long v = PyLong_AsLongAndOverflow(o, &overflow);
            if (overflow || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return false;
            out[i] = static_cast<double>(v);
        } else if (PyFloat_CheckExact(o) && method.arguments[i].kind == ArgumentKind::Real) {
            out[i] = PyFloat_AS_DOUBLE(o);
        } else {
            return false;
        }
    }
    return true;
}

PyObject* RaiseArgumentFailure(const MethodInfo& method, int index, win::HRESULT hr) {
    const bool known = index >= 0 && index < method.count;
    const std::string what = known ? ArgumentLabel(method, index) : std::string("an argument");
    if (hr == win::DISP_E_OVERFLOW) {
        PyErr_Format(PyExc_ValueError, "%s: %s must be a number in the 32-bit integer range",
                     method.name, what.c_str());
    } else {
        const bool text = known && method.arguments[index].kind == ArgumentKind::Text;
        PyErr_Format(PyExc_TypeError, "%s: %s must be %s", method.name, what.c_str(),
                     text ? "a str" : "a real number");
    }
    return nullptr;
}

PyObject* VariantToPython(const win::VARIANT& v) {
    switch (v.vt) {
        case win::VT_I4:
        case win::VT_INT:
            return PyLong_FromLong(v.lVal);
        case win::VT_R8:
            return PyFloat_FromDouble(v.dblVal);
        case win::VT_BSTR:
            return TextToPython(v.bstrVal);
        default:
            Py_RETURN_NONE;
    }
}
