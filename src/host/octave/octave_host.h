// The MATLAB host operations over the MEX interface, for the gateway that
// Octave (or MATLAB) loads. Only the interface that both share is used:
// mexCallMATLABWithTrap, mexGetVariablePtr/mexPutVariable with the workspace
// "base", mxGetM/mxGetN/mxGetPr. (mexGetArray is gone from current MATLAB;
// mexGetVariable and mexGetVariablePtr are its successors in both.)
#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "container/matlab_host.h"

class OctaveMatlabHost : public MatlabHost {
  public:
    // Runs text in the base workspace. A command that fails prints the
    // host's own error message and is otherwise ignored. Anything else the
    // interpreter throws through the command (an interrupt) must not unwind
    // through the window layer: it is kept and thrown again by
    // RethrowPending once the gateway is back at its own boundary; further
    // commands are skipped until then.
    void EvalString(const char* text) override;
    // The same, the message of a failure naming the instrument:
    // "error: in the command of Button 5: ...".
    void EvalCommand(const char* text, const char* kind, int id) override;
    // Kept until the gateway, back at its own boundary, gives them through
    // the interpreter's warning() (TakeWarning); at most a few per call.
    void Warn(const char* identifier, const char* message) override;
    // The oldest kept warning into identifier and message; false when none.
    bool TakeWarning(std::string* identifier, std::string* message);
    // Real full numeric, logical and char variables are read (converted to
    // double); other classes read as no variable.
    int ReadBaseArray(const char* name, int n, double* dst) override;
    // Only a real full double variable can receive values; the changed copy
    // is put back into the base workspace so the script sees the values.
    int WriteBaseArray(const char* name, int n, const double* src) override;

    bool HasPending() const { return static_cast<bool>(m_pending); }
    // Throws the kept exception, if any, and forgets it.
    void RethrowPending();

    int CommandCount() const { return m_commandCount; }

  private:
    void Evaluate(const char* text, const std::string& report);

    std::exception_ptr m_pending;
    std::vector<std::pair<std::string, std::string>> m_warnings;
    int m_commandCount = 0;
};
