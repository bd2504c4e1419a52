// Keeping the panel live while a script waits inside the interpreter.
//
// Octave's own waits — pause (n) and pause (), drawnow, waitfor and what is
// built on them (waitforbuttonpress, ginput) — run the interpreter's queue of
// graphics events between their short sleeps; the prompt, input and keyboard
// run it from the line editor's idle hook. A small thread of ours keeps one
// pump request in that queue: the interpreter's own thread runs the request
// at its next chance (the pump of every display, commands included) and the
// thread puts the next one in after kRequestIntervalMs. The thread itself
// touches no window, no instrument and no interpreter state: it only hands
// the request over through the queue's own lock, and never blocks on it.
//
// A long computation in one statement, or a loop of statements that never
// waits, runs no queued request: only what the last call presented stays on
// the screen (the X server keeps it) until the script waits again.
#pragma once

// Starts the thread (once; later calls change nothing) that has `pump` run on
// the interpreter's thread while it waits. False where the host has no such
// queue.
bool StartWaitHook(void (*pump)());
// Stops the thread and lets a request still queued do nothing. Safe to call
// from inside the pump itself.
void StopWaitHook();
