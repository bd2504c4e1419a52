#include <gtest/gtest.h>

#include "draw/palette.h"
#include "platform/gdi/gdi.h"

using namespace win;

namespace {

struct PaletteCase {
    int code;
    COLORREF colour;
};

TEST(PaletteColor, FixedCodesAndPassThrough) {
    const PaletteCase cases[] = {
        {0, 0x000000},  {1, 0x800000},    {2, 0x5C9604},        {3, 0x808000},  {4, 0x000080},
        {5, 0x800080},  {6, 0x408080},    {8, 0x808080},        {9, 0xFF0000},  {10, 0x00FF00},
        {11, 0xFFFF00}, {12, 0x0000FF},   {13, 0xFF00FF},       {14, 0x80FFFF}, {15, 0xFFFFFF},
        {16, 0x000010}, {-1, 0xFFFFFFFF}, {0x123456, 0x123456},
    };
    for (const auto& c : cases) EXPECT_EQ(PaletteColor(c.code), c.colour) << "code " << c.code;
}

TEST(PaletteColor, SevenFollowsTheButtonFaceAtEveryCall) {
    const COLORREF original = GetSysColor(COLOR_BTNFACE);
    const INT index = COLOR_BTNFACE;
    const COLORREF changed = 0x336699;
    SetSysColors(1, &index, &changed);
    EXPECT_EQ(PaletteColor(7), changed);
    SetSysColors(1, &index, &original);
    EXPECT_EQ(PaletteColor(7), original);
}

struct ShadeCase {
    bool lighten;
    int code, amount;
    COLORREF expected;
};

TEST(ColourShading, ChannelsThatWouldLeaveTheRangeStayUnchanged) {
    const ShadeCase cases[] = {
        {true, 8, 50, 0xB2B2B2},
        {true, 15, 50, 0xFFFFFF},
        {true, 12, 1, 0x0101FF},
        {false, 2, 50, 0x2A6404},
        {false, 0, 10, 0x000000},
        {false, 15, 255, 0x000000},
        {true, 0, 256, 0x000000},  // only the low 8 bits of the amount count
        {true, 0, 0x1FF, 0xFFFFFF},
        {true, static_cast<int>(0xFF123456), 1, 0x133557},  // bits 24-31 dropped
        {false, 8, -1, 0x808080},                           // amount 255: every channel is below it
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lighten ? LightenColor(c.code, c.amount) : DarkenColor(c.code, c.amount),
                  c.expected)
            << (c.lighten ? "lighten " : "darken ") << c.code << " by " << c.amount;
}

TEST(ColourShading, SevenUsesTheCurrentButtonFace) {
    const COLORREF original = GetSysColor(COLOR_BTNFACE);
    const INT index = COLOR_BTNFACE;
    const COLORREF face = 0x404040;
    SetSysColors(1, &index, &face);
    EXPECT_EQ(LightenColor(7, 16), 0x505050u);
    EXPECT_EQ(DarkenColor(7, 16), 0x303030u);
    SetSysColors(1, &index, &original);
}

}  // namespace
