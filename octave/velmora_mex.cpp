// The one MEX file of the Octave interface. It uses only the MEX interface
// (mex.h), so the same source builds for MATLAB.
#include "host/octave/gateway.h"
#include "mex.h"

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    RunVelmoraGateway(nlhs, plhs, nrhs, prhs);
}
