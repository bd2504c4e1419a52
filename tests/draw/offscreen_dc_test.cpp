#include <gtest/gtest.h>

#include "draw/shading.h"
#include "draw/shapes.h"
#include "draw_fixture.h"
#include "window_fixture.h"

using namespace win;
using draw_test::WindowTest;

namespace {

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

using OffscreenDC = WindowTest;

TEST_F(OffscreenDC, FullPaintReachesTheWindow) {
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 12, 12); };
    Repaint();
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kRed);
    EXPECT_EQ(window.lastClip.right, kWidth);
}

TEST_F(OffscreenDC, PartialPaintChangesOnlyTheClipBox) {
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 9, 9); };
    Repaint();
    ASSERT_EQ(Pixel(50, 50), kBlue);
    // The handler paints the whole window red, but only the invalid part shows it.
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 12, 12); };
    RECT part{10, 20, 40, 35};
    Repaint(&part);
    EXPECT_EQ(window.lastClip.left, 10);
    EXPECT_EQ(window.lastClip.top, 20);
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(39, 34), kRed);
    EXPECT_EQ(Pixel(40, 34), kBlue);
    EXPECT_EQ(Pixel(39, 35), kBlue);
    EXPECT_EQ(Pixel(9, 20), kBlue);
    EXPECT_EQ(Pixel(100, 80), kBlue);
}

TEST_F(OffscreenDC, BufferStartsInTheTargetsBackgroundColour) {
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 9, 9); };
    Repaint();
    window.paint = [] { FillBox(20, 20, 11, 11, 12, 12); };
    Repaint();
    EXPECT_EQ(Pixel(25, 25), kRed);
    EXPECT_EQ(Pixel(5, 5), kWhite);  // the paint DC's background colour, not the old blue
}

TEST_F(OffscreenDC, ClippedShapesOfAPartialPaintLandWhereAFullPaintPutsThem) {
    auto shapes = [] {
        FillBox(0, 0, kWidth + 1, kHeight + 1, 7, 7);
        FillRingSector(60, 45, 40, 15, 10, 250, 12);
        ShadeBall(45, 40, 18, 4, 4, 15, 9);
        ShadeQuad(10, 70, 30, 110, 20, 115, 70, 75, 80, 30, 16, 15, 4);
    };
    // Reference: the whole window painted with the shapes.
    window.paint = shapes;
    Repaint();
    COLORREF reference[kWidth][kHeight];
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) reference[x][y] = Pixel(x, y);
    // Blank the window, then repaint only a part with the shapes: the
    // buffer's origin sits at the part's corner, the regions must follow it.
    window.paint = [] { FillBox(0, 0, kWidth + 1, kHeight + 1, 15, 15); };
    Repaint();
    window.paint = shapes;
    RECT part{33, 17, 101, 70};
    Repaint(&part);
    for (int x = part.left; x < part.right; ++x)
        for (int y = part.top; y < part.bottom; ++y)
            ASSERT_EQ(Pixel(x, y), reference[x][y]) << x << "," << y;
    EXPECT_EQ(Pixel(5, 5), kWhite);
}

TEST_F(OffscreenDC, NullTargetMakesAnEmptyBuffer) {
    COffscreenDC offscreen(nullptr);
    EXPECT_EQ(offscreen.GetSafeHdc(), nullptr);
}

}  // namespace

namespace {

TEST(OffscreenDCMapping, BufferTakesTheTargetsMappingAndDeviceSize) {
    // A target whose logical units are half a pixel: the buffer has the
    // device size of the clip box and draws at the target's logical
    // coordinates.
    draw_test::DrawSurface surface(40, 30);
    CDC target;
    target.Attach(surface.dc());
    target.SetMapMode(MM_ANISOTROPIC);
    target.SetWindowExt(2, 2);
    target.SetViewportExt(1, 1);
    {
        COffscreenDC offscreen(&target);
        SetDrawDC(offscreen.GetSafeHdc());
        EXPECT_EQ(GetMapMode(offscreen.GetSafeHdc()), MM_ANISOTROPIC);
        BITMAP bm{};
        GetObjectA(GetCurrentObject(offscreen.GetSafeHdc(), OBJ_BITMAP), sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 40);
        EXPECT_EQ(bm.bmHeight, 30);
        FillBox(20, 20, 41, 21, 12, 12);  // logical (20, 20)-(60, 40): device (10, 10)-(30, 20)
    }
    target.Detach();
    EXPECT_EQ(surface.At(10, 10), 0x0000FFu);
    EXPECT_EQ(surface.At(29, 19), 0x0000FFu);
    EXPECT_EQ(surface.At(30, 19), 0xFFFFFFu);
    EXPECT_EQ(surface.At(9, 10), 0xFFFFFFu);
}

}  // namespace

namespace {

TEST(OffscreenDCMapping, EmptyClipBoxChangesNothing) {
    draw_test::DrawSurface surface(20, 20);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    SelectClipRgn(surface.dc(), empty);
    DeleteObject(empty);
    CDC target;
    target.Attach(surface.dc());
    {
        COffscreenDC offscreen(&target);
        SetDrawDC(offscreen.GetSafeHdc());
        FillBox(0, 0, 21, 21, 12, 12);
    }
    target.Detach();
    SelectClipRgn(surface.dc(), nullptr);
    EXPECT_EQ(surface.Painted(), 0);
}

}  // namespace
