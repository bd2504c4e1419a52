#include "container/tooltip.h"

using namespace win;

HWND g_tipWindow = nullptr;
TOOLINFOA g_tipInfo{};

namespace {

// A tracking tool that belongs to no window and is placed only by program.
void FillTipInfo(const char* text) {
    g_tipInfo = TOOLINFOA{};
    g_tipInfo.cbSize = kToolInfoSize;
    g_tipInfo.uFlags = TTF_TRACK;
    g_tipInfo.lpszText = const_cast<LPSTR>(text ? text : "");
}

LPARAM TipInfoParam() {
    return reinterpret_cast<LPARAM>(&g_tipInfo);
}

}  // namespace

void ShowTrackingTip(int x, int y, const char* text) {
    // A window that failed to come into being (or was destroyed behind our
    // back) is made anew at the next show.
    if (!g_tipWindow || !IsWindow(g_tipWindow))
        g_tipWindow = CreateWindowExA(
            WS_EX_TOPMOST, kTooltipClass, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    FillTipInfo(text);
    SendMessage(g_tipWindow, TTM_ADDTOOLA, 0, TipInfoParam());
    SendMessage(g_tipWindow, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    SendMessage(g_tipWindow, TTM_TRACKACTIVATE, TRUE, TipInfoParam());
}

void UpdateTrackingTipText(const char* text) {
    FillTipInfo(text);
    SendMessage(g_tipWindow, TTM_UPDATETIPTEXTA, 0, TipInfoParam());
}

void HideTrackingTip() {
    if (!g_tipWindow) return;
    SendMessage(g_tipWindow, TTM_TRACKACTIVATE, FALSE, TipInfoParam());
    SendMessage(g_tipWindow, TTM_DELTOOLA, 0, TipInfoParam());
}

void DestroyTrackingTip() {
    if (g_tipWindow && IsWindow(g_tipWindow)) DestroyWindow(g_tipWindow);
    g_tipWindow = nullptr;
}
