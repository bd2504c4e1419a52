// The control in ATL's host window, as the test containers make it: atl.dll
// loaded at run time, an AtlAxWin window whose title is the ProgID creates
// and activates the control in place.
#pragma once

#include <cstdio>

#include "platform/user/afx.h"

struct AtlHosted {
    HWND host = nullptr;    // the AtlAxWin window
    HWND window = nullptr;  // the control's own, inside it
    IDispatch* control = nullptr;
};

// A popup host window of w x h at (0, 0); false (and a message on stderr)
// when atl.dll or the control is missing. The caller releases control and
// destroys host.
inline bool HostInAtl(const char* progId, int w, int h, AtlHosted* out, const char* program) {
    HMODULE atl = LoadLibraryA("atl.dll");
    auto init = atl ? reinterpret_cast<BOOL(WINAPI*)()>(
                          reinterpret_cast<void (*)()>(GetProcAddress(atl, "AtlAxWinInit")))
                    : nullptr;
    auto get = atl ? reinterpret_cast<HRESULT(WINAPI*)(HWND, IUnknown**)>(
                         reinterpret_cast<void (*)()>(GetProcAddress(atl, "AtlAxGetControl")))
                   : nullptr;
    if (!init || !get || !init()) {
        std::fprintf(stderr, "%s: no ATL host in atl.dll\n", program);
        return false;
    }
    out->host = CreateWindowExA(0, "AtlAxWin", progId, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                0, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    IUnknown* unknown = nullptr;
    if (!out->host || FAILED(get(out->host, &unknown)) || !unknown ||
        FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out->control)))) {
        if (unknown) unknown->Release();
        std::fprintf(stderr, "%s: the ATL host did not create the control\n", program);
        return false;
    }
    unknown->Release();
    IOleWindow* window = nullptr;
    if (SUCCEEDED(
            out->control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)))) {
        window->GetWindow(&out->window);
        window->Release();
    }
    return true;
}
