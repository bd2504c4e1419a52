// The state the Python module keeps for the whole interpreter: the host
// operations, the thread that owns the windows, the calls under way, the
// controls that are open and those whose destruction has to wait, and the
// errors that the module raises.
#pragma once

#include <Python.h>

#include <memory>

#include "host/common/control_link.h"
#include "host/common/host_error.h"
#include "host/python/python_host.h"

// velmora.Error (a RuntimeError) and velmora.ClosedError (an Error).
extern PyObject* g_velmoraError;
extern PyObject* g_closedError;

PythonMatlabHost& SessionHost();

// Raises the Python error that stands for e: TypeError for a call's argument
// count or an argument's type, ValueError for a value outside what the
// argument takes (a number outside the integer range, an unknown name),
// OSError for a file that cannot be written, ClosedError for a closed
// control, velmora.Error otherwise. Returns null.
PyObject* RaiseHostError(const HostError& e);

// True when the calling thread may use the windows; otherwise false with a
// RuntimeError set. The first control's thread owns them.
bool OnOwnerThread(const char* function);
void ClaimOwnerThread();

// True (with velmora.Error set) once the interpreter is exiting.
bool SessionShutDown(const char* function);

// One call of the module that may run commands (a method, input, pumping,
// waiting, the prompt's hook). Controls closed while calls are under way
// are destroyed when the outermost one ends, since the instrument that ran
// the command is still on the stack.
class CallScope {
  public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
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
