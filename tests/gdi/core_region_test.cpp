// Regions: combine operations, hit tests, boxes, shapes and bad input.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"

using namespace win;

namespace {

struct CombineCase {
    int mode;
    int expectType;
    RECT expectBox;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
};

// a = (0,0)-(10,10), b = (5,5)-(15,15)
class CombineTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, GivesTheExpectedArea) {
    const CombineCase& c = GetParam();
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.expectType);
    RECT box;
    EXPECT_EQ(GetRgnBox(d, &box), c.expectType);
    EXPECT_TRUE(EqualRect(&box, &c.expectBox))
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    for (POINT p : c.inside) EXPECT_TRUE(PtInRegion(d, p.x, p.y)) << p.x << "," << p.y;
    for (POINT p : c.outside) EXPECT_FALSE(PtInRegion(d, p.x, p.y)) << p.x << "," << p.y;
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CombineTest,
    ::testing::Values(
        CombineCase{
            RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {{5, 5}, {9, 9}}, {{4, 4}, {10, 10}, {12, 12}}},
        CombineCase{RGN_OR,
                    COMPLEXREGION,
                    {0, 0, 15, 15},
                    {{0, 0}, {9, 9}, {14, 14}, {12, 7}},
                    {{12, 2}, {2, 12}, {15, 15}}},
        CombineCase{RGN_XOR,
                    COMPLEXREGION,
                    {0, 0, 15, 15},
                    {{0, 0}, {14, 14}, {4, 9}},
                    {{5, 5}, {9, 9}, {12, 2}}},
        CombineCase{RGN_DIFF,
                    COMPLEXREGION,
                    {0, 0, 10, 10},
                    {{0, 0}, {9, 4}, {4, 9}},
                    {{5, 5}, {9, 9}, {12, 12}}},
        CombineCase{
            RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {{0, 0}, {9, 9}}, {{10, 10}, {12, 12}}}));

TEST(Region, EmptyResultsAndInvalidModes) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(20, 20, 30, 30);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), NULLREGION);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(d, &box), NULLREGION);
    EXPECT_TRUE(IsRectEmpty(&box));
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(d, a, a, RGN_XOR), NULLREGION);
    EXPECT_EQ(CombineRgn(d, a, b, 0), ERROR);
    EXPECT_EQ(CombineRgn(d, a, b, 6), ERROR);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_COPY), SIMPLEREGION);  // COPY ignores src2
    for (HRGN r : {a, b, d}) DeleteObject(r);
}

TEST(Region, EqualityIgnoresHowTheAreaWasBuilt) {
    HRGN left = CreateRectRgn(0, 0, 5, 10);
    HRGN right = CreateRectRgn(5, 0, 10, 10);
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(joined, left, right, RGN_OR);
    HRGN whole = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(EqualRgn(joined, whole));
    EXPECT_EQ(GetRgnBox(joined, nullptr), ERROR);
    RECT box;
    EXPECT_EQ(GetRgnBox(joined, &box), SIMPLEREGION);  // merged into one rectangle
    HRGN empty1 = CreateRectRgn(3, 3, 3, 9), empty2 = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(EqualRgn(empty1, empty2));
    EXPECT_FALSE(EqualRgn(whole, empty1));
    for (HRGN r : {left, right, joined, whole, empty1, empty2}) DeleteObject(r);
}

TEST(Region, RectanglesAreNormalizedAndExcludeRightAndBottom) {
    HRGN r = CreateRectRgn(10, 20, 0, 5);  // corners in any order
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    RECT expect{0, 5, 10, 20};
    EXPECT_TRUE(EqualRect(&box, &expect));
    EXPECT_TRUE(PtInRegion(r, 0, 5));
    EXPECT_TRUE(PtInRegion(r, 9, 19));
    EXPECT_FALSE(PtInRegion(r, 10, 19));
    EXPECT_FALSE(PtInRegion(r, 9, 20));
    RECT probe{9, 19, 30, 30};
    EXPECT_TRUE(RectInRegion(r, &probe));
    RECT miss{10, 0, 30, 30};
    EXPECT_FALSE(RectInRegion(r, &miss));
    EXPECT_TRUE(SetRectRgn(r, 1, 1, 1, 5));
    EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
    DeleteObject(r);
}

TEST(Region, OffsetMovesEverything) {
    HRGN r = CreateEllipticRgn(0, 0, 20, 10);
    RECT before, after;
    GetRgnBox(r, &before);
    EXPECT_EQ(OffsetRgn(r, 100, -50), COMPLEXREGION);
    GetRgnBox(r, &after);
    EXPECT_EQ(after.left, before.left + 100);
    EXPECT_EQ(after.top, before.top - 50);
    EXPECT_TRUE(PtInRegion(r, 110, -45));
    EXPECT_FALSE(PtInRegion(r, 10, 5));
    DeleteObject(r);
}

TEST(Region, EllipseIsInscribedAndSymmetric) {
    // An ellipse region of a w x h box covers at most (w - 1) x (h - 1).
    HRGN r = CreateEllipticRgn(0, 0, 11, 11);
    RECT box;
    GetRgnBox(r, &box);
    RECT expect{0, 0, 10, 10};
    EXPECT_TRUE(EqualRect(&box, &expect));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(PtInRegion(r, x, y), PtInRegion(r, 9 - x, y)) << x << "," << y;
            EXPECT_EQ(PtInRegion(r, x, y), PtInRegion(r, x, 9 - y)) << x << "," << y;
        }
    EXPECT_TRUE(PtInRegion(r, 5, 5));
    EXPECT_FALSE(PtInRegion(r, 0, 0));
    DeleteObject(r);
    // Tiny ellipses and corner sizes below 2 are plain rectangles.
    HRGN tiny = CreateEllipticRgn(0, 0, 2, 2);
    EXPECT_EQ(GetRgnBox(tiny, &box), SIMPLEREGION);
    DeleteObject(tiny);
    HRGN rr = CreateRoundRectRgn(0, 0, 10, 10, 1, 1);
    EXPECT_EQ(GetRgnBox(rr, &box), SIMPLEREGION);
    DeleteObject(rr);
}

TEST(Region, PolygonFillModes) {
    // A pentagram: the centre is outside with ALTERNATE, inside with WINDING.
    POINT star[5] = {{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
    HRGN alt = CreatePolygonRgn(star, 5, ALTERNATE);
    HRGN wind = CreatePolygonRgn(star, 5, WINDING);
    EXPECT_FALSE(PtInRegion(alt, 50, 50));
    EXPECT_TRUE(PtInRegion(wind, 50, 50));
    EXPECT_TRUE(PtInRegion(alt, 50, 20));  // a point of the star
    EXPECT_TRUE(PtInRegion(wind, 50, 20));
    EXPECT_EQ(CreatePolygonRgn(star, 5, 3), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 5, ALTERNATE), nullptr);
    DeleteObject(alt);
    DeleteObject(wind);
}

TEST(Region, DegeneratePolygonsAreEmpty) {
    POINT pts[3] = {{0, 0}, {10, 10}, {20, 20}};
    RECT box;
    for (int n : {0, 1, 2, 3}) {
        HRGN r = CreatePolygonRgn(pts, n, ALTERNATE);
        ASSERT_NE(r, nullptr) << n;
        EXPECT_EQ(GetRgnBox(r, &box), NULLREGION) << n;
        DeleteObject(r);
    }
    EXPECT_EQ(CreatePolygonRgn(pts, -1, ALTERNATE), nullptr);
}

TEST(Region, HugeCoordinatesStayBounded) {
    // Regions spanning the whole coordinate range are built in bounded time
    // and still answer for the points that matter.
    POINT tri[3] = {{-2147483647, -2147483647}, {2147483647, -2147483647}, {0, 2147483647}};
    HRGN r = CreatePolygonRgn(tri, 3, WINDING);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    DeleteObject(r);
    HRGN e = CreateEllipticRgn(-2147483647, -2147483647, 2147483647, 2147483647);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(PtInRegion(e, 0, 0));
    DeleteObject(e);
    HRGN big = CreateRectRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_TRUE(PtInRegion(big, 0, 0));
    DeleteObject(big);
}

TEST(Region, CallsOnBadHandlesFail) {
    HRGN r = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(r);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), ERROR);
    EXPECT_EQ(OffsetRgn(r, 1, 1), ERROR);
    EXPECT_FALSE(PtInRegion(r, 0, 0));
    EXPECT_FALSE(EqualRgn(r, r));
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ(GetRgnBox(reinterpret_cast<HRGN>(pen), &box), ERROR);  // wrong type
    EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(pen), r, r, RGN_OR), ERROR);
    EXPECT_EQ(GetRgnBox(reinterpret_cast<HRGN>(0x12345), &box), ERROR);
    DeleteObject(pen);
}

}  // namespace
