#include "host/octave/interrupt_watch.h"

#include <dlfcn.h>
#include <signal.h>

#include "platform/user/modal.h"

namespace {

// > 0 while an interrupt waits for the interpreter (liboctave's quit.h).
volatile sig_atomic_t* g_octaveInterruptState = nullptr;
bool (*g_matlabInterruptPending)() = nullptr;
bool g_watching = false;

}  // namespace

void WatchInterrupts() {
    if (g_watching) return;
    g_watching = true;
    g_octaveInterruptState =
        static_cast<volatile sig_atomic_t*>(dlsym(RTLD_DEFAULT, "octave_interrupt_state"));
    g_matlabInterruptPending =
        reinterpret_cast<bool (*)()>(dlsym(RTLD_DEFAULT, "utIsInterruptPending"));
    if (g_octaveInterruptState || g_matlabInterruptPending)
        win::SetInterruptCheck(&InterruptPending);
}

bool InterruptPending() {
    if (g_octaveInterruptState && *g_octaveInterruptState > 0) return true;
    return g_matlabInterruptPending && g_matlabInterruptPending();
}
