// Being called often enough while the interpreter waits at its prompt.
//
// Octave calls the functions of add_input_event_hook from its line editor's
// event hook, which runs each time the editor's wait for a key times out:
// every 100 ms by default, too slow for a drag. The editor's timeout is
// shortened through rl_set_keyboard_input_timeout, looked up at run time (the
// editor is part of the interpreter's process; a host without it, or without
// add_input_event_hook, simply keeps its own pace), and restored when the
// last control goes.
#include <dlfcn.h>

#include "host/common/event_pump.h"
#include "host/octave/idle_pump.h"
#include "mex.h"

namespace {

// The editor's wait for a key, in microseconds, while controls exist: the
// hook then runs about every 5 to 10 ms, and a key still reaches the editor
// at once (the wait ends early when a key arrives).
constexpr int kIdleInputTimeoutMicroseconds = 5000;

using SetKeyboardInputTimeout = int (*)(int);

struct IdleState {
    bool running = false;    // controls exist: the editor's timeout is shortened
    bool hookAdded = false;  // add_input_event_hook was called
    int savedTimeout = -1;
};

IdleState& Idle() {
    static IdleState state;
    return state;
}

SetKeyboardInputTimeout FindSetKeyboardInputTimeout() {
    return reinterpret_cast<SetKeyboardInputTimeout>(
        dlsym(RTLD_DEFAULT, "rl_set_keyboard_input_timeout"));
}

// Calls fname with string arguments, trapping its errors (a host without it).
mxArray* CallWithTrap(const char* fname, int nargout, int nargs, const char* const* args,
                      bool* ok) {
    mxArray* in[2] = {nullptr, nullptr};
    for (int i = 0; i < nargs && i < 2; ++i) in[i] = mxCreateString(args[i]);
    mxArray* out = nullptr;
    mxArray* failure = mexCallMATLABWithTrap(nargout, nargout ? &out : nullptr, nargs, in, fname);
    for (mxArray* a : in)
        if (a) mxDestroyArray(a);
    *ok = failure == nullptr;
    if (failure) mxDestroyArray(failure);
    return out;
}

}  // namespace

void StartIdlePumping(bool addHook) {
    IdleState& s = Idle();
    if (s.running) return;
    s.running = true;
    // The hook stays for the life of the process once added (with no
    // controls the idle call returns at once): taking it out could happen
    // from inside the hook itself, while the interpreter walks its list.
    if (addHook && !s.hookAdded) {
        s.hookAdded = true;
        const char* args[2] = {"velmora_mex", "idle"};
        bool ok = false;
        mxArray* id = CallWithTrap("add_input_event_hook", 1, 2, args, &ok);
        if (id) mxDestroyArray(id);
    }
    if (SetKeyboardInputTimeout set = FindSetKeyboardInputTimeout())
        s.savedTimeout = set(kIdleInputTimeoutMicroseconds);
}

void StopIdlePumping() {
    IdleState& s = Idle();
    if (!s.running) return;
    s.running = false;
    if (s.savedTimeout >= 0) {
        if (SetKeyboardInputTimeout set = FindSetKeyboardInputTimeout()) set(s.savedTimeout);
        s.savedTimeout = -1;
    }
}
