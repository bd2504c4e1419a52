// The gateway's instrument operations, beyond the ten methods: remove, move,
// hide and show an instrument, ask whether it stands, and hand a WaveForm's
// samples over as numbers. The named-property layer (velmora_add,
// VelmoraInstrument) is written over these and the ten methods.
#pragma once

#include "host/octave/automation.h"
#include "mex.h"

// Runs op when it is one of "ic_stands", "ic_visible", "ic_remove",
// "ic_move", "ic_show", "ic_getdata", "ic_setdata" and returns true; false
// for any other op.
bool RunInstrumentOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs,
                            const mxArray* prhs[], const ControlWindowFinder& findWindow);
