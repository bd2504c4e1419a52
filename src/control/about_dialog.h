// The About box (dialog 100) and the corner of the control window that opens
// it.
#pragma once

#include <functional>

#include "platform/user/afx.h"

class CAboutDialog : public win::CDialog {
  public:
    CAboutDialog();
};

// Runs the About box modally with no explicit parent; returns when the user
// closes it. The control window and every IC's right button show it.
void ShowAboutBox();

// The About corner of a window H pixels high: x < 20 and y > H - 20, both
// strict, so x 0..19 and y H-19..H-1.
constexpr int kAboutCornerSize = 20;
bool IsInAboutCorner(int x, int y, int windowHeight);

// The left-button handling of the control window: the corner test on the
// window height, the About box on a hit, and in every case the base class's
// handler afterwards.
void HandleControlLButtonDown(int x, int y, const std::function<int()>& windowHeight,
                              const std::function<void()>& showAboutBox,
                              const std::function<void()>& passToBase);
