/*
 * Keeps the state that the module's calls share: the owner thread, the call depth, the count of
 * open controls and the links waiting to be destroyed. Links given up during a call wait in the
 * deferred list until no call is running. Shutdown happens once and closes what is left with no
 * host set.
 */
#include "host/python/python_session.h"

#include <pythread.h>

#include <cstring>
#include <vector>

#include "host/common/event_pump.h"
#include "host/python/input_hook.h"

PyObject* g_velmoraError = nullptr;
PyObject* g_closedError = nullptr;

// Held by a pointer, so no static destructor tears the session down at process exit.
Session* const g_session = new Session;

namespace {

Session& State() {
    return *g_session;
}

bool StopPumping() {
    return State().host.HasPending();
}

// With the host set to null, nothing that destroy triggers can reach it; the previous host is put
// back afterwards.
template <typename Destroy>
void DestroyWithoutCommands(Destroy destroy) {
    MatlabHost* host = SetMatlabHost(nullptr);
    destroy();
    SetMatlabHost(host);
}

void ReleaseDeferred() {
    Session& s = State();
    // The list is swapped out first, because destroying a link may add others to s.deferred; the
    // loop then takes those too.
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

bool RaiseNotOwnerThread(const char* function) {
    PyErr_Format(PyExc_RuntimeError,
                 "%s: the panel belongs to the thread that made the first control", function);
    return false;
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

// At depth 0 the link is destroyed at once, otherwise it waits, so a running call does not lose
// its control.
void ReleaseLink(std::unique_ptr<ControlLink> link) {
    if (!link) return;
    Session& s = State();
    s.deferred.push_back(std::move(link));
    if (s.depth == 0) ReleaseDeferred();
}

void ControlOpened() {
    // Only the change from 0 to 1 installs the hook, and only the change back to 0 removes it.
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
    // Set before closeAll, so a nested call returns at the check above.
    s.shutDown = true;
    RemoveInputHook();
    DestroyWithoutCommands([&] {
        closeAll();
        s.deferred.clear();
    });
}
