#include "draw/trace.h"

#include <algorithm>

#include "draw/draw_context.h"
#include "draw/kept_objects.h"
#include "draw/palette.h"
#include "draw/shapes.h"
#include "platform/user/picture_retention.h"

using namespace win;

CTrace::CTrace(int colour) : m_colour(colour) {
    // The GDI layer draws lines only with the copy mix mode, so that needs no check.
    m_merging = PictureRetentionEnabled() && g_lineWidth == 1 && GetMapMode(g_drawDC) == MM_TEXT;
    if (!m_merging) return;
    m_rgb = PaletteColor(colour);
    m_previousPen = SelectObject(g_drawDC, KeptPen(PS_SOLID, 1, m_rgb));
    if (!m_previousPen) m_merging = false;
}

CTrace::~CTrace() {
    if (!m_merging) return;
    Flush();
    SelectObject(g_drawDC, m_previousPen);
}

void CTrace::Flush() {
    if (!m_pending) return;
    m_pending = false;
    // One pixel as DrawLine draws a point; longer spans as a vertical line,
    // whose end point is not painted.
    if (m_top == m_bottom) {
        SetPixel(g_drawDC, m_x, m_top, m_rgb);
        return;
    }
    MoveToEx(g_drawDC, m_x, m_top, nullptr);
    LineTo(g_drawDC, m_x, m_bottom + 1);
}

void CTrace::Span(int x, int y1, int y2) {
    if (!m_merging) return;
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // A span that touches the gathered one in the same column joins it.
    if (m_pending && x == m_x && top <= m_bottom + 1 && bottom + 1 >= m_top) {
        m_top = std::min(m_top, top);
        m_bottom = std::max(m_bottom, bottom);
        return;
    }
    Flush();
    m_pending = true;
    m_x = x;
    m_top = top;
    m_bottom = bottom;
}

void CTrace::Segment(int x1, int y1, int x2, int y2) {
    if (!m_merging) {
        DrawLine(x1, y1, x2, y2, m_colour);
        return;
    }
    if (x1 == x2) {
        // A vertical segment paints from y1 up to the pixel before y2; a
        // point paints itself.
        if (y1 < y2)
            Span(x1, y1, y2 - 1);
        else if (y1 > y2)
            Span(x1, y2 + 1, y1);
        else
            Span(x1, y1, y1);
        return;
    }
    MoveToEx(g_drawDC, x1, y1, nullptr);
    LineTo(g_drawDC, x2, y2);
}
