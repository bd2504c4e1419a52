// A headless display, a top-level window and child windows of a class that
// records every message and lets a test give any message its own handling.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/user/afx.h"

namespace win::testing {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// handler returns true when it handled the message (result in *result).
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}
inline std::map<HWND, Handler>& Handlers() {
    static std::map<HWND, Handler> handlers;
    return handlers;
}

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Log().push_back({hwnd, msg, wp, lp});
    auto it = Handlers().find(hwnd);
    if (it != Handlers().end()) {
        Handler h = it->second;  // the handler may replace itself
        LRESULT r = 0;
        if (h(hwnd, msg, wp, lp, &r)) return r;
    }
    if (msg == WM_NCDESTROY) Handlers().erase(hwnd);
    return DefWindowProcA(hwnd, msg, wp, lp);
}

constexpr const char* kRecordingClass = "CoreTestRecording";   // CS_DBLCLKS
constexpr const char* kPlainRecordingClass = "CoreTestPlain";  // no CS_DBLCLKS
constexpr const char* kBrushRecordingClass = "CoreTestBrush";  // white background brush

inline void RegisterRecordingClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kRecordingClass;
    RegisterClassA(&wc);
    wc.style = 0;
    wc.lpszClassName = kPlainRecordingClass;
    RegisterClassA(&wc);
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kBrushRecordingClass;
    RegisterClassA(&wc);
}

// Fills the client area with one colour at every paint.
inline Handler FillOnPaint(COLORREF colour, int* count = nullptr) {
    return [colour, count](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_PAINT) return false;
        if (count) ++*count;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(hdc, &rc, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        *r = 0;
        return true;
    };
}

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterRecordingClasses();
        Log().clear();
        Handlers().clear();
        top = CreateWindowExA(0, kRecordingClass, "top", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        Handlers()[top] = FillOnPaint(RGB(0, 0, 255));
        display.Pump();
        Log().clear();
    }
    void TearDown() override {
        for (HWND t : GetTopLevelWindows()) DestroyWindow(t);
        Handlers().clear();
        Log().clear();
    }

    HWND Child(int id, int x, int y, int w, int h, HWND parent = nullptr,
               const char* cls = kRecordingClass, DWORD style = WS_CHILD | WS_VISIBLE,
               DWORD exStyle = 0) {
        return CreateWindowExA(exStyle, cls, "", style, x, y, w, h, parent ? parent : top,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr,
                               nullptr);
    }

    std::vector<UINT> MessagesOf(HWND h, std::initializer_list<UINT> only = {}) const {
        std::vector<UINT> out;
        for (const Logged& l : Log()) {
            if (l.hwnd != h) continue;
            if (only.size() && std::find(only.begin(), only.end(), l.msg) == only.end()) continue;
            out.push_back(l.msg);
        }
        return out;
    }
    int Count(HWND h, UINT msg) const {
        int n = 0;
        for (const Logged& l : Log()) n += (l.hwnd == h && l.msg == msg);
        return n;
    }

    HeadlessDisplay display;
    HWND top = nullptr;
};

}  // namespace win::testing
