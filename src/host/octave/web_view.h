// velmora_web's side in the gateway: serving a control to browsers.
#pragma once

#include "host/octave/automation.h"

// Runs op when it is "web" and returns true; false for any other op.
bool RunWebOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                     const ControlWindowFinder& findWindow);
