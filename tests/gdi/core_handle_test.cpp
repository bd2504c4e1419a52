// Object lifetime: stale and invented handles, stock objects, deleting
// selected objects, bitmaps in one DC at a time, bitmap and DIB limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

using namespace win;

namespace {

TEST(Handles, DeletedAndInventedHandlesFailEverywhere) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_EQ(GetObjectType(pen), OBJ_PEN);
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    // A new object in the same slot does not revive the old handle.
    HPEN again = CreatePen(PS_SOLID, 1, 0);
    EXPECT_NE(again, pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    for (std::uintptr_t v : {std::uintptr_t{1}, std::uintptr_t{0xDEADBEEF}, ~std::uintptr_t{0}}) {
        HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(v);
        EXPECT_EQ(GetObjectType(bogus), 0u);
        EXPECT_FALSE(DeleteObject(bogus));
        EXPECT_EQ(SelectObject(dc, bogus), nullptr);
        EXPECT_EQ(GetObjectA(bogus, 0, nullptr), 0);
    }
    HDC badDc = reinterpret_cast<HDC>(again);  // a pen is not a DC
    EXPECT_FALSE(LineTo(badDc, 1, 1));
    EXPECT_EQ(SaveDC(badDc), 0);
    EXPECT_EQ(GetPixel(badDc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(badDc));
    DeleteObject(again);
    DeleteDC(dc);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
}

TEST(Handles, StockObjectsSurviveDeletion) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_EQ(GetObjectType(white), OBJ_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
    LOGBRUSH lb;
    ASSERT_EQ(GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, 0xC0C0C0u);
    ASSERT_EQ(GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    LOGPEN lp;
    ASSERT_EQ(GetObjectA(GetStockObject(NULL_PEN), sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_NULL));
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(1000), nullptr);
}

TEST(Handles, DeletingASelectedObjectWaitsForTheDc) {
    core_test::Surface s(10, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(s.dc(), pen);
    EXPECT_TRUE(DeleteObject(pen));  // succeeds, but the DC still draws with it
    MoveToEx(s.dc(), 0, 5, nullptr);
    LineTo(s.dc(), 10, 5);
    EXPECT_EQ(s.At(3, 5), RGB(255, 0, 0));
    EXPECT_EQ(SelectObject(s.dc(), pen), nullptr);  // cannot be selected again
    EXPECT_EQ(SelectObject(s.dc(), old), pen);      // handing it back frees it
    EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(Handles, SavedStatesKeepTheirObjectsAlive) {
    core_test::Surface s(10, 10);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(s.dc(), brush);
    int level = SaveDC(s.dc());
    SelectObject(s.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));  // still held by the saved state
    ASSERT_TRUE(RestoreDC(s.dc(), level));
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), brush);
    PatBlt(s.dc(), 0, 0, 10, 10, 0x00F00021);
    EXPECT_EQ(s.At(5, 5), RGB(0, 0, 255));
    SelectObject(s.dc(), old);
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(Handles, ABitmapLivesInOneDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(a, 8, 8);
    HGDIOBJ oldA = SelectObject(a, bm);
    ASSERT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    EXPECT_TRUE(DeleteObject(bm));  // deferred while selected
    SelectObject(a, oldA);
    EXPECT_EQ(GetObjectType(bm), 0u);
    DeleteDC(a);
    DeleteDC(b);
}

TEST(Handles, DeleteDcReleasesItsObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 2, 0);
    SelectObject(dc, pen);
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    DeleteDC(dc);
    EXPECT_EQ(GetObjectType(pen), 0u);
}

struct SizeCase {
    int w, h;
    bool ok;
};

class BitmapSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSizes, LimitsAreEnforced) {
    const SizeCase& c = GetParam();
    HBITMAP bm = CreateCompatibleBitmap(nullptr, c.w, c.h);
    if (c.w == 0 || c.h == 0) {
        // GDI gives its 1 x 1 stock bitmap for an empty request.
        BITMAP info;
        ASSERT_EQ(GetObjectA(bm, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, 1);
        return;
    }
    EXPECT_EQ(bm != nullptr, c.ok);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = c.w;
    bi.bmiHeader.biHeight = c.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A negative DIB height only means rows from the top.
    bool dibOk = c.w > 0 && c.w <= kMaxBitmapSide && c.h != 0 && c.h != INT32_MIN &&
                 std::abs(c.h) <= kMaxBitmapSide;
    EXPECT_EQ(dib != nullptr, dibOk);
    EXPECT_EQ(bits != nullptr, dibOk);
    if (bm) DeleteObject(bm);
    if (dib) DeleteObject(dib);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapSizes,
                         ::testing::Values(SizeCase{1, 1, true}, SizeCase{16384, 1, true},
                                           SizeCase{16385, 1, false}, SizeCase{1, 16385, false},
                                           SizeCase{-1, 10, false}, SizeCase{10, -1, false},
                                           SizeCase{INT32_MAX, INT32_MAX, false},
                                           SizeCase{INT32_MIN, 5, false}, SizeCase{0, 5, true}));

TEST(Handles, DibSectionsOfOtherFormatsAreRefused) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 8;
    void* bits;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = 3;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Handles, ObjectsDescribeThemselves) {
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    LOGPEN lp;
    ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), int(sizeof lp));
    // An odd style still makes a pen (a solid one: see below).
    HPEN odd = CreatePen(99, 1, 0);
    EXPECT_NE(odd, nullptr);
    DeleteObject(odd);
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    HFONT f = CreateFontIndirectA(&lf);
    LOGFONTA back;
    ASSERT_EQ(GetObjectA(f, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_STREQ(back.lfFaceName, "Times New Roman");
    HFONT g = CreateFontA(-15, 0, 900, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, 0x12,
                          "A face name far longer than the thirty-two characters a LOGFONT holds");
    ASSERT_EQ(GetObjectA(g, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lfEscapement, 900);
    EXPECT_EQ(std::strlen(back.lfFaceName), size_t(LF_FACESIZE - 1));
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(f), static_cast<HGDIOBJ>(g)})
        DeleteObject(o);
}

// A null pen or brush is the stock object; a pen style that is none of the
// seven reads back (and draws) as PS_SOLID; the null pen reads 1 wide and
// black. Pens and bitmaps are given whole or not at all, while brushes and
// fonts fill a smaller buffer as far as it goes.
TEST(Handles, PenAndBrushRecordsReadAsGdiGivesThem) {
    struct Case {
        int style;
        bool stock;
        UINT readStyle;
        LONG width;
        COLORREF colour;
    };
    const Case cases[] = {
        {PS_SOLID, false, PS_SOLID, 3, RGB(1, 2, 3)},
        {PS_DOT, false, PS_DOT, 3, RGB(1, 2, 3)},
        {PS_NULL, true, PS_NULL, 1, 0},
        {PS_INSIDEFRAME, false, PS_INSIDEFRAME, 3, RGB(1, 2, 3)},
        {7, false, PS_SOLID, 3, RGB(1, 2, 3)},
        {15, false, PS_SOLID, 3, RGB(1, 2, 3)},
        {0x102, false, PS_SOLID, 3, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HPEN p = CreatePen(c.style, -3, RGB(1, 2, 3));
        EXPECT_EQ(p == GetStockObject(NULL_PEN), c.stock);
        LOGPEN lp{};
        ASSERT_EQ(GetObjectA(p, sizeof lp, &lp), int(sizeof lp));
        EXPECT_EQ(lp.lopnStyle, c.readStyle);
        EXPECT_EQ(lp.lopnWidth.x, c.width);
        EXPECT_EQ(lp.lopnColor, c.colour);
        EXPECT_EQ(GetObjectA(p, sizeof lp - 1, &lp), 0);
        DeleteObject(p);
    }
    LOGPEN nullPen{PS_NULL, {7, 0}, RGB(9, 9, 9)};
    EXPECT_EQ(CreatePenIndirect(&nullPen), GetStockObject(NULL_PEN));
    LOGBRUSH nullBrush{BS_NULL, RGB(1, 2, 3), 0};
    EXPECT_EQ(CreateBrushIndirect(&nullBrush), GetStockObject(NULL_BRUSH));
    // What a smaller buffer gets, object by object.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    unsigned char buffer[sizeof(LOGFONTA)];
    const struct {
        HGDIOBJ object;
        int size;
        int given;
    } small[] = {
        {brush, int(sizeof(LOGBRUSH)) - 1, int(sizeof(LOGBRUSH)) - 1},
        {font, 10, 10},
        {bitmap, int(sizeof(BITMAP)) - 1, 0},
        {bitmap, int(sizeof(BITMAP)), int(sizeof(BITMAP))},
    };
    for (const auto& k : small) EXPECT_EQ(GetObjectA(k.object, k.size, buffer), k.given);
    DeleteObject(brush);
    DeleteObject(font);
    DeleteObject(bitmap);
}

}  // namespace
