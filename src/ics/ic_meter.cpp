#include "ics/ic_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/drawn_limits.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/clip_regions.h"
#include "draw/toolkit.h"
#include "ics/dial_math.h"

using namespace win;

namespace {

ICClassRegistration<CICMeter, 3> registration("CICMeter");

// A length made of the radius R and a margin M: R x r + M x m + (M / 2) x
// half + add.
struct MeterLength {
    int r, m, half, add;
    std::int64_t Of(std::int64_t R, std::int64_t M) const {
        return R * r + M * m + M / 2 * half + add;
    }
};

// A label at the end of the scale: at radius R and that angle (radians),
// moved by (dx, dy), aligned.
struct MeterEndLabel {
    double radians;
    int dx, dy, align;
};

// What one style is: the seven styles differ only in these numbers.
struct MeterStyle {
    MeterLength width;   // of R and the margin mx
    MeterLength height;  // of R and the margin my
    // The dial's centre: x from the left edge, or from the right one; y is
    // R + my + centreDy.
    MeterLength centreX;
    bool centreFromRight;
    int centreDy;
    double span;        // S
    double startAngle;  // theta0
    int bandMode;       // gradient mode of the band
    int bandOffset;     // r_band = R + bandOffset
    int bandSectors[2][2];
    int sectorCount;
    bool highFirst;                          // band runs high -> low
    int shortIn, shortOut, longIn, longOut;  // tick radii relative to R
    int needleOffset;                        // L = R + needleOffset
    double needleBase;                       // the needle at base + needleSign x f
    int needleSign;
    bool hubAtTop;  // the needle turns about (cx, cy - my) rather than the centre
    // Styles 0 to 2: the minimum, the maximum and the middle at
    // (cx + R x middleR + middleDx, cy + R x middleRy + middleDy); the others
    // label every other tick, turned.
    bool endLabels;
    MeterEndLabel low, high;
    int middleR, middleDx, middleRy, middleDy, middleAlign;
    bool ascending;  // turned labels run from the minimum (else from the maximum)
};

constexpr MeterEndLabel kNoLabel{0.0, 0, 0, 0};

// Styles 0 .. 6; larger styles take the size of style 6 and draw no dial.
// clang-format off
const MeterStyle kStyles[7] = {
    // width, height, centre x, from right, centre dy,
    // span, start, band mode, band offset, band sectors, sectors, high first,
    // short in/out, long in/out, needle offset, needle base/sign, hub at top,
    // end labels: low, high, middle (R, dx, Ry, dy, align); ascending
    {{2, 2, 0, 0}, {1, 2, 0, 10}, {1, 1, 0, 0}, false, 10,
     120, 30, 0, 5, {{30, 150}, {0, 0}}, 1, false,
     0, 5, -5, 5, -4, 150, -1, true,
     true, {2.6166666666666667, -2, 5, 0}, {0.5233333333333333, 2, 5, 2}, 0, 0, -1, 8, 1, false},
    {{1, 2, 0, 12}, {2, 2, 0, 0}, {0, 1, 0, 5}, false, 0,
     120, -60, 1, 5, {{-60, 60}, {0, 0}}, 1, true,
     0, 5, -5, 5, -8, -60, 1, false,
     true, {-1.0466666666666666, -10, -10, 2}, {1.0466666666666666, -15, -4, 2}, 1, -15, 0, -6, 2, false},
    {{1, 2, 0, 12}, {2, 2, 0, 0}, {0, 1, 0, 5}, true, 0,
     120, 120, 1, 5, {{120, 240}, {0, 0}}, 1, true,
     0, 5, -5, 5, -4, -120, -1, false,
     true, {4.1866666666666665, 15, -10, 1}, {2.0933333333333333, 15, -4, 1}, -1, 24, 0, -6, 2, false},
    {{2, 2, 0, 0}, {1, 2, 0, 10}, {1, 1, 0, 0}, false, 0,
     180, 0, 0, 0, {{88, 180}, {0, 92}}, 2, true,
     -5, 0, -10, 0, -4, 180, -1, false,
     false, kNoLabel, kNoLabel, 0, 0, 0, 0, 0, false},
    {{2, 2, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}, false, 0,
     180, 0, 0, 5, {{-1, 92}, {88, 181}}, 2, false,
     0, 5, -5, 5, -4, 180, -1, false,
     false, kNoLabel, kNoLabel, 0, 0, 0, 0, 0, false},
    {{1, 1, 1, 0}, {2, 2, 0, 0}, {0, 0, 1, 0}, false, 0,
     180, -90, 1, 5, {{-91, 2}, {-2, 91}}, 2, true,
     0, 5, -5, 5, -8, -90, 1, false,
     false, kNoLabel, kNoLabel, 0, 0, 0, 0, 0, true},
    {{1, 1, 1, 0}, {2, 2, 0, 0}, {0, 0, 1, 0}, true, 0,
     180, 90, 1, 5, {{89, 181}, {179, 271}}, 2, true,
     0, 5, -5, 5, -4, -90, -1, false,
     false, kNoLabel, kNoLabel, 0, 0, 0, 0, 0, false},
};
// clang-format on
// The round gauge: a shaped window with its own face, no background and no frame.
constexpr int kRoundGaugeStyle = 3;

}  // namespace

int CICMeter::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height, nullptr);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_radius, &m_marginX, &m_marginY, &m_backColor, &m_scaleColor, &m_needleColor,
                 &m_style, nullptr);
    ParseDoubleList(p3, &m_min, &m_max, &m_value, &m_lowColor, &m_highColor, &m_bandWidth,
                    &m_borderStyle, nullptr);
    m_divisions = 10;

    // A negative style keeps the script's size.
    if (m_style >= 0) {
        const MeterStyle& style = kStyles[std::min(m_style, 6)];
        m_width = ClampICSide(style.width.Of(m_radius, m_marginX));
        m_height = ClampICSide(style.height.Of(m_radius, m_marginY));
    }
    // Radii and margins beyond the largest side only draw outside the window;
    // held to that range (after the size is taken from them), no sum of them
    // in a paint overflows.
    for (int* v : {&m_radius, &m_marginX, &m_marginY})
        *v = std::clamp(*v, -kMaxMeterSide, kMaxMeterSide);
    m_bandWidth = HoldLength(m_bandWidth);
    CreateICWindow();
    // The round gauge has its shape before its first paint too, so that not
    // even that paint reaches outside it.
    if (m_hWnd && m_style == kRoundGaugeStyle)
        SetFaceShape(m_radius + m_marginX, m_radius + m_marginY);
    return 1;
}

BOOL CICMeter::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandOneValue(this, wParam, lParam, &m_value);
}

void CICMeter::OnLButtonDown(UINT, CPoint) {
    ShowValueTip(m_value);
    Default();
}

void CICMeter::OnLButtonUp(UINT, CPoint) {
    HideTrackingTip();
    Repaint();
    Default();
}

double CICMeter::ScaleOffset(double v, double span) const {
    const double f = (v - m_min) * span / (m_max - m_min);
    // No extent (or a range beyond the doubles): the needle rests at the
    // minimum's end rather than at a point computed from NaN.
    return std::isfinite(f) ? f : 0.0;
}

void CICMeter::PrepareToPaint() {
    if (m_value > m_max) m_value = m_max;
    if (m_value < m_min) m_value = m_min;
}

void CICMeter::PaintIC(CDC&) {
    const int W = m_width, H = m_height;
    const bool round = m_style == kRoundGaugeStyle;
    if (!round) FillBox(0, 0, W + 1, H + 1, m_backColor, m_backColor);

    if (m_style >= 0 && m_style <= 6) {
        const MeterStyle& style = kStyles[m_style];
        const int x = static_cast<int>(style.centreX.Of(m_radius, m_marginX));
        PaintDial(style.centreFromRight ? W - x : x, m_radius + m_marginY + style.centreDy);
    }

    // The border style is read as a number: only the whole styles frame.
    const double b = m_borderStyle;
    if (!round && (b == 1.0 || b == 2.0 || b == 3.0)) DrawFrame(static_cast<int>(b), W, H);
}

void CICMeter::PaintDial(int cx, int cy) {
    const MeterStyle& style = kStyles[m_style];
    const int R = m_radius;

    if (m_style == kRoundGaugeStyle) {
        GradientCircle(1, cx, cy, 16, 9, 9);
        FillMeterFace(cx, cy, R + m_marginX, m_marginX, 9);
        GradientCircle(1, cx, cy, 14, m_backColor, m_backColor);
        FillMeterFace(cx, cy, R + m_marginX - 2, m_marginX - 2, m_backColor);
    }

    const int low = TruncateToInt(m_lowColor), high = TruncateToInt(m_highColor);
    const int colour1 = style.highFirst ? high : low;
    const int colour2 = style.highFirst ? low : high;
    for (int s = 0; s < style.sectorCount; ++s) {
        GradientRingSector(style.bandMode, cx, cy, R + style.bandOffset, TruncateToInt(m_bandWidth),
                           style.bandSectors[s][0], style.bandSectors[s][1], colour1, colour2);
    }

    for (int i = 0; i <= m_divisions; ++i) {
        const DialRay ray(style.startAngle + i * style.span / m_divisions);
        DialPoint a = ray.At(cx, cy, R + style.shortIn);
        DialPoint b = ray.At(cx, cy, R + style.shortOut);
        DrawLine(a.x, a.y, b.x, b.y, m_scaleColor);
        if (i % 2 == 0) {
            a = ray.At(cx, cy, R + style.longIn);
            b = ray.At(cx, cy, R + style.longOut);
            DrawLine(a.x, a.y, b.x, b.y, m_scaleColor);
        }
    }

    PaintLabels(cx, cy);

    const double f = ScaleOffset(m_value, style.span);
    const double needleAngle = style.needleSign > 0 ? f + style.needleBase : style.needleBase - f;
    const DialPoint tip = DialPointAt(cx, cy, R + style.needleOffset, needleAngle);
    const int hx = cx, hy = style.hubAtTop ? cy - m_marginY : cy;
    FillTriangle(hx, hy - 3, hx, hy + 3, tip.x, tip.y, m_needleColor);
    FillTriangle(hx - 3, hy, hx + 3, hy, tip.x, tip.y, m_needleColor);
    GradientCircle(1, hx, hy, 6, 15, 0);

    if (m_style == kRoundGaugeStyle) SetFaceShape(cx, cy);
}

void CICMeter::PaintLabels(int cx, int cy) {
    const MeterStyle& style = kStyles[m_style];
    const int R = m_radius;
    char text[kNumberTextSize];
    const double middle = m_min + (m_max - m_min) * 0.5;
    auto label = [&](int x, int y, int align, double value) {
        FormatNumber(text, value);
        DrawLabel(x, y, m_scaleColor, align, text);
    };

    if (style.endLabels) {
        for (const auto& [end, value] :
             {std::pair{style.low, m_min}, std::pair{style.high, m_max}}) {
            const DialPoint at = DialPointAtRadians(cx, cy, R, end.radians);
            label(at.x + end.dx, at.y + end.dy, end.align, value);
        }
        // The middle of the scale stands at a tick only with an even count.
        if (m_divisions % 2 == 0)
            label(cx + R * style.middleR + style.middleDx, cy + R * style.middleRy + style.middleDy,
                  style.middleAlign, middle);
        return;
    }

    // The other styles: turned labels at the even ticks.
    for (int i = 0; i <= m_divisions; i += 2) {
        const double theta = style.startAngle + i * style.span / m_divisions;
        const double step = (m_max - m_min) * i / m_divisions;
        FormatNumber(text, style.ascending ? m_min + step : m_max - step);
        DialPoint at;
        if (m_style == kRoundGaugeStyle) {
            at = {TruncateToInt(cx + (R - 25) * std::cos(theta * kDialRadians)),
                  TruncateToInt(cy - (R - 21) * std::sin(theta * kDialRadians))};
        } else {
            at = DialPointAt(cx, cy, R + 11, theta);
        }
        DrawDialLabel(TruncateToInt(theta), at.x, at.y, m_scaleColor, 10, 0, text);
    }
}

void CICMeter::FillMeterFace(int cx, int cy, int r, int d, int colour) {
    const int saved = SaveDC(g_drawDC);
    HRGN disc = CreateLogicalEllipticRgn(cx - r, cy - r, cx + r, cy + r);
    HRGN box = CreateLogicalRoundRectRgn(cx - r, cy - r, cx + r, cy + d, 20, 20);
    if (disc && box) {
        SelectClipRgn(g_drawDC, disc);
        ExtSelectClipRgn(g_drawDC, box, RGN_AND);
        FillBox(cx - r, cy - r, 2 * r + 1, r + d + 1, colour, colour);
    }
    RestoreDC(g_drawDC, saved);
    if (disc) DeleteObject(disc);
    if (box) DeleteObject(box);
}

void CICMeter::SetFaceShape(int cx, int cy) {
    const int outer = m_radius + m_marginX;
    for (CRgn& rgn : m_faceRegion) rgn.DeleteObject();
    m_faceRegion[0].CreateRoundRectRgn(cx - outer, cy - outer, cx + outer, cy + m_marginX, 20, 20);
    m_faceRegion[1].CreateEllipticRgn(cx - 16, cy - 16, cx + 16, cy + 16);
    m_faceRegion[2].CreateEllipticRgn(cx - outer, cy - outer, cx + outer, cy + outer);
    // The window takes the region it is given, so the shape is a new one.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(shape, m_faceRegion[0], m_faceRegion[1], RGN_OR);
    CombineRgn(shape, shape, m_faceRegion[2], RGN_AND);
    SetWindowRgn(shape, TRUE);
}
