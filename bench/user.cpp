// The window layer's hot paths: a synchronous send to a child window (the
// container's command to an IC) and the immediate repaint of a 200 x 200
// child whose paint fills its client area.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/user/afx.h"

namespace {

using namespace win;

struct Ic : CStatic {
    double value = 0;
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        if (LOWORD(w) == 5001) value += 1;
        return CStatic::OnCommand(w, l);
    }
};

struct FilledIc : CStatic {
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    ~FilledIc() override { DeleteObject(brush); }
    void OnPaint() override {
        CPaintDC dc(this);
        RECT rc;
        GetClientRect(&rc);
        FillRect(dc.m_hDC, &rc, brush);
    }
};

HWND MakeContainer() {
    return CreateWindowExA(0, kDefaultWindowClass, "panel", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                           nullptr, nullptr, nullptr, nullptr);
}

void BM_SendMessageToChild(benchmark::State& state) {
    HeadlessDisplay display;
    HWND panel = MakeContainer();
    Ic ic;
    ic.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), panel, 12);
    HWND child = ic.m_hWnd;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(child, WM_COMMAND, 5001, 1));
    benchmark::DoNotOptimize(ic.value);
    DestroyWindow(panel);
}
BENCHMARK(BM_SendMessageToChild);

void BM_SendDlgItemMessage(benchmark::State& state) {
    HeadlessDisplay display;
    HWND panel = MakeContainer();
    std::vector<std::unique_ptr<Ic>> ics;
    for (int id = 1; id <= 40; ++id) {
        ics.push_back(std::make_unique<Ic>());
        ics.back()->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), panel, id);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SendDlgItemMessageA(panel, 40, WM_COMMAND, 5001, 1));
    DestroyWindow(panel);
}
BENCHMARK(BM_SendDlgItemMessage);

void BM_RedrawWindow200x200(benchmark::State& state) {
    HeadlessDisplay display;
    HWND panel = MakeContainer();
    FilledIc ic;
    ic.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 220), panel, 12);
    display.Pump();
    HWND child = ic.m_hWnd;
    for (auto _ : state)
        RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    display.TakeDamage();
    DestroyWindow(panel);
}
BENCHMARK(BM_RedrawWindow200x200);

}  // namespace
