// A headless screen with a top-level window whose client area a test paints
// through the toolkit: the window's OnPaint runs the test's paint function
// (buffered through a COffscreenDC unless told otherwise).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "draw/draw_context.h"
#include "draw/offscreen_dc.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/afx.h"

namespace draw_test {

class PaintedWindow : public win::CWnd {
  public:
    std::function<void()> paint;  // draws on g_drawDC
    bool buffered = true;
    int paints = 0;
    win::RECT lastClip{0, 0, 0, 0};

    void OnPaint() override {
        win::CPaintDC dc(this);
        ++paints;
        dc.GetClipBox(&lastClip);
        if (buffered) {
            COffscreenDC offscreen(&dc);
            SetDrawDC(offscreen.GetSafeHdc());
            if (paint) paint();
        } else {
            SetDrawDC(dc.GetSafeHdc());
            if (paint) paint();
        }
    }
    win::BOOL OnEraseBkgnd(win::CDC*) override { return win::TRUE; }
};

class WindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 120, kHeight = 90;
    void SetUp() override {
        window.CreateEx(0, nullptr, "draw", win::WS_POPUP | win::WS_VISIBLE, 50, 40, kWidth,
                        kHeight, nullptr, nullptr);
        ASSERT_NE(window.m_hWnd, nullptr);
    }
    void TearDown() override {
        if (win::IsWindow(window.m_hWnd)) window.DestroyWindow();
    }
    void Repaint(const win::RECT* rc = nullptr) {
        win::RedrawWindow(window.m_hWnd, rc, nullptr,
                          win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_UPDATENOW);
    }
    win::COLORREF Pixel(int x, int y) { return display.WindowPixel(window.m_hWnd, x, y); }

    win::HeadlessDisplay display;
    PaintedWindow window;
};

}  // namespace draw_test
