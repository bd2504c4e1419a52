// The interpreter calls PyOS_InputHook without the GIL, once before it reads
// a line (and, with GNU readline, again every tenth of a second while it
// waits). The hook takes the GIL, handles the display's events, and gives it
// back while it waits for either the display or a key, so that other Python
// threads run meanwhile; it returns as soon as stdin has something to read,
// and on a signal, so that Ctrl-C reaches the prompt.
#include "host/python/input_hook.h"

#include <Python.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/common/event_pump.h"
#include "host/python/python_session.h"
#include "platform/display/x11/x11_display.h"

namespace {

// The longest wait between two rounds of the display's events: timers and
// posted messages come due without input from the display.
constexpr int kHookWaitMilliseconds = 20;

bool g_installed = false;

// Handles the display's events; false when the hook must return (no control
// left, another thread owns the windows, or the interpreter is exiting).
bool PumpOnce() {
    PyGILState_STATE gil = PyGILState_Ensure();
    bool going = g_installed && OpenControlCount() > 0 && !PyErr_Occurred();
    if (going && OnOwnerThread("velmora")) {
        CallScope scope;
        PumpSessionEvents();
        FlushDisplay();
        // An interrupt kept from a command has no call to leave through at
        // the prompt: it is shown as the prompt shows any.
        if (SessionHost().RestorePending()) PyErr_Print();
    } else {
        PyErr_Clear();
        going = false;
    }
    PyGILState_Release(gil);
    return going;
}

int InputHook() {
    win::X11Display* x11 = GetX11Display();
    const int displayFd = x11 ? x11->ConnectionFd() : -1;
    for (;;) {
        if (!PumpOnce()) return 0;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {displayFd, POLLIN, 0}};
        const int ready = poll(fds, displayFd >= 0 ? 2 : 1, kHookWaitMilliseconds);
        if (ready < 0 && errno == EINTR) return 0;
        if (ready < 0 || fds[0].revents) return 0;
    }
}

}  // namespace

void InstallInputHook() {
    if (PyOS_InputHook && PyOS_InputHook != &InputHook) return;
    PyOS_InputHook = &InputHook;
    g_installed = true;
}

void RemoveInputHook() {
    if (PyOS_InputHook == &InputHook) PyOS_InputHook = nullptr;
    g_installed = false;
}
