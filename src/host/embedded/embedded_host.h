// An in-process MATLAB host for C++ hosts and tests: a base workspace of named
// double matrices (M x N, column-major) and a command hook that receives every
// command text. Without a hook, commands are recorded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "container/matlab_host.h"

struct EmbeddedMatrix {
    int m = 0;                 // rows
    int n = 0;                 // columns
    std::vector<double> data;  // m * n values, column-major
};

class EmbeddedMatlabHost : public MatlabHost {
  public:
    using CommandHook = std::function<void(const std::string& text)>;

    // Creates or replaces a variable; data is column-major and is padded with
    // zeros or cut to rows * columns values. Negative sizes read as 0.
    void SetVariable(const std::string& name, int rows, int columns, std::vector<double> data = {});
    // A 1 x N row vector.
    void SetRowVector(const std::string& name, std::vector<double> values);
    const EmbeddedMatrix* FindVariable(const std::string& name) const;
    bool RemoveVariable(const std::string& name);
    void ClearWorkspace() { m_workspace.clear(); }

    // The hook receives each command text; null restores recording.
    void SetCommandHook(CommandHook hook) { m_hook = std::move(hook); }
    const std::vector<std::string>& RecordedCommands() const { return m_commands; }
    void ClearRecordedCommands() { m_commands.clear(); }

    void EvalString(const char* text) override;
    int ReadBaseArray(const char* name, int n, double* dst) override;
    int WriteBaseArray(const char* name, int n, const double* src) override;

  private:
    std::map<std::string, EmbeddedMatrix> m_workspace;
    std::vector<std::string> m_commands;
    CommandHook m_hook;
};

// Installs host as the process-wide MATLAB host for the lifetime of the object
// and restores the previous host afterwards.
class ScopedMatlabHost {
  public:
    explicit ScopedMatlabHost(MatlabHost* host) : m_previous(SetMatlabHost(host)) {}
    ~ScopedMatlabHost() { SetMatlabHost(m_previous); }
    ScopedMatlabHost(const ScopedMatlabHost&) = delete;
    ScopedMatlabHost& operator=(const ScopedMatlabHost&) = delete;

  private:
    MatlabHost* m_previous;
};
