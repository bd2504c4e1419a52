// A host window with a Velmora control activated in it, as the Octave host
// makes it: the frame at (x, y) of the screen, the control filling its client
// area, and the embedded workspace installed as the MATLAB host while the
// object lives. For the tests (and benchmarks) that show a whole panel on a
// display of their own.
#pragma once

#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

class HostedControl {
  public:
    HostedControl(EmbeddedMatlabHost* host, const char* windowClass, int x, int y, int width,
                  int height)
        : m_scoped(host) {
        win::WNDCLASSA wc{};
        if (!win::GetClassInfoA(nullptr, windowClass, &wc)) {
            wc.lpfnWndProc = &win::DefWindowProcA;
            wc.lpszClassName = windowClass;
            wc.hbrBackground = win::GetSysColorBrush(win::COLOR_BTNFACE);
            win::RegisterClassA(&wc);
        }
        m_frame = win::CreateWindowExA(0, windowClass, "", win::WS_CLIPCHILDREN, x, y, width,
                                       height, nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        win::RECT rc{0, 0, width, height};
        m_ctrl->DoVerb(win::OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        win::ShowWindow(m_frame, win::SW_SHOW);
        win::UpdateWindow(m_frame);
    }
    ~HostedControl() {
        m_ctrl->Close();
        m_ctrl->Release();
        if (win::IsWindow(m_frame)) win::DestroyWindow(m_frame);
    }
    HostedControl(const HostedControl&) = delete;
    HostedControl& operator=(const HostedControl&) = delete;

    CVelmoraCtrl& ctrl() { return *m_ctrl; }
    win::HWND frame() const { return m_frame; }
    win::HWND IC(int id) const { return win::GetDlgItem(m_ctrl->m_hWnd, id); }
    // A point of an IC's client area in screen coordinates.
    win::POINT Screen(int id, int x, int y) const {
        win::POINT p{x, y};
        win::ClientToScreen(IC(id), &p);
        return p;
    }

  private:
    ScopedMatlabHost m_scoped;
    win::HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
};
