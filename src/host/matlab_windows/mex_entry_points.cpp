#include "host/matlab_windows/mex_entry_points.h"

#include <string>

namespace {

// One API's export forms: a name is looked up with each suffix in turn.
struct ApiForms {
    const char* api;
    const char* suffixes[2];
    const char* dataAccessor;  // mxGetDoubles or mxGetPr
};
constexpr ApiForms kApis[] = {
    {"R2018a", {"_800", ""}, "mxGetDoubles"},
    {"R2017b", {"_730", ""}, "mxGetPr"},
};

template <typename Function>
bool Take(win::HMODULE module, const ApiForms& forms, const char* name, Function* out) {
    for (const char* suffix : forms.suffixes) {
        const std::string exported = std::string(name) + suffix;
        if (FARPROC p = ::GetProcAddress(module, exported.c_str())) {
            *out = reinterpret_cast<Function>(reinterpret_cast<void*>(p));
            return true;
        }
    }
    return false;
}

bool ResolveApi(win::HMODULE mex, win::HMODULE mx, const ApiForms& f, MexEntryPoints* e) {
    return Take(mex, f, "mexEvalString", &e->mexEvalString) &&
           Take(mex, f, "mexGetVariablePtr", &e->mexGetVariablePtr) &&
           Take(mex, f, "mexGetVariable", &e->mexGetVariable) &&
           Take(mex, f, "mexPutVariable", &e->mexPutVariable) &&
           Take(mx, f, "mxGetM", &e->mxGetM) && Take(mx, f, "mxGetN", &e->mxGetN) &&
           Take(mx, f, "mxIsDouble", &e->mxIsDouble) &&
           Take(mx, f, "mxIsComplex", &e->mxIsComplex) &&
           Take(mx, f, "mxIsSparse", &e->mxIsSparse) &&
           Take(mx, f, f.dataAccessor, &e->mxGetData) &&
           Take(mx, f, "mxDestroyArray", &e->mxDestroyArray);
}

}  // namespace

bool ResolveMexEntryPoints(win::HMODULE mex, win::HMODULE mx, MexEntryPoints* out) {
    if (!out) return false;
    *out = MexEntryPoints{};
    if (!mex || !mx) return false;
    for (const ApiForms& forms : kApis) {
        MexEntryPoints e;
        if (ResolveApi(mex, mx, forms, &e)) {
            e.api = forms.api;
            *out = e;
            return true;
        }
    }
    return false;
}

bool FindHostingMatlab(MexEntryPoints* out) {
    return ResolveMexEntryPoints(::GetModuleHandleA("libmex.dll"), ::GetModuleHandleA("libmx.dll"),
                                 out);
}
