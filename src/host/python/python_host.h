// The MATLAB host operations for Python: commands run as Python source in the
// namespace of __main__ (the counterpart of the base workspace), and arrays
// are variables of __main__ by name. The Python side of the package converts
// a variable's values (python/velmora/_arrays.py); this side finds and binds
// the variable. Every call comes with the GIL held.
#pragma once

#include <Python.h>

#include <string>
#include <vector>

#include "container/matlab_host.h"

class PythonMatlabHost : public MatlabHost {
  public:
    // Runs text in __main__. An exception prints its traceback on
    // sys.stderr and is otherwise ignored, as a failing command is. One that
    // is not an Exception (KeyboardInterrupt, SystemExit) must reach the
    // script: it is kept, further commands are skipped, and the host's call
    // raises it once it is back at its own boundary (RestorePending).
    void EvalString(const char* text) override;
    // The same, compiled as the file "<command of Button 5>": a traceback
    // names the instrument whose command failed.
    void EvalCommand(const char* text, const char* kind, int id) override;
    // Kept until the call returns to the script (GiveWarnings).
    void Warn(const char* identifier, const char* message) override;
    // Gives the kept warnings as category through the warnings module:
    // false with the exception set when a filter turned one into an error.
    bool GiveWarnings(PyObject* category);
    // Lists, tuples, numbers and NumPy arrays of real numbers are read;
    // anything else reads as no variable.
    int ReadBaseArray(const char* name, int n, double* dst) override;
    // A float64 NumPy array, a list or tuple of real numbers, or a number
    // receives values: the variable is bound to a new float64 array (a float
    // for a number) that holds its old values with the written ones.
    int WriteBaseArray(const char* name, int n, const double* src) override;

    // The package's converters (read(value, n) -> bytes | None and
    // write(value, n, data) -> new value | None); references are kept.
    void SetArrayConverters(PyObject* read, PyObject* write);

    bool HasPending() const { return m_pendingType != nullptr; }
    // Makes the kept exception the current Python error: true when there
    // was one (the caller then returns null).
    bool RestorePending() { return HasPending() && RestoreKept(); }
    int CommandCount() const { return m_commandCount; }

  private:
    static int ReadDoublesDirectly(PyObject* value, int n, double* dst);
    bool RestoreKept();
    void Evaluate(const char* text, const char* fileName);

    std::vector<std::string> m_warnings;
    PyObject* m_read = nullptr;
    PyObject* m_write = nullptr;
    PyObject* m_pendingType = nullptr;
    PyObject* m_pendingValue = nullptr;
    PyObject* m_pendingTraceback = nullptr;
    int m_commandCount = 0;
};
