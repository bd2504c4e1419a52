#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/bitmaps.h"
#include "draw_fixture.h"
#include "platform/user/resources.h"
#include "res/bitmaps/bitmap_resources.h"

using namespace win;
using draw_test::DrawSurface;
using draw_test::kWhite;

namespace {

TEST(BlitPixels, FirstRowOnTopInColourOrder) {
    DrawSurface s(10, 10);
    const int two[] = {0x0000FF, 0xFF0000};
    BlitPixels(1, 1, 2, 1, two);
    EXPECT_EQ(s.At(1, 1), 0x0000FFu);  // red
    EXPECT_EQ(s.At(2, 1), 0xFF0000u);  // blue
    const int grid[] = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    BlitPixels(4, 4, 3, 2, grid);
    EXPECT_EQ(s.At(4, 4), 0x000001u);
    EXPECT_EQ(s.At(6, 4), 0x000003u);
    EXPECT_EQ(s.At(4, 5), 0x000004u);
    EXPECT_EQ(s.At(6, 5), 0x000006u);
    EXPECT_EQ(s.At(7, 5), kWhite);
}

TEST(BlitPixels, EmptyOrMissingImagesDrawNothing) {
    DrawSurface s(10, 10);
    const int one[] = {0};
    BlitPixels(0, 0, 0, 1, one);
    BlitPixels(0, 0, 1, -1, one);
    BlitPixels(0, 0, 2, 2, nullptr);
    EXPECT_EQ(s.Painted(), 0);
}

// The check boxes as tabulated: W white, G grey, K black, S silver.
const char* const kEmptyBox[13] = {
    "WGGGGGGGGGGG", "GKKKKKKKKKKW", "GKWWWWWWWWSW", "GKWWWWWWWWSW", "GKWWWWWWWWSW",
    "GKWWWWWWWWSW", "GKWWWWWWWWSW", "GKWWWWWWWWSW", "GKWWWWWWWWSW", "GKWWWWWWWWSW",
    "GKWWWWWWWWSW", "GKSSSSSSSSSW", "WWWWWWWWWWWW",
};
const char* const kCrossedBox[13] = {
    "WGGGGGGGGGGG", "GKKKKKKKKKKW", "GKWWWWWWWWSW", "GKWKKWWWKKSW", "GKWKKKWKKKSW",
    "GKWWKKKKKWSW", "GKWWWKKKWWSW", "GKWWKKKKKWSW", "GKWKKKWKKKSW", "GKWKKWWWKKSW",
    "GKWWWWWWWWSW", "GKSSSSSSSSSW", "WWWWWWWWWWWW",
};

COLORREF Letter(char c) {
    switch (c) {
        case 'W':
            return 0xFFFFFF;
        case 'G':
            return 0x808080;
        case 'K':
            return 0x000000;
        default:
            return 0xC0C0C0;
    }
}

class CheckBoxBitmaps : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(RegisterCheckBoxBitmaps()); }
    void Expect(const DrawSurface& s, int x0, int y0, const char* const rows[13]) {
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(s.At(x0 + x, y0 + y), Letter(rows[y][x])) << x << "," << y;
    }
};

TEST_F(CheckBoxBitmaps, ResourcesAreTheTabulatedBoxes) {
    DrawSurface s(40, 20, 0x00FF00);
    CDC dc;
    dc.Attach(s.dc());
    BlitResourceBitmap(&dc, 362, 2, 3, 12, 13);
    BlitResourceBitmap(&dc, 363, 20, 3, 12, 13);
    dc.Detach();
    Expect(s, 2, 3, kEmptyBox);
    Expect(s, 20, 3, kCrossedBox);
    EXPECT_EQ(s.At(14, 3), 0x00FF00u);
}

TEST_F(CheckBoxBitmaps, IdsUseTheirLowSixteenBits) {
    DrawSurface s(20, 20, 0x00FF00);
    CDC dc;
    dc.Attach(s.dc());
    BlitResourceBitmap(&dc, 363 + 0x10000, 0, 0, 12, 13);
    dc.Detach();
    Expect(s, 0, 0, kCrossedBox);
}

TEST_F(CheckBoxBitmaps, UnknownIdsAndMissingDCsDrawNothing) {
    DrawSurface s(20, 20);
    CDC dc;
    dc.Attach(s.dc());
    BlitResourceBitmap(&dc, 9999, 0, 0, 12, 13);
    dc.Detach();
    BlitResourceBitmap(nullptr, 362, 0, 0, 12, 13);
    EXPECT_EQ(s.Painted(), 0);
}

TEST(BitmapGrid, RejectsMalformedGrids) {
    GridBitmap grid;
    EXPECT_TRUE(ParseBitmapGrid("# comment\nWK\r\nKW\n", &grid));
    EXPECT_EQ(grid.width, 2);
    EXPECT_EQ(grid.height, 2);
    EXPECT_EQ(grid.pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0, 0, 0xFFFFFF}));
    EXPECT_FALSE(ParseBitmapGrid("WK\nW\n", &grid));     // ragged
    EXPECT_FALSE(ParseBitmapGrid("WQ\n", &grid));        // unknown letter
    EXPECT_FALSE(ParseBitmapGrid("# only\n\n", &grid));  // no rows
}

}  // namespace
