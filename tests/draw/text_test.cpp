#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/draw_font.h"
#include "draw/text.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;
using draw_test::kWhite;

namespace {

constexpr COLORREF kRed = 0x0000FF;

struct Attributes {
    LONG weight;
    bool italic, underline, strikeOut;
};

Attributes Current() {
    const LOGFONTA& lf = g_drawFont.GetLogFontData();
    return {lf.lfWeight, lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0};
}

bool operator==(const Attributes& a, const Attributes& b) {
    return a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut;
}

const Attributes kPlain{400, false, false, false}, kBold{700, false, false, false},
    kItalic{400, true, false, false}, kUnderline{400, false, true, false},
    kStrike{400, false, false, true};

TEST(DrawTextAt, StylesOfThePointPrimitives) {
    struct Case {
        int style;
        Attributes font;
    } cases[] = {{-1, kPlain},    {0, kPlain},  {1, kBold},  {2, kItalic},
                 {3, kUnderline}, {4, kStrike}, {5, kPlain}, {99, kPlain}};
    for (const auto& c : cases) {
        DrawSurface s(80, 30);
        g_drawFont.SetItalic(1);  // whatever an earlier call left is reset
        DrawTextAt(2, 2, 0, 0, 11, c.style, "Ab");
        EXPECT_TRUE(Current() == c.font) << "style " << c.style;
        EXPECT_EQ(g_drawFont.GetLogFontData().lfHeight, -15);
        EXPECT_EQ(g_drawFont.GetReferenceDC(), s.dc());
    }
}

TEST(DrawTextAt, SetsColourModeAndAlignmentAndRestoresTheFont) {
    DrawSurface s(80, 30);
    HGDIOBJ font = GetCurrentObject(s.dc(), OBJ_FONT);
    SetTextAlign(s.dc(), TA_RIGHT);
    DrawTextAt(40, 2, 12, 3, 11, 0, "x");  // alignment 3 keeps the DC's
    EXPECT_EQ(GetTextAlign(s.dc()) & TA_CENTER, TA_RIGHT);
    EXPECT_EQ(GetTextColor(s.dc()), kRed);
    EXPECT_EQ(GetBkMode(s.dc()), TRANSPARENT);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), font);
    const UINT aligns[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    for (int a = 0; a < 3; ++a) {
        DrawTextAt(40, 2, 12, a, 11, 0, "x");
        EXPECT_EQ(GetTextAlign(s.dc()) & TA_CENTER, aligns[a]) << a;
    }
}

TEST(DrawTextAt, EmptyTextDrawsNothingButSetsTheAttributes) {
    DrawSurface s(80, 30);
    DrawTextAt(10, 2, 12, 1, 11, 0, "");
    DrawTextAt(10, 2, 12, 1, 11, 0, nullptr);
    EXPECT_EQ(s.Painted(), 0);
    EXPECT_EQ(GetTextColor(s.dc()), kRed);
    EXPECT_EQ(GetBkMode(s.dc()), TRANSPARENT);
    EXPECT_EQ(GetTextAlign(s.dc()) & TA_CENTER, TA_CENTER);
}

TEST(DrawTextAt, PaintsTheTextInItsColourBelowAndRightOfThePoint) {
    DrawSurface s(120, 40);
    s.Record();
    DrawTextAt(10, 5, 12, 0, 11, 0, "Velmora");
    EXPECT_EQ(s.Calls("textout"), std::vector<std::string>{"textout 10 5 Velmora"});
    EXPECT_EQ(s.Calls("font"), std::vector<std::string>{"font -15 400 0 0 0 0 Times New Roman"});
    RECT box = s.PaintedBox();
    EXPECT_GT(s.Painted(), 20);
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + 16);
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) red += s.At(x, y) == kRed;
    EXPECT_GT(red, 5);  // solid glyph pixels in the text colour
}

TEST(DrawLabel, ElevenPointsPlain) {
    DrawSurface s(120, 40);
    s.Record();
    DrawLabel(3, 4, 0, 2, "Ok");
    DrawLabelUpward(60, 30, 0, 0, "Up");
    EXPECT_EQ(s.Calls("textout"), (std::vector<std::string>{"textout 3 4 Ok", "textout 60 30 Up"}));
    EXPECT_EQ(s.Calls("font"),
              (std::vector<std::string>{"font -15 400 0 0 0 0 Times New Roman",
                                        "font -15 400 0 0 0 900 Times New Roman"}));
    EXPECT_EQ(g_drawFont.GetLogFontData().lfEscapement, 0);
}

TEST(DrawTextTurned, TurnsByQuarterTurnsAndResetsTheEscapement) {
    for (int q : {1, 2, 3}) {
        DrawSurface s(60, 60);
        s.Record();
        DrawTextTurned(q, 30, 30, 0, 1, 10, 1, "T");
        ASSERT_EQ(s.Calls("font").size(), 1u);
        EXPECT_EQ(s.Calls("font")[0],
                  "font -13 700 0 0 0 " + std::to_string(q * 900) + " Times New Roman");
        EXPECT_EQ(g_drawFont.GetLogFontData().lfEscapement, 0);
    }
}

TEST(DrawTextInRect, StylesOfTheRectanglePrimitive) {
    struct Case {
        int style;
        const char* font;
    } cases[] = {
        {-1, "font -15 400 0 0 0 0 Times New Roman"}, {0, "font -15 700 0 0 0 0 Times New Roman"},
        {1, "font -15 400 1 0 0 0 Times New Roman"},  {2, "font -15 400 0 1 0 0 Times New Roman"},
        {3, "font -15 400 0 0 1 0 Times New Roman"},  {4, "font -15 400 0 0 0 0 Times New Roman"},
    };
    for (const auto& c : cases) {
        DrawSurface s(100, 40);
        s.Record();
        DrawTextInRect(1, c.style, 0, 0, 100, 40, 0, 11, 0, "Rect");
        EXPECT_EQ(s.Calls("font"), std::vector<std::string>{c.font}) << c.style;
        // The style is switched off again afterwards.
        EXPECT_TRUE(Current() == kPlain) << c.style;
    }
}

TEST(DrawTextInRect, AlignmentFlagsAndUnknownAlignment) {
    const UINT flags[] = {DT_SINGLELINE | DT_VCENTER | DT_LEFT,
                          DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                          DT_SINGLELINE | DT_VCENTER | DT_RIGHT};
    for (int a = 0; a < 3; ++a) {
        DrawSurface s(100, 40);
        s.Record();
        DrawTextInRect(a, -1, 5, 6, 95, 36, 0, 11, 0, "Mid");
        EXPECT_EQ(s.Calls("drawtext"), std::vector<std::string>{"drawtext 5 6 95 36 " +
                                                                std::to_string(flags[a]) + " Mid"});
    }
    DrawSurface s(100, 40);
    s.Record();
    DrawTextInRect(3, 0, 5, 6, 95, 36, 12, 11, 450, "None");
    EXPECT_TRUE(s.Calls("drawtext").empty());
    EXPECT_EQ(s.Painted(), 0);
    EXPECT_EQ(GetTextColor(s.dc()), kRed);
    EXPECT_EQ(g_drawFont.GetLogFontData().lfEscapement, 0);
    EXPECT_TRUE(Current() == kPlain);
}

TEST(DrawDialLabel, UprightAtTheTopAndTangentElsewhere) {
    DrawSurface s(200, 200);
    s.Record();
    DrawDialLabel(90, 100, 100, 0, 10, 0, "90");
    // 3.14 / 180 instead of pi / 180: at 0 degrees sin t is -0.99999968, so
    // the label moves 9 pixels, not 10, and cos t truncates to 0.
    DrawDialLabel(0, 100, 100, 0, 10, 0, "0");
    DrawDialLabel(180, 100, 100, 0, 10, 2, "180");
    DrawDialLabel(45, 100, 100, 0, 20, 0, "45");
    EXPECT_EQ(s.Calls("textout"),
              (std::vector<std::string>{"textout 100 90 90", "textout 109 100 0",
                                        "textout 91 100 180", "textout 114 86 45"}));
    EXPECT_EQ(
        s.Calls("font"),
        (std::vector<std::string>{
            "font -13 400 0 0 0 0 Times New Roman", "font -13 400 0 0 0 -900 Times New Roman",
            "font -13 400 1 0 0 900 Times New Roman", "font -27 400 0 0 0 -450 Times New Roman"}));
    EXPECT_EQ(GetTextAlign(s.dc()) & TA_CENTER, TA_CENTER);
    EXPECT_EQ(g_drawFont.GetLogFontData().lfEscapement, 0);
}

TEST(DrawDialLabel, HugeAnglesTurnByWholeTurns) {
    DrawSurface s(100, 100);
    DrawDialLabel(2147483647, 50, 50, 0, 10, 0, "x");
    DrawTextTurned(2147483647, 50, 50, 0, 0, 10, 0, "x");
    EXPECT_EQ(g_drawFont.GetLogFontData().lfEscapement, 0);
}

TEST(TextCentring, FiveSeventhsOfThePointSize) {
    EXPECT_EQ(static_cast<int>(11 * kTextCentring), 7);
    EXPECT_EQ(static_cast<int>(14 * kTextCentring), 10);
    EXPECT_EQ(static_cast<int>(7 * kTextCentring), 5);  // the factor is a hair above 5/7
}

}  // namespace
