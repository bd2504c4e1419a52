// libmx.dll of the MATLAB test double (see matlab_double.h).
#include <algorithm>

#include "matlab_double.h"

namespace {
int g_live = 0;
}

MATLAB_DOUBLE_API MatlabArray* FakeMatlabNewArray(std::size_t m, std::size_t n, bool isDouble,
                                                  bool isComplex, const double* data) {
    auto* a = new MatlabArray;
    a->isDouble = isDouble;
    a->isComplex = isComplex;
    a->m = m;
    a->n = n;
    a->data.assign(m * n, 0.0);
    if (data) std::copy(data, data + m * n, a->data.begin());
    ++g_live;
    return a;
}

MATLAB_DOUBLE_API MatlabArray* FakeMatlabCopyArray(const MatlabArray* a) {
    ++g_live;
    return new MatlabArray(*a);
}

MATLAB_DOUBLE_API int FakeMatlabLiveArrays() {
    return g_live;
}

MATLAB_DOUBLE_API std::size_t MATLAB_DOUBLE_NAME(mxGetM)(const MatlabArray* a) {
    return a->m;
}
MATLAB_DOUBLE_API std::size_t MATLAB_DOUBLE_NAME(mxGetN)(const MatlabArray* a) {
    return a->n;
}
MATLAB_DOUBLE_API bool MATLAB_DOUBLE_NAME(mxIsDouble)(const MatlabArray* a) {
    return a->isDouble;
}
MATLAB_DOUBLE_API bool MATLAB_DOUBLE_NAME(mxIsComplex)(const MatlabArray* a) {
    return a->isComplex;
}
MATLAB_DOUBLE_API bool MATLAB_DOUBLE_NAME(mxIsSparse)(const MatlabArray*) {
    return false;
}
#ifdef MATLAB_DOUBLE_R2018A
MATLAB_DOUBLE_API double* mxGetDoubles_800(const MatlabArray* a) {
#else
MATLAB_DOUBLE_API double* mxGetPr(const MatlabArray* a) {
#endif
    return a->data.empty() ? nullptr : const_cast<double*>(a->data.data());
}
MATLAB_DOUBLE_API void MATLAB_DOUBLE_NAME(mxDestroyArray)(MatlabArray* a) {
    if (!a) return;
    --g_live;
    delete a;
}
