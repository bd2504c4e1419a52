#include "host/python/python_session.h"

#include <pthread.h>
#include <pythread.h>

#include <cstring>
#include <vector>

#include "container/tooltip.h"
#include "host/common/event_pump.h"
#include "host/python/input_hook.h"

PyObject* g_velmoraError = nullptr;
PyObject* g_closedError = nullptr;
PyObject* g_commandTruncatedWarning = nullptr;

Session* const g_session = new Session;

namespace {

Session& State() {
    return *g_session;
}

bool StopPumping() {
    return State().host.HasPending();
}

template <typename Destroy>
void DestroyWithoutCommands(Destroy destroy) {
    MatlabHost* host = SetMatlabHost(nullptr);
    destroy();
    SetMatlabHost(host);
}

void ReleaseDeferred() {
    Session& s = State();
    while (!s.deferred.empty()) {
        std::vector<std::unique_ptr<ControlLink>> links;
        links.swap(s.deferred);
        DestroyWithoutCommands([&] { links.clear(); });
    }
}

bool Is(const HostError& e, const char* identifier) {
    return std::strcmp(e.Identifier(), identifier) == 0;
}

}  // namespace

PyObject* RaiseHostError(const HostError& e) {
    PyObject* type = g_velmoraError;
    if (Is(e, "Velmora:argumentCount") || Is(e, "Velmora:badType") || Is(e, "Velmora:badHandle"))
        type = PyExc_TypeError;
    else if (Is(e, "Velmora:badArgument") || Is(e, "Velmora:unknownProgID") ||
             Is(e, "Velmora:unknownMethod") || Is(e, "Velmora:unknownKind"))
        type = PyExc_ValueError;
    else if (Is(e, "Velmora:snapshot"))
        type = PyExc_OSError;
    else if (Is(e, "Velmora:deleted") || Is(e, "Velmora:closed"))
        type = g_closedError;
    PyErr_SetString(type, e.what());
    return nullptr;
}

void ClaimOwnerThread() {
    Session& s = State();
    if (s.ownerClaimed) return;
    s.ownerClaimed = true;
    s.owner = PyThread_get_thread_ident();
}

namespace {

// True while a thread of this interpreter has the identifier (a thread's
// state leaves the list before join() returns).
bool ThreadRuns(unsigned long ident) {
    PyInterpreterState* interpreter = PyThreadState_GetInterpreter(PyThreadState_Get());
    for (PyThreadState* t = PyInterpreterState_ThreadHead(interpreter); t;
         t = PyThreadState_Next(t))
        if (t->thread_id == ident) return true;
    return false;
}

void MarkForkedChild() {
    // In the child of fork(): only a flag is set here (the child may be on
    // its way to exec).
    g_session->forked = true;
    AbandonDisplay();
}

}  // namespace

bool CheckOtherThread(const char* function) {
    Session& s = State();
    if (s.forked) {
        PyErr_Format(g_velmoraError,
                     "%s: the panel belongs to the parent process; a forked child cannot use it",
                     function);
        return false;
    }
    if (!ThreadRuns(s.owner)) {
        // The owner has ended: nothing else can use the windows any more.
        s.owner = PyThread_get_thread_ident();
        return true;
    }
    PyErr_Format(g_velmoraError, "%s: the panel belongs to the thread that made the first control",
                 function);
    return false;
}

void InstallForkGuard() {
    static bool installed = false;
    if (!installed) installed = pthread_atfork(nullptr, nullptr, &MarkForkedChild) == 0;
}

bool SessionShutDown(const char* function) {
    if (!State().shutDown) return false;
    PyErr_Format(g_velmoraError, "%s: the interpreter is exiting", function);
    return true;
}

void CallScope::ReleaseDeferredLinks() {
    ReleaseDeferred();
}

int CallDepth() {
    return State().depth;
}

int PumpSessionEvents() {
    return PumpPendingEvents(&StopPumping);
}

void ReleaseLink(std::unique_ptr<ControlLink> link) {
    if (!link) return;
    if (InForkedChild()) {
        // Its windows are the parent's: left as they are.
        (void)link.release();
        return;
    }
    Session& s = State();
    s.deferred.push_back(std::move(link));
    if (s.depth == 0) ReleaseDeferred();
}

void ControlOpened() {
    if (State().open++ == 0) InstallInputHook();
}

void ControlClosed() {
    if (--State().open == 0) RemoveInputHook();
}

int OpenControlCount() {
    return State().open;
}

void ShutDownSession(void (*closeAll)()) {
    Session& s = State();
    if (s.shutDown) return;
    s.shutDown = true;
    RemoveInputHook();
    if (s.forked) return;  // the parent's windows stay as they are
    DestroyWithoutCommands([&] {
        closeAll();
        s.deferred.clear();
        DestroyTrackingTip();
    });
}
