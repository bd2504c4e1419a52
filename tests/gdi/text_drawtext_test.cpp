// DrawTextA: measuring with DT_CALCRECT, line and word breaks, alignment in
// the rectangle, prefixes, clipping and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text_fixture.h"

namespace {

using namespace text_test;
using namespace win;

constexpr COLORREF kWhite = 0xFFFFFF;

class DrawTextTest : public ::testing::Test {
  protected:
    DrawTextTest() : s_(300, 200), font_(s_.dc(), MakeFont(-20, "Liberation Sans")) {
        SetBkMode(s_.dc(), TRANSPARENT);
        GetTextMetricsA(s_.dc(), &tm_);
    }
    int Width(const char* text) {
        SIZE size{};
        GetTextExtentPoint32A(s_.dc(), text, static_cast<int>(std::strlen(text)), &size);
        return size.cx;
    }
    RECT Calc(const char* text, UINT format, RECT rc = {10, 20, 110, 120}) {
        DrawTextA(s_.dc(), text, -1, &rc, format | DT_CALCRECT);
        return rc;
    }
    Surface s_;
    Selected font_;
    TEXTMETRICA tm_{};
};

TEST_F(DrawTextTest, CalcRectMeasuresLinesWithoutDrawing) {
    const RECT one = Calc("Single line", DT_SINGLELINE);
    EXPECT_EQ(one.left, 10);
    EXPECT_EQ(one.top, 20);
    EXPECT_EQ(one.right, 10 + Width("Single line"));
    EXPECT_EQ(one.bottom, 20 + tm_.tmHeight);
    const RECT three = Calc("one\ntwo two\r\nthree", 0);
    EXPECT_EQ(three.right, 10 + Width("two two"));
    EXPECT_EQ(three.bottom, 20 + 3 * tm_.tmHeight);
    const RECT empty = Calc("", DT_SINGLELINE);
    EXPECT_EQ(empty.right, 10);
    EXPECT_EQ(empty.bottom, 20 + tm_.tmHeight);
    EXPECT_EQ(s_.Count(kWhite), 300 * 200);  // nothing drawn
}

TEST_F(DrawTextTest, SingleLineKeepsLineBreaksAsCharacters) {
    const RECT rc = Calc("one\ntwo", DT_SINGLELINE);
    EXPECT_EQ(rc.bottom, 20 + tm_.tmHeight);
    EXPECT_GT(rc.right - rc.left, Width("onetwo"));
}

TEST_F(DrawTextTest, WordBreakKeepsAWordOnALineOnlyWithTheBlankAfterIt) {
    Selected mono(s_.dc(), MakeFont(-20, "Courier New"));
    TEXTMETRICA tm{};
    GetTextMetricsA(s_.dc(), &tm);
    const char* text = "aaaa bbbb cccc dddd";
    // Ten characters fit: "aaaa bbbb " and "cccc dddd".
    const RECT ten = Calc(text, DT_WORDBREAK, RECT{0, 0, Width("aaaa bbbb "), 100});
    EXPECT_EQ(ten.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(ten.right, Width("aaaa bbbb "));
    // Nine fit, but not the blank after "bbbb": that word moves down.
    const RECT nine = Calc(text, DT_WORDBREAK, RECT{0, 0, Width("aaaa bbbb"), 100});
    EXPECT_EQ(nine.bottom, 3 * tm.tmHeight);  // "aaaa " "bbbb " "cccc dddd"
    // A word wider than the box stays whole on its own line.
    const RECT wide = Calc("tiny enormousword tiny", DT_WORDBREAK, RECT{0, 0, Width("tiny"), 100});
    EXPECT_EQ(wide.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(wide.right, Width("enormousword"));
}

TEST_F(DrawTextTest, PrefixesAreRemovedAndUnderlinedUnlessNoPrefix) {
    EXPECT_EQ(Calc("&File", DT_SINGLELINE).right - 10, Width("File"));
    EXPECT_EQ(Calc("a&&b", DT_SINGLELINE).right - 10, Width("a&b"));
    EXPECT_EQ(Calc("&File", DT_SINGLELINE | DT_NOPREFIX).right - 10, Width("&File"));
    // The prefixed character gets a one-pixel line at ascent + 1 below the top.
    RECT rc{10, 20, 290, 60};
    SetTextColor(s_.dc(), RGB(200, 0, 0));
    DrawTextA(s_.dc(), "x&y", -1, &rc, DT_SINGLELINE);
    const int y = 20 + tm_.tmAscent + 1;
    const int from = 10 + Width("x");
    const int to = 10 + Width("xy") - 1;
    for (int x = from; x < to; ++x) EXPECT_EQ(s_.At(x, y), RGB(200, 0, 0)) << x;
    EXPECT_NE(s_.At(to, y), RGB(200, 0, 0));
}

TEST_F(DrawTextTest, AlignsInTheRectangle) {
    auto inkOf = [&](UINT format) {
        Surface s(300, 200);
        Selected f(s.dc(), MakeFont(-20, "Liberation Sans"));
        RECT rc{20, 30, 220, 130};
        const int h = DrawTextA(s.dc(), "Mid", -1, &rc, format);
        return std::make_pair(InkBox(s), h);
    };
    const int w = Width("Mid");
    const auto [left, hl] = inkOf(DT_SINGLELINE);
    const auto [centre, hc] = inkOf(DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const auto [right, hr] = inkOf(DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    EXPECT_EQ(centre.left - left.left, (20 + 220 - w) / 2 - 20);
    EXPECT_EQ(right.left - left.left, 220 - w - 20);
    EXPECT_EQ(centre.top - left.top, (100 - tm_.tmHeight) / 2);
    EXPECT_EQ(right.top - left.top, 100 - tm_.tmHeight);
    // The height drawn, from the rectangle's top to the bottom of the text.
    EXPECT_EQ(hl, tm_.tmHeight);
    EXPECT_EQ(hc, (100 - tm_.tmHeight) / 2 + tm_.tmHeight);
    EXPECT_EQ(hr, 100);
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
    RECT rc{10, 10, 40, 40};
    DrawTextA(s_.dc(), "Overflowing text", -1, &rc, DT_SINGLELINE);
    EXPECT_EQ(s_.CountOutside(kWhite, 10, 10, 40, 40), 0);
    EXPECT_GT(s_.Count(kWhite), 0);
    DrawTextA(s_.dc(), "Overflowing text", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(s_.CountOutside(kWhite, 10, 10, 40, 40), 0);
}

TEST_F(DrawTextTest, CountLimitsTheText) {
    const RECT all = Calc("abcdef", DT_SINGLELINE);
    RECT rc{10, 20, 110, 120};
    DrawTextA(s_.dc(), "abcdef", 3, &rc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(rc.right - 10, Width("abc"));
    EXPECT_GT(all.right, rc.right);
}

TEST_F(DrawTextTest, BadInputDrawsNothing) {
    RECT rc{0, 0, 100, 100};
    EXPECT_EQ(DrawTextA(s_.dc(), nullptr, 5, &rc, 0), 0);
    EXPECT_EQ(DrawTextA(s_.dc(), "text", 4, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(0x777), "text", 4, &rc, 0), 0);
    EXPECT_EQ(DrawTextA(s_.dc(), "", -1, &rc, 0), 0);
    RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_GT(
        DrawTextA(s_.dc(), "Huge rectangle", -1, &huge, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    RECT inverted{200, 200, 0, 0};
    DrawTextA(s_.dc(), "inverted words in a box", -1, &inverted, DT_WORDBREAK);
    const std::string longText(100000, 'x');
    RECT narrow{0, 0, 50, 100};
    EXPECT_GT(DrawTextA(s_.dc(), longText.c_str(), -1, &narrow, DT_WORDBREAK), 0);
    std::string spaces(5000, ' ');
    EXPECT_GT(DrawTextA(s_.dc(), spaces.c_str(), -1, &narrow, DT_WORDBREAK), 0);
}

}  // namespace
