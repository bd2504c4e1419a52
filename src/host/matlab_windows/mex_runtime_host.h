// The MATLAB host operations over the hosting MATLAB's own libraries on
// Windows (see mex_entry_points.h), and the choice, at the control's start,
// between them and the embedded host.
#pragma once

#include <string>

#include "container/matlab_host.h"
#include "host/matlab_windows/mex_entry_points.h"

class MexRuntimeHost : public MatlabHost {
  public:
    explicit MexRuntimeHost(const MexEntryPoints& entries) : m_mex(entries) {}

    // evalin('base', text, report) through mexEvalString: the command runs
    // in the base workspace whatever function MATLAB is in when the user
    // operates an instrument, and a command that fails prints MATLAB's own
    // message (mexEvalString alone returns 1 and goes on; its status is
    // ignored either way).
    void EvalString(const char* text) override;
    // Real full double variables only; any other reads as no variable.
    int ReadBaseArray(const char* name, int n, double* dst) override;
    // Writes into a copy of the variable (mexGetVariable) and puts it back
    // under its name (mexPutVariable): the workspace's own value is never
    // written through a read-only pointer.
    int WriteBaseArray(const char* name, int n, const double* src) override;

    const MexEntryPoints& EntryPoints() const { return m_mex; }

  private:
    MexEntryPoints m_mex;
};

// The command text MexRuntimeHost passes to mexEvalString for text.
std::string BaseWorkspaceCommand(const char* text);

// The hosting MATLAB's host, made once for the process when its libraries
// are loaded; null in any other process (a container other than MATLAB, a
// test).
MatlabHost* HostingMatlabHost();

// Installs the process's MATLAB host: the hosting MATLAB's when there is
// one, otherwise `fallback` (the embedded host of the control's module).
// Returns the host installed.
MatlabHost* InstallHostingMatlabHost(MatlabHost* fallback);
