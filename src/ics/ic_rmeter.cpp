#include "ics/ic_rmeter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/toolkit.h"
#include "ics/dial_math.h"

using namespace win;

namespace {

ICClassRegistration<CICRMeter, 3> registration("CICRMeter");

// Zone colours: green, yellow, red.
constexpr int kGreen = 10;
constexpr int kYellow = 14;
constexpr int kRed = 12;
// The bezels' dark grey, RGB(64, 64, 64).
constexpr int kBezelGrey = 0x404040;

}  // namespace

int CICRMeter::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_radius, &m_margin1, &m_margin2, &m_backColor, &m_scaleColor, &m_needleColor,
                 nullptr, &m_zoneWidth);
    ParseDoubleList(p3, &m_min, &m_max, &m_value, &m_zoneLow, &m_zoneHigh, &m_divisor,
                    &m_bezelStyle, nullptr);
    m_radius = ClampICExtent(m_radius);
    m_margin1 = ClampICExtent(m_margin1);
    m_margin2 = ClampICExtent(m_margin2);
    m_zoneWidth = ClampICExtent(m_zoneWidth);
    const std::int64_t side =
        2 * (std::int64_t{m_radius} + std::int64_t{m_margin1} + std::int64_t{m_margin2});
    m_width = m_height = static_cast<int>(std::clamp<std::int64_t>(side, 0, kMaxRMeterSide));
    m_divisions = 10;

    if (!CreateICWindow()) return 1;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // top of its siblings
    // The disc has its shape before its first paint too, so that not even
    // that paint shows square corners.
    SetDiscShape();
    return 1;
}

BOOL CICRMeter::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == static_cast<WPARAM>(ICCMD_GETVALUE)) {
        SetCommandValues(m_value, m_value, m_value, m_value);
    } else if (wParam == static_cast<WPARAM>(ICCMD_SETVALUE)) {
        // The needle follows at the next paint.
        GetCommandValues(&m_value, nullptr, nullptr, nullptr);
    } else if (wParam == static_cast<WPARAM>(ICCMD_REFRESH) && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CWnd::OnCommand(wParam, 0);
}

void CICRMeter::OnLButtonDown(UINT, CPoint) {
    ShowValueTip(m_value);
    Default();
}

void CICRMeter::OnLButtonUp(UINT, CPoint) {
    HideTrackingTip();
    Repaint();
    Default();
}

double CICRMeter::DisplayedValue() const {
    // A divisor of 0 would make every value infinite (or NaN for 0 itself);
    // the undivided value is the more useful picture.
    double d = m_divisor != 0.0 ? m_value / m_divisor : m_value;
    if (d > m_max) d = m_max;
    if (d < m_min) d = m_min;
    return d;
}

double CICRMeter::ScaleAngle(double v) const {
    const double f = (v - m_min) * kScaleDegrees / (m_max - m_min);
    // No extent, an infinite end or a NaN value: the minimum's end rather
    // than a point computed from NaN.
    return kScaleStartAngle - (std::isfinite(f) ? f : 0.0);
}

void CICRMeter::PaintIC(CDC&) {
    const int W = m_width;
    FillBox(0, 0, W + 1, W + 1, m_backColor, m_backColor);
    PaintBezel();
    PaintScale();
    PaintNeedle();
    SetDiscShape();
}

void CICRMeter::PaintBezel() {
    // The bezel rings are centred on the window shape's centre, one pixel
    // right of and below the scale's.
    const int half = m_width / 2;
    const int c = half + 1;
    if (m_bezelStyle == 1.0) {
        GradientRing(0, c, c, half + 1, 2, kBezelGrey, 15);
        return;
    }
    if (m_bezelStyle != 0.0) return;
    GradientRing(0, c, c, half, 3, 15, kBezelGrey);
    if (m_zoneLow == 0.0) return;

    const int cx = half, cy = half;
    const int r = m_radius - m_zoneWidth;  // both cut to the side, so no overflow
    // A ring whose inner edge lies beyond the window's corners covers none of
    // it; its region (twice the window's size or more) is not even made.
    const int inner = std::min(std::abs(r), std::abs(r - m_zoneWidth));
    if (inner >= m_width + 2) return;
    const int u = TruncateToInt(ScaleAngle(m_zoneLow));
    const int w = TruncateToInt(ScaleAngle(m_zoneHigh));
    FillRingSector(cx, cy, r, m_zoneWidth, u, static_cast<int>(kScaleStartAngle), kGreen);
    FillRingSector(cx, cy, r, m_zoneWidth, w, u, kYellow);
    FillRingSector(cx, cy, r, m_zoneWidth, static_cast<int>(kScaleEndAngle), w, kRed);
}

void CICRMeter::PaintScale() {
    const int cx = m_width / 2, cy = m_width / 2;
    const int R = m_radius;
    DrawArc(cx, cy, R, static_cast<int>(kScaleEndAngle), static_cast<int>(kScaleStartAngle),
            m_scaleColor);

    const int N = m_divisions;
    const double span = m_max - m_min;
    char text[kNumberTextSize];
    for (int i = 0; i <= N; ++i) {
        const double theta = i * (kScaleDegrees / N) + kScaleEndAngle;
        const DialPoint outer = DialPointAt(cx, cy, R + 1.0, theta);
        const DialPoint inner = DialPointAt(cx, cy, R - 5.0, theta);
        DrawLine(outer.x, outer.y, inner.x, inner.y, m_scaleColor);
        if (i % 2 != 0) continue;
        FormatNumber(text, m_max - span * i / N);
        const DialPoint at = DialPointAt(cx, cy, R - 12.0, theta);
        DrawDialLabel(TruncateToInt(theta), at.x, at.y, m_scaleColor, 10, 0, text);
    }
}

void CICRMeter::PaintNeedle() {
    const int cx = m_width / 2, cy = m_width / 2;
    const double a = ScaleAngle(DisplayedValue());
    const DialPoint tip = DialPointAt(cx, cy, m_radius - 6.0, a);
    const DialPoint left = DialPointAt(cx, cy, 3.0, a - 90);
    const DialPoint right = DialPointAt(cx, cy, 3.0, a + 90);
    FillTriangle(tip.x, tip.y, left.x, left.y, right.x, right.y, m_needleColor);
    GradientCircle(1, cx, cy, 6, 15, 8);
}

void CICRMeter::SetDiscShape() {
    // The same disc again would change nothing, and a large one costs a
    // region of as many rows at every paint.
    if (m_discSide == m_width) return;
    m_windowRegion.DeleteObject();
    if (!m_windowRegion.CreateEllipticRgn(0, 0, m_width + 2, m_width + 2)) return;
    m_discSide = m_width;
    // The window takes the region: it is no longer this object's to delete.
    SetWindowRgn(static_cast<HRGN>(m_windowRegion.Detach()), TRUE);
}
