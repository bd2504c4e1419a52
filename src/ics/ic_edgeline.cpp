#include "ics/ic_edgeline.h"

#include <algorithm>

#include "container/codecs.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICEdgeLine, 2> registration("CICEdgeLine");

}  // namespace

int CICEdgeLine::CreateIC(const char* p1, const char* p2, HWND hParent, int id) {
    ParseIntList(p1, &m_x, &m_y, &m_unusedX, &m_unusedY, &m_width, &m_height);
    ParseIntList(p2, &m_style, &m_thickness);
    SetPlacement(hParent, id);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    // A negative thickness has no frame to speak of and reads as 0, the
    // thinnest frame.
    m_thickness = ClampICSide(m_thickness);
    if (CreateICWindow()) ApplyFrameShape();
    return 1;
}

BOOL CICEdgeLine::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandNoValues(this, wParam, lParam);
}

void CICEdgeLine::ApplyFrameShape() {
    const int a = m_thickness + 1;
    m_shape.DeleteObject();
    m_shape.CreateRectRgn(0, 0, m_width, m_height);
    // A frame as thick as half the window or more leaves no middle: the whole
    // window is frame. (A rectangle with its sides crossed would be read the
    // other way round and cut a slot out of the frame.)
    if (m_width - a > a && m_height - a > a) {
        CRgn inner;
        inner.CreateRectRgn(a, a, m_width - a, m_height - a);
        m_shape.CombineRgn(&m_shape, &inner, RGN_XOR);
    }
    // Setting a shape repaints the window, and this runs at every paint: the
    // shape the window already has is kept as it is, so no paint leads to
    // another.
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    const bool same = GetWindowRgn(m_hWnd, current) != ERROR && EqualRgn(current, m_shape);
    DeleteObject(current);
    if (same) return;
    HRGN given = CreateRectRgn(0, 0, 0, 0);  // the window takes the region it is given
    CombineRgn(given, m_shape, nullptr, RGN_COPY);
    SetWindowRgn(given, TRUE);
}

void CICEdgeLine::PaintIC(CDC&) {
    const int w = m_width, h = m_height, t = m_thickness;
    // The face covers the whole window, its last column and row too: a box
    // of the window's own size would leave them (and with them the one pixel
    // of each bevel's bottom-left corner) showing whatever the screen held.
    FillBox(0, 0, w + 1, h + 1, 7, 7);
    if (m_style == 0 || m_style == 1) {
        const int light = m_style == 0 ? 15 : 8, dark = m_style == 0 ? 8 : 15;
        // Rings from max(w, h) on lie wholly outside the window.
        const int rings = std::min(t, std::max(w, h));
        for (int i = 0; i < rings; ++i) DrawBevel(i, i, w - 2 * i, h - 2 * i, light, dark);
    } else if (m_style == 2 || m_style == 3) {
        const int outerLight = m_style == 2 ? 15 : 8, outerDark = m_style == 2 ? 8 : 15;
        DrawBevel(0, 0, w, h, outerLight, outerDark);
        DrawBevel(t, t, w - 2 * t, h - 2 * t, outerDark, outerLight);
    }
}
