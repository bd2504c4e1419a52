// libmex.dll of the MATLAB test double (see matlab_double.h): a base
// workspace by name, and the commands it was given, in order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "matlab_double.h"

namespace {

struct Deleter {
    void operator()(MatlabArray* a) const;
};
std::map<std::string, std::unique_ptr<MatlabArray, Deleter>> g_base;
std::vector<std::string> g_commands;

}  // namespace

// libmx's mxDestroyArray under the build's name.
MATLAB_DOUBLE_API void MATLAB_DOUBLE_NAME(mxDestroyArray)(MatlabArray* a);
void Deleter::operator()(MatlabArray* a) const {
    MATLAB_DOUBLE_NAME(mxDestroyArray)(a);
}

MATLAB_DOUBLE_API void FakeMatlabSetVariable(const char* name, std::size_t m, std::size_t n,
                                             bool isDouble, bool isComplex, const double* data) {
    g_base[name].reset(FakeMatlabNewArray(m, n, isDouble, isComplex, data));
}
MATLAB_DOUBLE_API const MatlabArray* FakeMatlabVariable(const char* name) {
    auto it = g_base.find(name);
    return it == g_base.end() ? nullptr : it->second.get();
}
// The i-th command given, or null.
MATLAB_DOUBLE_API const char* FakeMatlabCommand(int i) {
    return i >= 0 && i < static_cast<int>(g_commands.size()) ? g_commands[i].c_str() : nullptr;
}
MATLAB_DOUBLE_API void FakeMatlabClear() {
    g_base.clear();
    g_commands.clear();
}

// Commands are recorded, not run; a command is "rejected" (status 1) when
// it holds the word "error", as MATLAB's would be.
MATLAB_DOUBLE_API int mexEvalString(const char* command) {
    g_commands.push_back(command ? command : "");
    return g_commands.back().find("error(") != std::string::npos ? 1 : 0;
}
MATLAB_DOUBLE_API const MatlabArray* MATLAB_DOUBLE_NAME(mexGetVariablePtr)(const char* workspace,
                                                                           const char* name) {
    if (std::string(workspace) != "base") return nullptr;
    return FakeMatlabVariable(name);
}
MATLAB_DOUBLE_API MatlabArray* MATLAB_DOUBLE_NAME(mexGetVariable)(const char* workspace,
                                                                  const char* name) {
    if (std::string(workspace) != "base") return nullptr;
    const MatlabArray* a = FakeMatlabVariable(name);
    return a ? FakeMatlabCopyArray(a) : nullptr;
}
MATLAB_DOUBLE_API int MATLAB_DOUBLE_NAME(mexPutVariable)(const char* workspace, const char* name,
                                                         const MatlabArray* a) {
    if (std::string(workspace) != "base" || !a) return 1;
    g_base[name].reset(FakeMatlabCopyArray(a));
    return 0;
}
