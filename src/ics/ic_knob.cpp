#include "ics/ic_knob.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/drawn_limits.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/toolkit.h"
#include "ics/dial_math.h"

using namespace win;

namespace {

ICClassRegistration<CICKnob, 4> registration("CICKnob");

// The double nearest 1 / 300: turns the 300 degrees of the scale into a fraction.
constexpr double kPerScaleDegree = 0.0033333333333333335;
// Radian angles of the min and max labels.
constexpr double kMinLabelRadians = 4.1866666666666665;
constexpr double kMaxLabelRadians = -1.0466666666666666;
// The bezel's dark side.
constexpr int kBezelDark = 0x404040;
// A press within this many pixels (exclusive) of a style 2 dot grabs it.
constexpr int kGrabDistance = 5;

// A number that reads as infinite or NaN ("inf", "nan", "1e999") is a bad
// number, and bad numbers read as 0.
double Finite(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// The point halfway between two, each coordinate the integer half of the sum.
DialPoint Midpoint(DialPoint a, DialPoint b) {
    return {SaturateToInt((static_cast<std::int64_t>(a.x) + b.x) / 2),
            SaturateToInt((static_cast<std::int64_t>(a.y) + b.y) / 2)};
}

DialPoint Offset(DialPoint p, DialPoint d, int sign) {
    return {SaturateToInt(static_cast<std::int64_t>(p.x) + sign * static_cast<std::int64_t>(d.x)),
            SaturateToInt(static_cast<std::int64_t>(p.y) + sign * static_cast<std::int64_t>(d.y))};
}

void Line(DialPoint a, DialPoint b, int colour) {
    DrawLine(a.x, a.y, b.x, b.y, colour);
}

// v cut to a multiple of step toward zero; a step of 0, or one so small that
// the count of steps has no finite value, leaves v as it is.
double CutToStep(double v, double step) {
    const double steps = v / step;
    return std::isfinite(steps) ? std::trunc(steps) * step : v;
}

}  // namespace

int CICKnob::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4, HWND hParent,
                      int id) {
    SetPlacement(hParent, id);
    m_dragging = 0;
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height, nullptr, &m_style);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_radius, &m_bezelWidth, &m_scaleGap, &m_knobColor, &m_scaleColor,
                 &m_pointerColor, &m_divisions);
    ParseDoubleList(p3, &m_min, &m_max, &m_value, &m_step, &m_scale);
    m_min = Finite(m_min);
    m_max = Finite(m_max);
    m_value = Finite(m_value);
    m_step = Finite(m_step);
    m_scale = Finite(m_scale);
    KeepICCommand(m_command, sizeof m_command, p4);
    m_coarse = m_value;
    m_fine = 0.0;

    const std::int64_t side =
        2 * (static_cast<std::int64_t>(m_radius) + m_bezelWidth + m_scaleGap) + 10;
    m_width = m_height = static_cast<int>(std::clamp<std::int64_t>(side, 0, kMaxKnobSide));
    // The size is taken; beyond the window the dial's lengths draw nothing.
    m_radius = HoldLength(std::int64_t{m_radius});
    m_bezelWidth = HoldLength(std::int64_t{m_bezelWidth});
    m_scaleGap = HoldLength(std::int64_t{m_scaleGap});
    // The 10 pixels below the dial carry the labels.
    CreateICWindow(m_width, m_width + 10);
    return 1;
}

BOOL CICKnob::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ICCMD_GETVALUE) {
        const double v = m_scale * m_value;
        SetCommandValues(v, v, v, v);
    } else if (wParam == ICCMD_SETVALUE) {
        double v;
        GetCommandValues(&v, nullptr, nullptr, nullptr);
        // A set that gives no finite value (a scale of 0, NaN, infinities)
        // keeps the value the knob has.
        const double value = v / m_scale;
        if (std::isfinite(value)) m_value = value;
        Repaint();
    } else if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CStatic::OnCommand(wParam, 0);
}

// ---- Angles ------------------------------------------------------------------------

double CICKnob::ScaleAngle(double v) const {
    const double a = kScaleStartAngle - (v - m_min) * kScaleDegrees / (m_max - m_min);
    return std::isfinite(a) ? a : kScaleStartAngle;
}

double CICKnob::PositionAngle(double v) const {
    const double a = kScaleStartAngle - v * kScaleDegrees / m_divisions;
    return std::isfinite(a) ? a : kScaleStartAngle;
}

double CICKnob::TickAngle(int i) const {
    // A scale of no divisions has its one tick where position 0 points.
    if (m_divisions == 0) return kScaleStartAngle;
    return i * (kScaleDegrees / m_divisions) + kScaleEndAngle;
}

// ---- Mouse -------------------------------------------------------------------------

void CICKnob::OnLButtonDown(UINT, CPoint pt) {
    const std::int64_t x = pt.x, y = pt.y;
    auto hits = [&](DialPoint c) {
        const std::int64_t dx = x - c.x, dy = y - c.y;
        return -kGrabDistance < dx && dx < kGrabDistance && -kGrabDistance < dy &&
               dy < kGrabDistance;
    };
    const int cx = m_width / 2, cy = m_width / 2;
    const double R = m_radius;
    if (hits(DialPointAt(cx, cy, R - 8, ScaleAngle(m_coarse)))) m_grabbed = 1;
    if (hits(DialPointAt(cx, cy, R - 24, ScaleAngle(m_fine)))) m_grabbed = 2;
    CaptureMouse(m_hWnd);
    m_dragging = 1;
    ShowTipAtCorner("value =?");
    Default();
}

void CICKnob::OnMouseMove(UINT, CPoint pt) {
    if (m_dragging == 1 && TurnTo(pt.x, pt.y)) {
        SetICTipText("value = %f", m_scale * m_value);
        Repaint();
    }
    Default();
}

bool CICKnob::TurnTo(int x, int y) {
    const int half = m_width / 2;
    double dx = static_cast<double>(x) - half;
    const double dy = static_cast<double>(half) - y;
    if (dx == 0) dx = 0.0001;
    // Degrees clockwise from straight down: 90 left, 180 up, 270 right.
    double a = std::atan(dy / dx) * kDialDegrees;
    if (dx < 0) {
        a = 90 - a;
    } else if (dx > 0) {
        a = 270 - a;
    }
    // The gap at the bottom belongs to the nearer end.
    if (a < 30) {
        a = 30;
    } else if (a > 330) {
        a = 330;
    }
    const double t = a - 30;
    const double span = m_max - m_min;
    // The jump limit is a share of the scale's extent, also when the scale
    // runs from a higher minimum down to a lower maximum.
    const double limit = 0.15 * std::fabs(span);

    // Each style's rule gives the new value or rejects the move; a pointer
    // far from the current value moves nothing, so the value never leaps
    // across the gap, and no value without a finite number is taken.
    switch (m_style) {
        case 0: {
            const double target = t * span * kPerScaleDegree + m_min;
            if (std::fabs(m_value - target) > limit) return false;
            const double value = CutToStep(target, m_step);
            if (!std::isfinite(value)) return false;
            m_value = value;
            return true;
        }
        case 1:
        case 3: {
            const double target = t * m_divisions * kPerScaleDegree;
            if (std::fabs(m_value - target) > 0.35 * m_divisions) return false;
            m_value = std::trunc(target + 0.5);
            return true;
        }
        case 2: {
            const double candidate = CutToStep(t * span * kPerScaleDegree, m_step) + m_min;
            double coarse = m_coarse, fine = m_fine;
            if (m_grabbed == 1) {
                if (std::fabs(m_coarse - candidate) > limit) return false;
                coarse = candidate;
            } else if (m_grabbed == 2) {
                if (std::fabs(m_fine - candidate) > limit) return false;
                fine = candidate;
            } else {
                return false;
            }
            const double value = coarse + 0.1 * fine;
            if (!std::isfinite(value)) return false;
            m_coarse = coarse;
            m_fine = fine;
            m_value = value;
            return true;
        }
        default:
            return false;
    }
}

void CICKnob::OnLButtonUp(UINT, CPoint) {
    ReleaseCapture();
    m_dragging = 0;
    HideTrackingTip();
    if (NotifyThenRun(m_command)) Default();
}

// ---- Paint -------------------------------------------------------------------------

void CICKnob::PaintIC(CDC&) {
    const int W = m_width;
    FillBox(0, 0, W + 1, W + 11, 7, 7);
    const int cx = W / 2, cy = W / 2;
    switch (m_style) {
        case 0:
            PaintKnob(cx, cy);
            break;
        case 1:
            PaintSwitch(cx, cy);
            break;
        case 2:
            PaintDoubleKnob(cx, cy);
            break;
        case 3:
            PaintPointerKnob(cx, cy);
            break;
        default:
            break;
    }
}

void CICKnob::PaintBezel(int cx, int cy) {
    GradientRing(0, cx, cy, SaturateToInt(static_cast<std::int64_t>(m_radius) + m_bezelWidth),
                 m_bezelWidth, 15, kBezelDark);
}

// Scale arc, ticks and the min and max labels of styles 0 and 2.
void CICKnob::PaintScale(int cx, int cy) {
    const std::int64_t R = m_radius, b = m_bezelWidth, g = m_scaleGap;
    const double inner = static_cast<double>(R + b + g);
    DrawArc(cx, cy, SaturateToInt(R + b + g), static_cast<int>(kScaleEndAngle),
            static_cast<int>(kScaleStartAngle), m_scaleColor);
    if (m_divisions <= kMaxDrawnDivisions) {
        for (int i = 0; i <= m_divisions; ++i) {
            const double theta = TickAngle(i);
            Line(DialPointAt(cx, cy, inner, theta), DialPointAt(cx, cy, inner + 5, theta),
                 m_scaleColor);
        }
    }
    char text[kNumberTextSize];
    const double labelRadius = static_cast<double>(R + g);
    const DialPoint lo = DialPointAtRadians(cx, cy, labelRadius, kMinLabelRadians);
    const DialPoint hi = DialPointAtRadians(cx, cy, labelRadius, kMaxLabelRadians);
    FormatNumber(text, m_min);
    DrawLabel(SaturateToInt(static_cast<std::int64_t>(lo.x) - 4),
              SaturateToInt(static_cast<std::int64_t>(lo.y) + 8), m_scaleColor, 0, text);
    FormatNumber(text, m_max);
    DrawLabel(SaturateToInt(static_cast<std::int64_t>(hi.x) + 4),
              SaturateToInt(static_cast<std::int64_t>(hi.y) + 8), m_scaleColor, 2, text);
}

void CICKnob::PaintKnob(int cx, int cy) {
    const int R = m_radius;
    GradientCircle(0, cx, cy, R, static_cast<int>(LightenColor(m_knobColor, 50)), m_knobColor);
    PaintBezel(cx, cy);
    PaintScale(cx, cy);
    const DialPoint p = DialPointAt(cx, cy, R - 10.0, ScaleAngle(m_value));
    FillEllipse(p.x, p.y, 3, 3, m_pointerColor, m_pointerColor);
}

void CICKnob::PaintSwitch(int cx, int cy) {
    const std::int64_t R = m_radius, b = m_bezelWidth, g = m_scaleGap;
    GradientCircle(0, cx, cy, m_radius, static_cast<int>(DarkenColor(m_knobColor, 50)),
                   m_knobColor);
    PaintBezel(cx, cy);
    DrawArc(cx, cy, SaturateToInt(R + b + g + 2), static_cast<int>(kScaleEndAngle),
            static_cast<int>(kScaleStartAngle), m_scaleColor);
    if (m_divisions <= kMaxDrawnDivisions) {
        const double inner = static_cast<double>(R + b + g);
        for (int i = 0; i <= m_divisions; ++i) {
            const double theta = TickAngle(i);
            const DialPoint m =
                Midpoint(DialPointAt(cx, cy, inner, theta), DialPointAt(cx, cy, inner + 5, theta));
            FillEllipse(m.x, m.y, 2, 2, m_scaleColor, m_scaleColor);
        }
    }

    // The lever across the body, its light side toward the light, which
    // changes sides at the middle position.
    const double theta = PositionAngle(m_value);
    const double r = static_cast<double>(R - 2);
    const DialPoint tip = DialPointAt(cx, cy, r, theta), tail = DialPointAt(cx, cy, r, theta + 180);
    const DialPoint d = {TruncateToInt(4 * std::cos((90 - theta) * kDialRadians)),
                         TruncateToInt(4 * std::sin((90 - theta) * kDialRadians))};
    const bool lowerHalf = m_divisions / 2 > m_value;
    const int light = lowerHalf ? 15 : 8, dark = lowerHalf ? 8 : 15;
    Line(Offset(tail, d, 1), Offset(tip, d, 1), light);
    Line(Offset(tail, d, 1), Offset(tail, d, -1), dark);
    Line(Offset(tail, d, -1), Offset(tip, d, -1), dark);
    Line(Offset(tip, d, 1), Offset(tip, d, -1), light);

    const DialPoint mark = DialPointAt(cx, cy, static_cast<double>(R - 8), theta);
    FillEllipse(mark.x, mark.y, 2, 2, m_pointerColor, m_pointerColor);
}

void CICKnob::PaintDoubleKnob(int cx, int cy) {
    if (m_coarse < m_min) m_coarse = m_min;
    if (m_coarse > m_max) m_coarse = m_max;
    if (m_fine < m_min) m_fine = m_min;
    if (m_fine > m_max) m_fine = m_max;

    const std::int64_t R = m_radius;
    const int light = static_cast<int>(LightenColor(m_knobColor, 50));
    const int dark = static_cast<int>(DarkenColor(m_knobColor, 50));
    GradientCircle(0, cx, cy, m_radius, dark, light);
    PaintBezel(cx, cy);
    GradientCircle(0, cx, cy, SaturateToInt(R - 15), light, dark);
    GradientRing(0, cx, cy, SaturateToInt(R - 15), 2, 15, kBezelDark);
    PaintScale(cx, cy);
    const DialPoint coarse = DialPointAt(cx, cy, static_cast<double>(R - 8), ScaleAngle(m_coarse));
    FillEllipse(coarse.x, coarse.y, 4, 4, m_pointerColor, m_pointerColor);
    const DialPoint fine = DialPointAt(cx, cy, static_cast<double>(R - 24), ScaleAngle(m_fine));
    FillEllipse(fine.x, fine.y, 4, 4, m_pointerColor, m_pointerColor);
}

void CICKnob::PaintPointerKnob(int cx, int cy) {
    // The body has its own fixed size, whatever the radius.
    const int bx = SaturateToInt(static_cast<std::int64_t>(cx) + 1);
    const int by = SaturateToInt(static_cast<std::int64_t>(cy) + 1);
    FillEllipse(bx, by, 30, 30, m_knobColor, m_knobColor);
    GradientRing(0, bx, by, 32, 2, 15, kBezelDark);
    if (m_divisions <= kMaxDrawnDivisions) {
        for (int i = 0; i <= m_divisions; ++i) {
            const double theta = TickAngle(i);
            const DialPoint m =
                Midpoint(DialPointAt(cx, cy, 20, theta), DialPointAt(cx, cy, 25, theta));
            FillEllipse(m.x + 1, m.y + 1, 2, 2, 15, 15);
            FillEllipse(m.x, m.y, 2, 2, 8, 8);
        }
    }
    ShadeBall(cx, cy, 18, 0, 0, 15, m_scaleColor);
    const std::int64_t length = static_cast<std::int64_t>(m_radius) + m_bezelWidth + m_scaleGap - 5;
    DrawNeedle(cx, cy, SaturateToInt(length), 14, TruncateToInt(PositionAngle(m_value)), 15,
               m_scaleColor);
}
