// The script host of the control on Windows outside MATLAB: an embedded host
// answers (a base workspace of double matrices for the array methods), and a
// container of its own may receive the instruments' commands through the
// module's export VelmoraSetCommandHook; without a hook they are dropped.
#include "host/embedded/embedded_host.h"
#include "platform/gdi/wintypes.h"

namespace {

using CommandHook = void(__stdcall*)(const char* command);

struct FallbackHost {
    EmbeddedMatlabHost host;
    CommandHook hook = nullptr;

    FallbackHost() {
        host.SetCommandHook([this](const std::string& text) {
            if (hook) hook(text.c_str());
        });
        // A host the process installed first (MATLAB's) keeps its place.
        if (!GetMatlabHost()) SetMatlabHost(&host);
    }
    ~FallbackHost() {
        if (GetMatlabHost() == &host) SetMatlabHost(nullptr);
    }
} g_fallback;

}  // namespace

// Commands of the instruments go to hook (null: dropped) while the embedded
// host answers. The hook runs on the control's thread, inside the message
// that operated the instrument.
extern "C" HRESULT __stdcall VelmoraSetCommandHook(CommandHook hook) {
    g_fallback.hook = hook;
    return GetMatlabHost() == &g_fallback.host ? S_OK : S_FALSE;
}
