// One control as the gateway holds it: created by ProgID through the class
// factory, called through its dispatch interface by dispatch id.
#pragma once

#include <memory>
#include <string>

#include "host/octave/method_table.h"
#include "host/octave/mex_arguments.h"
#include "platform/gdi/wintypes.h"

class ControlLink {
  public:
    virtual ~ControlLink() = default;
    // Calls the method with all method.count arguments; throws GatewayError
    // naming the argument the control refused.
    virtual void Invoke(const MethodInfo& method, const win::VARIANT* args,
                        win::VARIANT* result) = 0;
    // The control's window (the container of its ICs); null once it is gone.
    virtual win::HWND Window() const = 0;
};

struct ControlPlacement {
    int x = 20, y = 20, width = 640, height = 480;
};

// Throws GatewayError naming the ProgID when no class is registered for it.
std::unique_ptr<ControlLink> CreateControlLink(const std::string& progid,
                                               const ControlPlacement& placement);

// Registers (or unregisters) the module in the user's registry file, as an
// installer does: the ProgID, the classes and the type library, with this
// module's own path. True on success.
bool RegisterControlModule(bool registering);
