// Freed pens and brushes are reused for new ones: a new object must start
// clean (not selected, not waiting for deletion, its own description) and the
// old handle must stay dead.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

using namespace win;

namespace {

TEST(HandleReuse, PenFreedWhileSelectedComesBackClean) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (int round = 0; round < 200; ++round) {
        HPEN old = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
        HGDIOBJ prev = SelectObject(dc, old);
        ASSERT_TRUE(DeleteObject(old));  // waits: still selected
        SelectObject(dc, prev);          // freed now
        EXPECT_EQ(GetObjectType(old), 0u);

        HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 8, 7));
        ASSERT_NE(pen, nullptr);
        EXPECT_NE(pen, old);
        LOGPEN lp{};
        ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
        EXPECT_EQ(lp.lopnWidth.x, 1);
        EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
        // Selectable, and deleted at once when not selected.
        EXPECT_EQ(SelectObject(dc, pen), prev);
        EXPECT_EQ(SelectObject(dc, prev), pen);
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_EQ(GetObjectType(pen), 0u);
    }
    DeleteDC(dc);
}

TEST(HandleReuse, BrushReusedAfterDeleteHasItsOwnColour) {
    HDC dc = CreateCompatibleDC(nullptr);
    for (int round = 0; round < 200; ++round) {
        HBRUSH a = CreateSolidBrush(RGB(round % 256, 0, 0));
        HGDIOBJ prev = SelectObject(dc, a);
        SelectObject(dc, prev);
        ASSERT_TRUE(DeleteObject(a));
        EXPECT_EQ(GetObjectType(a), 0u);
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 200));
        LOGBRUSH lb{};
        ASSERT_EQ(GetObjectA(b, sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(lb.lbColor, RGB(0, 0, 200));
        EXPECT_EQ(GetObjectType(b), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_TRUE(DeleteObject(b));
    }
    DeleteDC(dc);
}

}  // namespace
