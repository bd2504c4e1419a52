#include "control/about_dialog.h"

#include "control/module_resources.h"
#include "control/resource_ids.h"

CAboutDialog::CAboutDialog() : win::CDialog(IDD_ABOUTBOX_VELMORA) {}

void ShowAboutBox() {
    EnsureModuleResources();
    CAboutDialog dialog;
    dialog.DoModal();
}

bool IsInAboutCorner(int x, int y, int windowHeight) {
    // 64 bits: a height near INT_MIN must not overflow.
    return x<kAboutCornerSize&& static_cast<long long>(y)> static_cast<long long>(windowHeight) -
           kAboutCornerSize;
}

void HandleControlLButtonDown(int x, int y, const std::function<int()>& windowHeight,
                              const std::function<void()>& showAboutBox,
                              const std::function<void()>& passToBase) {
    if (IsInAboutCorner(x, y, windowHeight())) showAboutBox();
    passToBase();
}
