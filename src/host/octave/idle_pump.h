// Keeping the panel live while Octave waits at its prompt.
#pragma once

// While controls exist, the line editor's input timeout is shortened so that
// its idle hooks run about every 5 ms instead of every 100 ms; with addHook,
// the interpreter also calls the gateway's "idle" operation from them,
// through add_input_event_hook (where the wait hook cannot run, see
// wait_hook.h). Both are resolved at run time and skipped where the host has
// neither.
void StartIdlePumping(bool addHook);
void StopIdlePumping();
