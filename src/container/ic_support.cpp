#include "container/ic_support.h"

#include <algorithm>
#include <climits>

#include "container/truncate.h"

#include "container/command_block.h"

using namespace win;

namespace {
AboutBoxFunction g_showAboutBox = nullptr;
// lParam of the WM_SIZE that follows every notice.
constexpr LPARAM kNotifySizeLParam = 400;
}  // namespace

void NotifyContainer(HWND hParent, int id) {
    SendMessage(hParent, WM_COMMAND, static_cast<WPARAM>(id), ICNOTIFY_OPERATED);
    SendMessage(hParent, WM_SIZE, SIZE_RESTORED, kNotifySizeLParam);
}

void OnICRButtonDown(CWnd* ic, UINT flags, CPoint pt) {
    ShowICAboutBox();
    if (ic) ic->CWnd::OnRButtonDown(flags, pt);
}

BOOL OnCommandNoValues(CWnd* ic, WPARAM wParam, LPARAM lParam) {
    if (!ic) return FALSE;
    if (wParam == static_cast<WPARAM>(ICCMD_REFRESH) && lParam == ICCMD_REFRESH) RepaintIC(ic);
    return ic->CWnd::OnCommand(wParam, 0);
}

BOOL OnCommandOneValue(CWnd* ic, WPARAM wParam, LPARAM lParam, double* value) {
    if (!ic || !value) return FALSE;
    if (wParam == static_cast<WPARAM>(ICCMD_GETVALUE)) {
        SetCommandValues(*value, *value, *value, *value);
    } else if (wParam == static_cast<WPARAM>(ICCMD_SETVALUE)) {
        GetCommandValues(value, nullptr, nullptr, nullptr);
        RepaintIC(ic);
    } else if (wParam == static_cast<WPARAM>(ICCMD_REFRESH) && lParam == ICCMD_REFRESH) {
        RepaintIC(ic);
    }
    return ic->CWnd::OnCommand(wParam, 0);
}

BOOL OnCommandIntValue(CWnd* ic, WPARAM wParam, LPARAM lParam, int* value) {
    if (!ic || !value) return FALSE;
    if (wParam == static_cast<WPARAM>(ICCMD_GETVALUE)) {
        const double v = *value;
        SetCommandValues(v, v, v, v);
    } else if (wParam == static_cast<WPARAM>(ICCMD_SETVALUE)) {
        double v;
        GetCommandValues(&v, nullptr, nullptr, nullptr);
        *value = TruncateToInt(v);
        RepaintIC(ic);
    } else if (wParam == static_cast<WPARAM>(ICCMD_REFRESH) && lParam == ICCMD_REFRESH) {
        RepaintIC(ic);
    }
    return ic->CWnd::OnCommand(wParam, 0);
}

void CopyBoundedText(char* dst, std::size_t size, const char* src) {
    if (!dst || size == 0) return;
    std::size_t n = 0;
    if (src)
        while (n + 1 < size && src[n] != '\0') ++n;
    std::copy(src, src + n, dst);
    dst[n] = '\0';
}

RECT ICWindowRect(int x, int y, int w, int h) {
    auto edge = [](int a, int b) {
        return static_cast<LONG>(
            std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
    };
    return RECT{x, y, edge(x, w), edge(y, h)};
}

void RepaintIC(CWnd* ic) {
    if (ic && ic->m_hWnd) RedrawWindow(ic->m_hWnd, nullptr, nullptr, kRepaintFlags);
}

void SetAboutBoxFunction(AboutBoxFunction show) {
    g_showAboutBox = show;
}

void ShowICAboutBox() {
    if (g_showAboutBox) g_showAboutBox();
}
