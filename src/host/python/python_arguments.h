// A method's arguments from Python, as a script's automation call carries
// them: a number is R8 (an int that fits is I4) and a str is a BSTR; the
// control's dispatch converts them to the parameter types (R8 to I4 rounds
// to the nearest, halves to even). Wrong counts and kinds are refused here,
// before anything reaches the control, with errors naming the method and
// the argument.
#pragma once

#include <Python.h>

#include "host/common/method_table.h"
#include "platform/ole/com.h"

// Fills out[0 .. method.count), which hold default VARIANTs; omitted
// optional strings are empty texts.
// False with TypeError set for a wrong count or kind.
bool ReadMethodArguments(const MethodInfo& method, PyObject* const* args, Py_ssize_t count,
                         win::VARIANT* out);
// A method whose arguments and result are all numbers.
bool IsNumberMethod(const MethodInfo& method);
// Its arguments as ControlLink::InvokeNumbers takes them: true when each is a
// plain int within the I4 range, or a plain float for a Real parameter, and
// all are given; false (without an error) otherwise: the call then takes the
// general way, which converts, refuses and reports as ever.
bool ReadNumberArguments(const MethodInfo& method, PyObject* const* args, Py_ssize_t count,
                         double* out);
// The error for an argument the control refused (DISP_E_OVERFLOW: a
// ValueError; DISP_E_TYPEMISMATCH: a TypeError). Returns null.
PyObject* RaiseArgumentFailure(const MethodInfo& method, int index, win::HRESULT hr);
// A result as Python sees it: I4 as int, R8 as float, BSTR as str.
PyObject* VariantToPython(const win::VARIANT& v);

// A real number: an int, a float, or an object that converts as one
// (NumPy's scalars and 0-d arrays, Fraction, Decimal), but no str, sequence
// or complex.
// False (without an error set) for anything else, and false with the
// exception set when the object's conversion raised something else than
// TypeError or ValueError (KeyboardInterrupt, MemoryError, ...), which must
// reach the script. An int too large for a double is infinite, of its sign.
bool ReadRealNumber(PyObject* object, double* value);
// "str", "list", ...: the type's name for messages.
const char* TypeName(PyObject* object);
