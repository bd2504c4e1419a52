#include "ics/ic_lamp.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICLamp, 2> registration("CICLamp");

// The round lamp's rim shades from white to RGB(64, 64, 64).
constexpr int kRimGrey = 0x404040;
// The bulb is this much smaller than the rim, leaving a band of the frame
// colour between them.
constexpr int kBulbInset = 7;
// Lighter and darker bezel edges and the dim shading of unlit lamps.
constexpr int kBezelShade = 80;
constexpr int kUnlitInner = 80;
constexpr int kUnlitOuter = 150;

}  // namespace

int CICLamp::CreateIC(const char* p1, const char* p2, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_lampColor0, &m_lampColor1, &m_lampColor2, &m_frameColor, &m_radius,
                 &m_value, nullptr, &m_style);
    if (m_style == 0) {
        // The script's w rounded down to even; h is not used.
        m_radius = std::clamp(m_radius, 0, kMaxLampSide / 2);
        m_width = m_height = 2 * m_radius;
    }
    // The three lamps take three whole cells along their row or column.
    if (m_style == 2) m_width = m_width / 3 * 3;
    if (m_style == 3) m_height = m_height / 3 * 3;
    if (CreateICWindow() && m_style == 0) SetRoundShape();
    return 1;
}

BOOL CICLamp::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == static_cast<WPARAM>(ICCMD_GETVALUE)) {
        const double v = m_value;
        SetCommandValues(v, v, v, v);
    } else if (wParam == static_cast<WPARAM>(ICCMD_SETVALUE)) {
        double v = 0.0;
        GetCommandValues(&v, nullptr, nullptr, nullptr);
        m_value = TruncateToInt(v);  // 1.9 is lamp 1; NaN reads as 0
        Repaint();
    } else if (wParam == static_cast<WPARAM>(ICCMD_REFRESH) && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CWnd::OnCommand(wParam, 0);
}

bool CICLamp::LitColour(int* colour) const {
    if (m_value < 0) return false;
    *colour = m_value == 0 ? m_lampColor0 : m_value == 1 ? m_lampColor1 : m_lampColor2;
    return true;
}

void CICLamp::SetRoundShape() {
    m_shape.DeleteObject();
    if (!m_shape.CreateEllipticRgn(0, 0, m_width, m_height)) return;
    // The window takes the region: it is no longer this object's to delete.
    SetWindowRgn(static_cast<HRGN>(m_shape.Detach()), TRUE);
}

void CICLamp::PaintIC(CDC&) {
    FillBox(0, 0, m_width + 1, m_height + 1, m_frameColor, m_frameColor);
    switch (m_style) {
        case 0:
            PaintRound();
            break;
        case 1:
            PaintSquare();
            break;
        case 2:
            PaintThree(true, m_width / 3);
            break;
        case 3:
            PaintThree(false, m_height / 3);
            break;
        default:
            break;  // only the background
    }
}

void CICLamp::PaintRound() {
    const int r = m_radius;
    GradientRing(0, r, r, r, 3, 15, kRimGrey);
    int colour;
    // A radius of kBulbInset or less leaves no room for a bulb.
    if (LitColour(&colour) && r > kBulbInset) ShadeBall(r, r, r - kBulbInset, 0, 0, 15, colour);
    SetRoundShape();
}

void CICLamp::PaintSquare() {
    const int w = m_width, h = m_height;
    int colour;
    if (LitColour(&colour)) ShadeBox(5, 0, 0, w, h, 0, 0, 0, 0, 15, colour);
    DrawLampBezel(0, 0, w, h);
}

void CICLamp::PaintThree(bool row, int cell) {
    const int colours[3] = {m_lampColor0, m_lampColor1, m_lampColor2};
    // A row holds lamps 0, 1, 2 from the left; a column holds lamp 2 at the
    // top and lamp 0 at the bottom.
    auto origin = [&](int lamp, int* x, int* y) {
        *x = row ? lamp * cell : 0;
        *y = row ? 0 : (2 - lamp) * cell;
    };
    const int w = row ? cell : m_width, h = row ? m_height : cell;
    for (int lamp = 0; lamp < 3; ++lamp) {
        int x, y;
        origin(lamp, &x, &y);
        const int c = colours[lamp];
        ShadeBox(5, x, y, w, h, 0, 0, 0, 0, static_cast<int>(DarkenColor(c, kUnlitInner)),
                 static_cast<int>(DarkenColor(c, kUnlitOuter)));
    }
    if (m_value >= 0 && m_value <= 2) {
        int x, y;
        origin(m_value, &x, &y);
        ShadeBox(5, x, y, w, h, 0, 0, 0, 0, 15, colours[m_value]);
    }
    for (int lamp = 0; lamp < 3; ++lamp) {
        int x, y;
        origin(lamp, &x, &y);
        DrawLampBezel(x, y, w, h);
    }
}

void CICLamp::DrawLampBezel(int x, int y, int w, int h) {
    const int F = m_frameColor;
    const int L = static_cast<int>(LightenColor(F, kBezelShade));
    const int D = static_cast<int>(DarkenColor(F, kBezelShade));
    DrawBevel(x, y, w, h, L, D);
    DrawBevel(x + 1, y + 1, w - 2, h - 2, L, D);
    DrawBevel(x + 2, y + 2, w - 4, h - 4, F, F);
    DrawBevel(x + 3, y + 3, w - 6, h - 6, F, F);
    DrawBevel(x + 4, y + 4, w - 8, h - 8, D, L);
}
