#include <gtest/gtest.h>

#include "draw/gradients.h"
#include "draw/palette.h"
#include "draw_fixture.h"
#include "platform/user/libraries.h"

using namespace win;
using draw_test::DrawSurface;
using draw_test::kWhite;

namespace {

// Each test starts with the entry unresolved and the library available.
class Gradients : public ::testing::Test {
  protected:
    void SetUp() override {
        UnloadGradientFill();
        SetLibraryAvailable("msimg32.dll", true);
    }
    void TearDown() override {
        UnloadGradientFill();
        SetLibraryAvailable("msimg32.dll", true);
    }
};

int Channel(COLORREF c) {
    return GetRValue(c);
}

TEST_F(Gradients, BoxRunsFromColourOneToColourTwo) {
    DrawSurface s(40, 20);
    EXPECT_NE(FillGradientBox(0, 0, 0, 10, 4, 0, 15), 0);
    EXPECT_TRUE(HasGradientFill());
    EXPECT_EQ(s.At(0, 0), 0x000000u);
    EXPECT_GT(Channel(s.At(9, 0)), 200);
    EXPECT_EQ(s.At(10, 0), kWhite);  // x + w is not painted
    EXPECT_EQ(s.At(0, 4), kWhite);
    for (int x = 1; x < 10; ++x) EXPECT_GT(Channel(s.At(x, 2)), Channel(s.At(x - 1, 2)));
    // Vertical: colour1 at the top.
    EXPECT_NE(FillGradientBox(1, 20, 0, 4, 10, 12, 9), 0);
    EXPECT_EQ(s.At(20, 0), 0x0000FFu);
    EXPECT_EQ(s.At(20, 10), kWhite);
}

TEST_F(Gradients, BoxWithAnotherModeDrawsNothing) {
    DrawSurface s(20, 20);
    EXPECT_EQ(FillGradientBox(2, 0, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(FillGradientBox(-1, 0, 0, 10, 10, 0, 0), 0);
    EXPECT_EQ(s.Painted(), 0);
}

TEST_F(Gradients, TriangleVertexColours) {
    DrawSurface s(60, 60);
    FillGradientTriangle(5, 50, 50, 50, 27, 5, 15, 15, 8);
    EXPECT_GE(Channel(s.At(6, 49)), 250);  // white next to the first two vertices
    EXPECT_GE(Channel(s.At(48, 49)), 250);
    EXPECT_LT(Channel(s.At(27, 7)), 140);  // grey near the third vertex
    EXPECT_GE(Channel(s.At(27, 7)), 128);
}

TEST_F(Gradients, WithoutTheLibraryTheFamilyDrawsNothing) {
    SetLibraryAvailable("msimg32.dll", false);
    DrawSurface s(120, 120);
    EXPECT_EQ(FillGradientBox(0, 0, 0, 50, 50, 0, 12), 0);
    FillGradientTriangle(0, 0, 50, 0, 0, 50, 0, 0, 0);
    for (int mode = 0; mode <= 2; ++mode) {
        GradientCircle(mode, 60, 60, 30, 0, 12);
        GradientRing(mode, 60, 60, 30, 5, 0, 12);
        GradientRingSector(mode, 60, 60, 30, 5, 0, 90, 0, 12);
        GradientCrescent(mode, 60, 60, 30, 20, 5, 0, 12);
        GradientBoxMirrored(mode, 0, 0, 40, 40, 0, 12);
    }
    EXPECT_EQ(s.Painted(), 0);
    EXPECT_FALSE(HasGradientFill());
    // A library that could not be loaded is tried again at the next call.
    SetLibraryAvailable("msimg32.dll", true);
    EXPECT_NE(FillGradientBox(0, 0, 0, 50, 50, 0, 12), 0);
    EXPECT_GT(s.Painted(), 0);
}

TEST_F(Gradients, CircleIsClippedToItsDiscAndLeavesTheClip) {
    DrawSurface s(80, 80);
    GradientCircle(0, 40, 40, 20, 0, 12);
    EXPECT_NE(s.At(40, 40), kWhite);
    EXPECT_EQ(s.At(21, 21), kWhite);  // corner of the square, outside the disc
    EXPECT_NE(s.At(21, 40), kWhite);
    EXPECT_EQ(s.At(40, 61), kWhite);
    HRGN probe = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(s.dc(), probe), 0);
    DeleteObject(probe);
}

TEST_F(Gradients, CircleWithModeThreeChangesNothing) {
    DrawSurface s(80, 80);
    GradientCircle(3, 40, 40, 20, 0, 12);
    GradientRing(7, 40, 40, 20, 5, 0, 12);
    EXPECT_EQ(s.Painted(), 0);
}

TEST_F(Gradients, TriangleModeColoursFollowTheVertexOrder) {
    // The triangle's vertices are the lower left corner, the apex 2r above
    // the centre and the lower right corner, coloured colour1, colour1 and
    // colour2 in that order: white grows toward the lower right.
    DrawSurface s(80, 80);
    GradientCircle(2, 40, 40, 20, 0, 15);
    EXPECT_GT(Channel(s.At(55, 50)), Channel(s.At(25, 50)));
    EXPECT_GT(Channel(s.At(55, 50)), Channel(s.At(40, 22)));
    EXPECT_EQ(s.At(22, 22), kWhite);  // clipped to the disc
}

TEST_F(Gradients, RingLeavesItsHole) {
    DrawSurface s(80, 80);
    GradientRing(1, 40, 40, 20, 6, 0, 12);
    EXPECT_EQ(s.At(40, 40), kWhite);
    EXPECT_NE(s.At(40, 22), kWhite);
    EXPECT_EQ(s.At(40, 28), kWhite);  // radius 12 < 14: inside the hole
}

TEST_F(Gradients, RingSectorCoversItsSpanOnly) {
    DrawSurface s(80, 80);
    GradientRingSector(0, 40, 40, 20, 8, 0, 90, 0, 12);
    EXPECT_NE(s.At(54, 30), kWhite);  // 45 degrees, radius ~17
    EXPECT_EQ(s.At(26, 50), kWhite);  // 225 degrees
    EXPECT_EQ(s.At(44, 36), kWhite);  // inside the hole
}

TEST_F(Gradients, CrescentIsTheDifferenceOfTwoEllipses) {
    DrawSurface s(80, 80);
    GradientCrescent(0, 40, 40, 20, 20, 8, 0, 12);
    EXPECT_NE(s.At(54, 40), kWhite);  // right: only the first ellipse
    EXPECT_EQ(s.At(40, 40), kWhite);  // in both: cancelled
    EXPECT_NE(s.At(21, 28), kWhite);  // upper left: only the moved ellipse
    EXPECT_EQ(s.At(15, 30), kWhite);  // also only the moved one, but left of the painted box
}

TEST_F(Gradients, MirroredBoxHalves) {
    DrawSurface s(20, 10);
    GradientBoxMirrored(0, 0, 0, 10, 4, 15, 8);
    EXPECT_EQ(s.At(5, 0), kWhite);
    EXPECT_EQ(Channel(s.At(9, 0)) < Channel(s.At(5, 0)) || s.At(9, 0) != kWhite, true);
    EXPECT_EQ(s.At(0, 0), 0x808080u);
    for (int x = 1; x < 5; ++x) EXPECT_GE(Channel(s.At(x, 1)), Channel(s.At(x - 1, 1)));
    for (int x = 6; x < 10; ++x) EXPECT_LE(Channel(s.At(x, 1)), Channel(s.At(x - 1, 1)));
    // Vertical: edge colour at the top and bottom; an odd height leaves the last row.
    DrawSurface v(10, 20);
    GradientBoxMirrored(1, 0, 0, 4, 9, 12, 0);
    EXPECT_EQ(v.At(0, 0), 0x000000u);
    EXPECT_EQ(v.At(0, 4), 0x0000FFu);
    EXPECT_EQ(v.At(0, 8), kWhite);
    GradientBoxMirrored(2, 5, 0, 4, 9, 12, 0);
    EXPECT_EQ(v.At(6, 3), kWhite);
}

TEST_F(Gradients, HugeArgumentsDrawNothing) {
    DrawSurface s(40, 40);
    EXPECT_EQ(FillGradientBox(0, 2147483000, 0, 2000, 10, 0, 0), 0);
    GradientCircle(0, 2147483647, 2147483647, 2147483647, 0, 0);
    GradientCrescent(2, -2147483647, 0, 2147483647, 5, 2147483647, 0, 0);
    GradientRingSector(0, 0, 0, 2147483647, 1, 0, 90, 0, 0);
    EXPECT_EQ(s.Painted(), 0);
}

}  // namespace
