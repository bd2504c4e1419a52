// The one tracking tooltip of the process, shared by every IC of every
// control: a floating, topmost label next to the mouse while the user presses
// or drags on an IC. Created on first use and kept until the host lets the
// module go.
#pragma once

#include "platform/user/user.h"

// The tooltip window (null until the first show) and its one tool record,
// refilled before each use.
extern win::HWND g_tipWindow;
extern win::TOOLINFOA g_tipInfo;

// Shows the tip at a screen point with text (the tooltip copies the text).
void ShowTrackingTip(int x, int y, const char* text);
// Changes the text of the tip in place; does nothing visible before a show.
void UpdateTrackingTipText(const char* text);
// Hides the tip and removes its tool; nothing when there is no tip window.
void HideTrackingTip();
// Destroys the tip window, as a host does when it lets the module go (the
// interpreter exiting); a later show makes a new one.
void DestroyTrackingTip();
