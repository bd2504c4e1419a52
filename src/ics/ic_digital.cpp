#include "ics/ic_digital.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "container/codecs.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICDigital, 4> registration("CICDigital");

using i64 = std::int64_t;

}  // namespace

int CICDigital::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         HWND hParent, int id) {
    SetPlacement(hParent, id);
    KeepICCommand(m_command, sizeof m_command, p4);
    // The repeated position of p1 and the -1 closing p2 are not used.
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_pointSize, &m_align, &m_fontStyle, nullptr);
    ParseDoubleList(p3, &m_max, &m_min, &m_step, &m_value);
    CreateICWindow();
    return 1;
}

BOOL CICDigital::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The number answers every channel and is stored as given, unclamped.
    return OnCommandOneValue(this, wParam, lParam, &m_value);
}

void CICDigital::OnLButtonDown(UINT, CPoint pt) {
    // Only the button column steps; the upper button ends above row h / 2.
    if (i64{pt.x} < i64{m_width} - (kDigitalButtonsWidth - 1)) {
        Default();
        return;
    }
    double v = pt.y < m_height / 2 ? m_value + m_step : m_value - m_step;
    if (std::isnan(v)) {
        // No number (a value or step that was none, or infinities that
        // cancel) lies below every bound: the step lands on the minimum.
        v = m_min;
    } else {
        if (v > m_max) v = m_max;
        if (v < m_min) v = m_min;  // a minimum above the maximum wins
    }
    m_value = v;
    if (!NotifyThenRun(m_command)) return;
    Repaint();
    Default();
}

void CICDigital::PaintIC(CDC&) {
    const i64 w = m_width, h = m_height;
    const int half = m_height / 2;

    FillBox(0, 0, m_width, m_height, 15, 15);

    char text[kNumberTextSize];
    FormatNumber(text, m_value);
    const int top = SaturateToInt(h / 2 - TruncateToInt(m_pointSize * kTextCentring));
    switch (m_align) {
        case 0:
            DrawTextAt(4, top, 0, 0, m_pointSize, m_fontStyle, text);
            break;
        case 1:
            DrawTextAt(SaturateToInt((w - 16) / 2), top, 0, 1, m_pointSize, m_fontStyle, text);
            break;
        case 2:
            DrawTextAt(SaturateToInt(w - 20), top, 0, 2, m_pointSize, m_fontStyle, text);
            break;
        default:
            break;  // no number
    }

    const int column = SaturateToInt(w - kDigitalButtonsWidth);
    FillBox(column, 0, kDigitalButtonsWidth, m_height, 7, 7);
    DrawBevel(0, 0, m_width, m_height, kShadowCode, kHighlightCode);  // sunk outer edge
    DrawBevel(1, 1, column, SaturateToInt(h - 2), kFaceCode,
              kFaceCode);  // face ring around the number
    const int buttonX = SaturateToInt(w - (kDigitalButtonsWidth - 1));
    const int buttonHeight = SaturateToInt(i64{half} - 1);
    const int arrowX = SaturateToInt(w - 9);
    DrawBevel(buttonX, 1, 16, buttonHeight, kHighlightCode, kShadowCode);
    FillArrowHead(2, 4, arrowX, SaturateToInt(h / 4 - 2), 0);  // up, apex on top
    DrawBevel(buttonX, half, 16, buttonHeight, kHighlightCode, kShadowCode);
    FillArrowHead(3, 4, arrowX, SaturateToInt(h - h / 4), 0);  // down, apex at the bottom
}
