// The glyph cache that all sized fonts share: a repaint of a label at a
// large size rasterises nothing again (a bound of one megabyte a font held
// only four or five glyphs at size 665 and started afresh on every repaint
// of two lines), and however many large glyphs are drawn the cache stays
// within its bounds while it keeps many of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/font_face.h"
#include "text_fixture.h"

using namespace win;
using text_test::MakeFont;
using text_test::Selected;
using text_test::Surface;

namespace {

TEST(GlyphCache, RepaintOfALargeLabelRasterisesNothingAgain) {
    Surface s(1920, 1080);
    Selected font(s.dc(), MakeFont(-665, "Arial"));
    SetBkMode(s.dc(), TRANSPARENT);
    auto paint = [&] {
        ASSERT_TRUE(TextOutA(s.dc(), 20, -150, "MEASURED", 8));
        ASSERT_TRUE(TextOutA(s.dc(), 20, 450, "VALUES", 6));
    };
    paint();
    const std::uint64_t first = gdi::CurrentGlyphCacheUse().rasterised;
    paint();
    paint();
    EXPECT_EQ(gdi::CurrentGlyphCacheUse().rasterised, first);
}

TEST(GlyphCache, ManyLargeGlyphsStayWithinTheBounds) {
    // 156 glyphs of about 330 KB each, 50 MB: more than the bytes allow.
    Surface s(1100, 1100);
    SetBkMode(s.dc(), TRANSPARENT);
    std::size_t most = 0;
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        Selected font(s.dc(), MakeFont(-1000, face));
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
            ASSERT_TRUE(TextOutA(s.dc(), 0, 0, &c, 1));
            const gdi::GlyphCacheUse use = gdi::CurrentGlyphCacheUse();
            EXPECT_LE(use.bytes, gdi::kGlyphCacheBytes);
            EXPECT_LE(use.glyphs, gdi::kGlyphCacheGlyphs);
            most = std::max(most, use.glyphs);
        }
    }
    // About a hundred of the largest glyphs are held at once, not a handful.
    EXPECT_GE(most, 80u);
}

}  // namespace
