// The tracking tooltip control.
#include "platform/user/tooltip.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/user/nonclient.h"
#include "platform/user/tooltip_state.h"

namespace win {
namespace {

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::string text;
    LPARAM lParam = 0;
};

struct TipState {
    std::vector<Tool> tools;
    bool enabled = true;  // TTM_ACTIVATE
    bool tracking = false;
    HWND trackHwnd = nullptr;  // the tracked tool's key
    UINT_PTR trackId = 0;
    POINT track{};
    HFONT font = nullptr;
    bool shown = false;
};

std::unordered_map<HWND, std::unique_ptr<TipState>>& Tips() {
    static auto* tips = new std::unordered_map<HWND, std::unique_ptr<TipState>>();
    return *tips;
}

TipState* Find(HWND hwnd) {
    auto it = Tips().find(hwnd);
    return it == Tips().end() ? nullptr : it->second.get();
}

// The status font of the classic look: 8-point "MS Sans Serif".
HFONT DefaultFont() {
    static HFONT font = CreateFontA(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    return font;
}

HFONT FontOf(const TipState& s) {
    return s.font ? s.font : DefaultFont();
}

std::string TextOf(const TOOLINFOA& ti) {
    if (!ti.lpszText || ti.lpszText == LPSTR_TEXTCALLBACKA) return std::string();
    auto value = reinterpret_cast<std::uintptr_t>(ti.lpszText);
    if (value <= 0xFFFF) {
        // A string resource of the tool's module.
        char buffer[kMaxTooltipText + 1] = {};
        int n = LoadStringA(ti.hinst, static_cast<UINT>(value), buffer, sizeof buffer);
        return std::string(buffer, static_cast<std::size_t>(std::max(0, n)));
    }
    return std::string(ti.lpszText, strnlen(ti.lpszText, kMaxTooltipText));
}

const TOOLINFOA* Info(LPARAM lParam) {
    auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
    if (!ti || ti->cbSize < kToolInfoV1Size) return nullptr;
    return ti;
}

// Tools with the same key answer newest first: a second show without a hide
// in between shows the second text.
Tool* FindTool(TipState& s, HWND hwnd, UINT_PTR id) {
    for (auto it = s.tools.rbegin(); it != s.tools.rend(); ++it) {
        if (it->hwnd == hwnd && it->id == id) return &*it;
    }
    return nullptr;
}

UINT TextFormat(HWND hwnd) {
    UINT format = DT_SINGLELINE | DT_EXPANDTABS | DT_LEFT | DT_TOP;
    if (GetWindowLongA(hwnd, GWL_STYLE) & TTS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

SIZE TextSize(HWND hwnd, const TipState& s, const std::string& text) {
    SIZE size{0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return size;
    HGDIOBJ old = SelectObject(dc, FontOf(s));
    RECT rc{0, 0, 0, 0};
    if (DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc,
                  TextFormat(hwnd) | DT_CALCRECT)) {
        size = SIZE{rc.right - rc.left, rc.bottom - rc.top};
    } else {
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm)) size.cy = std::max<LONG>(size.cy, tm.tmHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

// Writes the process's record of the tip from this window's state.
void Publish(HWND hwnd, const TipState& s) {
    TrackingTooltipState& rec = TrackingTooltip();
    // Another tip window that is shown keeps the record unless this one shows.
    if (rec.window && rec.window != hwnd && rec.visible && !s.shown && IsWindow(rec.window)) return;
    rec.window = hwnd;
    rec.visible = s.shown;
    rec.position = s.track;
    rec.toolCount = static_cast<int>(s.tools.size());
    const Tool* shownTool = FindTool(const_cast<TipState&>(s), s.trackHwnd, s.trackId);
    rec.text = shownTool ? shownTool->text : std::string();
}

// Shows, moves, resizes or hides the window to match the state.
void Update(HWND hwnd) {
    TipState* s = Find(hwnd);
    if (!s) return;
    const Tool* tool = s->tracking ? FindTool(*s, s->trackHwnd, s->trackId) : nullptr;
    bool show = s->enabled && tool && (tool->flags & TTF_TRACK) && !tool->text.empty();
    if (!show) {
        if (s->shown) {
            s->shown = false;
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Publish(hwnd, *s);
        return;
    }
    SIZE text = TextSize(hwnd, *s, tool->text);
    int w = static_cast<int>(text.cx) + 2 * (1 + kTooltipTextMargin);
    int h = static_cast<int>(text.cy) + 2 * (1 + kTooltipTextMargin);
    // At the tracked point, kept on the screen.
    int x = s->track.x, y = s->track.y;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (sw > 0) x = std::clamp(x, 0, std::max(0, sw - w));
    if (sh > 0) y = std::clamp(y, 0, std::max(0, sh - h));
    s->shown = true;
    SetWindowPos(hwnd, HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if ((s = Find(hwnd)) != nullptr) Publish(hwnd, *s);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    TipState* s = Find(hwnd);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const Tool* tool = s ? FindTool(*s, s->trackHwnd, s->trackId) : nullptr;
    if (tool) {
        HGDIOBJ old = SelectObject(dc, FontOf(*s));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        RECT textRc = rc;
        InflateRect(&textRc, -(1 + kTooltipTextMargin), -(1 + kTooltipTextMargin));
        DrawTextA(dc, tool->text.c_str(), static_cast<int>(tool->text.size()), &textRc,
                  TextFormat(hwnd) | DT_NOCLIP);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

TrackingTooltipState& TrackingTooltip() {
    static auto* state = new TrackingTooltipState();
    return *state;
}

LRESULT TooltipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // Always a borderless popup, whatever the creator asked for.
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        style &= ~(WS_CHILD | WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VISIBLE);
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style | WS_POPUP));
        Tips()[hwnd] = std::make_unique<TipState>();
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        Tips().erase(hwnd);
        TrackingTooltipState& rec = TrackingTooltip();
        if (rec.window == hwnd) rec = TrackingTooltipState();
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    TipState* s = Find(hwnd);
    if (!s) {
        if (msg != WM_CREATE && msg != WM_NCCALCSIZE)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        s = (Tips()[hwnd] = std::make_unique<TipState>()).get();
    }
    switch (msg) {
        case WM_CREATE:
            RecalcNonClient(hwnd);
            return 0;
        case TTM_ADDTOOLA: {
            const TOOLINFOA* ti = Info(lParam);
            if (!ti) return FALSE;
            Tool t;
            t.flags = ti->uFlags;
            t.hwnd = ti->hwnd;
            t.id = ti->uId;
            t.rect = ti->rect;
            t.text = TextOf(*ti);
            t.lParam = ti->cbSize >= kToolInfoSize ? ti->lParam : 0;
            // The same tool added twice is two tools, as the system keeps them.
            s->tools.push_back(std::move(t));
            Update(hwnd);
            return TRUE;
        }
        case TTM_DELTOOLA: {
            const TOOLINFOA* ti = Info(lParam);
            if (!ti) return 0;
            if (Tool* t = FindTool(*s, ti->hwnd, ti->uId)) {
                s->tools.erase(s->tools.begin() + (t - s->tools.data()));
            }
            if (!FindTool(*s, s->trackHwnd, s->trackId)) s->tracking = false;
            Update(hwnd);
            return 0;
        }
        case TTM_UPDATETIPTEXTA: {
            const TOOLINFOA* ti = Info(lParam);
            Tool* t = ti ? FindTool(*s, ti->hwnd, ti->uId) : nullptr;
            if (!t) return 0;
            t->text = TextOf(*ti);
            Update(hwnd);
            return 0;
        }
        case TTM_GETTEXTA: {
            auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
            const Tool* t =
                ti && ti->cbSize >= kToolInfoV1Size ? FindTool(*s, ti->hwnd, ti->uId) : nullptr;
            if (!t || !ti->lpszText) return 0;
            // The caller's buffer holds at least 80 characters by convention.
            constexpr std::size_t kClassicBuffer = 80;
            std::size_t n = std::min(t->text.size(), kClassicBuffer - 1);
            std::memcpy(ti->lpszText, t->text.data(), n);
            ti->lpszText[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case TTM_TRACKACTIVATE: {
            const TOOLINFOA* ti = Info(lParam);
            if (wParam) {
                if (!ti || !FindTool(*s, ti->hwnd, ti->uId)) return 0;
                s->tracking = true;
                s->trackHwnd = ti->hwnd;
                s->trackId = ti->uId;
            } else {
                s->tracking = false;
            }
            Update(hwnd);
            return 0;
        }
        case TTM_TRACKPOSITION:
            s->track = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            Update(hwnd);
            return 0;
        case TTM_ACTIVATE:
            s->enabled = wParam != 0;
            Update(hwnd);
            return 0;
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(s->tools.size());
        case TTM_SETMAXTIPWIDTH:
            return -1;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            Update(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // clicks go to the window below
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterTooltipClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kTooltipClass, &existing)) return;
    WNDCLASSA wc{};
    wc.style = 0;
    wc.lpfnWndProc = TooltipWndProc;
    wc.lpszClassName = kTooltipClass;
    RegisterClassA(&wc);
}

}  // namespace win
