#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>

#include "draw/shading.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;
using draw_test::kWhite;

namespace {

constexpr COLORREF kBlack = 0x000000;
int Grey(COLORREF c) {
    return GetRValue(c);
}
std::uint32_t GreyPixel(int v) {
    return static_cast<std::uint32_t>(v * 0x010101);
}

TEST(ShadeRamp, RampMirrorAndTail) {
    ShadeRamp ramp(0x000000, 0xFFFFFF, 4);
    const int expected[] = {0, 63, 127, 191, 191, 127, 63, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ramp.Entry(i), GreyPixel(expected[i])) << i;
    EXPECT_EQ(ramp.Entry(511), 0u);
    EXPECT_EQ(ramp.Entry(100000), 0u);
    // Channels move on their own, toward colour2 and down as well as up.
    ShadeRamp colours(RGB(200, 0, 10), RGB(0, 100, 10), 4);
    EXPECT_EQ(colours.Entry(1), (150u << 16) | (25u << 8) | 10u);
    // Without steps every entry is colour1.
    ShadeRamp none(RGB(1, 2, 3), 0xFFFFFF, 0);
    EXPECT_EQ(none.Entry(0), 0x010203u);
    EXPECT_EQ(none.Entry(7), 0x010203u);
}

TEST(ShadeBox, VerticalRampRows) {
    DrawSurface s(8, 8);
    ShadeBox(0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 15);
    const int rows[] = {0, 63, 127, 191};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Grey(s.At(i, j)), rows[j]) << i << "," << j;
    EXPECT_EQ(s.At(3, 0), kWhite);
    EXPECT_EQ(s.At(0, 4), kWhite);
}

TEST(ShadeBox, MirroredRowsWithOddHeight) {
    DrawSurface s(8, 8);
    ShadeBox(2, 0, 0, 2, 5, 0, 0, 0, 0, 0, 15);
    const int rows[] = {0, 127, 127, 0, 0};  // row 3 the mirror of entry 0, row 4 the tail
    for (int j = 0; j < 5; ++j) EXPECT_EQ(Grey(s.At(1, j)), rows[j]) << j;
}

TEST(ShadeBox, RadialIndices) {
    DrawSurface s(12, 12);
    ShadeBox(4, 0, 0, 10, 10, 0, 0, 0, 0, 0, 15);
    EXPECT_EQ(Grey(s.At(5, 5)), 0);    // the centre: colour1
    EXPECT_EQ(Grey(s.At(0, 5)), 204);  // index 5: the mirror of entry 4
    EXPECT_EQ(Grey(s.At(0, 0)), 102);  // index 7: entry 2
    EXPECT_EQ(Grey(s.At(9, 9)), 204);  // distance sqrt(32): index 5
}

TEST(ShadeBox, OffsetCentreOfALitBall) {
    DrawSurface s(40, 40);
    ShadeBox(5, 0, 0, 30, 30, 6, 4, 0, 0, 12, 9);
    // colour1 at 6 right of and 4 above the centre (15, 15).
    EXPECT_EQ(s.At(21, 11), 0x0000FFu);
    EXPECT_NE(s.At(15, 15), 0x0000FFu);
}

TEST(ShadeBox, DiagonalModes) {
    DrawSurface s(40, 40);
    ShadeBox(6, 0, 0, 20, 10, 0, 0, 0, 0, 0, 15);
    EXPECT_LT(Grey(s.At(19, 9)), 30);  // colour1 at the lower right
    EXPECT_GT(Grey(s.At(0, 0)), 220);  // toward colour2 at the upper left
    s.Fill(kWhite);
    ShadeBox(7, 0, 0, 20, 10, 0, 0, 0, 0, 0, 15);
    EXPECT_LT(Grey(s.At(0, 9)), 30);
    EXPECT_GT(Grey(s.At(19, 0)), 220);
    s.Fill(kWhite);
    ShadeBox(8, 0, 0, 20, 10, 0, 0, 0, 0, 0, 15);
    EXPECT_LT(Grey(s.At(19, 9)), 60);
    EXPECT_LT(Grey(s.At(0, 0)), 60);
    EXPECT_GT(Grey(s.At(10, 5)), 200);  // colour2 along the other diagonal
    s.Fill(kWhite);
    ShadeBox(9, 0, 0, 20, 10, 0, 0, 0, 0, 0, 15);
    EXPECT_LT(Grey(s.At(0, 9)), 60);
    EXPECT_LT(Grey(s.At(19, 0)), 60);
    EXPECT_GT(Grey(s.At(10, 5)), 200);
}

TEST(ShadeBox, HorizontalBand) {
    DrawSurface s(40, 40);
    ShadeBox(10, 0, 0, 20, 21, 0, 0, 0, 10, 0, 15);
    // n = 6; index = |10 - j|: colour1 on row 10, colour2's way at 5 rows.
    EXPECT_EQ(Grey(s.At(3, 10)), 0);
    EXPECT_EQ(Grey(s.At(3, 13)), 127);
    EXPECT_EQ(Grey(s.At(3, 7)), 127);
    EXPECT_EQ(Grey(s.At(3, 15)), 212);
    EXPECT_EQ(Grey(s.At(3, 0)), 42);  // index 10: the mirror of entry 1
}

TEST(ShadeBox, OtherModesPaintTheBoxBlack) {
    for (int mode : {11, -1, 1000}) {
        DrawSurface s(10, 10);
        ShadeBox(mode, 1, 1, 5, 4, 0, 0, 0, 0, 12, 9);
        EXPECT_EQ(s.At(1, 1), kBlack) << mode;
        EXPECT_EQ(s.At(5, 4), kBlack) << mode;
        EXPECT_EQ(s.Painted(), 20) << mode;
    }
}

TEST(ShadeBox, MoreThan256StepsKeepTheRampGoing) {
    // The ramp grows with the step count instead of folding back at 256.
    DrawSurface s(310, 2);
    ShadeBox(1, 0, 0, 300, 1, 0, 0, 0, 0, 0, 15);
    EXPECT_EQ(Grey(s.At(0, 0)), 0);
    EXPECT_EQ(Grey(s.At(150, 0)), 127);
    EXPECT_EQ(Grey(s.At(299, 0)), 254);
    for (int i = 1; i < 300; ++i) ASSERT_GE(Grey(s.At(i, 0)), Grey(s.At(i - 1, 0))) << i;
}

TEST(ShadeBox, IndicesBeyondTheRampAreColourOne) {
    DrawSurface far(20, 20);
    ShadeBox(10, 0, 0, 20, 20, 0, 0, 0, 2, 12, 9);  // n = 2: a narrow band
    EXPECT_EQ(far.At(0, 0), 0x0000FFu);             // far from the band: colour1
    EXPECT_EQ(far.At(5, 10), 0x0000FFu);            // on the band: colour1
    EXPECT_NE(far.At(5, 11), 0x0000FFu);            // one row off: toward colour2
}

TEST(ShadeBox, StepCountsBelowOneFillWithColourOne) {
    DrawSurface s(20, 20);
    ShadeBox(2, 0, 0, 5, 1, 0, 0, 0, 0, 12, 9);  // n = 0
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.At(i, 0), 0x0000FFu);
    ShadeBox(10, 0, 5, 6, 6, 0, 0, 45, -4, 12, 9);  // n = -1
    for (int j = 5; j < 11; ++j) EXPECT_EQ(s.At(3, j), 0x0000FFu);
    ShadeBox(4, 10, 10, 1, 1, 0, 0, 0, 0, 12, 9);  // n = 0
    EXPECT_EQ(s.At(10, 10), 0x0000FFu);
}

TEST(ShadeBox, EmptyBoxesDrawNothing) {
    DrawSurface s(20, 20);
    ShadeBox(0, 0, 0, 0, 10, 0, 0, 0, 0, 12, 9);
    ShadeBox(1, 0, 0, 10, -3, 0, 0, 0, 0, 12, 9);
    ShadeBox(11, 5, 5, -5, -5, 0, 0, 0, 0, 12, 9);
    EXPECT_EQ(s.Painted(), 0);
}

TEST(ShadeBox, OnlyTheVisiblePartIsComputedAndItMatches) {
    DrawSurface whole(120, 100), part(60, 50);
    SetDrawDC(whole.dc());
    ShadeBox(5, 0, 0, 120, 100, 10, -7, 0, 0, 15, 1);
    SetDrawDC(part.dc());
    ShadeBox(5, -40, -30, 120, 100, 10, -7, 0, 0, 15, 1);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(part.At(x, y), whole.At(x + 40, y + 30)) << x << "," << y;
}

TEST(ShadeBox, HugeBoxesAndOffsetsFinishQuickly) {
    DrawSurface s(64, 64);
    auto start = std::chrono::steady_clock::now();
    for (int mode = 0; mode <= 11; ++mode) {
        ShadeBox(mode, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX, 12,
                 9);
        ShadeBox(mode, -1000000, -1000000, INT_MAX, INT_MAX, INT_MIN, INT_MAX, -7, INT_MAX, 12, 9);
    }
    ShadeQuad(10, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, 30, 10,
              12, 9);
    ShadeBall(0, 0, INT_MAX, INT_MAX, INT_MAX, 12, 9);
    ShadeRoundBox(1, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 12, 9);
    DrawNeedle(INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 12, 9);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 5);
    EXPECT_GT(s.Painted(), 0);
}

TEST(ClippedShading, BallQuadAndRoundBoxRestoreTheClip) {
    DrawSurface s(80, 80);
    ShadeBall(40, 40, 20, 0, 0, 12, 9);
    EXPECT_EQ(s.At(40, 40), 0x0000FFu);  // colour1 at the centre
    EXPECT_EQ(s.At(21, 21), kWhite);     // outside the disc
    ShadeQuad(0, 0, 0, 20, 0, 20, 20, 0, 20, 0, 0, 12, 9);
    EXPECT_EQ(s.At(0, 0), 0x0000FFu);
    EXPECT_EQ(s.At(20, 10), kWhite);  // the bounding box is 20 x 20
    DrawSurface r(80, 80);
    ShadeRoundBox(1, 50, 50, 30, 30, 20, 12, 9);
    EXPECT_EQ(r.At(50, 50), kWhite);  // the rounded corner
    EXPECT_NE(r.At(65, 65), kWhite);
    HRGN probe = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(r.dc(), probe), 0);
    DeleteObject(probe);
}

TEST(DrawNeedle, QuadBandAndCap) {
    DrawSurface s(200, 200);
    DrawNeedle(100, 100, 50, 6, 90, 12, 9);
    // The quad (97, 100) (97, 50) (103, 50) (103, 100): columns 97..102.
    for (int y = 60; y < 100; ++y) {
        EXPECT_NE(s.At(97, y), kWhite) << y;
        EXPECT_NE(s.At(102, y), kWhite) << y;
        EXPECT_EQ(s.At(96, y), kWhite) << y;
        EXPECT_EQ(s.At(103, y), kWhite) << y;
        EXPECT_EQ(s.At(100, y), 0x0000FFu) << y;  // colour1 along the axis x = 100
    }
    EXPECT_EQ(s.At(100, 100), kWhite);
    // The cap: centre (100, 51), radius 7, colour1 at its centre.
    EXPECT_EQ(s.At(100, 51), 0x0000FFu);
    EXPECT_NE(s.At(94, 51), kWhite);
    EXPECT_EQ(s.At(92, 51), kWhite);
    EXPECT_EQ(s.PaintedBox().top, 44);
}

}  // namespace

namespace {

// Each pixel of the radial modes against the formula computed here directly.
void ExpectRadial(int mode, int w, int h, int ox, int oy, int x = 0, int y = 0) {
    DrawSurface s(160, 120);
    ShadeBox(mode, x, y, w, h, ox, oy, 0, 0, 0x102030, 0xF0E0D0);
    const std::int64_t hw = w / 2, hh = h / 2;
    std::int64_t n = mode == 4
                         ? std::max(w, h) / 2
                         : static_cast<std::int64_t>(std::sqrt(double(ox) * ox + double(oy) * oy) +
                                                     std::max(w, h) / 2);
    ShadeRamp ramp(0x102030, 0xF0E0D0, n);
    for (int py = 0; py < 120; ++py)
        for (int px = 0; px < 160; ++px) {
            std::int64_t i = px - std::int64_t{x}, j = py - std::int64_t{y};
            if (i < 0 || j < 0 || i >= w || j >= h) continue;
            double dx = mode == 4 ? double(i - hw) : double(i - hw - ox);
            double dy = mode == 4 ? double(j - hh) : double(hh - j - oy);
            auto index = static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
            std::uint32_t p = ramp.Entry(index);
            COLORREF expected = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            ASSERT_EQ(s.At(px, py), expected) << mode << " at " << i << "," << j;
        }
}

TEST(ShadeBox, RadialModesFollowTheFormulaExactly) {
    ExpectRadial(4, 150, 110, 0, 0);
    ExpectRadial(5, 150, 110, 37, -23);
    ExpectRadial(5, 99, 71, -60, 80, 5, 7);
    // Far offsets and boxes far bigger than the surface.
    ExpectRadial(5, 400000, 300000, 50000000, -40000000, -200000, -150000);
    ExpectRadial(4, 100000000, 90000000, 0, 0, -50000000, -45000000);
}

}  // namespace
