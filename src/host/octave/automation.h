// The automation operations for tests and for users who test their panels:
// snapshots, synthetic input, answers for modal UI, the tooltip's state and
// the clipboard.
#pragma once

#include <functional>

#include "mex.h"
#include "platform/gdi/wintypes.h"

// The window of the control with that number; throws when it is deleted.
using ControlWindowFinder = std::function<win::HWND(double handle, const char* function)>;

// Runs op when it is one of "snapshot", "input", "respond", "tooltip",
// "clipboard" and returns true; false for any other op.
bool RunAutomation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                   const ControlWindowFinder& findWindow);
