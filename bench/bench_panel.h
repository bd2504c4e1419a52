// A control of the given size in a host window on a headless display, for
// the benchmarks that drive whole panels.
#pragma once

#include <string>

#include "container/ic_support.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/picture_retention.h"
#include "platform/user/user.h"

namespace bench {

using namespace win;

// Kept pictures on or off for a scope.
class Retention {
  public:
    explicit Retention(bool on) : m_was(PictureRetentionEnabled()) { SetPictureRetention(on); }
    ~Retention() { SetPictureRetention(m_was); }

  private:
    bool m_was;
};

// A control of the given size in a host window on a headless display.
class Panel {
  public:
    Panel(int width, int height)
        : m_display(HeadlessDisplay::Options{width + 100, height + 100, RGB(0, 128, 128)}),
          m_scoped(&m_host) {
        static_cast<void>(DllCanUnloadNow());
        WNDCLASSA wc{};
        if (!GetClassInfoA(nullptr, "VelmoraBenchHost", &wc)) {
            wc.lpfnWndProc = &DefWindowProcA;
            wc.lpszClassName = "VelmoraBenchHost";
            RegisterClassA(&wc);
        }
        m_frame = CreateWindowExA(0, "VelmoraBenchHost", "bench", WS_CLIPCHILDREN, 10, 10, width,
                                  height, nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        RECT rc{0, 0, width, height};
        m_ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        ShowWindow(m_frame, SW_SHOW);
        UpdateWindow(m_frame);
        m_display.Pump();
    }
    ~Panel() {
        m_ctrl->Close();
        m_ctrl->Release();
        DestroyWindow(m_frame);
    }
    CVelmoraCtrl& ctrl() { return *m_ctrl; }
    EmbeddedMatlabHost& host() { return m_host; }
    void Add(const char* key, int id, const char* p1, const char* p2, const char* p3,
             const char* p4 = "", const char* p5 = "") {
        m_ctrl->addIC2Container(key, id, p1, p2, p3, p4, p5, "", "", "");
    }
    HWND IC(int id) { return GetDlgItem(m_ctrl->m_hWnd, id); }
    void Drain() { m_display.TakeDamage(); }

  private:
    HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scoped;
    HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
};

}  // namespace bench
