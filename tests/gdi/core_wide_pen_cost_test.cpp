// A wide pen's outline costs what its visible part costs: shapes thousands
// of pixels across, outlined on a small surface (with and without a clip),
// each take a few milliseconds of CPU; building the whole outline took 0.17
// to 1.7 s for these (a minute for the same shapes ten times larger), so a
// return to it fails here at once. That the pixels are GDI's own is the
// conformance case pens_wide_far.
#include <gtest/gtest.h>

#include <time.h>

#include <functional>

#include "core_fixture.h"

using namespace win;
using core_test::Selected;
using core_test::Surface;

namespace {

// CPU seconds one call may cost; the sanitizers slow every call several times.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kBudgetSeconds = 0.2;
#else
constexpr double kBudgetSeconds = 0.05;
#endif

constexpr COLORREF kPen = 0x0000C0;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct FarShape {
    const char* name;
    int penWidth;
    bool clipped;  // through an elliptic clip
    std::function<void(HDC)> draw;
};

// Each took 0.17 to 1.7 s when the whole outline was built.
const FarShape kShapes[] = {
    {"ellipse, pen 3", 3, false, [](HDC dc) { Ellipse(dc, -5000, 0, 5320, 2000); }},
    {"ellipse, pen 11", 11, false, [](HDC dc) { Ellipse(dc, -5000, 0, 5320, 2000); }},
    {"ellipse, pen 11, clipped", 11, true, [](HDC dc) { Ellipse(dc, -5000, 0, 5320, 2000); }},
    {"ellipse, pen 600", 600, false, [](HDC dc) { Ellipse(dc, -600, 0, 920, 450); }},
    {"roundrect, pen 5", 5, false,
     [](HDC dc) { RoundRect(dc, -5000, 10, 5320, 2000, 4000, 3000); }},
    {"pie, pen 7", 7, false,
     [](HDC dc) { Pie(dc, -5000, 0, 5320, 2000, 5320, 1000, -5000, 1000); }},
    {"arc, pen 9", 9, true, [](HDC dc) { Arc(dc, -5000, 0, 5320, 2000, 5320, 1000, -5000, 1000); }},
};

TEST(WidePenCost, FarShapesCostWhatTheirVisiblePartCosts) {
    for (const FarShape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Surface surface(320, 240);
        Selected pen(surface.dc(), CreatePen(PS_SOLID, s.penWidth, kPen));
        Selected brush(surface.dc(), CreateSolidBrush(0xC0FFC0));
        HRGN clip = CreateEllipticRgn(20, -20, 300, 200);
        if (s.clipped) SelectClipRgn(surface.dc(), clip);
        DeleteObject(clip);
        const double start = ThreadSeconds();
        s.draw(surface.dc());
        const double spent = ThreadSeconds() - start;
        EXPECT_LT(spent, kBudgetSeconds);
        // The visible part of the outline is drawn.
        EXPECT_GT(surface.Count(kPen), 0);
    }
}

}  // namespace
