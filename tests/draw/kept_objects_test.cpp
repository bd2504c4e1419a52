#include <gtest/gtest.h>

#include "draw/kept_objects.h"
#include "draw/palette.h"
#include "draw/shapes.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;

namespace {

class KeptObjects : public ::testing::Test {
  protected:
    void SetUp() override { ReleaseKeptObjects(); }
    void TearDown() override { ReleaseKeptObjects(); }
};

// More colours than the set keeps: every line and box still gets its own
// colour, the set stays at its size, and an evicted colour comes back.
TEST_F(KeptObjects, EveryColourDrawsAsItsOwnBeyondTheSetsSize) {
    DrawSurface s(4 * 40, 40);
    constexpr int kColours = 40;
    static_assert(kColours > kKeptPens && kColours > kKeptBrushes);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kColours; ++i) {
            const COLORREF c = RGB(i * 5, 255 - i * 5, round * 100);
            const int code = static_cast<int>(c);  // above 15: the COLORREF itself
            DrawLine(i, 0, i, 10, code);
            FillBox(4 * i, 20, 4, 4, code, 0);  // a black edge around one filled pixel
            ASSERT_EQ(s.At(i, 5), c) << "round " << round << " line " << i;
            ASSERT_EQ(s.At(4 * i + 1, 21), c) << "round " << round << " box " << i;
        }
    }
    EXPECT_EQ(KeptPenCount(), kKeptPens);
    EXPECT_EQ(KeptBrushCount(), kKeptBrushes);
}

TEST_F(KeptObjects, APenOrBrushIsCreatedOncePerAttributes) {
    EXPECT_EQ(KeptPen(PS_SOLID, 1, 0x123456), KeptPen(PS_SOLID, 1, 0x123456));
    EXPECT_NE(KeptPen(PS_SOLID, 1, 0x123456), KeptPen(PS_SOLID, 2, 0x123456));
    EXPECT_NE(KeptPen(PS_SOLID, 1, 0x123456), KeptPen(PS_DOT, 1, 0x123456));
    EXPECT_EQ(KeptBrush(0x654321), KeptBrush(0x654321));
    EXPECT_EQ(KeptPenCount(), 3);
    EXPECT_EQ(KeptBrushCount(), 1);
}

// An evicted object that a DC still holds stays usable there until it is
// selected out.
TEST_F(KeptObjects, AnEvictedPenStillSelectedKeepsDrawing) {
    DrawSurface s(40, 20);
    HPEN pen = KeptPen(PS_SOLID, 1, RGB(200, 0, 0));
    HGDIOBJ previous = SelectObject(s.dc(), pen);
    for (int i = 0; i < kKeptPens; ++i) KeptPen(PS_SOLID, 1, RGB(0, 0, i));
    MoveToEx(s.dc(), 0, 5, nullptr);
    LineTo(s.dc(), 30, 5);
    EXPECT_EQ(s.At(10, 5), RGB(200, 0, 0));
    SelectObject(s.dc(), previous);
}

}  // namespace
