#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "draw/shapes.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;
using draw_test::kWhite;

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGrey = 0x808080;

TEST(DrawLine, PaintsItsStartAndNotItsEnd) {
    DrawSurface s(12, 4);
    DrawLine(0, 0, 4, 0, 12);
    EXPECT_EQ(s.Map(0, 0, 6, 1), "####..\n");
    EXPECT_EQ(s.At(0, 0), kRed);
    DrawLine(5, 2, 5, 2, 12);  // zero length: exactly one pixel
    EXPECT_EQ(s.Map(0, 2, 12, 3), ".....#......\n");
    EXPECT_EQ(s.Painted(), 5);
}

TEST(DrawLine, LeavesTheSelectedPenAndBrush) {
    DrawSurface s(10, 10);
    HGDIOBJ pen = GetCurrentObject(s.dc(), OBJ_PEN), brush = GetCurrentObject(s.dc(), OBJ_BRUSH);
    DrawLine(0, 0, 9, 9, 12);
    FillBox(0, 0, 5, 5, 9, 12);
    FillEllipse(5, 5, 3, 3, 9, 12);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), brush);
}

TEST(FillBox, PaintsOneColumnAndRowLessThanItsSize) {
    DrawSurface s(12, 8);
    FillBox(0, 0, 10, 6, 9, 12);
    EXPECT_EQ(s.PaintedBox().right, 9);
    EXPECT_EQ(s.PaintedBox().bottom, 5);
    EXPECT_EQ(s.At(0, 0), kRed);  // edge ring
    EXPECT_EQ(s.At(8, 4), kRed);
    EXPECT_EQ(s.At(4, 2), 0xFF0000u);  // blue interior
    EXPECT_EQ(s.Painted(), 9 * 5);
}

TEST(DrawBevel, LightTopLeftDarkBottomRight) {
    DrawSurface s(12, 8);
    s.Fill(0x000000);
    DrawBevel(0, 0, 10, 6, 15, 8);
    const COLORREF black = 0x000000;
    for (int x = 0; x <= 8; ++x) EXPECT_EQ(s.At(x, 0), kWhite) << x;
    for (int y = 0; y <= 4; ++y) EXPECT_EQ(s.At(0, y), kWhite) << y;
    for (int y = 0; y <= 4; ++y) EXPECT_EQ(s.At(9, y), kGrey) << y;
    for (int x = 1; x <= 9; ++x) EXPECT_EQ(s.At(x, 5), kGrey) << x;
    EXPECT_EQ(s.At(0, 5), black);
    EXPECT_EQ(s.Painted(black), 9 + 4 + 5 + 9);
}

// The frame styles: which colour the outer and the inner ring show at their
// top left and bottom right.
struct FrameCase {
    int style;
    COLORREF outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight;
};
const FrameCase kFrameCases[] = {
    {kFrameRaised, kWhite, kWhite, kGrey, kGrey},
    {kFrameSunken, kGrey, kGrey, kWhite, kWhite},
    {kFrameRaisedSunken, kWhite, kGrey, kWhite, kGrey},
};

TEST(DrawFrame, EachStyleLightsItsTwoRingsItsOwnWay) {
    const COLORREF black = 0x000000;
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.style);
        DrawSurface s(12, 8, black);
        DrawFrame(c.style, 12, 8);
        EXPECT_EQ(s.At(0, 0), c.outerTopLeft);
        EXPECT_EQ(s.At(1, 1), c.innerTopLeft);
        EXPECT_EQ(s.At(10, 6), c.innerBottomRight);
        EXPECT_EQ(s.At(11, 7), c.outerBottomRight);
        EXPECT_EQ(s.At(2, 2), black);  // two rings deep, no more
        // Each ring leaves its bottom-left corner, as a bevel does.
        EXPECT_EQ(s.Painted(black), (2 * (12 + 8 - 2) - 1) + (2 * (10 + 6 - 2) - 1));
    }
}

TEST(DrawFrame, OtherStylesDrawNothing) {
    for (int style : {int{kFrameNone}, 4, -1, 1000}) {
        DrawSurface s(12, 8);
        DrawFrame(style, 12, 8);
        EXPECT_EQ(s.Painted(), 0) << style;
    }
}

TEST(DrawBoxOutline, LeavesTheBottomRightCorner) {
    DrawSurface s(8, 6);
    DrawBoxOutline(1, 1, 5, 4, 12);
    EXPECT_EQ(s.Map(0, 0, 8, 6),
              "........\n"
              ".#####..\n"
              ".#...#..\n"
              ".#...#..\n"
              ".####...\n"
              "........\n");
}

TEST(FillChecker, AlternatesAndOverrunsOddSizes) {
    DrawSurface s(6, 6);
    FillChecker(0, 0, 3, 3, 12, 9);
    EXPECT_EQ(s.PaintedBox().right, 4);
    EXPECT_EQ(s.PaintedBox().bottom, 4);
    EXPECT_EQ(s.At(0, 0), kRed);
    EXPECT_EQ(s.At(1, 0), 0xFF0000u);
    EXPECT_EQ(s.At(0, 1), 0xFF0000u);
    EXPECT_EQ(s.At(1, 1), kRed);
    EXPECT_EQ(s.At(3, 3), kRed);
    EXPECT_EQ(s.Painted(), 16);
}

TEST(FillArrowHead, LeftPointingRows) {
    DrawSurface s(20, 20);
    FillArrowHead(0, 3, 10, 10, 0);
    EXPECT_EQ(s.Map(10, 6, 15, 15),
              ".....\n"
              "...#.\n"
              "...#.\n"
              "..##.\n"
              ".###.\n"  // row 10: columns 11..13, the apex (10, 10) unpainted
              "..##.\n"
              "...#.\n"
              "...#.\n"
              ".....\n");
    // Spelled out: row 10 columns 11..13, rows 9 and 11 columns 12..13,
    // rows 8 and 12 column 13, rows 7 and 13 the single pixel (13, row).
}

TEST(FillArrowHead, ApexPaintedForRightAndDown) {
    struct Case {
        int direction;
        bool apex;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (auto c : cases) {
        DrawSurface s(30, 30);
        FillArrowHead(c.direction, 4, 15, 15, 0);
        EXPECT_EQ(s.At(15, 15) != kWhite, c.apex) << c.direction;
        EXPECT_EQ(s.Painted() > 0, true);
    }
}

TEST(FillArrowHead, OtherDirectionsAndNegativeSizesDrawNothing) {
    DrawSurface s(30, 30);
    FillArrowHead(4, 3, 10, 10, 0);
    FillArrowHead(-1, 3, 10, 10, 0);
    FillArrowHead(1, -2, 10, 10, 0);
    EXPECT_EQ(s.Painted(), 0);
}

TEST(FillRingSector, ThicknessDecidesTheRing) {
    DrawSurface full(60, 60), ring(60, 60), none(60, 60);
    SetDrawDC(full.dc());
    FillRingSector(30, 30, 20, 20, 0, 90, 12);
    SetDrawDC(ring.dc());
    FillRingSector(30, 30, 20, 5, 0, 90, 12);
    SetDrawDC(none.dc());
    FillRingSector(30, 30, 20, 0, 0, 90, 12);
    EXPECT_EQ(none.Painted(), 0);
    EXPECT_GT(full.Painted(), ring.Painted());
    EXPECT_NE(full.At(33, 27), kWhite);  // near the centre: only the full pie
    EXPECT_EQ(ring.At(33, 27), kWhite);
    EXPECT_NE(ring.At(45, 20), kWhite);  // in the ring, first quadrant
    EXPECT_EQ(ring.At(15, 40), kWhite);  // in the ring, third quadrant: outside the sector
    // The clip region is put back.
    HRGN probe = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(ring.dc(), probe), 0);
    DeleteObject(probe);
}

TEST(DrawDotGrid, OneCellIsTheFilledInteriorAndTheFrame) {
    DrawSurface s(30, 30);
    DrawDotGrid(5, 25, 1, 10, 1, 10, 0, 12);
    // Frame (5, 15)-(15, 25): solid lines, interior from (6, 16) filled.
    EXPECT_EQ(s.At(5, 15), 0x000000u);
    EXPECT_EQ(s.At(15, 25), 0x000000u);  // the right line starts at the bottom
    EXPECT_EQ(s.At(15, 15), kWhite);     // and stops short of the top right corner
    EXPECT_EQ(s.At(15, 16), 0x000000u);
    EXPECT_EQ(s.At(10, 20), kRed);
    EXPECT_EQ(GetBkMode(s.dc()), TRANSPARENT);
}

TEST(DrawDotGrid, InnerLinesAreDotted) {
    DrawSurface s(50, 50);
    DrawDotGrid(5, 45, 4, 10, 4, 10, 0, 15);
    int black = 0;
    for (int y = 6; y < 45; ++y) black += s.At(15, y) == 0x000000;
    EXPECT_GT(black, 5);
    EXPECT_LT(black, 39);  // not solid
}

TEST(DrawGroovedThumb, HorizontalGrooveOnTheCentreRow) {
    DrawSurface s(40, 20);
    DrawGroovedThumb(5, 10, 20, 10, 0, 7);
    // Box top 10 - 5 = 5, groove rows g - 1 = 9 (white) and g = 10 (grey).
    EXPECT_EQ(s.At(10, 9), kWhite);
    EXPECT_EQ(s.At(10, 10), kGrey);
    EXPECT_EQ(s.At(5, 5), kWhite);  // bevel top-left
    EXPECT_EQ(s.At(24, 5), kGrey);  // bevel right
    EXPECT_EQ(s.PaintedBox(kWhite).top, 5);
}

TEST(DrawGroovedThumb, VerticalGrooveOnTheCentreColumn) {
    DrawSurface s(40, 40);
    s.Fill(0);
    DrawGroovedThumb(20, 5, 10, 20, 1, 7);
    EXPECT_EQ(s.At(19, 10), kWhite);
    EXPECT_EQ(s.At(20, 10), kGrey);
    EXPECT_EQ(s.PaintedBox(0).left, 15);
}

TEST(Shapes, HugeArgumentsFinishQuicklyAndDoNotOverflow) {
    DrawSurface s(64, 64);
    auto start = std::chrono::steady_clock::now();
    FillChecker(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 12, 12);  // ends at -1: nothing shows
    FillChecker(-5, -5, INT_MAX, INT_MAX, 0, 15);
    FillArrowHead(0, INT_MAX, 30, 30, 12);
    FillArrowHead(3, INT_MAX, INT_MAX, INT_MIN, 12);
    DrawDotGrid(INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 7, 0, 15);
    DrawDotGrid(0, 60, 100000000, 1, 100000000, 1, 0, 15);
    FillBox(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0);
    DrawBevel(INT_MIN, INT_MIN, -1, INT_MIN, 0, 0);
    FillEllipse(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0);
    DrawArc(INT_MIN, 0, INT_MAX, 0, 90, 0);
    FillRingSector(INT_MAX, 0, INT_MAX, INT_MIN, 0, 90, 0);
    DrawGroovedThumb(INT_MAX, INT_MIN, INT_MAX, INT_MAX, 0, 7);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 5);
    // The checker covers the whole surface; the arrow is cut to it too.
    EXPECT_NE(s.At(63, 63), kWhite);
}

TEST(Shapes, HugeArrowMatchesItsVisiblePart) {
    // A far-reaching arrow paints the same visible pixels as if nothing were cut.
    DrawSurface cut(40, 40), reference(40, 40);
    SetDrawDC(cut.dc());
    FillArrowHead(1, 100000, 30, 20, 0);
    SetDrawDC(reference.dc());
    for (int k = 0; k <= 60; ++k) {
        DrawLine(30 - k, 20 - k, -100, 20 - k, 0);
        DrawLine(30 - k, 20 + k, -100, 20 + k, 0);
    }
    EXPECT_EQ(cut.Map(0, 0, 40, 40), reference.Map(0, 0, 40, 40));
}

}  // namespace
