#include "host/python/python_session.h"

#include <pythread.h>

#include <cstring>
#include <vector>

#include "host/common/event_pump.h"
#include "host/python/input_hook.h"

PyObject* g_velmoraError = nullptr;
PyObject* g_closedError = nullptr;

namespace {

struct Session {
    PythonMatlabHost host;
    unsigned long owner = 0;
    bool ownerClaimed = false;
    bool shutDown = false;
    int depth = 0;
    int open = 0;
    std::vector<std::unique_ptr<ControlLink>> deferred;
};

Session& State() {
    static Session* session = new Session;  // lives as long as the process
    return *session;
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

void ReleaseDeferredLinks() {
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

PythonMatlabHost& SessionHost() {
    return State().host;
}

PyObject* RaiseHostError(const HostError& e) {
    PyObject* type = g_velmoraError;
    if (Is(e, "Velmora:argumentCount") || Is(e, "Velmora:badType") || Is(e, "Velmora:badHandle"))
        type = PyExc_TypeError;
    else if (Is(e, "Velmora:badArgument") || Is(e, "Velmora:unknownProgID") ||
             Is(e, "Velmora:unknownMethod"))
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

bool OnOwnerThread(const char* function) {
    Session& s = State();
    if (!s.ownerClaimed || s.owner == PyThread_get_thread_ident()) return true;
    PyErr_Format(PyExc_RuntimeError,
                 "%s: the panel belongs to the thread that made the first control", function);
    return false;
}

bool SessionShutDown(const char* function) {
    if (!State().shutDown) return false;
    PyErr_Format(g_velmoraError, "%s: the interpreter is exiting", function);
    return true;
}

CallScope::CallScope() {
    ++State().depth;
}

CallScope::~CallScope() {
    Session& s = State();
    if (--s.depth == 0) ReleaseDeferredLinks();
}

int CallDepth() {
    return State().depth;
}

int PumpSessionEvents() {
    return PumpPendingEvents(&StopPumping);
}

void ReleaseLink(std::unique_ptr<ControlLink> link) {
    if (!link) return;
    Session& s = State();
    s.deferred.push_back(std::move(link));
    if (s.depth == 0) ReleaseDeferredLinks();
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
    DestroyWithoutCommands([&] {
        closeAll();
        s.deferred.clear();
    });
}
