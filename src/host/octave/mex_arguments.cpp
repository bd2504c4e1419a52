#include "host/octave/mex_arguments.h"

#include <cstdio>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* function, const std::string& what, const char* requirement) {
    throw GatewayError("Velmora:badArgument",
                       std::string(function) + ": " + what + " must be " + requirement);
}

// Integer classes travel as I4 when they fit (exact), otherwise as R8 so that
// the control's conversion reports the overflow.
win::VARIANT NumberArgument(const mxArray* a) {
    switch (mxGetClassID(a)) {
        case mxINT8_CLASS:
        case mxUINT8_CLASS:
        case mxINT16_CLASS:
        case mxUINT16_CLASS:
        case mxINT32_CLASS:
            return win::VARIANT::FromI4(static_cast<win::LONG>(mxGetScalar(a)));
        case mxDOUBLE_CLASS:
            return win::VARIANT::FromR8(*mxGetPr(a));
        default:
            return win::VARIANT::FromR8(mxGetScalar(a));
    }
}

}  // namespace

bool IsText(const mxArray* a) {
    if (!a || !mxIsChar(a)) return false;
    if (mxGetNumberOfElements(a) == 0) return true;
    return mxGetNumberOfDimensions(a) == 2 && mxGetM(a) == 1;
}

std::string ReadText(const mxArray* a, const char* function, const char* what) {
    if (!IsText(a)) Fail(function, what, "a char row vector");
    std::size_t n = mxGetNumberOfElements(a);
    std::vector<char> buffer(n + 1, '\0');
    mxGetString(a, buffer.data(), static_cast<mwSize>(buffer.size()));
    // Text that holds a NUL ends there, as a BSTR turned into ANSI text does.
    return std::string(buffer.data());
}

bool IsRealScalar(const mxArray* a) {
    return a && (mxIsNumeric(a) || mxIsLogical(a)) && !mxIsComplex(a) && !mxIsSparse(a) &&
           mxGetNumberOfElements(a) == 1;
}

double ReadRealScalar(const mxArray* a, const char* function, const char* what) {
    if (!IsRealScalar(a)) Fail(function, what, "a real numeric scalar");
    return mxIsDouble(a) ? *mxGetPr(a) : mxGetScalar(a);
}

void ReadMethodArguments(const MethodInfo& method, int count, const mxArray* const* args,
                         win::VARIANT* out) {
    if (count < method.required || count > method.count) {
        char message[256];
        std::snprintf(message, sizeof message, "%s: called with %d argument%s; it takes %s",
                      method.name, count, count == 1 ? "" : "s", ArgumentList(method).c_str());
        throw GatewayError("Velmora:argumentCount", message);
    }
    for (int i = 0; i < method.count; ++i) {
        if (i >= count) {  // an omitted optional string
            out[i] = win::VARIANT::FromBSTR(std::string());
            continue;
        }
        if (method.arguments[i].kind == ArgumentKind::Text) {
            if (!IsText(args[i])) Fail(method.name, ArgumentLabel(method, i), "a char row vector");
            out[i] = win::VARIANT::FromBSTR(ReadText(args[i], method.name, ""));
        } else {
            if (!IsRealScalar(args[i]))
                Fail(method.name, ArgumentLabel(method, i), "a real numeric scalar");
            out[i] = NumberArgument(args[i]);
        }
    }
}

std::string ArgumentFailure(const MethodInfo& method, int index, win::HRESULT hr) {
    std::string what = index >= 0 && index < method.count ? ArgumentLabel(method, index)
                                                          : std::string("an argument");
    const char* requirement = "of the declared type";
    if (hr == win::DISP_E_OVERFLOW) requirement = "a number in the 32-bit integer range";
    if (hr == win::DISP_E_TYPEMISMATCH)
        requirement =
            index >= 0 && index < method.count && method.arguments[index].kind == ArgumentKind::Text
                ? "a char row vector"
                : "a real numeric scalar";
    return std::string(method.name) + ": " + what + " must be " + requirement;
}
