#include "host/octave/gateway.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "container/tooltip.h"
#include "host/common/control_link.h"
#include "host/common/event_pump.h"
#include "host/common/kind_describe.h"
#include "host/common/method_table.h"
#include "host/common/web_serving.h"
#include "host/octave/automation.h"
#include "host/octave/idle_pump.h"
#include "host/octave/interrupt_watch.h"
#include "host/octave/mex_arguments.h"
#include "host/octave/octave_host.h"
#include "host/octave/wait_hook.h"
#include "host/octave/web_view.h"
#include "platform/user/user.h"

namespace {

constexpr std::size_t kMaxErrorText = 1024;
constexpr std::size_t kMaxOperationName = 32;

// A control the script holds. Its number is never reused, so a stale number
// can never reach a newer control. A control deleted while one of its calls
// is still running (a command that deletes its own control) is destroyed
// when that call returns.
struct LiveControl {
    std::unique_ptr<ControlLink> link;
    int busy = 0;
    bool deleteRequested = false;
};

struct GatewayState {
    OctaveMatlabHost host;
    std::map<double, LiveControl> controls;
    double nextHandle = 1;
    bool started = false;
    bool shutDown = false;
    // Gateway calls under way. A command run by any of them (a click handled
    // by velmora_input, the idle pump, a method) reaches the gateway again
    // one level deeper; a delete at that depth waits until the outermost
    // call returns, since the instrument that ran the command is still on
    // the stack.
    int depth = 0;
};

GatewayState& State() {
    static GatewayState state;
    return state;
}

bool StopPumping() {
    return State().host.HasPending();
}

void RunWaitPump();

// Pumping while the script waits: in Octave's own waits and at the prompt
// through the wait hook; where it cannot start, at the prompt alone through
// the "idle" operation.
void StartWaiting() {
    // The wait hook's requests also run from the line editor's idle hooks,
    // and cost far less than a call through the interpreter: the "idle"
    // operation is the way in only where the hook cannot start.
    const bool hooked = StartWaitHook(&RunWaitPump);
    StartIdlePumping(!hooked);
}

void StopWaiting() {
    StopWaitHook();
    StopIdlePumping();
}

// Destroying a control's windows moves the keyboard focus, and an edit box
// that loses it runs its command. A control being deleted runs none: its
// script handle is already gone, and while the interpreter clears its
// variables at exit a command must not run at all (it crashed the
// interpreter there).
template <typename Destroy>
void DestroyWithoutCommands(Destroy destroy) {
    MatlabHost* host = SetMatlabHost(nullptr);
    destroy();
    SetMatlabHost(host);
}

void ShutDownGateway() {
    GatewayState& s = State();
    if (s.shutDown) return;
    s.shutDown = true;
    StopWaiting();
    // The interpreter is going away: destroy the windows now, while the
    // commands they might run can still be refused cleanly.
    SetMatlabHost(nullptr);
    s.controls.clear();
    DestroyTrackingTip();
}

void StartGateway() {
    GatewayState& s = State();
    if (s.started) return;
    s.started = true;
    // The module holds windows and process-wide state: it stays loaded
    // (clear all and clear functions leave it) until the interpreter exits.
    mexLock();
    mexAtExit(&ShutDownGateway);
    SetMatlabHost(&s.host);
}

void ReleaseControl(double handle) {
    GatewayState& s = State();
    auto it = s.controls.find(handle);
    if (it == s.controls.end()) return;
    if (it->second.busy > 0 || s.depth > 1) {
        it->second.deleteRequested = true;
        return;
    }
    DestroyWithoutCommands([&] { s.controls.erase(it); });
    if (s.controls.empty()) StopWaiting();
}

// Destroys the controls whose delete had to wait (see GatewayState::depth).
void ReleaseDeferredControls() {
    GatewayState& s = State();
    for (auto it = s.controls.begin(); it != s.controls.end();) {
        if (it->second.deleteRequested && it->second.busy == 0)
            DestroyWithoutCommands([&] { it = s.controls.erase(it); });
        else
            ++it;
    }
    if (s.controls.empty()) StopWaiting();
}

// Counts a call on the control so that a delete inside it waits.
class BusyControl {
  public:
    explicit BusyControl(double handle) : m_handle(handle) { ++State().controls[handle].busy; }
    ~BusyControl() {
        GatewayState& s = State();
        auto it = s.controls.find(m_handle);
        if (it == s.controls.end()) return;
        if (--it->second.busy == 0 && it->second.deleteRequested) ReleaseControl(m_handle);
    }
    BusyControl(const BusyControl&) = delete;
    BusyControl& operator=(const BusyControl&) = delete;

  private:
    double m_handle;
};

// The control's number, or the control's object itself: the methods pass
// their object, which saves the interpreter a property read per call.
double ReadHandle(const mxArray* a, const char* function) {
    if (a && mxIsDouble(a) && !mxIsComplex(a) && mxGetNumberOfElements(a) == 1) return *mxGetPr(a);
    if (a && mxIsClass(a, "VelmoraControl")) {
        if (mxArray* p = mxGetProperty(a, 0, "Handle")) {
            double handle = mxIsDouble(p) && mxGetNumberOfElements(p) == 1 ? *mxGetPr(p) : 0;
            mxDestroyArray(p);
            return handle;
        }
    }
    throw GatewayError("Velmora:badHandle", std::string(function) + ": not a Velmora control");
}

LiveControl& FindControl(double handle, const char* function) {
    GatewayState& s = State();
    auto it = s.controls.find(handle);
    if (it == s.controls.end() || it->second.deleteRequested)
        throw GatewayError("Velmora:deleted",
                           std::string(function) + ": the control has been deleted");
    return it->second;
}

// Results as a script receives them: numbers as doubles, BSTR as char rows.
mxArray* ToScript(const win::VARIANT& v) {
    switch (v.vt) {
        case win::VT_I4:
        case win::VT_INT:
            return mxCreateDoubleScalar(v.lVal);
        case win::VT_R8:
            return mxCreateDoubleScalar(v.dblVal);
        case win::VT_BSTR:
            return mxCreateString(v.bstrVal.c_str());
        default:
            return mxCreateDoubleMatrix(0, 0, mxREAL);
    }
}

// A refused argument is an error naming it; any other failure carries the
// control's own description.
void InvokeChecked(ControlLink& link, const MethodInfo& method, const win::VARIANT* args,
                   win::VARIANT* result) {
    int argErr = 0;
    std::string description;
    win::HRESULT hr = link.Invoke(method, args, result, &argErr, &description);
    if (hr == win::S_OK) return;
    if (hr == win::DISP_E_TYPEMISMATCH || hr == win::DISP_E_OVERFLOW)
        throw GatewayError("Velmora:badArgument", ArgumentFailure(method, argErr, hr));
    // An argument of the right type beyond what the method takes (the
    // control's description names it), or the memory a call needs.
    if (hr == win::E_INVALIDARG && !description.empty())
        throw GatewayError("Velmora:badArgument", description);
    if (hr == win::E_OUTOFMEMORY)
        throw GatewayError("Velmora:outOfMemory", std::string(method.name) + ": out of memory");
    std::string why = description.empty() ? "the call failed" : description;
    throw GatewayError("Velmora:dispatch", std::string(method.name) + ": " + why);
}

void CallMethod(const MethodInfo& method, double handle, int nargs, const mxArray* const* args,
                mxArray* plhs[]) {
    LiveControl& control = FindControl(handle, method.name);
    win::VARIANT values[kMaxMethodArguments];
    ReadMethodArguments(method, nargs, args, values);
    win::VARIANT result;
    {
        BusyControl busy(handle);
        // Input that arrived since the last call is handled first, so the
        // method sees the panel as the user left it.
        PumpPendingEvents(&StopPumping);
        if (control.deleteRequested)  // by a command that the pending input ran
            throw GatewayError("Velmora:deleted",
                               std::string(method.name) + ": the control has been deleted");
        if (!State().host.HasPending()) InvokeChecked(*control.link, method, values, &result);
        FlushDisplay();
    }
    State().host.RethrowPending();
    plhs[0] = ToScript(result);
}

ControlPlacement ReadPlacement(const mxArray* a) {
    if (!a || !mxIsNumeric(a) || mxIsComplex(a) || mxIsSparse(a) || mxGetNumberOfElements(a) != 4)
        throw GatewayError("Velmora:badArgument", "actxcontrol: the position must be [x y w h]");
    double d[4];
    for (int i = 0; i < 4; ++i) {
        mxArray* element = nullptr;
        if (mxIsDouble(a)) {
            d[i] = mxGetPr(a)[i];
        } else {
            // Other numeric classes: the element through the interpreter's double().
            mxArray* in[1] = {const_cast<mxArray*>(a)};
            mxArray* failure = mexCallMATLABWithTrap(1, &element, 1, in, "double");
            d[i] = !failure && element ? mxGetPr(element)[i] : 0.0;
            if (failure) mxDestroyArray(failure);
            if (element) mxDestroyArray(element);
        }
        // Positions beyond any screen are refused, as are NaN and infinities.
        if (!(d[i] >= -kMaxScriptCoordinate && d[i] <= kMaxScriptCoordinate))
            throw GatewayError("Velmora:badArgument",
                               "actxcontrol: the position must hold numbers " + CoordinateRange());
    }
    ControlPlacement p{static_cast<int>(d[0]), static_cast<int>(d[1]), static_cast<int>(d[2]),
                       static_cast<int>(d[3])};
    if (p.width <= 0 || p.height <= 0)
        throw GatewayError("Velmora:badArgument",
                           "actxcontrol: the width and height must be positive");
    if (p.width > win::kMaxFramebufferSide || p.height > win::kMaxFramebufferSide)
        throw GatewayError("Velmora:badArgument",
                           "actxcontrol: the width and height must be at most " +
                               std::to_string(win::kMaxFramebufferSide));
    return p;
}

void Create(int nrhs, const mxArray* prhs[], mxArray* plhs[]) {
    if (nrhs < 2 || nrhs > 3)
        throw GatewayError("Velmora:argumentCount", "actxcontrol: takes progid and [x y w h]");
    std::string progid = ReadText(prhs[1], "actxcontrol", "the ProgID");
    ControlPlacement placement;
    if (nrhs == 3) placement = ReadPlacement(prhs[2]);
    EnsureDisplay();
    GatewayState& s = State();
    std::unique_ptr<ControlLink> link = CreateControlLink(progid, placement);
    double handle = s.nextHandle++;
    bool first = s.controls.empty();
    s.controls[handle].link = std::move(link);
    if (first) StartWaiting();
    ServeNewControl(handle, s.controls[handle].link->Window());
    PumpPendingEvents(&StopPumping);
    s.host.RethrowPending();
    plhs[0] = mxCreateDoubleScalar(handle);
}

void Invoke(int nrhs, const mxArray* prhs[], mxArray* plhs[]) {
    if (nrhs < 3)
        throw GatewayError("Velmora:argumentCount", "invoke: takes the control and a method name");
    double handle = ReadHandle(prhs[1], "invoke");
    std::string name = ReadText(prhs[2], "invoke", "the method name");
    const MethodInfo* method = FindMethodByName(name.c_str());
    if (!method)
        throw GatewayError("Velmora:unknownMethod",
                           "invoke: the control has no method " + Quote(name));
    CallMethod(*method, handle, nrhs - 3, prhs + 3, plhs);
}

mxArray* MethodList() {
    mxArray* list = mxCreateCellMatrix(kMethodCount, 1);
    for (int i = 0; i < kMethodCount; ++i) {
        const MethodInfo& m = *FindMethodByDispid(i + 1);
        std::string line = m.name;
        line += "(";
        for (int k = 0; k < m.count; ++k) {
            if (k) line += ", ";
            line += m.arguments[k].name;
        }
        line += ")";
        mxSetCell(list, i, mxCreateString(line.c_str()));
    }
    return list;
}

void Wait(int nrhs, const mxArray* prhs[], mxArray* plhs[]) {
    if (nrhs != 3) throw GatewayError("Velmora:argumentCount", "velmora_run: internal call");
    double handle = ReadHandle(prhs[1], "velmora_run");
    double seconds = ReadRealScalar(prhs[2], "velmora_run", "the wait");
    LiveControl& control = FindControl(handle, "velmora_run");
    bool going = false;
    {
        BusyControl busy(handle);
        win::HWND window = control.link->Window();
        if (window && win::IsWindow(window)) {
            int ms = seconds > 0 ? static_cast<int>(seconds * 1000.0 + 0.5) : 0;
            bool more = PumpPendingEvents(&StopPumping) > 0;
            if (!State().host.HasPending() && WaitForEvents(more ? 0 : ms)) {
                PumpPendingEvents(&StopPumping);
                more = true;
            }
            going = more && control.link->Window() && win::IsWindow(control.link->Window());
        }
    }
    State().host.RethrowPending();
    plhs[0] = mxCreateLogicalScalar(going);
}

void RunOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    GatewayState& s = State();
    if (!std::strcmp(op, "create")) return Create(nrhs, prhs, plhs);
    if (!std::strcmp(op, "invoke")) return Invoke(nrhs, prhs, plhs);
    if (!std::strcmp(op, "delete")) {
        if (nrhs != 2) throw GatewayError("Velmora:argumentCount", "delete: takes the control");
        ReleaseControl(ReadHandle(prhs[1], "delete"));
        return;
    }
    if (!std::strcmp(op, "isvalid")) {
        if (nrhs != 2) throw GatewayError("Velmora:argumentCount", "isvalid: takes the control");
        auto it = s.controls.find(ReadHandle(prhs[1], "isvalid"));
        plhs[0] = mxCreateLogicalScalar(it != s.controls.end() && !it->second.deleteRequested);
        return;
    }
    if (!std::strcmp(op, "isopen")) {
        if (nrhs != 2) throw GatewayError("Velmora:argumentCount", "isopen: takes the control");
        double handle = ReadHandle(prhs[1], "isopen");
        auto it = s.controls.find(handle);
        bool open = it != s.controls.end() && !it->second.deleteRequested &&
                    it->second.link->Window() != nullptr;
        plhs[0] = mxCreateLogicalScalar(open);
        return;
    }
    if (!std::strcmp(op, "displaykind")) {
        EnsureDisplay();
        plhs[0] = mxCreateString(GetX11Display() ? "x11" : "headless");
        return;
    }
    if (!std::strcmp(op, "register") || !std::strcmp(op, "unregister")) {
        // The package's installer and uninstaller (post_install.m, on_uninstall.m).
        plhs[0] = mxCreateLogicalScalar(RegisterControlModule(op[0] == 'r'));
        return;
    }
    if (!std::strcmp(op, "count")) {
        plhs[0] = mxCreateDoubleScalar(static_cast<double>(s.controls.size()));
        return;
    }
    if (!std::strcmp(op, "methods")) {
        plhs[0] = MethodList();
        return;
    }
    if (!std::strcmp(op, "pump") || !std::strcmp(op, "idle")) {
        int n = s.controls.empty() ? 0 : PumpPendingEvents(&StopPumping);
        s.host.RethrowPending();
        if (nlhs > 0 || !std::strcmp(op, "pump")) plhs[0] = mxCreateDoubleScalar(n);
        return;
    }
    if (!std::strcmp(op, "wait")) return Wait(nrhs, prhs, plhs);
    if (!std::strcmp(op, "describe")) {
        // The kinds' description as JSON text: all of them, or one kind's.
        if (nrhs > 2)
            throw GatewayError("Velmora:argumentCount", "describe: takes at most a type key");
        plhs[0] = mxCreateString(
            nrhs < 2 ? DescribeKindsJson("describe").c_str()
                     : DescribeKindJson("describe", ReadText(prhs[1], "describe", "the type key"))
                           .c_str());
        return;
    }
    if (RunWebOperation(op, nlhs, plhs, nrhs, prhs, [](double handle, const char* function) {
            return FindControl(handle, function).link->Window();
        }))
        return;
    if (RunAutomation(op, nlhs, plhs, nrhs, prhs, [](double handle, const char* function) {
            return FindControl(handle, function).link->Window();
        })) {
        s.host.RethrowPending();
        return;
    }
    throw GatewayError("Velmora:unknownOperation", "velmora_mex: unknown operation " + Quote(op));
}

void Dispatch(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 1) throw GatewayError("Velmora:argumentCount", "velmora_mex: no operation given");
    if (State().shutDown)
        throw GatewayError("Velmora:shutDown", "velmora_mex: the interpreter is exiting");
    StartGateway();
    const mxArray* op = prhs[0];
    if (mxIsDouble(op) && mxGetNumberOfElements(op) == 1) {
        // The fast path: a method by dispatch id, the control's number next.
        double dispid = *mxGetPr(op);
        const MethodInfo* method = dispid >= 1 && dispid <= kMethodCount
                                       ? FindMethodByDispid(static_cast<int>(dispid))
                                       : nullptr;
        if (!method || nrhs < 2)
            throw GatewayError("Velmora:unknownOperation", "velmora_mex: bad method call");
        // The class's methods hand their arguments over as one cell (their
        // varargin, unexpanded: expanding it costs the interpreter more than
        // the rest of the call).
        if (nrhs == 3 && mxIsCell(prhs[2])) {
            const mxArray* args[kMaxMethodArguments + 1];
            const std::size_t n = mxGetNumberOfElements(prhs[2]);
            const int count = static_cast<int>(std::min<std::size_t>(n, kMaxMethodArguments + 1));
            for (int i = 0; i < count; ++i) args[i] = mxGetCell(prhs[2], static_cast<mwIndex>(i));
            // More than the most any method takes is a count error either way.
            return CallMethod(*method, ReadHandle(prhs[1], method->name),
                              n > kMaxMethodArguments ? static_cast<int>(n) : count, args, plhs);
        }
        return CallMethod(*method, ReadHandle(prhs[1], method->name), nrhs - 2, prhs + 2, plhs);
    }
    if (!mxIsChar(op) || mxGetNumberOfElements(op) >= kMaxOperationName)
        throw GatewayError("Velmora:unknownOperation", "velmora_mex: bad operation");
    char name[kMaxOperationName];
    mxGetString(op, name, sizeof name);
    RunOperation(name, nlhs, plhs, nrhs, prhs);
}

bool IsOperation(const mxArray* op, const char* name) {
    char text[kMaxOperationName] = "";
    if (!mxIsChar(op) || mxGetNumberOfElements(op) >= kMaxOperationName) return false;
    mxGetString(op, text, sizeof text);
    return std::strcmp(text, name) == 0;
}

// `clear functions` and `clear all` (typed, or run by an instrument's
// command) unload the class of the control objects that the script still
// holds; until it is loaded again, the function syntax does not find their
// delete (delete (h) reaches the file-deleting built-in). Asking whether the
// class exists loads it again (a few microseconds when it is there): done
// after every call that ran commands and at every idle or pump call, so
// that a control stays deletable at the prompt.
void KeepControlClassLoaded() {
    mxArray* in[2] = {mxCreateString("VelmoraControl"), mxCreateString("class")};
    mxArray* out = nullptr;
    if (mxArray* failure = mexCallMATLABWithTrap(1, &out, 2, in, "exist")) mxDestroyArray(failure);
    if (out) mxDestroyArray(out);
    for (mxArray* a : in) mxDestroyArray(a);
}

// The error as the script's own call raised it: the interpreter's error()
// with the identifier, so that the message begins with the function the
// script called (mexErrMsgIdAndTxt puts the MEX file's name before it).
// error() does not return; a host where it does still gets the MEX error.
void RaiseScriptError(const char* identifier, const char* message) {
    mxArray* args[3] = {mxCreateString(identifier), mxCreateString("%s"), mxCreateString(message)};
    mexCallMATLAB(0, nullptr, 3, args, "error");
    for (mxArray* a : args) mxDestroyArray(a);
    mexErrMsgIdAndTxt(identifier, "%s", message);
}

// One level of gateway calls (see GatewayState::depth). Leaving it, also by
// an interrupt that a command brought back, destroys the controls whose
// delete waited, and puts on the display everything the call changed: when
// a call returns, its effect is on the screen.
class GatewayCall {
  public:
    GatewayCall() { ++State().depth; }
    ~GatewayCall() {
        GatewayState& s = State();
        if (--s.depth == 0) ReleaseDeferredControls();
        if (!s.shutDown) FlushDisplay();
    }
    GatewayCall(const GatewayCall&) = delete;
    GatewayCall& operator=(const GatewayCall&) = delete;
};

// A round of the wait hook: on the interpreter's thread, inside one of its
// waits. Within a gateway call (a command that itself waits) it does
// nothing: the call goes on pumping once the command returns, and commands
// must not run inside commands.
void RunWaitPump() {
    GatewayState& s = State();
    if (s.shutDown || s.depth > 0 || s.controls.empty()) return;
    {
        GatewayCall call;
        try {
            PumpPendingEvents(&StopPumping);
        } catch (const std::bad_alloc&) {
            // Nothing to report to: the next round tries again.
        }
    }
    // Ctrl-C during a command ends the wait, as the interpreter ends it.
    s.host.RethrowPending();
}

}  // namespace

void RunVelmoraGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    // Errors leave through the interpreter only after every frame of ours is
    // gone: MATLAB's mexErrMsgIdAndTxt does not unwind C++ frames.
    char message[kMaxErrorText] = "";
    char identifier[kMaxOperationName * 2] = "";
    GatewayState& s = State();
    WatchInterrupts();
    const int commandsBefore = s.host.CommandCount();
    {
        GatewayCall call;
        try {
            Dispatch(nlhs, plhs, nrhs, prhs);
        } catch (const GatewayError& e) {
            std::snprintf(message, sizeof message, "%s", e.what());
            std::snprintf(identifier, sizeof identifier, "%s", e.Identifier());
        } catch (const std::bad_alloc&) {
            std::snprintf(message, sizeof message, "velmora_mex: out of memory");
            std::snprintf(identifier, sizeof identifier, "Velmora:outOfMemory");
        }
    }
    if (s.depth == 0 && s.started && !s.shutDown) {
        const bool idle =
            nrhs >= 1 && (IsOperation(prhs[0], "idle") || IsOperation(prhs[0], "pump"));
        if (idle || s.host.CommandCount() != commandsBefore) KeepControlClassLoaded();
    }
    if (identifier[0]) RaiseScriptError(identifier, message);
}
