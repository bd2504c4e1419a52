// One control as a script host holds it: created by ProgID through the class
// factory, called through its dispatch interface by dispatch id.
#pragma once

#include <memory>
#include <string>

#include "host/common/host_error.h"
#include "host/common/method_table.h"
#include "platform/gdi/wintypes.h"
#include "platform/ole/com.h"

class ControlLink {
  public:
    virtual ~ControlLink() = default;
    // Calls the method with all method.count arguments. S_OK, or the
    // control's failure: DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW or
    // E_INVALIDARG (an argument beyond the method's maximum) with the index
    // of the argument it refused in *badArgument, E_OUTOFMEMORY, or another
    // failure, each with the control's description (empty when it gave none).
    virtual win::HRESULT Invoke(const MethodInfo& method, const win::VARIANT* args,
                                win::VARIANT* result, int* badArgument,
                                std::string* description) = 0;
    // True when InvokeNumbers serves the method (one of numbers only).
    virtual bool HasNumberCall(const MethodInfo&) const { return false; }
    // The same call as Invoke for such a method, with each argument a double
    // holding a value of its parameter's type (an integer within the I4
    // range for an Integer one), and no VARIANT made: *result, and
    // *resultIsInteger for an I4 result. False when the control did not
    // serve it.
    virtual bool InvokeNumbers(const MethodInfo&, const double*, double*, bool*) { return false; }
    // The control's window (the container of its ICs); null once it is gone.
    virtual win::HWND Window() const = 0;
};

struct ControlPlacement {
    int x = 20, y = 20, width = 640, height = 480;
};

// Throws HostError naming the ProgID when no class is registered for it, or
// when the control cannot be created.
std::unique_ptr<ControlLink> CreateControlLink(const std::string& progid,
                                               const ControlPlacement& placement);

// Registers (or unregisters) the module in the user's registry file, as an
// installer does: the ProgID, the classes and the type library, with this
// module's own path. True on success.
bool RegisterControlModule(bool registering);
