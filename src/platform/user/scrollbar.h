// Window scroll bars (WS_HSCROLL / WS_VSCROLL): their ranges and positions
// (ShowScrollBar, SetScrollRange, SetScrollPos ... in user.h), their classic
// look in the non-client area (arrow buttons, trough, thumb) and the mouse
// on them: arrows send SB_LINEUP/SB_LINEDOWN, the trough SB_PAGEUP/
// SB_PAGEDOWN, both repeating while held (timers), the thumb SB_THUMBTRACK
// while dragged and SB_THUMBPOSITION at the release; every press ends with
// SB_ENDSCROLL. The window moves its own position (SetScrollPos), as on the
// system.
#pragma once

#include "platform/user/user.h"

namespace win {

// The default range of a window scroll bar.
constexpr int kScrollDefaultMin = 0;
constexpr int kScrollDefaultMax = 100;
// Auto-repeat of arrows and trough: first repeat, then every step.
constexpr UINT kScrollRepeatDelay = 400;
constexpr UINT kScrollRepeatInterval = 50;

// The parts of a bar, for tests and for painting.
enum class ScrollBarPart { kNone, kArrowUp, kPageUp, kThumb, kPageDown, kArrowDown };
struct ScrollBarGeometry {
    RECT bar{};                                                  // window coordinates
    RECT arrowUp{}, pageUp{}, thumb{}, pageDown{}, arrowDown{};  // thumb empty when none
};
// The parts of hwnd's bar (SB_HORZ or SB_VERT) as they are drawn now; false
// when the window has no such bar.
bool GetScrollBarGeometry(HWND hwnd, int bar, ScrollBarGeometry* out);

// Installs the non-client hooks and registers the tracker's class
// (idempotent).
void RegisterScrollBars();

}  // namespace win
