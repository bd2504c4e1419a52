// The control's picture in any DC it is handed: WM_PRINT and WM_PRINTCLIENT
// (PrintWindow, a container's print or preview) and IViewObject::Draw go
// through the paints the window uses, each window painting itself into the
// given DC rather than the screen being copied, so a covered, minimised or
// off-screen control draws what it shows and not what covers it. The mouse
// and focus messages that make the control the container's active object
// are here too, with the window procedure they share.
#include "platform/ole/afxctl.h"

// After the platform's headers, which include the system's once and lean.
#include <uxtheme.h>
#include <vssym32.h>

namespace win {

namespace {

// A window's frame as the system draws it, for the system's WM_PRINT may
// leave it out (Wine's does): the client edge, then the standard scroll
// bars (arrows, track, thumb) and the box where two meet. dc's origin is the
// window's top-left corner.
void DrawScrollBar(HWND w, HDC dc, LONG object, const POINT& windowOrigin) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!::GetScrollBarInfo(w, object, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return;
    RECT bar = info.rcScrollBar;
    ::OffsetRect(&bar, -windowOrigin.x, -windowOrigin.y);
    const bool vertical = object == OBJID_VSCROLL;
    const bool inactive = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
    const int arrow = info.dxyLineButton;
    RECT first = bar, last = bar, track = bar;
    if (vertical) {
        first.bottom = first.top + arrow;
        last.top = last.bottom - arrow;
        track.top = first.bottom;
        track.bottom = last.top;
    } else {
        first.right = first.left + arrow;
        last.left = last.right - arrow;
        track.left = first.right;
        track.right = last.left;
    }
    RECT thumb = bar;
    const bool hasThumb = !inactive && info.xyThumbBottom > info.xyThumbTop;
    if (vertical) {
        thumb.top = bar.top + info.xyThumbTop;
        thumb.bottom = bar.top + info.xyThumbBottom;
    } else {
        thumb.left = bar.left + info.xyThumbTop;
        thumb.right = bar.left + info.xyThumbBottom;
    }
    // The track on either side of the thumb (all of it without one).
    RECT before = track, after = track;
    if (hasThumb) {
        if (vertical) {
            before.bottom = thumb.top;
            after.top = thumb.bottom;
        } else {
            before.right = thumb.left;
            after.left = thumb.right;
        }
    } else {
        before = RECT{};
    }
    if (HTHEME theme = ::OpenThemeData(w, L"Scrollbar")) {
        // The visual style's parts, as the themed scroll bar draws them.
        const int firstState = vertical ? (inactive ? ABS_UPDISABLED : ABS_UPNORMAL)
                                        : (inactive ? ABS_LEFTDISABLED : ABS_LEFTNORMAL);
        const int lastState = vertical ? (inactive ? ABS_DOWNDISABLED : ABS_DOWNNORMAL)
                                       : (inactive ? ABS_RIGHTDISABLED : ABS_RIGHTNORMAL);
        const int trackState = inactive ? SCRBS_DISABLED : SCRBS_NORMAL;
        ::DrawThemeBackground(theme, dc, SBP_ARROWBTN, firstState, &first, nullptr);
        ::DrawThemeBackground(theme, dc, SBP_ARROWBTN, lastState, &last, nullptr);
        if (before.bottom > before.top && before.right > before.left)
            ::DrawThemeBackground(theme, dc, vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ,
                                  trackState, &before, nullptr);
        if (hasThumb)
            ::DrawThemeBackground(theme, dc, vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ,
                                  SCRBS_NORMAL, &thumb, nullptr);
        if (after.bottom > after.top && after.right > after.left)
            ::DrawThemeBackground(theme, dc, vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ,
                                  trackState, &after, nullptr);
        ::CloseThemeData(theme);
        return;
    }
    const UINT off = inactive ? DFCS_INACTIVE : 0;
    ::DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off);
    ::DrawFrameControl(dc, &last, DFC_SCROLL,
                       (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off);
    if (track.right > track.left && track.bottom > track.top)
        ::FillRect(dc, &track, ::GetSysColorBrush(COLOR_SCROLLBAR));
    if (hasThumb) ::DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void DrawFrame(HWND w, HDC dc, const RECT& window) {
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    if (::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const LONG style = ::GetWindowLongA(w, GWL_STYLE);
    const POINT origin{window.left, window.top};
    if (style & WS_VSCROLL) DrawScrollBar(w, dc, OBJID_VSCROLL, origin);
    if (style & WS_HSCROLL) DrawScrollBar(w, dc, OBJID_HSCROLL, origin);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        SCROLLBARINFO v{}, h{};
        v.cbSize = h.cbSize = sizeof v;
        if (::GetScrollBarInfo(w, OBJID_VSCROLL, &v) && ::GetScrollBarInfo(w, OBJID_HSCROLL, &h) &&
            !(v.rgstate[0] & STATE_SYSTEM_INVISIBLE) && !(h.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
            RECT box{v.rcScrollBar.left, h.rcScrollBar.top, v.rcScrollBar.right,
                     h.rcScrollBar.bottom};
            ::OffsetRect(&box, -origin.x, -origin.y);
            ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_BTNFACE));
        }
    }
}

// Paints the visible children of parent into dc, whose viewport origin is
// parent's client origin, from the bottom of the order up: each clipped to
// its window and shape, its frame (WM_PRINT, PRF_NONCLIENT) then its client
// area (WM_PRINTCLIENT), then its own children.
void PrintChildren(HWND parent, HDC dc) {
    HWND first = ::GetWindow(parent, GW_CHILD);
    for (HWND c = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr; c;
         c = ::GetWindow(c, GW_HWNDPREV)) {
        // The window's own style, not its ancestors': a hidden or minimised
        // control still prints what it holds.
        if (!(::GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT wr{}, cr{};
        ::GetWindowRect(c, &wr);
        ::GetClientRect(c, &cr);
        POINT wo{wr.left, wr.top}, co{0, 0};
        ::ScreenToClient(parent, &wo);
        ::ClientToScreen(c, &co);
        ::ScreenToClient(parent, &co);
        const int saved = ::SaveDC(dc);
        POINT base{};
        ::GetViewportOrgEx(dc, &base);
        ::IntersectClipRect(dc, wo.x, wo.y, wo.x + (wr.right - wr.left),
                            wo.y + (wr.bottom - wr.top));
        HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
        if (shape && ::GetWindowRgn(c, shape) != ERROR) {
            ::OffsetRgn(shape, base.x + wo.x, base.y + wo.y);  // clip regions are in device units
            ::ExtSelectClipRgn(dc, shape, RGN_AND);
        }
        if (shape) ::DeleteObject(shape);
        const bool frame = wo.x != co.x || wo.y != co.y || wr.right - wr.left != cr.right ||
                           wr.bottom - wr.top != cr.bottom;
        if (frame) {
            ::SetViewportOrgEx(dc, base.x + wo.x, base.y + wo.y, nullptr);
            DrawFrame(c, dc, wr);
            ::SendMessageA(c, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
        }
        ::SetViewportOrgEx(dc, base.x + co.x, base.y + co.y, nullptr);
        ::IntersectClipRect(dc, 0, 0, cr.right, cr.bottom);
        if (::IsWindow(c)) {
            ::SendMessageA(c, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                           PRF_CLIENT | PRF_ERASEBKGND);
            if (::IsWindow(c)) PrintChildren(c, dc);
        }
        ::RestoreDC(dc, saved);
    }
}

}  // namespace

void COleControl::PrintInto(HDC dc) {
    if (!m_hWnd || !dc) return;
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, 0, rc.right, rc.bottom);
    ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    PrintChildren(m_hWnd, dc);
    ::RestoreDC(dc, saved);
}

void COleControl::OnPrintClient(CDC* dc, UINT) {
    if (dc) PrintInto(dc->GetSafeHdc());
}

LRESULT COleControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PRINT:
            // The control has no frame: its window is its client area. The
            // children are its picture, whatever PRF_CHILDREN says.
            if ((lParam & PRF_CHECKVISIBLE) && !::IsWindowVisible(m_hWnd)) return 0;
            if (lParam & (PRF_CLIENT | PRF_ERASEBKGND)) PrintInto(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_MOUSEACTIVATE: {
            // A click anywhere in the control (an instrument's comes here
            // through the default processing) makes it the active object; the
            // window clicked takes the focus itself.
            const LRESULT r = CWnd::WindowProc(msg, wParam, lParam);
            if (m_hWnd) UIActivate(false);
            return r;
        }
        case WM_SETFOCUS:
            UIActivate(false);
            return CWnd::WindowProc(msg, wParam, lParam);
        default:
            return CWnd::WindowProc(msg, wParam, lParam);
    }
}

HRESULT STDMETHODCALLTYPE COleControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC,
                                            HDC drawDC, LPCRECTL bounds, LPCRECTL,
                                            BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!drawDC || !bounds) return E_INVALIDARG;
    // Without a window there is nothing the control shows.
    if (!m_hWnd) return OLE_E_BLANK;
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return S_OK;
    // The picture in pixels, as the window paints it on the screen, then
    // scaled into the bounds in the DC's own units: a screen, memory,
    // printer or metafile DC takes a device-independent bitmap alike.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC mem = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = mem ? ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!dib || !bits) {
        if (dib) ::DeleteObject(dib);
        if (mem) ::DeleteDC(mem);
        return E_OUTOFMEMORY;
    }
    HGDIOBJ old = ::SelectObject(mem, dib);
    PrintInto(mem);
    ::GdiFlush();
    const int oldMode = ::SetStretchBltMode(drawDC, COLORONCOLOR);
    const int lines = ::StretchDIBits(drawDC, bounds->left, bounds->top,
                                      bounds->right - bounds->left, bounds->bottom - bounds->top, 0,
                                      0, rc.right, rc.bottom, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
    if (oldMode) ::SetStretchBltMode(drawDC, oldMode);
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    return lines == 0 || static_cast<DWORD>(lines) == GDI_ERROR ? E_FAIL : S_OK;
}

}  // namespace win
