#include "ics/ic_font.h"

#include <algorithm>
#include <cstdint>

#include "container/codecs.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICFont, 4> registration("CICFont");

// Labels start this many pixels in from the edge they start at.
constexpr int kTextInset = 6;

}  // namespace

int CICFont::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4, HWND hParent,
                      int id) {
    CopyBoundedText(m_text, kFontTextSize, p3);
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, &m_unusedX, &m_unusedY, &m_width, &m_height);
    ParseIntList(p4, &m_direction, &m_backColor, &m_textColor, &m_shade, &m_unusedP4);
    ParseIntList(p2, &m_pointSize, &m_align, &m_fontStyle);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    CreateICWindow();
    return 1;
}

BOOL CICFont::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandNoValues(this, wParam, lParam);
}

void CICFont::PaintBackground(int mode, int light, int dark) {
    const int w = m_width, h = m_height;
    GradientBoxMirrored(mode, 0, 0, w, h, light, dark);
    // The two halves leave the last row (mode 1) or column (mode 0) of an odd
    // size; it takes the edge colour that the gradient ends in, rather than
    // whatever the screen held there.
    if (mode == 1 && h % 2 == 1) FillGradientBox(1, 0, h - 1, w, 1, dark, dark);
    if (mode == 0 && w % 2 == 1) FillGradientBox(0, w - 1, 0, 1, h, dark, dark);
}

void CICFont::PaintText() {
    const int w = m_width, h = m_height;
    const int t = TruncateToInt(m_pointSize * kTextCentring);
    const int c = m_textColor, size = m_pointSize, style = m_fontStyle;
    if (m_align < 0 || m_align > 2) return;
    if (m_direction == 0) {
        const int x[3] = {kTextInset, w / 2, w - kTextInset};
        DrawTextAt(x[m_align], h / 2 - t, c, m_align, size, style, m_text);
    } else if (m_direction == 1) {
        const int y[3] = {h - kTextInset, h / 2, kTextInset};
        DrawTextTurned(1, w / 2 - t - 1, y[m_align], c, m_align, size, style, m_text);
    } else if (m_direction == 2) {
        const int y[3] = {kTextInset, h / 2, h - kTextInset};
        DrawTextTurned(3, w / 2 + t + 1, y[m_align], c, m_align, size, style, m_text);
    }
}

void CICFont::PaintIC(CDC&) {
    if (m_direction >= 0 && m_direction <= 2) {
        // The amount is the low byte of shade * 50, whatever the shade's size.
        const int a = static_cast<int>((static_cast<std::int64_t>(m_shade) * 50) & 0xFF);
        const int light = static_cast<int>(LightenColor(m_backColor, a));
        const int dark = static_cast<int>(DarkenColor(m_backColor, a));
        PaintBackground(m_direction == 0 ? 1 : 0, light, dark);
        PaintText();
    }
}
