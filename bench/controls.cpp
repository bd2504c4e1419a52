// Speed of the standard controls where the user feels it: a keystroke in an
// edit box (short and at the text limit), the repaint after it, the tooltip's
// text change on every drag step, and a thumb drag step of a scroll bar.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/display/headless/headless_display.h"
#include "platform/user/edit.h"
#include "platform/user/scrollbar.h"
#include "platform/user/tooltip.h"

using namespace win;

namespace {

HWND Parent() {
    return CreateWindowExA(0, kDefaultWindowClass, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                           nullptr, nullptr, nullptr, nullptr);
}

void BM_EditKeystroke(benchmark::State& state) {
    HeadlessDisplay display;
    HWND parent = Parent();
    HWND edit =
        CreateWindowExA(WS_EX_CLIENTEDGE, kEditClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                        10, 10, 200, 22, parent, nullptr, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    SetWindowTextA(edit, text.c_str());
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 5, 5);
    for (auto _ : state) {
        SendMessageA(edit, WM_CHAR, 'a', 1);  // type one and take it back
        SendMessageA(edit, WM_CHAR, 8, 1);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    DestroyWindow(parent);
}
BENCHMARK(BM_EditKeystroke)->Arg(40)->Arg(kEditDefaultLimit - 1);

void BM_EditRepaint(benchmark::State& state) {
    HeadlessDisplay display;
    HWND parent = Parent();
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, kEditClass, "the quick brown fox jumps",
                                WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 22, parent,
                                nullptr, nullptr, nullptr);
    SendMessageA(edit, EM_SETSEL, 4, 9);
    for (auto _ : state) {
        RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    DestroyWindow(parent);
}
BENCHMARK(BM_EditRepaint);

void BM_TooltipRetext(benchmark::State& state) {
    HeadlessDisplay display;
    HWND tip = CreateWindowExA(WS_EX_TOPMOST, kTooltipClass, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, nullptr, nullptr);
    TOOLINFOA ti{};
    ti.cbSize = kToolInfoSize;
    ti.uFlags = TTF_TRACK;
    ti.lpszText = const_cast<LPSTR>("value =?");
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(100, 100));
    SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    char text[64];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "value = %f", 0.5 * (i++ % 200));
        ti.lpszText = text;
        SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    DestroyWindow(tip);
}
BENCHMARK(BM_TooltipRetext);

void BM_ScrollThumbDragStep(benchmark::State& state) {
    HeadlessDisplay display;
    HWND parent = Parent();
    HWND child =
        CreateWindowExA(0, kDefaultWindowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10,
                        200, 250, parent, nullptr, nullptr, nullptr);
    SetScrollRange(child, SB_VERT, 0, 100, TRUE);
    ScrollBarGeometry g;
    GetScrollBarGeometry(child, SB_VERT, &g);
    RECT wr{};
    GetWindowRect(child, &wr);
    int x = wr.left + (g.thumb.left + g.thumb.right) / 2;
    int y = wr.top + (g.thumb.top + g.thumb.bottom) / 2;
    display.MouseDown(x, y);
    int step = 0;
    for (auto _ : state) display.MouseMove(x, y + (step++ % 150));
    display.MouseUp(x, y);
    DestroyWindow(parent);
}
BENCHMARK(BM_ScrollThumbDragStep);

}  // namespace
