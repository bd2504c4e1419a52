// The toolkit's paint-time costs: a lit ball's shading, a clipped gradient
// disc, a text label, and a whole offscreen paint cycle.
#include <benchmark/benchmark.h>

#include "draw/toolkit.h"
#include "platform/gdi/gdi.h"

using namespace win;

namespace {

// A white 32-bit memory surface, current for the toolkit.
class Surface {
  public:
    Surface(int w, int h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        PatBlt(m_dc, 0, 0, w, h, WHITENESS);
        SetDrawDC(m_dc);
    }
    ~Surface() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

  private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

void BM_ShadeBoxMode5_200x200(benchmark::State& state) {
    Surface s(220, 220);
    for (auto _ : state) ShadeBox(5, 10, 10, 200, 200, 30, 30, 0, 0, 15, 1);
}
BENCHMARK(BM_ShadeBoxMode5_200x200)->Unit(benchmark::kMicrosecond);

void BM_GradientCircle_r60(benchmark::State& state) {
    Surface s(140, 140);
    for (auto _ : state) GradientCircle(1, 70, 70, 60, 15, 1);
}
BENCHMARK(BM_GradientCircle_r60)->Unit(benchmark::kMicrosecond);

void BM_DrawTextAt_10chars(benchmark::State& state) {
    Surface s(200, 40);
    for (auto _ : state) DrawTextAt(100, 10, 0, 1, 11, 0, "Voltage: 5");
}
BENCHMARK(BM_DrawTextAt_10chars)->Unit(benchmark::kMicrosecond);

void BM_OffscreenCycle_200x200(benchmark::State& state) {
    Surface s(200, 200);
    CDC target;
    target.Attach(s.dc());
    for (auto _ : state) {
        COffscreenDC offscreen(&target);
        SetDrawDC(offscreen.GetSafeHdc());
        FillBox(0, 0, 201, 201, 7, 7);
    }
    target.Detach();
}
BENCHMARK(BM_OffscreenCycle_200x200)->Unit(benchmark::kMicrosecond);

}  // namespace
namespace {
void BM_ShadeBoxMode0_200x200(benchmark::State& state) {
    Surface s(220, 220);
    for (auto _ : state) ShadeBox(0, 10, 10, 200, 200, 0, 0, 0, 0, 15, 1);
}
BENCHMARK(BM_ShadeBoxMode0_200x200)->Unit(benchmark::kMicrosecond);
}  // namespace
