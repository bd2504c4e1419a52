// Triangles take a scan of their own; it must give the rows of the general
// polygon scan, which the closed four-point form of the same triangle takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

using namespace win;
using win::gdi::Region;

namespace {

void ExpectSameAsGeneralScan(const POINT tri[3], int mode, const RECT* rows) {
    const POINT closed[4] = {tri[0], tri[1], tri[2], tri[0]};
    int three = 3, four = 4;
    const Region fast = Region::FromPolygons(tri, &three, 1, mode, rows);
    const Region general = Region::FromPolygons(closed, &four, 1, mode, rows);
    ASSERT_EQ(fast.Rects().size(), general.Rects().size())
        << tri[0].x << "," << tri[0].y << " " << tri[1].x << "," << tri[1].y << " " << tri[2].x
        << "," << tri[2].y;
    EXPECT_TRUE(fast == general);
    EXPECT_EQ(fast.Box().left, general.Box().left);
    EXPECT_EQ(fast.Box().bottom, general.Box().bottom);
}

TEST(TriangleScan, GivesTheGeneralScansRows) {
    std::mt19937 rng(17);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 20000; ++round) {
        // Small, medium and huge coordinates; repeated coordinates make flat
        // tops and bottoms, collinear and point triangles.
        const int span = round % 3 == 0 ? 6 : round % 3 == 1 ? 400 : INT_MAX / 2;
        POINT tri[3];
        for (POINT& p : tri) p = {pick(-span, span), pick(-span, span)};
        if (round % 7 == 0) tri[1].y = tri[0].y;
        if (round % 11 == 0) tri[2].y = tri[1].y;
        if (round % 13 == 0) tri[2] = tri[0];
        const int mode = round % 2 ? WINDING : ALTERNATE;
        // Huge ones only over some rows, as drawing limits a scan to its clip.
        if (span < 1000) ExpectSameAsGeneralScan(tri, mode, nullptr);
        const int top = pick(-span, span);
        const RECT rows{0, top, 1, top + pick(0, std::min(span, 600))};
        ExpectSameAsGeneralScan(tri, mode, &rows);
        if (HasFailure()) return;
    }
}

TEST(TriangleScan, ExtremeCornersStayBounded) {
    const POINT tri[3] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    const RECT rows{0, -10, 1, 10};
    ExpectSameAsGeneralScan(tri, WINDING, &rows);
    const RECT bottom{0, INT_MAX - 20, 1, INT_MAX};
    ExpectSameAsGeneralScan(tri, ALTERNATE, &bottom);
}

}  // namespace
