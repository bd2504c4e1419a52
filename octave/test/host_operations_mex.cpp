// A test gateway for the three host operations alone, under a real
// interpreter: velmora_host_test('eval', text), ('read', name, n) ->
// [status, values], ('write', name, values) -> status, ('count') -> commands run.
#include <cstring>
#include <vector>

#include "container/matlab_host.h"
#include "host/octave/octave_host.h"
#include "mex.h"

namespace {
OctaveMatlabHost g_host;
}

void mexFunction(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (!GetMatlabHost()) SetMatlabHost(&g_host);
    char op[16] = "";
    if (nrhs < 1 || mxGetString(prhs[0], op, sizeof op) != 0)
        mexErrMsgIdAndTxt("Velmora:test", "velmora_host_test: bad operation");
    if (!std::strcmp(op, "eval") && nrhs == 2) {
        char* text = mxArrayToString(prhs[1]);
        int r = RunMatlabCommand(text);
        mxFree(text);
        g_host.RethrowPending();
        plhs[0] = mxCreateDoubleScalar(r);
    } else if (!std::strcmp(op, "read") && nrhs == 3) {
        char* name = mxArrayToString(prhs[1]);
        int n = static_cast<int>(mxGetScalar(prhs[2]));
        std::vector<double> buffer(n > 0 ? n : 0, -7.0);  // -7 marks what was not written
        int r = ReadMatlabArray(name, n, buffer.data());
        mxFree(name);
        plhs[0] = mxCreateDoubleMatrix(1, buffer.size() + 1, mxREAL);
        double* out = mxGetPr(plhs[0]);
        out[0] = r;
        for (std::size_t i = 0; i < buffer.size(); ++i) out[i + 1] = buffer[i];
    } else if (!std::strcmp(op, "write") && nrhs == 3) {
        char* name = mxArrayToString(prhs[1]);
        int n = static_cast<int>(mxGetNumberOfElements(prhs[2]));
        int r = WriteMatlabArray(name, n, mxGetPr(prhs[2]));
        mxFree(name);
        plhs[0] = mxCreateDoubleScalar(r);
    } else if (!std::strcmp(op, "count")) {
        plhs[0] = mxCreateDoubleScalar(g_host.CommandCount());
    } else {
        mexErrMsgIdAndTxt("Velmora:test", "velmora_host_test: bad operation");
    }
}
