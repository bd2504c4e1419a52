#include "host/matlab_windows/mex_runtime_host.h"

#include <cstring>
#include <string>

#include "host/common/array_copy.h"

namespace {

constexpr const char* kBase = "base";
// Run in the base workspace when a command fails: MATLAB's own message on
// the error stream, as if the command had been typed.
constexpr const char* kReportFailure = "fprintf(2, 'error: %s\\n', lasterr());";

// text as a MATLAB character literal, quotes doubled.
std::string Quoted(const char* text) {
    std::string out = "'";
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (*p == '\'') out += '\'';
    }
    return out + "'";
}

bool IsRealDouble(const MexEntryPoints& mex, const MatlabArray* a) {
    return mex.mxIsDouble(a) && !mex.mxIsComplex(a) && !mex.mxIsSparse(a);
}

}  // namespace

std::string BaseWorkspaceCommand(const char* text) {
    return "evalin('base', " + Quoted(text ? text : "") + ", " + Quoted(kReportFailure) + ");";
}

void MexRuntimeHost::EvalString(const char* text) {
    (void)m_mex.mexEvalString(BaseWorkspaceCommand(text).c_str());
}

int MexRuntimeHost::ReadBaseArray(const char* name, int n, double* dst) {
    if (!name || !*name) return -1;
    const MatlabArray* a = m_mex.mexGetVariablePtr(kBase, name);
    if (!a || !IsRealDouble(m_mex, a)) return -1;
    const int k = BaseArrayCopyCount(m_mex.mxGetM(a), m_mex.mxGetN(a), n);
    const double* p = k > 0 ? m_mex.mxGetData(a) : nullptr;
    if (p && dst) std::memcpy(dst, p, static_cast<std::size_t>(k) * sizeof(double));
    return 1;
}

int MexRuntimeHost::WriteBaseArray(const char* name, int n, const double* src) {
    if (!name || !*name) return -1;
    MatlabArray* a = m_mex.mexGetVariable(kBase, name);
    if (!a) return -1;
    if (!IsRealDouble(m_mex, a)) {
        m_mex.mxDestroyArray(a);
        return -1;
    }
    const int k = BaseArrayCopyCount(m_mex.mxGetM(a), m_mex.mxGetN(a), n);
    double* p = k > 0 && src ? m_mex.mxGetData(a) : nullptr;
    if (p) {
        std::memcpy(p, src, static_cast<std::size_t>(k) * sizeof(double));
        m_mex.mexPutVariable(kBase, name, a);
    }
    m_mex.mxDestroyArray(a);
    return 1;
}

MatlabHost* HostingMatlabHost() {
    // Kept until the process ends: instruments may run commands as late as
    // the module's unloading, and MATLAB's libraries outlive the module.
    static MexRuntimeHost* const host = []() -> MexRuntimeHost* {
        MexEntryPoints entries;
        return FindHostingMatlab(&entries) ? new MexRuntimeHost(entries) : nullptr;
    }();
    return host;
}

MatlabHost* InstallHostingMatlabHost(MatlabHost* fallback) {
    MatlabHost* host = HostingMatlabHost();
    if (!host) host = fallback;
    SetMatlabHost(host);
    return host;
}
