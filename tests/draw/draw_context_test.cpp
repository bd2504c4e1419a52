#include <gtest/gtest.h>

#include "draw/draw_context.h"
#include "draw/shapes.h"
#include "window_fixture.h"

using namespace win;
using draw_test::WindowTest;

namespace {

using DrawContext = WindowTest;

TEST_F(DrawContext, SetDrawDCReturnsItsArgument) {
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetDrawDC(memory), memory);
    EXPECT_EQ(g_drawDC, memory);
    DeleteDC(memory);
    EXPECT_EQ(g_lineWidth, 1);
}

TEST_F(DrawContext, WindowDCDrawsStraightOntoTheWindow) {
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 15, 15); };
    Repaint();
    AcquireWindowDC(window.m_hWnd);
    HDC acquired = g_drawDC;
    ASSERT_NE(acquired, nullptr);
    DrawLine(3, 4, 13, 4, 12);
    ReleaseWindowDC(window.m_hWnd);
    EXPECT_EQ(g_drawDC, acquired);  // keeps the released handle
    EXPECT_EQ(Pixel(3, 4), 0x0000FFu);
    EXPECT_EQ(Pixel(12, 4), 0x0000FFu);
    EXPECT_EQ(Pixel(13, 4), 0xFFFFFFu);
    // Drawing on the released handle does nothing.
    DrawLine(3, 6, 13, 6, 12);
    FillBox(0, 0, 50, 50, 9, 9);
    EXPECT_EQ(Pixel(3, 6), 0xFFFFFFu);
}

TEST_F(DrawContext, DirectPaintIsNotLimitedToTheUpdateRegion) {
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 15, 15); };
    Repaint();
    // The direct pattern: BeginPaint validates, then the window's own DC draws.
    window.buffered = false;
    window.paint = [this] {
        AcquireWindowDC(window.m_hWnd);
        FillBox(0, 0, kWidth + 1, kHeight + 1, 12, 12);
        ReleaseWindowDC(window.m_hWnd);
    };
    RECT part{0, 0, 10, 10};
    Repaint(&part);
    EXPECT_EQ(Pixel(60, 60), 0x0000FFu);
}

TEST_F(DrawContext, CaptureMouseReturnsThePreviousCapture) {
    ReleaseCapture();
    EXPECT_EQ(CaptureMouse(window.m_hWnd), nullptr);
    EXPECT_EQ(GetCapture(), window.m_hWnd);
    EXPECT_EQ(CaptureMouse(window.m_hWnd), window.m_hWnd);
    ReleaseCapture();
}

}  // namespace
