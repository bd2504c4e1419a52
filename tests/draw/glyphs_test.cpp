#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "draw/glyphs.h"
#include "draw/palette.h"
#include "draw/shapes.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;
using draw_test::kWhite;

namespace {

TEST(DrawGlyph, UnknownGlyphsDrawNothing) {
    for (int g : {22, -1, 1000}) {
        DrawSurface s(40, 40);
        s.Record();
        DrawGlyph(g, 5, 5, 20, 0);
        EXPECT_EQ(s.Painted(), 0) << g;
        EXPECT_TRUE(s.Calls("moveto").empty() && s.Calls("rectangle").empty());
    }
}

TEST(DrawGlyph, EveryKnownGlyphPaintsInsideItsNeighbourhood) {
    for (int g = 0; g <= 21; ++g) {
        DrawSurface s(60, 60);
        DrawGlyph(g, 20, 20, 14, 0);
        EXPECT_GT(s.Painted(), 0) << g;
        RECT box = s.PaintedBox();
        // Every glyph stays within a few pixels of its 14 x 14 square.
        EXPECT_GE(box.left, 17) << g;
        EXPECT_GE(box.top, 17) << g;
        EXPECT_LE(box.right, 37) << g;
        EXPECT_LE(box.bottom, 37) << g;
    }
}

TEST(DrawGlyph, LeftTriangleIsAnArrowHeadAtTheQuarter) {
    // Glyph 0 at size 10: FillArrowHead(0, 5, x + 2 - 1, y + 5).
    DrawSurface a(40, 40), b(40, 40);
    SetDrawDC(a.dc());
    DrawGlyph(0, 10, 10, 10, 12);
    SetDrawDC(b.dc());
    FillArrowHead(0, 5, 11, 15, 12);
    EXPECT_EQ(a.Map(0, 0, 40, 40), b.Map(0, 0, 40, 40));
}

TEST(DrawGlyphButton, TableGlyphAtSizeFourteen) {
    DrawSurface s(40, 40);
    s.Record();
    DrawGlyphButton(13, 0, 0, 20, 16);
    std::vector<std::string> boxes = s.Calls("rectangle");
    // The face, then the table sheet at (1, 1) of size h - 2 = 14 and its two cells.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "rectangle 0 0 19 15");
    EXPECT_EQ(boxes[1], "rectangle 1 1 14 14");
    EXPECT_EQ(boxes[2], "rectangle 8 4 12 7");
    EXPECT_EQ(boxes[3], "rectangle 8 8 12 11");
    // The bevel: white top-left, grey bottom-right.
    EXPECT_EQ(s.At(0, 0), kWhite);
    EXPECT_EQ(s.At(19, 0), 0x808080u);
    EXPECT_EQ(s.At(5, 15), 0x808080u);
}

TEST(DrawGlyphButton, ArrowGlyphsGetSizeHMinusFour) {
    // Glyph 2 with h = 14: the up triangle at size 10, black on the face.
    DrawSurface a(40, 40), b(40, 40);
    SetDrawDC(a.dc());
    DrawGlyphButton(2, 0, 0, 14, 14, 99);
    SetDrawDC(b.dc());
    FillBox(0, 0, 14, 14, 7, 7);
    DrawGlyph(2, 1, 1, 10, 0);
    DrawBevel(0, 0, 14, 14, 15, 8);
    EXPECT_EQ(a.Map(0, 0, 40, 40, PaletteColor(7)), b.Map(0, 0, 40, 40, PaletteColor(7)));
    EXPECT_EQ(a.At(6, 4), 0x000000u);
}

TEST(DrawGlyph, HugeArgumentsStayDefined) {
    // Sums of the corner and the size are formed without overflow (the
    // sanitizer run checks the arithmetic); a glyph far off the surface
    // leaves it untouched.
    DrawSurface s(40, 40);
    for (int g = 0; g <= 21; ++g) DrawGlyph(g, INT_MAX, INT_MAX, INT_MAX, 0);
    DrawGlyphButton(5, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(s.Painted(), 0);
    for (int g = 0; g <= 21; ++g) {
        DrawGlyph(g, INT_MIN, INT_MIN, INT_MAX, 0);
        DrawGlyph(g, 0, 0, INT_MIN, 0);
    }
    DrawGlyphButton(5, INT_MIN, INT_MIN, INT_MIN, INT_MIN);
}

}  // namespace
