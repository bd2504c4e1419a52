// A panel for IC tests: a headless display, an embedded MATLAB host, a host
// window and a Velmora control activated in it, as a script would have them.
// ICs are created and driven through the control's dispatch methods; input
// goes through the display at screen points; pixels are read back from the
// display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "draw/palette.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/ole/com.h"
#include "platform/user/clipboard.h"
#include "platform/user/user.h"

class ICPanel {
  public:
    struct Size {
        int width = 640;
        int height = 480;
        int screenWidth = 1024;
        int screenHeight = 768;
    };

    ICPanel() : ICPanel(Size{}) {}
    explicit ICPanel(Size size)
        : m_display(win::HeadlessDisplay::Options{size.screenWidth, size.screenHeight,
                                                  win::RGB(0, 128, 128)}),
          m_scopedHost(&m_host) {
        // A loaded module has its module object and start-up (which gives the
        // ICs their About box); calling into that file links it in.
        static_cast<void>(DllCanUnloadNow());
        RegisterHostClass();
        m_frame = win::CreateWindowExA(0, kHostClass, "ics", win::WS_CLIPCHILDREN, kFrameX, kFrameY,
                                       size.width, size.height, nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        win::RECT rc{0, 0, size.width, size.height};
        m_ctrl->DoVerb(win::OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        win::ShowWindow(m_frame, win::SW_SHOW);
        win::UpdateWindow(m_frame);
        m_display.Pump();
    }

    ~ICPanel() { Close(); }

    // Destroys the control and its ICs (as a host does when it lets go).
    void Close() {
        if (m_ctrl) {
            m_ctrl->Close();
            m_ctrl->Release();
            m_ctrl = nullptr;
        }
        if (m_frame && win::IsWindow(m_frame)) win::DestroyWindow(m_frame);
        m_frame = nullptr;
    }

    CVelmoraCtrl& ctrl() { return *m_ctrl; }
    win::HeadlessDisplay& display() { return m_display; }
    EmbeddedMatlabHost& host() { return m_host; }
    win::HWND container() const { return m_ctrl->m_hWnd; }

    int Add(const char* key, int id, const char* p1, const char* p2 = "", const char* p3 = "",
            const char* p4 = "", const char* p5 = "", const char* p6 = "", const char* p7 = "",
            const char* p8 = "") {
        int r = m_ctrl->addIC2Container(key, id, p1, p2, p3, p4, p5, p6, p7, p8);
        m_display.Pump();
        return r;
    }

    win::HWND IC(int id) const { return win::GetDlgItem(container(), id); }

    // The IC's rectangle in the container's client coordinates.
    win::RECT Rect(int id) const {
        win::RECT rc{};
        win::GetWindowRect(IC(id), &rc);
        win::POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
        win::ScreenToClient(container(), &tl);
        win::ScreenToClient(container(), &br);
        return win::RECT{tl.x, tl.y, br.x, br.y};
    }

    // A point of an IC's client area in screen coordinates.
    win::POINT Screen(int id, int x, int y) const {
        win::POINT p{x, y};
        win::ClientToScreen(IC(id), &p);
        return p;
    }

    // The pixel of an IC's client area as drawn into its top-level window's
    // framebuffer (what the IC painted there, clipped by its region).
    win::COLORREF Pixel(int id, int x, int y) { return m_display.WindowPixel(IC(id), x, y); }

    // An IC's client area as composed on the screen, read once.
    struct Picture {
        int width = 0, height = 0;
        std::vector<win::COLORREF> pixels;
        win::COLORREF at(int x, int y) const {
            return x >= 0 && y >= 0 && x < width && y < height
                       ? pixels[static_cast<std::size_t>(y) * width + x]
                       : win::CLR_INVALID;
        }
        int Count(win::COLORREF c, int x0, int y0, int x1, int y1) const {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += at(x, y) == c;
            return n;
        }
        int Count(win::COLORREF c) const { return Count(c, 0, 0, width, height); }
    };
    Picture Grab(int id) {
        Picture pic;
        win::RECT rc{};
        win::GetClientRect(IC(id), &rc);
        pic.width = rc.right;
        pic.height = rc.bottom;
        std::vector<std::uint32_t> screen = m_display.ComposeScreen();
        const int sw = m_display.ScreenSize().cx, sh = m_display.ScreenSize().cy;
        win::POINT o = Screen(id, 0, 0);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                int sx = o.x + x, sy = o.y + y;
                win::COLORREF c = win::CLR_INVALID;
                if (sx >= 0 && sy >= 0 && sx < sw && sy < sh) {
                    std::uint32_t p = screen[static_cast<std::size_t>(sy) * sw + sx];
                    c = win::RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                }
                pic.pixels.push_back(c);
            }
        return pic;
    }

    // Presses come a while apart, so that no two make a double-click.
    void Click(int id, int x, int y) {
        win::POINT p = Screen(id, x, y);
        m_display.AdvanceTime(win::GetDoubleClickTime() + 1);
        m_display.Click(p.x, p.y);
    }
    void Down(int id, int x, int y) {
        win::POINT p = Screen(id, x, y);
        m_display.AdvanceTime(win::GetDoubleClickTime() + 1);
        m_display.MouseDown(p.x, p.y);
    }
    void Move(int id, int x, int y) {
        win::POINT p = Screen(id, x, y);
        m_display.MouseMove(p.x, p.y);
    }
    void Up(int id, int x, int y) {
        win::POINT p = Screen(id, x, y);
        m_display.MouseUp(p.x, p.y);
    }

    static constexpr int kFrameX = 20;
    static constexpr int kFrameY = 30;

  private:
    static constexpr const char* kHostClass = "VelmoraIcsTestHost";
    static void RegisterHostClass() {
        win::WNDCLASSA wc{};
        if (win::GetClassInfoA(nullptr, kHostClass, &wc)) return;
        wc.lpfnWndProc = &win::DefWindowProcA;
        wc.lpszClassName = kHostClass;
        wc.hbrBackground = win::CreateSolidBrush(win::RGB(64, 64, 64));
        win::RegisterClassA(&wc);
    }

    win::HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scopedHost;
    win::HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
};

// Pixels of the clipboard's bitmap, rows from the top, 0x00RRGGBB as COLORREF
// values (0x00BBGGRR) for comparison with screen pixels.
inline std::vector<win::COLORREF> ClipboardBitmapPixels(int* width, int* height) {
    std::vector<win::COLORREF> out;
    *width = *height = 0;
    win::HBITMAP bm = win::GetClipboardBitmap();
    win::PixelView view;
    if (!bm || !win::GetBitmapPixels(bm, &view)) return out;
    *width = view.width;
    *height = view.height;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            std::uint32_t p = view.row(y)[x];
            out.push_back(win::RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    return out;
}
