// The state the Python module keeps for the whole interpreter: the host
// operations, the thread that owns the windows, the calls under way, the
// controls that are open and those whose destruction has to wait, and the
// errors that the module raises.
#pragma once

#include <Python.h>

#include <pythread.h>

#include <memory>
#include <vector>

#include "host/common/control_link.h"
#include "host/common/host_error.h"
#include "host/python/python_host.h"

// velmora.Error (a RuntimeError) and velmora.ClosedError (an Error).
extern PyObject* g_velmoraError;
extern PyObject* g_closedError;
// velmora.CommandTruncatedWarning (a UserWarning).
extern PyObject* g_commandTruncatedWarning;

// The session's record. Every method call reads it several times, so the
// accessors below are inline; only python_session.cpp changes it otherwise.
struct Session {
    PythonMatlabHost host;
    unsigned long owner = 0;
    bool ownerClaimed = false;
    // Set in a forked child (pthread_atfork): the windows and the display
    // connection are the parent's; the child refuses every call and never
    // destroys them.
    bool forked = false;
    bool shutDown = false;
    int depth = 0;
    int open = 0;
    std::vector<std::unique_ptr<ControlLink>> deferred;
};
// Made when the module is loaded; lives as long as the process.
extern Session* const g_session;

inline PythonMatlabHost& SessionHost() {
    return g_session->host;
}

// Raises the Python error that stands for e: TypeError for a call's argument
// count or an argument's type, ValueError for a value outside what the
// argument takes (a number outside the integer range, an unknown name),
// OSError for a file that cannot be written, ClosedError for a closed
// control, velmora.Error otherwise. Returns null.
PyObject* RaiseHostError(const HostError& e);

// OnOwnerThread's answer for another thread than the owner's, or in a
// forked child.
bool CheckOtherThread(const char* function);
// True when the calling thread may use the windows; otherwise false with
// velmora.Error set. The first control's thread owns them; once that thread
// has ended, the next thread that calls takes them over (with the controls
// that are open). A forked child may use none.
inline bool OnOwnerThread(const char* function) {
    const Session& s = *g_session;
    if (!s.forked && (!s.ownerClaimed || s.owner == PyThread_get_thread_ident())) return true;
    return CheckOtherThread(function);
}
void ClaimOwnerThread();
// Marks the process a forked child (see Session::forked): installed with
// pthread_atfork when the module loads.
void InstallForkGuard();
inline bool InForkedChild() {
    return g_session->forked;
}

// True (with velmora.Error set) once the interpreter is exiting.
bool SessionShutDown(const char* function);

// One call of the module that may run commands (a method, input, pumping,
// waiting, the prompt's hook). Controls closed while calls are under way
// are destroyed when the outermost one ends, since the instrument that ran
// the command is still on the stack.
class CallScope {
  public:
    CallScope() { ++g_session->depth; }
    ~CallScope() {
        Session& s = *g_session;
        if (--s.depth == 0 && !s.deferred.empty()) ReleaseDeferredLinks();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

  private:
    static void ReleaseDeferredLinks();
};
// How many calls are under way.
int CallDepth();

// Handles what is pending on the display; nothing once a command has kept
// an exception that must reach the script.
int PumpSessionEvents();

// Destroys the link now, or when the outermost call ends; no command runs
// while its windows go (the script has closed the control already, and at
// exit commands must not run at all).
void ReleaseLink(std::unique_ptr<ControlLink> link);

// Open controls, for the prompt's hook and for the interpreter's exit.
void ControlOpened();
void ControlClosed();
int OpenControlCount();

// At the interpreter's exit: every link goes, and the module refuses calls
// from then on. The function closes the open controls' links.
void ShutDownSession(void (*closeAll)());
