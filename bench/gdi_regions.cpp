// Speed of regions and the handle table on the shapes instruments draw: a
// seven-segment digit segment (a 6-point polygon), a 120 x 120 disc, a ring
// as the XOR of two discs, a ring sector as that ring AND a wedge polygon,
// Polygon() of the digit segment on a 200 x 100 memory DC, the pen
// create / select / delete cycle every primitive goes through, and wide-pen
// outlines of ellipses far larger than the DC (their visible part only is
// built).
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"

namespace {

using namespace win;

// A horizontal segment of a seven-segment digit.
constexpr POINT kSegment[6] = {{12, 10}, {16, 6}, {44, 6}, {48, 10}, {44, 14}, {16, 14}};
constexpr int kSegmentPoints = 6;
// A wedge from the disc centre covering about a quarter of the ring.
constexpr POINT kWedge[5] = {{60, 60}, {130, 20}, {130, -10}, {90, -10}, {60, 60}};
constexpr int kWedgePoints = 5;

struct MemoryDc {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 100);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~MemoryDc() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void BM_PolygonRegion6(benchmark::State& state) {
    for (auto _ : state) {
        HRGN r = CreatePolygonRgn(kSegment, kSegmentPoints, ALTERNATE);
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_PolygonRegion6);

void BM_EllipseRegion120(benchmark::State& state) {
    for (auto _ : state) {
        HRGN r = CreateEllipticRgn(0, 0, 120, 120);
        benchmark::DoNotOptimize(r);
        DeleteObject(r);
    }
}
BENCHMARK(BM_EllipseRegion120);

void BM_XorTwoDiscs(benchmark::State& state) {
    HRGN outer = CreateEllipticRgn(0, 0, 120, 120);
    HRGN inner = CreateEllipticRgn(20, 20, 100, 100);
    HRGN ring = CreateRectRgn(0, 0, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(CombineRgn(ring, outer, inner, RGN_XOR));
    DeleteObject(outer);
    DeleteObject(inner);
    DeleteObject(ring);
}
BENCHMARK(BM_XorTwoDiscs);

void BM_AndRingWithPolygon(benchmark::State& state) {
    HRGN outer = CreateEllipticRgn(0, 0, 120, 120);
    HRGN inner = CreateEllipticRgn(20, 20, 100, 100);
    HRGN ring = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(ring, outer, inner, RGN_XOR);
    HRGN wedge = CreatePolygonRgn(kWedge, kWedgePoints, ALTERNATE);
    HRGN sector = CreateRectRgn(0, 0, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(CombineRgn(sector, ring, wedge, RGN_AND));
    for (HRGN r : {outer, inner, ring, wedge, sector}) DeleteObject(r);
}
BENCHMARK(BM_AndRingWithPolygon);

void BM_PolygonDigitSegment(benchmark::State& state) {
    MemoryDc m;
    HGDIOBJ brush = SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ pen = SelectObject(m.dc, GetStockObject(WHITE_PEN));
    for (auto _ : state) benchmark::DoNotOptimize(Polygon(m.dc, kSegment, kSegmentPoints));
    SelectObject(m.dc, brush);
    SelectObject(m.dc, pen);
}
BENCHMARK(BM_PolygonDigitSegment);

// Ellipse() with a wide pen around a shape tens of thousands of pixels across
// on the 200 x 100 DC: the outline's pieces outside the DC are never built.
void WideOutlineFarEllipse(benchmark::State& state, int penWidth, RECT shape) {
    MemoryDc m;
    HGDIOBJ brush = SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, penWidth, RGB(0, 0, 200));
    HGDIOBJ oldPen = SelectObject(m.dc, pen);
    for (auto _ : state)
        benchmark::DoNotOptimize(Ellipse(m.dc, shape.left, shape.top, shape.right, shape.bottom));
    SelectObject(m.dc, brush);
    SelectObject(m.dc, oldPen);
    DeleteObject(pen);
}
// The same for the usual size (a dial's bezel), all of it on the DC.
void BM_WideOutlineEllipse90_Pen3(benchmark::State& state) {
    WideOutlineFarEllipse(state, 3, {5, 5, 95, 95});
}
BENCHMARK(BM_WideOutlineEllipse90_Pen3)->Unit(benchmark::kMicrosecond);
void BM_WideOutlineFarEllipse10k_Pen11(benchmark::State& state) {
    WideOutlineFarEllipse(state, 11, {-5000, 0, 5200, 2000});
}
BENCHMARK(BM_WideOutlineFarEllipse10k_Pen11)->Unit(benchmark::kMicrosecond);
void BM_WideOutlineFarEllipse60k_Pen3(benchmark::State& state) {
    WideOutlineFarEllipse(state, 3, {-29900, 10, 30100, 60000});
}
BENCHMARK(BM_WideOutlineFarEllipse60k_Pen3)->Unit(benchmark::kMicrosecond);

void BM_PenCreateSelectDelete(benchmark::State& state) {
    MemoryDc m;
    for (auto _ : state) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 20, 30));
        HGDIOBJ old = SelectObject(m.dc, pen);
        SelectObject(m.dc, old);
        benchmark::DoNotOptimize(DeleteObject(pen));
    }
}
BENCHMARK(BM_PenCreateSelectDelete);

}  // namespace
