// TextOutA and ExtTextOutA with text: placement by alignment, turned text,
// background modes, clipping, lines, characters and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

using namespace text_test;
using namespace win;

constexpr COLORREF kWhite = 0xFFFFFF;

struct Drawn {
    Box ink;
    SIZE extent{};
    TEXTMETRICA tm{};
};

// Draws `text` at (x, y) with the alignment on a fresh surface.
Drawn DrawAligned(UINT align, int x, int y, const char* text, int height = -20,
                  const char* face = "Liberation Sans", int escapement = 0) {
    Surface s(400, 400);
    Selected font(s.dc(), MakeFont(height, face, FW_NORMAL, escapement));
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextAlign(s.dc(), align);
    Drawn d;
    GetTextExtentPoint32A(s.dc(), text, static_cast<int>(std::strlen(text)), &d.extent);
    GetTextMetricsA(s.dc(), &d.tm);
    EXPECT_TRUE(TextOutA(s.dc(), x, y, text, static_cast<int>(std::strlen(text))));
    d.ink = InkBox(s);
    return d;
}

TEST(TextOutAlignment, HorizontalAlignmentPlacesTheRunAboutTheReferencePoint) {
    for (int height : {-15, -20}) {  // bilevel and grey glyphs
        const Drawn left = DrawAligned(TA_LEFT | TA_TOP, 200, 100, "Hello", height);
        const Drawn right = DrawAligned(TA_RIGHT | TA_TOP, 200, 100, "Hello", height);
        const Drawn centre = DrawAligned(TA_CENTER | TA_TOP, 200, 100, "Hello", height);
        ASSERT_FALSE(left.ink.empty());
        EXPECT_NEAR(left.ink.left, 200, 2);
        EXPECT_LE(left.ink.right, 200 + left.extent.cx + 1);
        // The same glyphs, shifted by the whole and by half the extent.
        EXPECT_EQ(right.ink.left, left.ink.left - left.extent.cx);
        EXPECT_EQ(centre.ink.left, left.ink.left - left.extent.cx / 2);
        EXPECT_EQ(right.ink.top, left.ink.top);
        EXPECT_EQ(right.ink.width(), left.ink.width());
    }
}

TEST(TextOutAlignment, VerticalAlignmentUsesAscentAndDescent) {
    const Drawn top = DrawAligned(TA_TOP, 50, 100, "Hxg");
    const Drawn base = DrawAligned(TA_BASELINE, 50, 100, "Hxg");
    const Drawn bottom = DrawAligned(TA_BOTTOM, 50, 100, "Hxg");
    EXPECT_GE(top.ink.top, 100);
    EXPECT_LE(top.ink.bottom, 100 + top.tm.tmHeight);
    EXPECT_EQ(base.ink.top, top.ink.top - top.tm.tmAscent);
    EXPECT_EQ(bottom.ink.top, top.ink.top - top.tm.tmHeight);
    // 'H' stands on the baseline: with TA_BASELINE its foot is the row above y.
    const Drawn h = DrawAligned(TA_BASELINE, 50, 100, "H");
    EXPECT_EQ(h.ink.bottom, 100);
}

TEST(TextOutAlignment, UpdateCpDrawsAtAndAdvancesTheCurrentPosition) {
    Surface s(300, 100);
    Selected font(s.dc(), MakeFont(-20, "Liberation Sans"));
    SetTextAlign(s.dc(), TA_UPDATECP);
    MoveToEx(s.dc(), 30, 40, nullptr);
    SIZE ab{};
    GetTextExtentPoint32A(s.dc(), "AB", 2, &ab);
    EXPECT_TRUE(TextOutA(s.dc(), 0, 0, "AB", 2));  // x and y are ignored
    POINT cp{};
    GetCurrentPositionEx(s.dc(), &cp);
    EXPECT_EQ(cp.x, 30 + ab.cx);
    EXPECT_EQ(cp.y, 40);
    EXPECT_EQ(InkBox(s).top >= 40, true);
    EXPECT_NEAR(InkBox(s).left, 30, 2);
    // Right-aligned text ends at the position and leaves it at its start.
    SetTextAlign(s.dc(), TA_UPDATECP | TA_RIGHT);
    EXPECT_TRUE(TextOutA(s.dc(), 0, 0, "AB", 2));
    GetCurrentPositionEx(s.dc(), &cp);
    EXPECT_EQ(cp.x, 30);
}

TEST(TextOutTurned, QuarterTurnsRunUpAndDownFromTheReferencePoint) {
    const Drawn flat = DrawAligned(TA_TOP, 200, 200, "Turned text");
    const Drawn up = DrawAligned(TA_TOP, 200, 200, "Turned text", -20, "Liberation Sans", 900);
    const Drawn down = DrawAligned(TA_TOP, 200, 200, "Turned text", -20, "Liberation Sans", 2700);
    const Drawn half = DrawAligned(TA_TOP, 200, 200, "Turned text", -20, "Liberation Sans", 1800);
    // Reading upwards, the cell's top edge on the left: ink right of x, above y.
    EXPECT_GE(up.ink.left, 200);
    EXPECT_LE(up.ink.bottom, 201);
    EXPECT_NEAR(up.ink.height(), flat.ink.width(), 2);
    EXPECT_NEAR(up.ink.width(), flat.ink.height(), 2);
    // Reading downwards, the top edge on the right: ink left of x, below y.
    EXPECT_LE(down.ink.right, 201);
    EXPECT_GE(down.ink.top, 199);
    EXPECT_NEAR(down.ink.height(), flat.ink.width(), 2);
    // Upside down: to the left of and above the point.
    EXPECT_LE(half.ink.right, 201);
    EXPECT_LE(half.ink.bottom, 201);
    EXPECT_NEAR(half.ink.width(), flat.ink.width(), 2);
}

TEST(TextOutTurned, ArbitraryAnglesTurnAboutTheReferencePoint) {
    const Drawn flat = DrawAligned(TA_BASELINE, 200, 200, "________");
    const Drawn turned =
        DrawAligned(TA_BASELINE, 200, 200, "________", -20, "Liberation Sans", 450);
    // An underscore run along a 45 degree baseline: a square-ish box up and right.
    EXPECT_NEAR(turned.ink.width(), turned.ink.height(), 3);
    EXPECT_NEAR(turned.ink.width(), flat.ink.width() * 0.7071, 4);
    EXPECT_GE(turned.ink.left, 198);
    EXPECT_LE(turned.ink.top, 200);
}

TEST(TextOutBackground, OpaqueModeFillsTheTextCellWithTheBackgroundColour) {
    Surface s(200, 60);
    Selected font(s.dc(), MakeFont(-20, "Liberation Sans"));
    SetBkMode(s.dc(), OPAQUE);
    SetBkColor(s.dc(), RGB(0, 255, 255));
    SetTextColor(s.dc(), RGB(255, 0, 0));
    ASSERT_TRUE(TextOutA(s.dc(), 10, 10, "Cell", 4));
    SIZE size{};
    GetTextExtentPoint32A(s.dc(), "Cell", 4, &size);
    const Box box = InkBox(s);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.width(), size.cx);
    EXPECT_EQ(box.height(), size.cy);
    EXPECT_EQ(s.At(10, 10), RGB(0, 255, 255));
    EXPECT_GT(s.Count(RGB(255, 0, 0)), 20);  // solid glyph pixels in the text colour
    // Transparent mode leaves the background.
    Surface t(200, 60);
    Selected font2(t.dc(), MakeFont(-20, "Liberation Sans"));
    SetBkMode(t.dc(), TRANSPARENT);
    SetBkColor(t.dc(), RGB(0, 255, 255));
    TextOutA(t.dc(), 10, 10, "Cell", 4);
    EXPECT_EQ(t.Count(RGB(0, 255, 255)), 0);
}

TEST(TextOutBackground, GreyLevelsBlendTowardsTheTextColour) {
    Surface s(200, 60, RGB(0, 0, 255));
    Selected font(s.dc(), MakeFont(-24, "Liberation Serif"));
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextColor(s.dc(), RGB(255, 255, 0));
    TextOutA(s.dc(), 4, 4, "Soft", 4);
    int blends = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = s.At(x, y);
            if (c == RGB(0, 0, 255) || c == RGB(255, 255, 0)) continue;
            ++blends;
            // Between the two colours in every channel.
            EXPECT_EQ(GetRValue(c), GetGValue(c));
        }
    EXPECT_GT(blends, 20);
}

TEST(TextOutClipping, ClippedRectangleAndClipRegionBoundTheGlyphs) {
    Surface s(300, 80);
    Selected font(s.dc(), MakeFont(-30, "Liberation Sans"));
    SetBkMode(s.dc(), TRANSPARENT);
    const RECT rc{40, 10, 120, 30};
    ASSERT_TRUE(ExtTextOutA(s.dc(), 20, 5, ETO_CLIPPED, &rc, "Clipped text", 12, nullptr));
    EXPECT_EQ(s.CountOutside(kWhite, 40, 10, 120, 30), 0);
    EXPECT_GT(s.CountOutside(kWhite, 0, 0, 0, 0), 0);

    Surface r(300, 80);
    Selected font2(r.dc(), MakeFont(-30, "Liberation Sans"));
    HRGN clip = CreateRectRgn(0, 0, 60, 80);
    SelectClipRgn(r.dc(), clip);
    DeleteObject(clip);
    TextOutA(r.dc(), 10, 10, "Clipped by a region", 19);
    EXPECT_EQ(r.CountOutside(kWhite, 0, 0, 60, 80), 0);
}

TEST(TextOutClipping, OpaqueRectangleWithTextFillsTheRectangleOnly) {
    Surface s(200, 60);
    Selected font(s.dc(), MakeFont(-20, "Liberation Sans"));
    SetBkColor(s.dc(), RGB(0, 255, 0));
    const RECT rc{5, 5, 150, 40};
    ASSERT_TRUE(ExtTextOutA(s.dc(), 10, 10, ETO_OPAQUE | ETO_CLIPPED, &rc, "Opaque", 6, nullptr));
    EXPECT_EQ(s.CountOutside(kWhite, 5, 5, 150, 40), 0);
    EXPECT_EQ(s.At(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(s.At(149, 39), RGB(0, 255, 0));
}

TEST(TextOutClipping, DxPlacesEachCharacter) {
    auto ink = [](const char* text, const INT* dx) {
        Surface s(300, 60);
        Selected font(s.dc(), MakeFont(-20, "Liberation Mono"));
        EXPECT_TRUE(ExtTextOutA(s.dc(), 10, 10, 0, nullptr, text,
                                static_cast<UINT>(std::strlen(text)), dx));
        return InkBox(s);
    };
    const INT dx[3] = {40, 40, 40};
    const Box one = ink("I", nullptr);
    const Box three = ink("III", dx);
    EXPECT_EQ(three.left, one.left);
    EXPECT_EQ(three.width(), 80 + one.width());
}

TEST(TextOutLines, UnderlineAndStrikeOutSpanTheRunInTheTextColour) {
    for (int height : {-15, -24}) {
        Surface s(300, 60);
        Selected font(s.dc(), MakeFont(height, "Times New Roman", FW_NORMAL, 0, false, true, true));
        SetBkMode(s.dc(), TRANSPARENT);
        SetTextColor(s.dc(), RGB(0, 0, 200));
        ASSERT_TRUE(TextOutA(s.dc(), 10, 5, "u  u", 4));
        SIZE size{};
        GetTextExtentPoint32A(s.dc(), "u  u", 4, &size);
        TEXTMETRICA tm{};
        GetTextMetricsA(s.dc(), &tm);
        int fullRows = 0;
        for (int y = 0; y < 60; ++y) {
            bool full = true;
            for (int x = 10; x < 10 + size.cx; ++x) full = full && s.At(x, y) == RGB(0, 0, 200);
            fullRows += full;
            if (full) {
                EXPECT_EQ(s.At(9, y), kWhite);
                EXPECT_EQ(s.At(10 + size.cx, y), kWhite);
            }
        }
        EXPECT_GE(fullRows, 2) << "an underline and a strike-out across the blanks too";
    }
}

TEST(TextOutCharacters, Windows1252BytesDrawTheirOwnGlyphs) {
    auto inkOf = [](const char* text) {
        Surface s(60, 40);
        Selected font(s.dc(), MakeFont(-24, "Liberation Sans"));
        TextOutA(s.dc(), 5, 5, text, 1);
        return s.Map(kWhite, 0, 0, 60, 40);
    };
    const std::string euro = inkOf("\x80");
    EXPECT_NE(euro, inkOf("E"));
    EXPECT_NE(euro, inkOf("\x81"));  // undefined in the code page: not the euro
    EXPECT_NE(inkOf("\xe9"), inkOf("e"));
    EXPECT_NE(euro.find('#'), std::string::npos);
}

TEST(TextOutCache, RepeatedDrawsAreIdentical) {
    Surface a(200, 40), b(200, 40);
    for (Surface* s : {&a, &b}) {
        Selected font(s->dc(), MakeFont(-17, "Times New Roman", FW_BOLD, 0, true));
        TextOutA(s->dc(), 3, 3, "Cached glyphs", 13);
    }
    EXPECT_EQ(0, std::memcmp(a.bits(), b.bits(), 200 * 40 * 4));
}

TEST(TextOutBadInput, FailsOrDrawsNothingWithoutCrashing) {
    Surface s(100, 40);
    EXPECT_FALSE(TextOutA(s.dc(), 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOutA(s.dc(), 0, 0, "abc", -1));
    EXPECT_FALSE(TextOutA(s.dc(), 0, 0, "abc", 1 << 30));
    EXPECT_TRUE(TextOutA(s.dc(), 0, 0, "abc", 0));
    EXPECT_TRUE(TextOutA(s.dc(), 0, 0, nullptr, 0));
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(0x4321), 0, 0, "abc", 3));
    EXPECT_FALSE(ExtTextOutA(s.dc(), 0, 0, 0, nullptr, "abc", 0xFFFFFFFFu, nullptr));
    const int far[] = {INT32_MIN, INT32_MIN + 1, -1000000, 1000000, INT32_MAX - 1, INT32_MAX};
    for (int x : far)
        for (int y : far) EXPECT_TRUE(TextOutA(s.dc(), x, y, "Far away", 8));
    SetTextAlign(s.dc(), TA_RIGHT | TA_BOTTOM);
    for (int x : far) EXPECT_TRUE(TextOutA(s.dc(), x, x, "Far away", 8));
    EXPECT_EQ(s.Count(kWhite), 100 * 40);
    // A long run of 8192 characters.
    const std::string longText(8192, 'W');
    EXPECT_TRUE(TextOutA(s.dc(), 0, 0, longText.c_str(), static_cast<int>(longText.size())));
    const INT dx[2] = {INT32_MAX, INT32_MAX};
    EXPECT_TRUE(ExtTextOutA(s.dc(), 0, 0, 0, nullptr, "ab", 2, dx));
}

}  // namespace
