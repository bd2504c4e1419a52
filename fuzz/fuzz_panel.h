// A panel for the fuzz targets: a headless display, an embedded MATLAB host,
// a host window and a Velmora control activated in it, as a script has them.
#pragma once

#include "container/tooltip.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

namespace fuzz_panel {

using namespace win;

inline constexpr const char* kHostClass = "VelmoraFuzzHost";
constexpr int kPanelWidth = 640, kPanelHeight = 480;

inline void RegisterHostClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(nullptr, kHostClass, &wc)) return;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
}

class Panel {
  public:
    Panel() : m_display(HeadlessDisplay::Options{1024, 768, RGB(0, 128, 128)}), m_scoped(&m_host) {
        static_cast<void>(DllCanUnloadNow());  // the module's start-up
        RegisterHostClass();
        m_frame = CreateWindowExA(0, kHostClass, "fuzz", WS_CLIPCHILDREN, 10, 10, kPanelWidth,
                                  kPanelHeight, nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        RECT rc{0, 0, kPanelWidth, kPanelHeight};
        m_ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        ShowWindow(m_frame, SW_SHOW);
        UpdateWindow(m_frame);
        m_display.Pump();
    }
    ~Panel() {
        m_host.SetCommandHook(nullptr);
        m_ctrl->Close();
        m_ctrl->Release();
        if (IsWindow(m_frame)) DestroyWindow(m_frame);
        // As a host does when it lets the module go: the shared tip goes too.
        DestroyTrackingTip();
        m_display.Pump();
    }
    CVelmoraCtrl& ctrl() { return *m_ctrl; }
    HeadlessDisplay& display() { return m_display; }
    EmbeddedMatlabHost& host() { return m_host; }
    HWND container() const { return m_ctrl->m_hWnd; }

  private:
    HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scoped;
    HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
};

}  // namespace fuzz_panel

using fuzz_panel::kPanelHeight;
using fuzz_panel::kPanelWidth;
using fuzz_panel::Panel;
