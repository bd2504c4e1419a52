// Serving controls to browsers from a script: velmora_web, and VELMORA_WEB
// in the environment, which serves every control of the process as it is
// created and prints its address to standard error.
#pragma once

#include "host/octave/automation.h"

// The web view in front of the display, started when VELMORA_WEB names an
// address (called once the display exists). A bad address or a port in use
// is reported on standard error and the controls run without it.
void StartWebViewFromEnvironment();
// Serves a control just created when VELMORA_WEB asks for it, printing its
// addresses to standard error.
void ServeNewControl(double handle, win::HWND window);
// Runs op when it is "web" and returns true; false for any other op.
bool RunWebOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                     const ControlWindowFinder& findWindow);
