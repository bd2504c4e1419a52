// Regions: combine operations, hit tests, boxes, shapes and bad input.
#include <gtest/gtest.h>

#include <string>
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

// The midpoint trace of an ellipse, one step at a time in 64 bits (exact
// for the sides used here): the rows' spans as the region must have them.
std::vector<RECT> TracedEllipseRows(int l, int t, int r, int b) {
    --r;
    --b;
    const long long ew = r - l, eh = b - t, a = ew - 1, bb = eh - 1;
    const long long asq = 8 * a * a, bsq = 8 * bb * bb;
    long long dx = 4 * bb * bb * (1 - a), dy = 4 * a * a * (1 + (bb % 2));
    long long err = dx + dy + a * a * (bb % 2);
    std::vector<RECT> rows(static_cast<std::size_t>(eh), RECT{0, 0, 0, 0});
    long long x = 0, y = eh / 2;
    rows[y] = RECT{l, 0, r, 0};
    while (x <= ew / 2) {
        const long long e2 = 2 * err;
        if (e2 >= dx) {
            ++x;
            err += dx += bsq;
        }
        if (e2 <= dy) {
            ++y;
            err += dy += asq;
            if (y < eh) rows[y] = RECT{static_cast<int>(l + x), 0, static_cast<int>(r - x), 0};
        }
    }
    for (long long i = 0; i < eh / 2; ++i) rows[i] = rows[bb - i];
    return rows;
}

TEST(Region, EllipseRowsAreThoseOfTheStepByStepTrace) {
    // Round, tall and very wide ellipses: the wide ones take the long runs
    // of the flat rows in one go, and must land on the same points.
    const int sides[][2] = {{3, 3},     {4, 7},       {9, 4},       {40, 41},   {101, 100},
                            {640, 13},  {13, 640},    {2000, 1999}, {5003, 17}, {65536, 9},
                            {99991, 3}, {250000, 40}, {1 << 20, 64}};
    for (const auto& side : sides) {
        const int w = side[0], h = side[1];
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const std::vector<RECT> rows = TracedEllipseRows(-7, 5, w - 7, h + 5);
        HRGN e = CreateEllipticRgn(-7, 5, w - 7, h + 5);
        for (std::size_t i = 0; i < rows.size(); i += 1 + rows.size() / 64) {
            const int y = 5 + static_cast<int>(i);
            const RECT& row = rows[i];
            if (row.left >= row.right) {  // a row the ellipse leaves empty
                EXPECT_FALSE(PtInRegion(e, row.left, y)) << "row " << i;
                continue;
            }
            EXPECT_TRUE(PtInRegion(e, row.left, y)) << "row " << i;
            EXPECT_FALSE(PtInRegion(e, row.left - 1, y)) << "row " << i;
            EXPECT_TRUE(PtInRegion(e, row.right - 1, y)) << "row " << i;
            EXPECT_FALSE(PtInRegion(e, row.right, y)) << "row " << i;
        }
        DeleteObject(e);
    }
}

TEST(Region, EllipsesOfAnyExtentHaveTheirShape) {
    // Sides of millions of pixels, up to the whole coordinate range: the
    // trace ends, and the region is still an ellipse (its centre inside,
    // the corners of its box outside).
    struct Case {
        int l, t, r, b;
    };
    const Case cases[] = {{0, 0, 1400000, 1400000},
                          {2000000000, 20, 250, 80},
                          {-2147483647, 0, 2147483647, 100},
                          {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                          {0, 0, 3, INT32_MAX},
                          {-1000, -3000000, 1000, 3000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.l) + "," + std::to_string(c.t) + "," + std::to_string(c.r) +
                     "," + std::to_string(c.b));
        HRGN e = CreateEllipticRgn(c.l, c.t, c.r, c.b);
        ASSERT_NE(e, nullptr);
        const long long cx = (static_cast<long long>(c.l) + c.r) / 2;
        const long long cy = (static_cast<long long>(c.t) + c.b) / 2;
        EXPECT_TRUE(PtInRegion(e, static_cast<int>(cx), static_cast<int>(cy)));
        RECT box{};
        GetRgnBox(e, &box);
        const long long h = static_cast<long long>(box.bottom) - box.top;
        if (h > 4 && h <= (1 << 22)) {  // taller ones are their box
            EXPECT_FALSE(PtInRegion(e, box.left, box.top));
            EXPECT_FALSE(PtInRegion(e, box.right - 1, box.bottom - 1));
        }
        DeleteObject(e);
        HRGN rr = CreateRoundRectRgn(c.l, c.t, c.r, c.b, INT32_MAX, INT32_MAX);
        ASSERT_NE(rr, nullptr);
        DeleteObject(rr);
    }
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
