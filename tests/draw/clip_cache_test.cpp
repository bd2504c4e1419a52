#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "draw/clip_cache.h"
#include "draw/gradients.h"
#include "draw/shapes.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;

namespace {

// What `paint` leaves on a fresh w x h surface whose logical origin sits at
// device (dx, dy).
std::vector<COLORREF> Render(int w, int h, int dx, int dy, const std::function<void()>& paint) {
    DrawSurface s(w, h);
    SetWindowOrgEx(s.dc(), -dx, -dy, nullptr);
    paint();
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(s.At(x, y));
    return out;
}

class ClipCache : public ::testing::Test {
  protected:
    void SetUp() override { ReleaseClipCache(); }
    void TearDown() override { ReleaseClipCache(); }
};

// Every clipped shape of the toolkit, once at a place of its own.
const std::vector<std::function<void()>> kClippedShapes = {
    [] { GradientCircle(1, 40, 40, 30, 12, 14); },
    [] { GradientRing(0, 40, 40, 30, 8, 12, 14); },
    [] { GradientRingSector(0, 40, 40, 35, 10, -1, 92, 12, 14); },
    [] { GradientRingSector(2, 40, 40, 35, 10, 88, 181, 12, 14); },
    [] { GradientCrescent(1, 40, 40, 30, 20, 6, 12, 14); },
    [] { FillRingSector(40, 40, 35, 10, 30, 150, 9, 0); },
};

TEST_F(ClipCache, AKeptRegionPaintsWhatABuiltOneDoes) {
    for (const auto& paint : kClippedShapes) {
        ReleaseClipCache();
        std::vector<COLORREF> built = Render(90, 90, 0, 0, paint);
        EXPECT_GT(CachedClipCount(), 0);
        EXPECT_EQ(Render(90, 90, 0, 0, paint), built);
    }
}

// A region is kept in device coordinates: the same shape under another
// origin (a partial repaint's offscreen buffer) must not take it.
TEST_F(ClipCache, ARegionIsKeptPerDeviceOrigin) {
    for (const auto& paint : kClippedShapes) {
        ReleaseClipCache();
        std::vector<COLORREF> moved = Render(90, 90, 7, -5, paint);
        ReleaseClipCache();
        Render(90, 90, 0, 0, paint);
        EXPECT_EQ(Render(90, 90, 7, -5, paint), moved);
        // And the first origin's region is still the right one.
        std::vector<COLORREF> again = Render(90, 90, 0, 0, paint);
        ReleaseClipCache();
        EXPECT_EQ(Render(90, 90, 0, 0, paint), again);
    }
}

TEST_F(ClipCache, ParametersAreAllPartOfTheKey) {
    auto sector = [](int r, int thickness, int start, int end) {
        return [=] { GradientRingSector(0, 40, 40, r, thickness, start, end, 12, 14); };
    };
    const std::vector<std::function<void()>> variants = {
        sector(35, 10, 0, 90), sector(34, 10, 0, 90), sector(35, 9, 0, 90),
        sector(35, 10, 1, 90), sector(35, 10, 0, 91),
    };
    std::vector<std::vector<COLORREF>> fresh;
    for (const auto& paint : variants) {
        ReleaseClipCache();
        fresh.push_back(Render(90, 90, 0, 0, paint));
    }
    ReleaseClipCache();
    for (size_t i = 0; i < variants.size(); ++i)
        EXPECT_EQ(Render(90, 90, 0, 0, variants[i]), fresh[i]) << "variant " << i;
    EXPECT_EQ(CachedClipCount(), static_cast<int>(variants.size()));
}

TEST_F(ClipCache, StaysBoundedAndRebuildsWhatItDropped) {
    auto circle = [](int i) { return [=] { GradientCircle(1, 40, 40, 5 + i, 12, 14); }; };
    std::vector<COLORREF> first = Render(90, 90, 0, 0, circle(0));
    for (int i = 1; i < kClipCacheSize + 8; ++i) Render(90, 90, 0, 0, circle(i));
    EXPECT_EQ(CachedClipCount(), kClipCacheSize);
    EXPECT_EQ(Render(90, 90, 0, 0, circle(0)), first);
}

TEST_F(ClipCache, TallRegionsAreDrawnButNotKept) {
    DrawSurface s(60, 60);
    GradientRing(1, 30, kMaxCachedClipRows, kMaxCachedClipRows, 2 * kMaxCachedClipRows - 30, 12,
                 14);
    EXPECT_GT(s.Painted(), 0);
    EXPECT_EQ(CachedClipCount(), 0);
}

TEST_F(ClipCache, AShapeWithoutARegionDrawsNothingAndKeepsNothing) {
    DrawSurface s(60, 60);
    GradientCircle(1, 2147483000, 30, 2000, 12, 14);  // corners beyond int
    EXPECT_EQ(s.Painted(), 0);
    EXPECT_EQ(CachedClipCount(), 0);
}

}  // namespace
