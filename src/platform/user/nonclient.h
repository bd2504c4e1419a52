// The window scroll bars' part of the non-client area. The window layer
// reserves the room (SM_CXVSCROLL at the right for WS_VSCROLL, SM_CYHSCROLL
// at the bottom for WS_HSCROLL, inside any border) and asks the scroll-bar
// code, through these hooks, to paint, hit-test and track them. The
// scroll-bar code installs the hooks (before its first use).
#pragma once

#include "platform/user/user.h"

namespace win {

struct ScrollBarHooks {
    // Paints the bars of hwnd into its window DC (window coordinates).
    void (*paint)(HWND hwnd, HDC windowDC) = nullptr;
    // HTVSCROLL / HTHSCROLL when windowPoint is on a bar, else HTNOWHERE.
    LRESULT (*hitTest)(HWND hwnd, POINT windowPoint) = nullptr;
    // A button went down on a bar (WM_NCLBUTTONDOWN): tracks until release.
    void (*buttonDown)(HWND hwnd, LRESULT hit, POINT screenPoint) = nullptr;
};
void SetScrollBarHooks(const ScrollBarHooks& hooks);
const ScrollBarHooks& GetScrollBarHooks();

// The rectangles the bars take, in window coordinates (empty when the style
// lacks the bar).
RECT GetVerticalScrollBarRect(HWND hwnd);
RECT GetHorizontalScrollBarRect(HWND hwnd);
// Recomputes the client area after a style change (WS_VSCROLL/WS_HSCROLL)
// and repaints the frame: SetWindowPos with SWP_FRAMECHANGED.
void RecalcNonClient(HWND hwnd);

}  // namespace win
