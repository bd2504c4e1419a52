#include "ics/ic_arrow.h"

#include <algorithm>
#include <cstdint>

#include "container/codecs.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICArrow, 1> registration("CICArrow");

// Bar offsets are head flags times a, and a flag may be any int: the bar's
// first and last pixel are taken in 64 bits and cut to this far either way,
// far beyond any surface. Cutting the corners (not the width) keeps what a
// reversed box covers, so the picture is the one of the exact arithmetic.
constexpr std::int64_t kFarPixels = 1 << 24;

int Far(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -kFarPixels, kFarPixels));
}

// FillBox from first to last (inclusive, as FillBox's w and h count them).
void FillSpan(bool horizontal, std::int64_t first, std::int64_t last, int across, int thick,
              int colour) {
    const int a = Far(first), b = Far(last);
    if (horizontal) {
        FillBox(a, across, b - a + 1, thick, colour, colour);
    } else {
        FillBox(across, a, thick, b - a + 1, colour, colour);
    }
}

}  // namespace

void DrawArrowShape(int orientation, int headAtStart, int headAtEnd, int x, int y, int length,
                    int thickness, int colour) {
    const std::int64_t s = headAtStart, e = headAtEnd;
    const int a = thickness / 2;
    const int q = a / 2;
    if (orientation == 0) {
        // FillBox(x + s a, y + q + 1, length - (s + e) a, a)
        FillSpan(true, x + s * a, std::int64_t{x} + length - e * a - 1, y + q + 1, a, colour);
        if (headAtStart == 1) FillArrowHead(0, a, x, y + 2 * q, colour);
        if (headAtEnd == 1) FillArrowHead(1, a, x + length - q, y + 2 * q, colour);
    } else if (orientation == 1) {
        // FillBox(x + q + 1, y + s a, a, length - (e a) / 2 - s a)
        FillSpan(false, y + s * a, std::int64_t{y} + length - (e * a) / 2 - 1, x + q + 1, a,
                 colour);
        if (headAtStart == 1) FillArrowHead(2, a, x + 2 * q, y, colour);
        if (headAtEnd == 1) FillArrowHead(3, a, x + 2 * q, y + length - 1, colour);
    }
}

int CICArrow::CreateIC(const char* p1, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, &m_length, &m_thickness, &m_color, &m_orientation, &m_headAtStart,
                 &m_headAtEnd);
    m_x = ClampICPosition(m_x);
    m_y = ClampICPosition(m_y);
    m_length = ClampICSide(m_length);
    m_thickness = ClampICSide(m_thickness);
    // An arrow is either lying or standing; anything but 1 lies.
    if (m_orientation != 1) m_orientation = 0;
    m_width = m_orientation == 0 ? m_length : m_thickness;
    m_height = m_orientation == 0 ? m_thickness : m_length;
    CreateICWindow();
    return 1;
}

BOOL CICArrow::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandNoValues(this, wParam, lParam);
}

void CICArrow::PaintIC(CDC&) {
    const int face = static_cast<int>(GetSysColor(COLOR_BTNFACE));
    FillBox(0, 0, m_width + 1, m_height + 1, face, face);
    DrawArrowShape(m_orientation, m_headAtStart, m_headAtEnd, 0, 0, m_length, m_thickness, m_color);
}
