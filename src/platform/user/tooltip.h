// The tracking tooltip control ("tooltips_class32"): a topmost, borderless
// popup label with a 1-pixel black frame on the info-background colour,
// sized to its text and shown at the tracked screen point while a tracking
// tool is active. It keeps its tools' texts (copies), and writes the
// process's TrackingTooltipState (tooltip_state.h) after every change.
#pragma once

#include "platform/user/user.h"

namespace win {

// Longest tool text kept (longer texts are cut).
constexpr std::size_t kMaxTooltipText = 1024;
// The oldest TOOLINFOA size the control accepts (without lParam).
constexpr UINT kToolInfoV1Size = 40;
// Pixels between the frame and the text on every side.
constexpr int kTooltipTextMargin = 2;
constexpr UINT TTM_GETTEXTA = WM_USER + 11;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline LPSTR const LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(-1);

LRESULT TooltipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers "tooltips_class32" (idempotent).
void RegisterTooltipClass();

}  // namespace win
