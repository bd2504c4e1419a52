#include "ics/ic_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/drawn_limits.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/clip_regions.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICMeter, 3> registration("CICMeter");

// The dial's degrees-to-radians factor (3.14 / 180).
constexpr double kDialRadians = 0.017444444444444446;

struct MeterStyle {
    double span;        // S
    double startAngle;  // theta0
    int bandMode;       // gradient mode of the band
    int bandOffset;     // r_band = R + bandOffset
    int bandSectors[2][2];
    int sectorCount;
    bool highFirst;                          // band runs high -> low
    int shortIn, shortOut, longIn, longOut;  // tick radii relative to R
    int needleOffset;                        // L = R + needleOffset
};

// Styles 0 .. 6.
const MeterStyle kStyles[7] = {
    {120, 30, 0, 5, {{30, 150}, {0, 0}}, 1, false, 0, 5, -5, 5, -4},
    {120, -60, 1, 5, {{-60, 60}, {0, 0}}, 1, true, 0, 5, -5, 5, -8},
    {120, 120, 1, 5, {{120, 240}, {0, 0}}, 1, true, 0, 5, -5, 5, -4},
    {180, 0, 0, 0, {{88, 180}, {0, 92}}, 2, true, -5, 0, -10, 0, -4},
    {180, 0, 0, 5, {{-1, 92}, {88, 181}}, 2, false, 0, 5, -5, 5, -4},
    {180, -90, 1, 5, {{-91, 2}, {-2, 91}}, 2, true, 0, 5, -5, 5, -8},
    {180, 90, 1, 5, {{89, 181}, {179, 271}}, 2, true, 0, 5, -5, 5, -4},
};

}  // namespace

int CICMeter::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height, nullptr);
    ParseIntList(p2, &m_radius, &m_marginX, &m_marginY, &m_backColor, &m_scaleColor, &m_needleColor,
                 &m_style, nullptr);
    ParseDoubleList(p3, &m_min, &m_max, &m_value, &m_lowColor, &m_highColor, &m_bandWidth,
                    &m_borderStyle, nullptr);
    m_divisions = 10;

    const std::int64_t R = m_radius, mx = m_marginX, my = m_marginY;
    if (m_style == 0 || m_style == 3) {
        m_width = ClampICSide(2 * (R + mx));
        m_height = ClampICSide(R + 2 * my + 10);
    } else if (m_style == 1 || m_style == 2) {
        m_width = ClampICSide(R + 2 * mx + 12);
        m_height = ClampICSide(2 * (R + my));
    } else if (m_style == 4) {
        m_width = ClampICSide(2 * (R + mx));
        m_height = ClampICSide(R + my + my / 2);
    } else if (m_style >= 5) {
        m_width = ClampICSide(R + mx + mx / 2);
        m_height = ClampICSide(2 * (R + my));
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
    if (m_hWnd && m_style == 3) SetFaceShape(m_radius + m_marginX, m_radius + m_marginY);
    return 1;
}

BOOL CICMeter::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandOneValue(this, wParam, lParam, &m_value);
}

void CICMeter::OnLButtonDown(UINT, CPoint) {
    char text[kMeterTipTextSize];
    std::snprintf(text, sizeof text, "value = %f", m_value);
    POINT origin{0, 0};
    ClientToScreen(&origin);
    ShowTrackingTip(origin.x + 2, origin.y - 18, text);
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
    if (m_style != 3) FillBox(0, 0, W + 1, H + 1, m_backColor, m_backColor);

    const int R = m_radius;
    switch (m_style) {
        case 0:
            PaintDial(R + m_marginX, R + m_marginY + 10);
            break;
        case 1:
            PaintDial(m_marginX + 5, R + m_marginY);
            break;
        case 2:
            PaintDial(W - m_marginX - 5, R + m_marginY);
            break;
        case 3:
        case 4:
            PaintDial(R + m_marginX, R + m_marginY);
            break;
        case 5:
            PaintDial(m_marginX / 2, R + m_marginY);
            break;
        case 6:
            PaintDial(W - m_marginX / 2, R + m_marginY);
            break;
        default:
            break;
    }

    // The border style is read as a number: only the whole styles frame.
    const double b = m_borderStyle;
    if (m_style != 3 && (b == 1.0 || b == 2.0 || b == 3.0)) DrawFrame(static_cast<int>(b), W, H);
}

namespace {

struct DialPoint {
    int x, y;
};

DialPoint PointAt(int cx, int cy, double r, double radians) {
    return {TruncateToInt(cx + r * std::cos(radians)), TruncateToInt(cy - r * std::sin(radians))};
}

DialPoint ScalePoint(int cx, int cy, double r, double degrees) {
    return PointAt(cx, cy, r, degrees * kDialRadians);
}

// A direction of the dial, its cosine and sine taken once for every point
// along it (a tick's two or four ends).
struct DialRay {
    double cos, sin;
    explicit DialRay(double degrees)
        : cos(std::cos(degrees * kDialRadians)), sin(std::sin(degrees * kDialRadians)) {}
    DialPoint At(int cx, int cy, double r) const {
        return {TruncateToInt(cx + r * cos), TruncateToInt(cy - r * sin)};
    }
};

}  // namespace

void CICMeter::PaintDial(int cx, int cy) {
    const MeterStyle& style = kStyles[m_style];
    const int R = m_radius;

    if (m_style == 3) {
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
    double needleAngle = 0.0;
    switch (m_style) {
        case 0:
            needleAngle = 150 - f;
            break;
        case 1:
            needleAngle = f - 60;
            break;
        case 2:
            needleAngle = -120 - f;
            break;
        case 3:
        case 4:
            needleAngle = 180 - f;
            break;
        case 5:
            needleAngle = f - 90;
            break;
        case 6:
            needleAngle = -90 - f;
            break;
    }
    const DialPoint tip = ScalePoint(cx, cy, R + style.needleOffset, needleAngle);
    const int hx = cx, hy = m_style == 0 ? cy - m_marginY : cy;
    FillTriangle(hx, hy - 3, hx, hy + 3, tip.x, tip.y, m_needleColor);
    FillTriangle(hx - 3, hy, hx + 3, hy, tip.x, tip.y, m_needleColor);
    GradientCircle(1, hx, hy, 6, 15, 0);

    if (m_style == 3) SetFaceShape(cx, cy);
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

    switch (m_style) {
        case 0: {
            const DialPoint lo = PointAt(cx, cy, R, 2.6166666666666667);
            const DialPoint hi = PointAt(cx, cy, R, 0.5233333333333333);
            label(lo.x - 2, lo.y + 5, 0, m_min);
            label(hi.x + 2, hi.y + 5, 2, m_max);
            if (m_divisions % 2 == 0) label(cx, cy - R + 8, 1, middle);
            return;
        }
        case 1: {
            const DialPoint lo = PointAt(cx, cy, R, -1.0466666666666666);
            const DialPoint hi = PointAt(cx, cy, R, 1.0466666666666666);
            label(lo.x - 10, lo.y - 10, 2, m_min);
            label(hi.x - 15, hi.y - 4, 2, m_max);
            label(cx + R - 15, cy - 6, 2, middle);
            return;
        }
        case 2: {
            const DialPoint lo = PointAt(cx, cy, R, 4.1866666666666665);
            const DialPoint hi = PointAt(cx, cy, R, 2.0933333333333333);
            label(lo.x + 15, lo.y - 10, 1, m_min);
            label(hi.x + 15, hi.y - 4, 1, m_max);
            label(cx - R + 24, cy - 6, 2, middle);
            return;
        }
        default:
            break;
    }

    // Styles 3 to 6: turned labels at the even ticks.
    for (int i = 0; i <= m_divisions; i += 2) {
        const double theta = style.startAngle + i * style.span / m_divisions;
        const double step = (m_max - m_min) * i / m_divisions;
        FormatNumber(text, m_style == 5 ? m_min + step : m_max - step);
        DialPoint at;
        if (m_style == 3) {
            at = {TruncateToInt(cx + (R - 25) * std::cos(theta * kDialRadians)),
                  TruncateToInt(cy - (R - 21) * std::sin(theta * kDialRadians))};
        } else {
            at = ScalePoint(cx, cy, R + 11, theta);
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
