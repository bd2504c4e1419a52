// A headless screen with a visible parent window that records the
// notifications its children send (WM_COMMAND, WM_HSCROLL, WM_VSCROLL).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/user/afx.h"

namespace controls_test {

struct Recorded {
    win::HWND hwnd;
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

inline std::vector<Recorded>& Log() {
    static std::vector<Recorded> log;
    return log;
}

inline win::LRESULT RecordingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    if (m == win::WM_COMMAND || m == win::WM_HSCROLL || m == win::WM_VSCROLL) {
        Log().push_back({h, m, w, l});
    }
    return win::DefWindowProcA(h, m, w, l);
}

inline constexpr const char* kParentClass = "ControlsTestParent";

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log().clear();
        win::WNDCLASSA existing{};
        if (!win::GetClassInfoA(nullptr, kParentClass, &existing)) {
            win::WNDCLASSA wc{};
            wc.style = win::CS_DBLCLKS;
            wc.lpfnWndProc = RecordingProc;
            wc.lpszClassName = kParentClass;
            win::RegisterClassA(&wc);
        }
        parent = win::CreateWindowExA(0, kParentClass, "parent", win::WS_POPUP | win::WS_VISIBLE,
                                      100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        if (win::IsWindow(parent)) win::DestroyWindow(parent);
    }
    win::POINT Screen(win::HWND h, int x, int y) {
        win::POINT p{x, y};
        win::ClientToScreen(h, &p);
        return p;
    }
    // Notifications with this code (HIWORD of wParam) from the child `from`.
    int Count(win::UINT msg, int code, win::HWND from = nullptr) {
        int n = 0;
        for (const Recorded& r : Log()) {
            if (r.msg != msg || win::HIWORD(r.wParam) != code) continue;
            if (from && reinterpret_cast<win::HWND>(r.lParam) != from) continue;
            ++n;
        }
        return n;
    }

    win::HeadlessDisplay display;
    win::HWND parent = nullptr;
};

}  // namespace controls_test
