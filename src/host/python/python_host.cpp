#include "host/python/python_host.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/python/python_text.h"

namespace {

constexpr const char* kCommandFileName = "<velmora command>";

// The namespace of __main__ (borrowed), or null with an error set.
PyObject* MainNamespace() {
    PyObject* main = PyImport_AddModule("__main__");
    return main ? PyModule_GetDict(main) : nullptr;
}

// A variable of __main__ (borrowed), or null (without an error) when there
// is none. Names are the control's text, decoded as every text is.
PyObject* FindVariable(const char* name, PyObject** key) {
    *key = nullptr;
    if (!name || !*name) return nullptr;
    PyObject* globals = MainNamespace();
    if (!globals) {
        PyErr_Clear();
        return nullptr;
    }
    *key = TextToPython(name);
    if (!*key) {
        PyErr_Clear();
        return nullptr;
    }
    // On success the caller owns *key and must release it, while the value is only borrowed from
    // the dictionary; a miss leaves *key null.
    PyObject* value = PyDict_GetItemWithError(globals, *key);
    if (!value) {
        PyErr_Clear();
        Py_CLEAR(*key);
    }
    return value;
}

}  // namespace

void PythonMatlabHost::SetArrayConverters(PyObject* read, PyObject* write) {
    // Taking the new references first keeps a converter alive when the same object is set again.
    Py_XINCREF(read);
    Py_XINCREF(write);
    Py_XSETREF(m_read, read);
    Py_XSETREF(m_write, write);
}

void PythonMatlabHost::EvalString(const char* text) {
    Evaluate(text, kCommandFileName);
}

void PythonMatlabHost::EvalCommand(const char* text, const char* kind, int id) {
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "<command of %.32s %d>", kind ? kind : "", id);
    Evaluate(text, fileName);
}

void PythonMatlabHost::Warn(const char*, const char* message) {
    constexpr std::size_t kMaxKeptWarnings = 16;
    if (m_warnings.size() < kMaxKeptWarnings) m_warnings.emplace_back(message ? message : "");
}

bool PythonMatlabHost::GiveWarnings(PyObject* category) {
    std::vector<std::string> warnings;
    warnings.swap(m_warnings);
    for (const std::string& w : warnings)
        if (PyErr_WarnEx(category, w.c_str(), 1) < 0) return false;
    return true;
}

void PythonMatlabHost::Evaluate(const char* text, const char* fileName) {
    if (HasPending()) return;
    ++m_commandCount;
    PyObject* globals = MainNamespace();
    PyObject* result = nullptr;
    // The command is the control's text (Windows-1252); the compiler reads UTF-8.
    PyObject* source = globals ? TextToPython(text ? text : "") : nullptr;
    const char* utf8 = source ? PyUnicode_AsUTF8(source) : nullptr;
    if (utf8) {
        PyObject* code = Py_CompileString(utf8, fileName, Py_file_input);
        if (code) {
            result = PyEval_EvalCode(code, globals, globals);
            Py_DECREF(code);
        }
    }
    Py_XDECREF(source);
    if (result) {
        Py_DECREF(result);
        return;
    }
    if (PyErr_ExceptionMatches(PyExc_Exception)) {
        PyErr_PrintEx(0);  // the traceback, through sys.excepthook
        return;
    }
    PyErr_Fetch(&m_pendingType, &m_pendingValue, &m_pendingTraceback);
}

bool PythonMatlabHost::RestoreKept() {
    // PyErr_Restore takes over the three references, so the fields are nulled without a decref;
    // that also lets commands run again.
    PyErr_Restore(m_pendingType, m_pendingValue, m_pendingTraceback);
    m_pendingType = m_pendingValue = m_pendingTraceback = nullptr;
    return true;
}

namespace {

// A buffer format of native doubles.
bool IsDoubleFormat(const char* format) {
    if (!format) return false;
    if (*format == '@' || *format == '=' || *format == '<') ++format;
    return format[0] == 'd' && format[1] == '\0';
}

}  // namespace

// A float64 array, or any object whose buffer holds native doubles as a
// row (1-D, contiguous) or as a matrix stored column by column (2-D,
// Fortran-contiguous), is read as the converter reads it (the first
// min(n, columns) values) with one copy from its buffer straight into dst:
// 1, or 0 when the value is not such an object (the converter reads it).
int PythonMatlabHost::ReadDoublesDirectly(PyObject* value, int n, double* dst) {
    if (!PyObject_CheckBuffer(value) || PyBytes_Check(value) || PyByteArray_Check(value)) return 0;
    // A masked array's buffer holds its masked samples too: the converter
    // decides about them.
    if (PyObject_HasAttrString(value, "mask")) return 0;
    Py_buffer view;
    if (PyObject_GetBuffer(value, &view, PyBUF_RECORDS_RO) != 0) {
        PyErr_Clear();
        return 0;
    }
    int status = 0;
    const Py_ssize_t item = static_cast<Py_ssize_t>(sizeof(double));
    if (IsDoubleFormat(view.format) && view.itemsize == item && view.ndim >= 1 && view.ndim <= 2) {
        Py_ssize_t columns = 0, size = 0;
        bool stored = false;
        if (view.ndim == 1) {
            columns = size = view.shape[0];
            stored = view.strides[0] == item || size <= 1;
        } else {
            const Py_ssize_t rows = view.shape[0];
            columns = view.shape[1];
            size = rows * columns;
            stored = (view.strides[0] == item || rows <= 1) &&
                     (view.strides[1] == rows * item || columns <= 1);
        }
        if (stored) {
            status = 1;
            Py_ssize_t k = n < columns ? n : columns;
            if (size < k) k = size;
            if (k > 0 && dst)
                std::memcpy(dst, view.buf, static_cast<std::size_t>(k) * sizeof(double));
        }
    }
    PyBuffer_Release(&view);
    return status;
}

int PythonMatlabHost::ReadBaseArray(const char* name, int n, double* dst) {
    PyObject* key = nullptr;
    PyObject* value = FindVariable(name, &key);
    if (!value || !m_read) return -1;
    if (int direct = ReadDoublesDirectly(value, n, dst)) {
        Py_DECREF(key);
        return direct;
    }
    Py_INCREF(value);  // the converter may run code that rebinds the name
    PyObject* data = PyObject_CallFunction(m_read, "Oi", value, n);
    Py_DECREF(value);
    Py_DECREF(key);
    if (!data) {
        // The converter's ValueError (a masked array with masked samples)
        // reaches the script when the call returns; any other failure reads
        // as no variable.
        if (PyErr_ExceptionMatches(PyExc_ValueError) && !HasPending())
            PyErr_Fetch(&m_pendingType, &m_pendingValue, &m_pendingTraceback);
        PyErr_Clear();
        return -1;
    }
    int status = -1;
    if (PyBytes_Check(data)) {
        status = 1;
        const Py_ssize_t count = PyBytes_GET_SIZE(data) / static_cast<Py_ssize_t>(sizeof(double));
        const Py_ssize_t k = count < n ? count : n;
        if (k > 0 && dst)
            std::memcpy(dst, PyBytes_AS_STRING(data), static_cast<std::size_t>(k) * sizeof(double));
    } else if (data != Py_None) {
        // The converter's float64 array, copied once from its buffer.
        Py_buffer view;
        if (PyObject_GetBuffer(data, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) == 0) {
            if (IsDoubleFormat(view.format) && view.itemsize == sizeof(double)) {
                status = 1;
                const Py_ssize_t count = view.len / static_cast<Py_ssize_t>(sizeof(double));
                const Py_ssize_t k = count < n ? count : n;
                if (k > 0 && dst)
                    std::memcpy(dst, view.buf, static_cast<std::size_t>(k) * sizeof(double));
            }
            PyBuffer_Release(&view);
        } else {
            PyErr_Clear();
        }
    }
    Py_DECREF(data);
    return status;
}

int PythonMatlabHost::WriteBaseArray(const char* name, int n, const double* src) {
    PyObject* key = nullptr;
    PyObject* value = FindVariable(name, &key);
    if (!value || !m_write) return -1;
    // Nothing to store, but the variable exists: this succeeds without calling the converter or
    // rebinding the name.
    if (n <= 0 || !src) {
        Py_DECREF(key);
        return 1;
    }
    Py_INCREF(value);
    PyObject* view = PyMemoryView_FromMemory(
        reinterpret_cast<char*>(const_cast<double*>(src)),
        static_cast<Py_ssize_t>(n) * static_cast<Py_ssize_t>(sizeof(double)), PyBUF_READ);
    PyObject* written = view ? PyObject_CallFunction(m_write, "OiO", value, n, view) : nullptr;
    if (view) {
        // The converter has copied what it needs; the buffer goes away after this.
        PyObject* released = PyObject_CallMethod(view, "release", nullptr);
        Py_XDECREF(released);
        Py_DECREF(view);
    }
    Py_DECREF(value);
    int status = -1;
    // None from the converter leaves the old binding in place and yields -1.
    if (written && written != Py_None) {
        PyObject* globals = MainNamespace();
        status = globals && PyDict_SetItem(globals, key, written) == 0 ? 1 : -1;
    }
    Py_XDECREF(written);
    Py_DECREF(key);
    if (PyErr_Occurred()) PyErr_Clear();
    return status;
}
