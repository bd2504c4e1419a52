/*
 * Cuts creation rectangles and computed coordinates to ranges that paints can calculate with in
 * int, tells whether an IC outlived a notice or a command, and runs the paint frame. A screen
 * paint settles the state, draws, moves the window to its painted size and calls AfterPaint; a
 * print into a given DC only settles and draws. Both choose by m_paintTarget between drawing
 * directly and through a buffer. The current drawing DC is shared state, which a print must hand
 * back.
 */
#include "ics/ic_base.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "container/matlab_host.h"
#include "container/tooltip.h"
#include "draw/draw_context.h"
#include "draw/offscreen_dc.h"
#include "platform/user/picture_retention.h"

using namespace win;

int ClampICSide(std::int64_t side) {
    return static_cast<int>(std::clamp<std::int64_t>(side, 0, kMaxICSide));
}

int ClampICPosition(std::int64_t position) {
    return static_cast<int>(std::clamp<std::int64_t>(position, -kMaxICPosition, kMaxICPosition));
}

int ClampICExtent(std::int64_t extent) {
    return static_cast<int>(std::clamp<std::int64_t>(extent, -kMaxICSide, kMaxICSide));
}

void ClampICPlacement(int* x, int* y, int* width, int* height) {
    *x = ClampICPosition(*x);
    *y = ClampICPosition(*y);
    *width = ClampICSide(*width);
    *height = ClampICSide(*height);
}

int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// ic is compared, not dereferenced, so it may point to a deleted object. IsWindow alone would not
// do: a handle can be reused, hence the check that it still maps to the same object.
bool ICStillStands(CWnd* ic, HWND self) {
    return IsWindow(self) && CWnd::FromHandlePermanent(self) == ic;
}

bool NotifyThenRunCommand(CWnd* ic, HWND parent, int id, const char* kind, const char* command) {
    // Handle and command are copied while ic still exists: after the notice, the object and the
    // buffer behind command may be gone.
    const HWND self = ic->m_hWnd;
    const std::string copy = command ? command : "";
    NotifyContainer(parent, id);
    if (!ICStillStands(ic, self)) return false;
    if (copy.empty()) return true;
    RunICCommand(copy.c_str(), kind, id);
    return ICStillStands(ic, self);
}

void MoveICWindowBy(CWnd* ic, HWND parent, std::int64_t dx, std::int64_t dy) {
    RECT rc{};
    ic->GetWindowRect(&rc);
    POINT topLeft{rc.left, rc.top};
    ScreenToClient(parent, &topLeft);
    ic->MoveWindow(SaturateToInt(topLeft.x + dx), SaturateToInt(topLeft.y + dy), rc.right - rc.left,
                   rc.bottom - rc.top, TRUE);
}

bool CICBase::CreateICWindow(int width, int height) {
    const RECT rc = ICWindowRect(m_x, m_y, width, height);
    return Create("", WS_CHILD | WS_VISIBLE, rc, m_hParent, static_cast<UINT>(m_id)) != FALSE;
}

void SetICTipText(const char* format, double value) {
    char text[kICTipTextSize];
    std::snprintf(text, sizeof text, format, value);
    UpdateTrackingTipText(text);
}

void CICBase::ShowTipAtCorner(const char* text) {
    POINT origin{0, 0};
    ClientToScreen(&origin);
    ShowTrackingTip(origin.x + 2, origin.y - 18, text);
}

void CICBase::ShowValueTip(double value) {
    char text[kICTipTextSize];
    // The longest text is that of -DBL_MAX: 8 characters of prefix, a sign, 309 digits, a point
    // and 6 decimals, 325 in all, plus the NUL.
    std::snprintf(text, sizeof text, "value = %f", value);
    ShowTipAtCorner(text);
}

bool CICBase::PaintedSize(int* width, int* height) const {
    *width = m_width;
    *height = m_height;
    return true;
}

void CICBase::OnPaint() {
    PrepareToPaint();
    CPaintDC dc(this);
    int width = 0, height = 0;
    if (m_paintTarget == PaintTarget::kWindow) {
        AcquireWindowDC(m_hWnd);
        PaintIC(dc);
        ReleaseWindowDC(m_hWnd);
        if (PaintCoversWindow()) NotePaintCovered(dc.GetSafeHdc());
        if (PaintedSize(&width, &height)) MoveWindow(m_x, m_y, width, height, TRUE);
        AfterPaint();
        return;
    }
    // Declared after dc and so destroyed before it, while the paint DC the buffer was made on is
    // still open.
    COffscreenDC offscreen(&dc);
    SetDrawDC(offscreen.GetSafeHdc());
    PaintIC(offscreen);
    // The window goes back to its rectangle before the buffer is shown.
    if (PaintedSize(&width, &height)) MoveWindow(m_x, m_y, width, height, TRUE);
    AfterPaint();
}

void CICBase::OnPrintClient(CDC* dc, UINT) {
    if (!dc || !dc->GetSafeHdc()) return;
    PrepareToPaint();
    // Kept so that a print arriving in the midst of another drawing leaves that drawing its DC.
    const HDC previous = g_drawDC;
    if (m_paintTarget == PaintTarget::kWindow) {
        SetDrawDC(dc->GetSafeHdc());
        PaintIC(*dc);
    } else {
        COffscreenDC offscreen(dc);
        SetDrawDC(offscreen.GetSafeHdc());
        PaintIC(offscreen);
    }
    SetDrawDC(previous);
}
