// MATLAB's MEX and matrix libraries as the hosting MATLAB process has them
// loaded (libmex.dll, libmx.dll), reached by name at run time: the control
// is built without MATLAB's headers and import libraries, and runs where
// they are absent. Only entry points that MATLAB's MEX documentation
// describes are used, with the types it gives them (mwSize is size_t, the
// 64-bit API of every MATLAB since R2006b).
#pragma once

#include <cstddef>

#include "platform/gdi/wintypes.h"

// MATLAB's array: an opaque object that only the libraries look into.
struct MatlabArray;

struct MexEntryPoints {
    // libmex
    int (*mexEvalString)(const char* command) = nullptr;
    const MatlabArray* (*mexGetVariablePtr)(const char* workspace, const char* name) = nullptr;
    MatlabArray* (*mexGetVariable)(const char* workspace, const char* name) = nullptr;
    int (*mexPutVariable)(const char* workspace, const char* name,
                          const MatlabArray* array) = nullptr;
    // libmx
    std::size_t (*mxGetM)(const MatlabArray* array) = nullptr;
    std::size_t (*mxGetN)(const MatlabArray* array) = nullptr;
    bool (*mxIsDouble)(const MatlabArray* array) = nullptr;
    bool (*mxIsComplex)(const MatlabArray* array) = nullptr;
    bool (*mxIsSparse)(const MatlabArray* array) = nullptr;
    // The real doubles: mxGetDoubles in the interleaved-complex API
    // (R2018a on), mxGetPr in the separate-complex one; for a real double
    // array both give its data.
    double* (*mxGetData)(const MatlabArray* array) = nullptr;
    void (*mxDestroyArray)(MatlabArray* array) = nullptr;

    // "R2018a" or "R2017b": the API whose export forms were found.
    const char* api = "";
};

// The libraries' exports carry the API they belong to in their names: the
// interleaved-complex API (R2018a on) as name_800, the separate-complex
// 64-bit one as name_730 where the 32-bit form also exists, otherwise the
// plain name. All entry points are taken from one API: the R2018a forms
// when every one of them is there, else the R2017b ones; false (and *out
// left empty) when neither is complete.
bool ResolveMexEntryPoints(win::HMODULE mex, win::HMODULE mx, MexEntryPoints* out);

// The libraries the hosting process has already loaded: false when either is
// not loaded (a host other than MATLAB) or lacks an entry point. Nothing is
// loaded, and no reference is taken: MATLAB keeps them loaded while the
// control lives in its process.
bool FindHostingMatlab(MexEntryPoints* out);
