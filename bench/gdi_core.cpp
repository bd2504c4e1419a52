// Speed of the GDI core on a 640 x 480 surface: a solid rectangle fill
// against memset of the same bytes, a BitBlt against memcpy, and 10 000
// short lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

struct Dib {
    win::HDC dc = nullptr;
    win::HBITMAP bitmap = nullptr;
    win::HGDIOBJ old = nullptr;
    void* bits = nullptr;
    Dib() {
        win::BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kWidth;
        bi.bmiHeader.biHeight = -kHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = win::CreateCompatibleDC(nullptr);
        bitmap = win::CreateDIBSection(dc, &bi, win::DIB_RGB_COLORS, &bits, nullptr, 0);
        old = win::SelectObject(dc, bitmap);
    }
    ~Dib() {
        win::SelectObject(dc, old);
        win::DeleteObject(bitmap);
        win::DeleteDC(dc);
    }
};

void BM_Memset(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kBytes);
    for (auto _ : state) {
        std::memset(buffer.data(), static_cast<int>(state.iterations() & 0xFF), kBytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memset);

void BM_FillRect(benchmark::State& state) {
    Dib dib;
    win::HBRUSH brush = win::CreateSolidBrush(win::RGB(12, 34, 56));
    win::RECT rc{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        win::FillRect(dib.dc, &rc, brush);
        benchmark::DoNotOptimize(dib.bits);
        benchmark::ClobberMemory();
    }
    win::DeleteObject(brush);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_FillRect);

void BM_Memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> a(kBytes, 1), b(kBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy);

void BM_BitBlt(benchmark::State& state) {
    Dib src, dst;
    std::memset(src.bits, 1, kBytes);
    for (auto _ : state) {
        win::BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, win::SRCCOPY);
        benchmark::DoNotOptimize(dst.bits);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_BitBlt);

// 10 000 lines of up to 50 pixels in every direction, 1-pixel solid pen.
void BM_Lines10k(benchmark::State& state) {
    Dib dib;
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1), d(-35, 35);
    struct Segment {
        int x1, y1, x2, y2;
    };
    std::vector<Segment> lines(10000);
    for (auto& l : lines) {
        l.x1 = px(rng);
        l.y1 = py(rng);
        l.x2 = l.x1 + d(rng);
        l.y2 = l.y1 + d(rng);
    }
    for (auto _ : state) {
        for (const auto& l : lines) {
            win::MoveToEx(dib.dc, l.x1, l.y1, nullptr);
            win::LineTo(dib.dc, l.x2, l.y2);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_Lines10k)->Unit(benchmark::kMillisecond);

}  // namespace
