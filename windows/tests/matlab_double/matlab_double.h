// A test double standing in for MATLAB's libmx.dll and libmex.dll: two DLLs
// of those names, made by this project's tests, exporting the entry points
// the control resolves at run time (plain names in the R2017b build,
// name_800 in the R2018a one, mexEvalString plain in both, as a name an API
// may leave unversioned) over a small
// base workspace of double arrays, plus a few functions of its own
// (FakeMatlab...) through which the test sets variables and reads what the
// control did. Nothing here comes from MATLAB: the arrays and the workspace
// are this double's own.
#pragma once

#include <cstddef>
#include <vector>

#ifdef MATLAB_DOUBLE_BUILD
#define MATLAB_DOUBLE_API extern "C" __declspec(dllexport)
#else
#define MATLAB_DOUBLE_API extern "C" __declspec(dllimport)
#endif

// The R2018a build exports the interleaved-complex forms.
#ifdef MATLAB_DOUBLE_R2018A
#define MATLAB_DOUBLE_NAME(name) name##_800
#else
#define MATLAB_DOUBLE_NAME(name) name
#endif

struct MatlabArray {
    bool isDouble = true;
    bool isComplex = false;
    std::size_t m = 0, n = 0;
    std::vector<double> data;  // m * n, column-major
};

// libmx's own: arrays made and copied by the double (libmex uses them), and
// how many exist.
MATLAB_DOUBLE_API MatlabArray* FakeMatlabNewArray(std::size_t m, std::size_t n, bool isDouble,
                                                  bool isComplex, const double* data);
MATLAB_DOUBLE_API MatlabArray* FakeMatlabCopyArray(const MatlabArray* a);
MATLAB_DOUBLE_API int FakeMatlabLiveArrays();
