// The MEX gateway: every call of velmora_mex lands here. The first argument
// picks the operation: a dispatch id 1 .. 10 calls that method of a control
// (the fast path of the control's object), a name the other operations
// ("create", "invoke", "delete", "isvalid", "methods", "pump", "wait",
// "idle", "snapshot", "input", "respond", "tooltip", "clipboard").
#pragma once

#include "mex.h"

void RunVelmoraGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
