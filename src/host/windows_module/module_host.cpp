// The script host of the control on Windows: inside MATLAB, MATLAB's own
// (src/host/matlab_windows); in any other process an embedded host answers
// (a base workspace of double matrices for the array methods), and a
// container of its own may receive the instruments' commands through the
// module's export VelmoraSetCommandHook; without a hook they are dropped.
#include "host/embedded/embedded_host.h"
#include "host/matlab_windows/mex_runtime_host.h"
#include "platform/gdi/wintypes.h"

namespace {

using CommandHook = void(__stdcall*)(const char* command);

// Installed when the module loads, before any control exists.
struct ModuleHost {
    EmbeddedMatlabHost embedded;
    CommandHook hook = nullptr;
    MatlabHost* installed = nullptr;

    ModuleHost() {
        embedded.SetCommandHook([this](const std::string& text) {
            if (hook) hook(text.c_str());
        });
        installed = InstallHostingMatlabHost(&embedded);
    }
    ~ModuleHost() {
        if (GetMatlabHost() == &embedded) SetMatlabHost(nullptr);
    }
} g_moduleHost;

}  // namespace

// Commands of the instruments go to hook (null: dropped) while the embedded
// host answers: S_OK; S_FALSE inside MATLAB, whose workspace runs them. The
// hook runs on the control's thread, inside the message that operated the
// instrument.
extern "C" HRESULT __stdcall VelmoraSetCommandHook(CommandHook hook) {
    g_moduleHost.hook = hook;
    return g_moduleHost.installed == &g_moduleHost.embedded ? S_OK : S_FALSE;
}
