// Keeping the panel live while Octave waits at its prompt.
#pragma once

// While controls exist, the interpreter calls the gateway's "idle" operation
// from its prompt: through add_input_event_hook, with the line editor's
// input timeout shortened so that this happens about every 5 ms instead of
// every 100 ms. Both are resolved at run time and skipped where the host has
// neither.
void StartIdlePumping();
void StopIdlePumping();
