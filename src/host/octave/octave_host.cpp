#include "host/octave/octave_host.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/common/array_copy.h"
#include "mex.h"

namespace {

// Printed in the base workspace when a command fails: the interpreter's own
// message, on the error stream, as if the command had been typed.
constexpr const char* kReportFailure = "fprintf(2, 'error: %s\\n', lasterr());";

// A variable's values as the array operations see them (host/common's rule,
// shared with the Windows host).
int CopyCount(const mxArray* a, int n) {
    return BaseArrayCopyCount(mxGetM(a), mxGetN(a), n);
}

bool IsPlainArray(const mxArray* a) {
    return !mxIsSparse(a) && !mxIsComplex(a) && (mxIsNumeric(a) || mxIsLogical(a) || mxIsChar(a));
}

template <typename T>
void ConvertInto(const void* data, int k, double* dst) {
    const T* p = static_cast<const T*>(data);
    for (int i = 0; i < k; ++i) dst[i] = static_cast<double>(p[i]);
}

void ReadConverted(const mxArray* a, int k, double* dst) {
    const void* data = mxGetData(a);
    switch (mxGetClassID(a)) {
        case mxDOUBLE_CLASS:
            std::memcpy(dst, data, static_cast<std::size_t>(k) * sizeof(double));
            break;
        case mxSINGLE_CLASS:
            ConvertInto<float>(data, k, dst);
            break;
        case mxINT8_CLASS:
            ConvertInto<std::int8_t>(data, k, dst);
            break;
        case mxUINT8_CLASS:
            ConvertInto<std::uint8_t>(data, k, dst);
            break;
        case mxINT16_CLASS:
            ConvertInto<std::int16_t>(data, k, dst);
            break;
        case mxUINT16_CLASS:
            ConvertInto<std::uint16_t>(data, k, dst);
            break;
        case mxINT32_CLASS:
            ConvertInto<std::int32_t>(data, k, dst);
            break;
        case mxUINT32_CLASS:
            ConvertInto<std::uint32_t>(data, k, dst);
            break;
        case mxINT64_CLASS:
            ConvertInto<std::int64_t>(data, k, dst);
            break;
        case mxUINT64_CLASS:
            ConvertInto<std::uint64_t>(data, k, dst);
            break;
        case mxLOGICAL_CLASS:
            ConvertInto<mxLogical>(data, k, dst);
            break;
        case mxCHAR_CLASS:
            ConvertInto<mxChar>(data, k, dst);
            break;
        default:
            std::fill(dst, dst + k, 0.0);
            break;
    }
}

}  // namespace

void OctaveMatlabHost::EvalString(const char* text) {
    Evaluate(text, kReportFailure);
}

void OctaveMatlabHost::EvalCommand(const char* text, const char* kind, int id) {
    // The kind is a type key of the factory; only its letters and digits go
    // into the catch text, which the interpreter evaluates.
    std::string name;
    for (const char* c = kind ? kind : ""; *c && name.size() < 32; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    Evaluate(text, "fprintf(2, 'error: in the command of " + name + " " + std::to_string(id) +
                       ": %s\n', lasterr());");
}

void OctaveMatlabHost::Warn(const char* identifier, const char* message) {
    constexpr std::size_t kMaxKeptWarnings = 16;
    if (m_warnings.size() < kMaxKeptWarnings)
        m_warnings.emplace_back(identifier ? identifier : "", message ? message : "");
}

bool OctaveMatlabHost::TakeWarning(std::string* identifier, std::string* message) {
    if (m_warnings.empty()) return false;
    *identifier = std::move(m_warnings.front().first);
    *message = std::move(m_warnings.front().second);
    m_warnings.erase(m_warnings.begin());
    return true;
}

void OctaveMatlabHost::Evaluate(const char* text, const std::string& report) {
    if (m_pending) return;
    ++m_commandCount;
    // evalin('base', text, report): mexEvalString would run in the workspace
    // of whatever function called the gateway (a method of the control's
    // object), and it swallows the error message; evalin with a catch text
    // runs in the base workspace and lets the interpreter print its message.
    mxArray* args[3] = {mxCreateString("base"), mxCreateString(text ? text : ""),
                        mxCreateString(report.c_str())};
    try {
        // The catch text has reported a failing command; a failure that
        // still comes back (the report itself failed) is ignored too.
        if (mxArray* failure = mexCallMATLABWithTrap(0, nullptr, 3, args, "evalin"))
            mxDestroyArray(failure);
    } catch (...) {
        m_pending = std::current_exception();
    }
    for (mxArray* a : args) mxDestroyArray(a);
}

void OctaveMatlabHost::RethrowPending() {
    if (!m_pending) return;
    std::exception_ptr pending = m_pending;
    m_pending = nullptr;
    std::rethrow_exception(pending);
}

int OctaveMatlabHost::ReadBaseArray(const char* name, int n, double* dst) {
    if (!name || !*name) return -1;
    const mxArray* a = mexGetVariablePtr("base", name);
    if (!a || !IsPlainArray(a)) return -1;
    int k = CopyCount(a, n);
    if (k > 0 && dst) ReadConverted(a, k, dst);
    return 1;
}

int OctaveMatlabHost::WriteBaseArray(const char* name, int n, const double* src) {
    if (!name || !*name) return -1;
    const mxArray* view = mexGetVariablePtr("base", name);
    if (!view || !IsPlainArray(view) || !mxIsDouble(view)) return -1;
    int k = CopyCount(view, n);
    if (k <= 0 || !src) return 1;
    // The workspace's value is read-only through the MEX interface, and its
    // storage may be shared with other variables (a copy made by b = a):
    // build a new array with the old values and the written ones and put it
    // back under the same name.
    mxArray* a = mxCreateNumericArray(mxGetNumberOfDimensions(view), mxGetDimensions(view),
                                      mxDOUBLE_CLASS, mxREAL);
    if (!a) return -1;
    double* p = mxGetPr(a);
    std::memcpy(p, mxGetPr(view), mxGetNumberOfElements(view) * sizeof(double));
    std::memcpy(p, src, static_cast<std::size_t>(k) * sizeof(double));
    mexPutVariable("base", name, a);
    mxDestroyArray(a);
    return 1;
}
