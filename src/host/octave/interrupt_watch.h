// Ctrl-C during a long gateway call. The interpreter acts on an interrupt
// only between its own statements, so while a call of ours runs a menu or a
// dialog loop, the request would wait until the user answered it. The
// window layer's modal loops ask the interpreter's interrupt state instead
// and end as dismissed when an interrupt is pending: the call returns, and
// the interpreter interrupts the script as usual, the control still usable.
#pragma once

// Installs the check of the window layer's modal loops (once).
void WatchInterrupts();
// Whether the interpreter has an interrupt pending (Octave's interrupt state,
// raised by its signal thread on SIGINT; MATLAB's utIsInterruptPending).
// Both are looked up at run time: the gateway uses only the MEX interface,
// and a host with neither never reports one.
bool InterruptPending();
