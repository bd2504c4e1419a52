#include "host/python/control_object.h"

#include <memory>
#include <new>
#include <set>
#include <string>

#include "container/kind_description.h"
#include "host/common/control_link.h"
#include "host/common/event_pump.h"
#include "host/common/method_table.h"
#include "host/common/web_serving.h"
#include "host/python/python_arguments.h"
#include "host/python/python_session.h"
#include "host/python/python_text.h"
#include "platform/user/user.h"

namespace {

constexpr double kLargestCoordinate = 1e6;

struct ControlObject {
    PyObject ob_base;   // what PyObject_HEAD declares
    ControlLink* link;  // owned; null once the control is closed
    PyObject* progid;   // str
    // Bit d: the method of dispatch id d is one of numbers only that the
    // link calls without VARIANTs (ControlLink::InvokeNumbers).
    unsigned numberCalls;
};

unsigned NumberCallsOf(ControlLink& link) {
    unsigned calls = 0;
    for (int d = 1; d <= kMethodCount; ++d) {
        const MethodInfo& m = *FindMethodByDispid(d);
        if (IsNumberMethod(m) && link.HasNumberCall(m)) calls |= 1u << d;
    }
    return calls;
}

std::set<ControlObject*>& OpenControls() {
    static std::set<ControlObject*>* open = new std::set<ControlObject*>;
    return *open;
}

ControlObject* AsControl(PyObject* object) {
    return reinterpret_cast<ControlObject*>(object);
}

PyObject* RaiseClosed(const char* function) {
    PyErr_Format(g_closedError, "%s: the control is closed", function);
    return nullptr;
}

// The link leaves the object at once (its methods raise from now on); its
// windows go now, or when the call that is running a command returns.
void DetachLink(ControlObject* self) {
    if (!self->link) return;
    std::unique_ptr<ControlLink> link(self->link);
    self->link = nullptr;
    OpenControls().erase(self);
    ControlClosed();
    ReleaseLink(std::move(link));
}

// The arguments of one call: as many VARIANTs as the method takes, not the
// most any method takes (a call should cost what its own arguments cost).
class CallArguments {
  public:
    explicit CallArguments(int count) : m_count(count) {
        for (int i = 0; i < m_count; ++i) new (&Values()[i]) win::VARIANT();
    }
    ~CallArguments() {
        for (int i = 0; i < m_count; ++i) Values()[i].~VARIANT();
    }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;
    win::VARIANT* Values() { return std::launder(reinterpret_cast<win::VARIANT*>(m_storage)); }

  private:
    alignas(win::VARIANT) unsigned char m_storage[sizeof(win::VARIANT) * kMaxMethodArguments];
    int m_count;
};

// A failure the control reported for the call. Apart from CallMethod, which
// then runs without its set-up.
[[gnu::noinline]] PyObject* RaiseCallFailure(const MethodInfo& method, win::HRESULT hr,
                                             int badArgument, const std::string& description) {
    if (hr == win::DISP_E_TYPEMISMATCH || hr == win::DISP_E_OVERFLOW)
        return RaiseArgumentFailure(method, badArgument, hr);
    // An argument of the right type beyond what the method takes (the
    // control's description names it), or the memory a call needs.
    if (hr == win::E_INVALIDARG && !description.empty()) {
        PyErr_SetString(PyExc_ValueError, description.c_str());
        return nullptr;
    }
    if (hr == win::E_OUTOFMEMORY) {
        PyErr_Format(PyExc_MemoryError, "%s: out of memory", method.name);
        return nullptr;
    }
    PyErr_Format(g_velmoraError, "%s: %s", method.name,
                 description.empty() ? "the call failed" : description.c_str());
    return nullptr;
}

// A method of numbers only called with plain numbers of its parameter
// types (nearly every getICValue and setICValue): the same steps as
// CallMethod's below, without VARIANTs.
PyObject* CallWithNumbers(ControlObject* self, const MethodInfo& method, const double* numbers) {
    double value = 0;
    bool integer = false;
    bool answered = false;
    bool closed = false;
    {
        CallScope scope;
        // Input that arrived since the last call is handled first, so the
        // method sees the panel as the user left it.
        PumpSessionEvents();
        closed = !self->link;  // by a command that the pending input ran
        if (!closed && !SessionHost().HasPending())
            answered = self->link->InvokeNumbers(method, numbers, &value, &integer);
        FlushDisplay();
    }
    if (SessionHost().RestorePending()) return nullptr;
    if (closed) return RaiseClosed(method.name);
    if (!answered) return RaiseCallFailure(method, win::E_FAIL, 0, std::string());
    return integer ? PyLong_FromLong(static_cast<long>(value)) : PyFloat_FromDouble(value);
}

PyObject* CallMethod(ControlObject* self, const MethodInfo& method, PyObject* const* args,
                     Py_ssize_t nargs) {
    if (!self->link) return RaiseClosed(method.name);
    if (!OnOwnerThread(method.name)) return nullptr;
    if (self->numberCalls & (1u << method.dispid)) {
        double numbers[kMaxMethodArguments];
        if (ReadNumberArguments(method, args, nargs, numbers))
            return CallWithNumbers(self, method, numbers);
    }
    CallArguments arguments(method.count);
    win::VARIANT* values = arguments.Values();
    if (!ReadMethodArguments(method, args, nargs, values)) return nullptr;
    win::VARIANT result;
    win::HRESULT hr = win::S_OK;
    int badArgument = 0;
    std::string description;
    bool closed = false;
    {
        CallScope scope;
        // Input that arrived since the last call is handled first, so the
        // method sees the panel as the user left it.
        PumpSessionEvents();
        closed = !self->link;  // by a command that the pending input ran
        if (!closed && !SessionHost().HasPending())
            hr = self->link->Invoke(method, values, &result, &badArgument, &description);
        FlushDisplay();
    }
    if (SessionHost().RestorePending()) return nullptr;
    if (closed) return RaiseClosed(method.name);
    if (hr != win::S_OK) return RaiseCallFailure(method, hr, badArgument, description);
    return VariantToPython(result);
}

template <int Dispid>
PyObject* Method(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
    static const MethodInfo& method = *FindMethodByDispid(Dispid);
    return CallMethod(AsControl(self), method, args, nargs);
}

PyObject* Close(PyObject* self, PyObject*) {
    if (AsControl(self)->link && !OnOwnerThread("close")) return nullptr;
    DetachLink(AsControl(self));
    Py_RETURN_NONE;
}

PyObject* Enter(PyObject* self, PyObject*) {
    Py_INCREF(self);
    return self;
}

PyObject* Exit(PyObject* self, PyObject*) {
    if (AsControl(self)->link && !OnOwnerThread("close")) return nullptr;
    DetachLink(AsControl(self));
    Py_RETURN_FALSE;
}

PyObject* GetClosed(PyObject* self, void*) {
    return PyBool_FromLong(AsControl(self)->link == nullptr);
}

PyObject* GetWindowOpen(PyObject* self, void*) {
    return PyBool_FromLong(ControlWindowOpen(self));
}

PyObject* GetProgID(PyObject* self, void*) {
    Py_INCREF(AsControl(self)->progid);
    return AsControl(self)->progid;
}

PyObject* Repr(PyObject* self) {
    ControlObject* c = AsControl(self);
    if (!c->link) return PyUnicode_FromFormat("<velmora.Control %R, closed>", c->progid);
    return PyUnicode_FromFormat("<velmora.Control %R>", c->progid);
}

void Dealloc(PyObject* self) {
    // The last reference going away closes the control.
    DetachLink(AsControl(self));
    Py_CLEAR(AsControl(self)->progid);
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    Py_DECREF(type);
}

constexpr const char* kControlDoc =
    "A Velmora control, made by velmora.actxcontrol(progid, position).\n\n"
    "The ten methods take integers (id, m, len) as any real number, rounded\n"
    "to the nearest (halves to even) as an automation call converts them,\n"
    "and texts as str. close() destroys the control; so does leaving a\n"
    "`with` block, and the last reference going away.";

#define VELMORA_METHOD(name, dispid, doc)                                                   \
    {                                                                                       \
        name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&Method<dispid>)), \
            METH_FASTCALL, doc                                                              \
    }

PyMethodDef kControlMethods[] = {
    VELMORA_METHOD("addIC2Container", 1,
                   "addIC2Container(ICName, id, p1='', ..., p8='') -> 0\n\n"
                   "Adds an instrument of type ICName at child id `id`, placed and styled\n"
                   "by the parameter strings; omitted strings are empty."),
    VELMORA_METHOD("getICValue", 2, "getICValue(id, m) -> float: channel m's value."),
    VELMORA_METHOD("setICValue", 3, "setICValue(id, m, v) -> 0: sets channel m's value."),
    VELMORA_METHOD("getICString", 4, "getICString(id, m) -> str: channel m's text."),
    VELMORA_METHOD("setICString", 5, "setICString(id, m, v) -> 0: sets channel m's text."),
    VELMORA_METHOD("getICArraySize", 6, "getICArraySize(id, m) -> int: channel m's count."),
    VELMORA_METHOD("getICArrayX0", 7, "getICArrayX0(id, m) -> float: channel m's x0."),
    VELMORA_METHOD("getICArrayDT", 8, "getICArrayDT(id, m) -> float: channel m's dt."),
    VELMORA_METHOD("getICArray", 9,
                   "getICArray(id, m, len, data) -> 0\n\n"
                   "Writes up to len values of channel m into the variable of __main__\n"
                   "named `data` (as many as it has columns)."),
    VELMORA_METHOD("setICArray", 10,
                   "setICArray(id, m, len, data, dt, x0) -> 0\n\n"
                   "Gives channel m len values read from the variable of __main__ named\n"
                   "`data`, with the spacing dt and the start x0."),
    {"close", &Close, METH_NOARGS,
     "close(): destroys the control and its window; closing twice is fine."},
    {"__enter__", &Enter, METH_NOARGS, nullptr},
    {"__exit__", &Exit, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef kControlProperties[] = {
    {"closed", &GetClosed, nullptr, "True once close() was called.", nullptr},
    {"window_open", &GetWindowOpen, nullptr,
     "True while the control's window exists (the user has not closed it).", nullptr},
    {"progid", &GetProgID, nullptr, "The ProgID the control was made from.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The position (x, y, w, h): four real numbers, cut toward zero.
bool ReadPlacement(PyObject* position, ControlPlacement* p) {
    PyObject* items = PySequence_Check(position) && !PyUnicode_Check(position)
                          ? PySequence_Fast(position, "")
                          : nullptr;
    if (!items || PySequence_Fast_GET_SIZE(items) != 4) {
        Py_XDECREF(items);
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, "actxcontrol: the position must be (x, y, w, h)");
        return false;
    }
    double d[4];
    for (int i = 0; i < 4; ++i) {
        if (!ReadRealNumber(PySequence_Fast_GET_ITEM(items, i), &d[i])) {
            Py_DECREF(items);
            PyErr_SetString(PyExc_TypeError,
                            "actxcontrol: the position must be (x, y, w, h) of real numbers");
            return false;
        }
        if (!(d[i] >= -kLargestCoordinate && d[i] <= kLargestCoordinate)) {
            Py_DECREF(items);
            PyErr_SetString(PyExc_ValueError, "actxcontrol: the position must hold finite numbers");
            return false;
        }
    }
    Py_DECREF(items);
    *p = ControlPlacement{static_cast<int>(d[0]), static_cast<int>(d[1]), static_cast<int>(d[2]),
                          static_cast<int>(d[3])};
    if (p->width <= 0 || p->height <= 0) {
        PyErr_SetString(PyExc_ValueError, "actxcontrol: the width and height must be positive");
        return false;
    }
    if (p->width > win::kMaxFramebufferSide || p->height > win::kMaxFramebufferSide) {
        PyErr_Format(PyExc_ValueError, "actxcontrol: the width and height must be at most %d",
                     win::kMaxFramebufferSide);
        return false;
    }
    return true;
}

}  // namespace

PyTypeObject* g_controlType = nullptr;

// addIC2Container's help lists the kinds, from their description.
const char* AddICDoc() {
    static const std::string doc = [] {
        std::string text = kControlMethods[0].ml_doc;
        text +=
            "\n\nICName is one of these type keys (ASCII case ignored);\n"
            "velmora.describe(ICName) tells every field of its strings:\n";
        for (const KindDescription& kind : KindDescriptions()) {
            std::string line = std::string("  ") + kind.key;
            line.resize(16, ' ');
            text += line + kind.summary + "\n";
        }
        return text;
    }();
    return doc.c_str();
}

bool CreateControlType(PyObject* module) {
    kControlMethods[0].ml_doc = AddICDoc();
    static PyType_Slot slots[] = {
        {Py_tp_dealloc, reinterpret_cast<void*>(&Dealloc)},
        {Py_tp_repr, reinterpret_cast<void*>(&Repr)},
        {Py_tp_methods, kControlMethods},
        {Py_tp_getset, kControlProperties},
        {Py_tp_doc, const_cast<char*>(kControlDoc)},
        {0, nullptr},
    };
    static PyType_Spec spec = {"velmora.Control", sizeof(ControlObject), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, slots};
    PyObject* type = PyType_FromModuleAndSpec(module, &spec, nullptr);
    if (!type) return false;
    g_controlType = reinterpret_cast<PyTypeObject*>(type);
    return PyModule_AddObjectRef(module, "Control", type) == 0;
}

PyObject* CreateControl(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    static const char* const kKeywords[] = {"progid", "position", nullptr};
    PyObject* given[2] = {nullptr, nullptr};
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    if (nargs > 2) {
        PyErr_Format(PyExc_TypeError, "actxcontrol: takes progid and (x, y, w, h), got %zd", nargs);
        return nullptr;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i) given[i] = args[i];
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        const char* name = PyUnicode_AsUTF8(PyTuple_GET_ITEM(kwnames, k));
        int slot = -1;
        for (int j = 0; name && kKeywords[j]; ++j)
            if (std::string(name) == kKeywords[j]) slot = j;
        if (slot < 0 || given[slot]) {
            PyErr_Format(PyExc_TypeError, "actxcontrol: unexpected or repeated argument '%s'",
                         name ? name : "?");
            return nullptr;
        }
        given[slot] = args[nargs + k];
    }
    if (!given[0]) {
        PyErr_SetString(PyExc_TypeError, "actxcontrol: takes progid and (x, y, w, h)");
        return nullptr;
    }
    if (SessionShutDown("actxcontrol") || !OnOwnerThread("actxcontrol")) return nullptr;
    std::string progid;
    if (!TextFromPython(given[0], &progid)) {
        PyErr_Format(PyExc_TypeError, "actxcontrol: the ProgID must be a str, not %s",
                     TypeName(given[0]));
        return nullptr;
    }
    ControlPlacement placement;
    if (given[1] && given[1] != Py_None && !ReadPlacement(given[1], &placement)) return nullptr;
    ClaimOwnerThread();
    EnsureDisplay();
    std::unique_ptr<ControlLink> link;
    try {
        link = CreateControlLink(progid, placement);
    } catch (const HostError& e) {
        return RaiseHostError(e);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    ControlObject* self = PyObject_New(ControlObject, g_controlType);
    if (!self) return nullptr;
    self->link = link.release();
    self->numberCalls = NumberCallsOf(*self->link);
    self->progid = given[0];
    Py_INCREF(self->progid);
    OpenControls().insert(self);
    ControlOpened();
    // Under VELMORA_WEB every control is served as it is made (its address
    // goes to standard error); numbered in the order made, as in Octave.
    static double made = 0;
    ServeNewControl(++made, self->link->Window());
    {
        CallScope scope;
        PumpSessionEvents();
    }
    if (SessionHost().RestorePending()) {
        Py_DECREF(self);
        return nullptr;
    }
    return reinterpret_cast<PyObject*>(self);
}

PyObject* InvokeByName(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs < 1 || !IsControl(args[0])) {
        PyErr_SetString(PyExc_TypeError, "invoke: takes a Velmora control and a method name");
        return nullptr;
    }
    if (nargs == 1) {  // the list of methods
        PyObject* list = PyList_New(kMethodCount);
        if (!list) return nullptr;
        for (int i = 0; i < kMethodCount; ++i) {
            const MethodInfo& m = *FindMethodByDispid(i + 1);
            std::string line = std::string(m.name) + "(";
            for (int k = 0; k < m.count; ++k)
                line += (k ? ", " : "") + std::string(m.arguments[k].name);
            line += ")";
            PyList_SET_ITEM(list, i, PyUnicode_FromString(line.c_str()));
        }
        return list;
    }
    std::string name;
    if (!TextFromPython(args[1], &name)) {
        PyErr_Format(PyExc_TypeError, "invoke: the method name must be a str, not %s",
                     TypeName(args[1]));
        return nullptr;
    }
    const MethodInfo* method = FindMethodByName(name.c_str());
    if (!method) {
        PyErr_Format(PyExc_ValueError, "invoke: the control has no method '%s'", name.c_str());
        return nullptr;
    }
    return CallMethod(AsControl(args[0]), *method, args + 2, nargs - 2);
}

bool IsControl(PyObject* object) {
    return g_controlType && PyObject_TypeCheck(object, g_controlType);
}

win::HWND ControlWindow(PyObject* object, const char* function) {
    if (!IsControl(object)) {
        PyErr_Format(PyExc_TypeError, "%s: not a Velmora control (%s)", function, TypeName(object));
        return nullptr;
    }
    ControlObject* c = AsControl(object);
    if (!c->link) {
        RaiseClosed(function);
        return nullptr;
    }
    win::HWND hwnd = c->link->Window();
    if (!hwnd || !win::IsWindow(hwnd)) {
        PyErr_Format(g_closedError, "%s: the control's window is closed", function);
        return nullptr;
    }
    return hwnd;
}

bool ControlWindowOpen(PyObject* object) {
    if (!IsControl(object)) return false;
    ControlObject* c = AsControl(object);
    return c->link && c->link->Window() != nullptr;
}

void CloseAllControls() {
    std::set<ControlObject*> open;
    open.swap(OpenControls());
    for (ControlObject* c : open) {
        delete c->link;
        c->link = nullptr;
        ControlClosed();
    }
}
