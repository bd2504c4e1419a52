// Popup menus: menus as handles to item lists (CreatePopupMenu, AppendMenuA,
// DestroyMenu, GetMenuItemCount in user.h) and TrackPopupMenu, a modal menu
// window at a screen point in the classic look. The menu takes the mouse
// (capture) and the keyboard while it runs: Up/Down move, Enter chooses,
// Escape or a click outside dismisses, a mnemonic letter chooses its item.
// A display's queued menu answer is taken first (headless runs).
#pragma once

#include <vector>

#include "platform/user/user.h"

namespace win {

constexpr const char* kMenuClass = "#32768";
constexpr int COLOR_MENU = 4;
constexpr int COLOR_MENUTEXT = 7;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;

// Bounds of a menu.
constexpr int kMaxMenuItems = 1024;
constexpr std::size_t kMaxMenuItemText = 256;

// Where a popup menu shown at `pt` (screen) lies: its window and each item's
// rectangle (screen coordinates, in item order). False for an unknown menu.
struct PopupMenuLayout {
    RECT window{};
    std::vector<RECT> items;
};
bool GetPopupMenuLayout(HMENU menu, POINT pt, UINT flags, PopupMenuLayout* out);

// The window of the menu being tracked, null when none is.
HWND GetTrackedMenuWindow();

LRESULT MenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void RegisterMenuClass();

}  // namespace win
