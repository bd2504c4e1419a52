// Text output speed: TextOutA of 20 characters once the glyphs are cached,
// the cost of measuring and of a first use, and the repaint of a label at a
// large size (its glyphs hundreds of kilobytes each) on a full-HD surface.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/gdi/gdi.h"

namespace {

using namespace win;

constexpr char kText[] = "Velmora 20 chars ok!";  // 20 characters
static_assert(sizeof kText - 1 == 20);

struct Canvas {
    Canvas(int height, const char* face, int escapement = 0, int width = 640, int rows = 480) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -rows;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        oldBitmap = SelectObject(dc, bitmap);
        LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWeight = FW_NORMAL;
        lf.lfEscapement = escapement;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
        font = CreateFontIndirectA(&lf);
        oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Canvas() {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(font);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HFONT font;
    HGDIOBJ oldBitmap, oldFont;
};

void TextOut20(benchmark::State& state, int height, const char* face, int escapement, UINT align) {
    Canvas c(height, face, escapement);
    SetTextAlign(c.dc, align);
    TextOutA(c.dc, 100, 200, kText, 20);  // first use: rasterise and cache
    for (auto _ : state) benchmark::DoNotOptimize(TextOutA(c.dc, 100, 200, kText, 20));
}

void BM_TextOut20_Serif15_Bilevel(benchmark::State& s) {
    TextOut20(s, -15, "Times New Roman", 0, TA_LEFT);
}
void BM_TextOut20_Sans20_Grey(benchmark::State& s) {
    TextOut20(s, -20, "Arial", 0, TA_LEFT);
}
void BM_TextOut20_Sans20_Centred(benchmark::State& s) {
    TextOut20(s, -20, "Arial", 0, TA_CENTER);
}
void BM_TextOut20_Sans20_Turned(benchmark::State& s) {
    TextOut20(s, -20, "Arial", 450, TA_LEFT);
}

void BM_TextExtent20(benchmark::State& state) {
    Canvas c(-15, "Times New Roman");
    SIZE size;
    for (auto _ : state) benchmark::DoNotOptimize(GetTextExtentPoint32A(c.dc, kText, 20, &size));
}

void BM_DrawTextCentred(benchmark::State& state) {
    Canvas c(-15, "Times New Roman");
    for (auto _ : state) {
        RECT rc{0, 0, 300, 40};
        benchmark::DoNotOptimize(
            DrawTextA(c.dc, kText, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER));
    }
}

// A new size each time: face lookup, sizing and rasterising all 20 glyphs.
void BM_TextOut20_FirstUse(benchmark::State& state) {
    int height = 10;
    for (auto _ : state) {
        Canvas c(-(height++ % 200 + 10), "Times New Roman");
        benchmark::DoNotOptimize(TextOutA(c.dc, 100, 200, kText, 20));
    }
}

// Two lines of a caption at font size 665 on a 1920 x 1080 surface, painted
// again (what every repaint of a large-font label does): ten glyphs can be
// seen, each 150 to 300 KB of grey levels.
void BM_TextOutLarge665_Repaint(benchmark::State& state) {
    Canvas c(-665, "Arial", 0, 1920, 1080);
    constexpr char kLine1[] = "MEASURED", kLine2[] = "VALUES";
    auto paint = [&] {
        TextOutA(c.dc, 20, -150, kLine1, sizeof kLine1 - 1);
        return TextOutA(c.dc, 20, 450, kLine2, sizeof kLine2 - 1);
    };
    paint();  // first use
    for (auto _ : state) benchmark::DoNotOptimize(paint());
}

BENCHMARK(BM_TextOut20_Serif15_Bilevel);
BENCHMARK(BM_TextOut20_Sans20_Grey);
BENCHMARK(BM_TextOut20_Sans20_Centred);
BENCHMARK(BM_TextOut20_Sans20_Turned);
BENCHMARK(BM_TextExtent20);
BENCHMARK(BM_DrawTextCentred);
BENCHMARK(BM_TextOut20_FirstUse);
BENCHMARK(BM_TextOutLarge665_Repaint)->Unit(benchmark::kMillisecond);

}  // namespace
