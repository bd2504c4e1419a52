// Region combines checked against a pixel model: random regions built from
// rectangles, ellipses and polygons, combined by every mode, must cover
// exactly the pixels the mode gives and keep the one banded form GDI keeps
// (so equal areas have equal rectangle lists).
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

using namespace win;
using win::gdi::Region;

namespace {

constexpr int kGrid = 40;  // the model covers [-4, kGrid) in x and y
constexpr int kLow = -4;

bool Expected(int mode, bool a, bool b) {
    switch (mode) {
        case RGN_AND:
            return a && b;
        case RGN_OR:
            return a || b;
        case RGN_XOR:
            return a != b;
        default:
            return a && !b;
    }
}

// Rows top-down, spans sorted with gaps between them, no two touching rows
// alike, the box tight around the rectangles.
::testing::AssertionResult Banded(const Region& r) {
    const std::vector<RECT>& v = r.Rects();
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    std::size_t prevBegin = 0, begin = 0;
    bool havePrev = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const RECT& q = v[i];
        if (q.left >= q.right || q.top >= q.bottom)
            return ::testing::AssertionFailure() << "empty rectangle " << i;
        box = {std::min(box.left, q.left), std::min(box.top, q.top), std::max(box.right, q.right),
               std::max(box.bottom, q.bottom)};
        if (i > 0 && v[i - 1].top == q.top) {
            if (v[i - 1].bottom != q.bottom || v[i - 1].right >= q.left)
                return ::testing::AssertionFailure() << "row spans not apart at " << i;
            continue;
        }
        if (i > 0 && q.top < v[i - 1].bottom)
            return ::testing::AssertionFailure() << "rows overlap at " << i;
        // A new row starts at i: compare the finished row with the one before.
        if (i > 0) {
            if (havePrev && v[prevBegin].bottom == v[begin].top && i - begin == begin - prevBegin) {
                bool same = true;
                for (std::size_t k = 0; same && k < i - begin; ++k)
                    same = v[prevBegin + k].left == v[begin + k].left &&
                           v[prevBegin + k].right == v[begin + k].right;
                if (same)
                    return ::testing::AssertionFailure() << "equal rows not merged at " << begin;
            }
            havePrev = true;
            prevBegin = begin;
        }
        begin = i;
    }
    if (havePrev && !v.empty() && v[prevBegin].bottom == v[begin].top &&
        v.size() - begin == begin - prevBegin) {
        bool same = true;
        for (std::size_t k = 0; same && k < v.size() - begin; ++k)
            same = v[prevBegin + k].left == v[begin + k].left &&
                   v[prevBegin + k].right == v[begin + k].right;
        if (same) return ::testing::AssertionFailure() << "equal last rows not merged";
    }
    if (!v.empty()) {
        const RECT& b = r.Box();
        if (b.left != box.left || b.top != box.top || b.right != box.right ||
            b.bottom != box.bottom)
            return ::testing::AssertionFailure() << "box is not tight";
    }
    return ::testing::AssertionSuccess();
}

class RegionModel : public ::testing::Test {
  protected:
    std::mt19937 rng{20240611};
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A union of up to three shapes.
    Region Random() {
        Region r;
        for (int n = Pick(1, 3); n > 0; --n) {
            Region s;
            int l = Pick(kLow, kGrid - 4), t = Pick(kLow, kGrid - 4);
            int w = Pick(1, 20), h = Pick(1, 20);
            switch (Pick(0, 2)) {
                case 0:
                    s = Region::FromRect(l, t, l + w, t + h);
                    break;
                case 1:
                    s = Region::FromRoundRect(l, t, l + w, t + h, w, h);
                    break;
                default: {
                    std::vector<POINT> pts(Pick(3, 7));
                    for (POINT& p : pts) p = {Pick(kLow, kGrid - 1), Pick(kLow, kGrid - 1)};
                    int count = static_cast<int>(pts.size());
                    s = Region::FromPolygons(pts.data(), &count, 1,
                                             Pick(0, 1) ? WINDING : ALTERNATE);
                }
            }
            EXPECT_TRUE(Banded(s));
            r = Region::Combine(r, s, Pick(0, 1) ? RGN_OR : RGN_XOR);
        }
        return r;
    }
    static void ExpectArea(const Region& a, const Region& b, int mode, const Region& got) {
        ASSERT_TRUE(Banded(got)) << "mode " << mode;
        for (int y = kLow - 1; y <= kGrid; ++y)
            for (int x = kLow - 1; x <= kGrid; ++x)
                ASSERT_EQ(got.Contains(x, y), Expected(mode, a.Contains(x, y), b.Contains(x, y)))
                    << "mode " << mode << " at " << x << "," << y;
    }
};

TEST_F(RegionModel, EveryModeGivesThePixelsOfItsRule) {
    for (int round = 0; round < 300; ++round) {
        Region a = Random(), b = Random();
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            ExpectArea(a, b, mode, Region::Combine(a, b, mode));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(RegionModel, CombiningIntoAnOperandMatchesANewResult) {
    for (int round = 0; round < 100; ++round) {
        Region a = Random(), b = Random();
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
            const Region fresh = Region::Combine(a, b, mode);
            Region intoA = a;
            Region::CombineInto(intoA, b, mode, &intoA);
            Region intoB = b;
            Region::CombineInto(a, intoB, mode, &intoB);
            EXPECT_EQ(intoA.Rects().size(), fresh.Rects().size());
            EXPECT_TRUE(intoA == fresh) << "mode " << mode;
            EXPECT_TRUE(intoB == fresh) << "mode " << mode;
        }
    }
}

// An offset that wraps coordinates leaves a region out of row order; moved
// back, it must still combine to the same area as one that never wrapped.
TEST_F(RegionModel, RegionsMovedThroughAWrapCombineAlike) {
    for (int round = 0; round < 100; ++round) {
        Region a = Random(), b = Random();
        Region wrapped = a;
        wrapped.Offset(INT_MAX - 10, INT_MAX - 10);
        wrapped.Offset(-(INT_MAX - 10), -(INT_MAX - 10));
        for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF})
            EXPECT_TRUE(Region::Combine(wrapped, b, mode) == Region::Combine(a, b, mode))
                << "mode " << mode;
    }
}

TEST(RegionBuild, RowsGivenOutOfOrderGiveTheSameRegion) {
    std::vector<RECT> rows = {{0, 4, 5, 6}, {2, 0, 8, 2}, {6, 4, 9, 6}, {2, 2, 8, 4}, {5, 4, 6, 6}};
    Region r = Region::FromBandedRects(rows);
    ASSERT_TRUE(Banded(r));
    const std::vector<RECT> want = {{2, 0, 8, 4}, {0, 4, 9, 6}};
    ASSERT_EQ(r.Rects().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(EqualRect(&r.Rects()[i], &want[i]));
}

}  // namespace
