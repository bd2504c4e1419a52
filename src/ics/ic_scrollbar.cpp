#include "ics/ic_scrollbar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICScrollBar, 4> registration("CICScrollBar");

using i64 = std::int64_t;

// The last track position; positions run from 0 to it.
constexpr double kTrackEnd = 10.0;
// A single thumb follows only a pointer that stays this near it.
constexpr double kJumpLimit = 1.5;

// A position that is not >= 0 (NaN included) is 0, one beyond the end is
// the end.
double ClampPosition(double pos) {
    if (!(pos >= 0.0)) return 0.0;
    if (pos > kTrackEnd) return kTrackEnd;
    return pos;
}

// trunc(length x pos x 0.1): the pixel offset of a position along a track.
int Along(int length, double pos) {
    return TruncateToInt(length * pos * 0.1);
}

// Strictly between lo and hi.
bool Between(i64 lo, i64 v, i64 hi) {
    return lo < v && v < hi;
}

void Label(int x, int y, int colour, int align, double value) {
    char text[kNumberTextSize];
    FormatNumber(text, value);
    DrawLabel(x, y, colour, align, text);
}

void LabelUpward(int x, int y, int colour, int align, double value) {
    char text[kNumberTextSize];
    FormatNumber(text, value);
    DrawLabelUpward(x, y, colour, align, text);
}

// The ticks of the sliders: ticks + 1 marks, i x s + offset apart in single
// precision, s = length / ticks. No intervals (0 or fewer) draw no ticks.
// When the marks are less than a pixel apart they cover every row (or
// column) from the first to the last; that row span is drawn once rather
// than mark by mark, so a huge count costs no more than the track's length.
template <class DrawTick>
void ForEachTick(int length, int ticks, float offset, DrawTick draw) {
    if (ticks <= 0) return;
    const float s = static_cast<float>(length) / static_cast<float>(ticks);
    if (std::fabs(s) >= 1.0f) {
        for (int i = 0; i <= ticks; ++i) draw(TruncateToInt(static_cast<float>(i) * s + offset));
        return;
    }
    const int first = TruncateToInt(offset);
    const int last = TruncateToInt(static_cast<float>(ticks) * s + offset);
    for (int c = std::min(first, last); c <= std::max(first, last); ++c) draw(c);
}

}  // namespace

bool ScrollBarLayout::Grabs(const RECT& area, int x, int y) {
    return Between(area.left, x, area.right) && Between(area.top, y, area.bottom);
}

double ScrollBarLayout::PositionAt(int x, int y) const {
    const int along = vertical ? y : x;
    const int offset = reversed ? trackStart + trackLength - along : along - trackStart;
    return 10 * offset / static_cast<double>(trackLength);
}

namespace {

ScrollBarLayout Track(bool vertical, bool reversed, int start, int length) {
    ScrollBarLayout l;
    l.vertical = vertical;
    l.reversed = reversed;
    l.trackStart = start;
    l.trackLength = length;
    return l;
}

}  // namespace

ScrollBarLayout LayoutScrollBar(int style, int W, int H, double pos1, double pos2) {
    constexpr int kNone = INT_MIN, kAll = INT_MAX;
    ScrollBarLayout l;
    switch (style) {
        case 0:  // a standing slider: the track at the right, 0 at the bottom
            l = Track(true, true, 12, H - 24);
            l.thumb1 = {W - 19, TruncateToInt((H - 12) - (H - 24) * pos1 * 0.1)};
            l.grab1 = {W - 20, 12, W - 8, H - 12};
            break;
        case 1:  // a lying slider: the track along the top
            l = Track(false, false, 13, W - 24);
            l.thumb1 = {Along(W - 24, pos1) + 13, 10};
            l.grab1 = {13, 9, W - 11, 23};
            break;
        case 2:  // the wedge: its thumb is taken anywhere along its row
            l = Track(false, false, 5, W - 10);
            l.thumb1 = {Along(W - 10, pos1) + 5, H - 23};
            l.grab1 = {kNone, H - 23, kAll, H - 15};
            break;
        case 3: {  // a lying range: the first thumb below, the second above
            l = Track(false, false, 5, W - 10);
            const int a = Along(W - 10, ClampPosition(pos1)),
                      b = Along(W - 10, ClampPosition(pos2));
            l.thumb1 = {a + 5, H - 28};
            l.thumb2 = {b + 5, 4};
            l.grab1 = {a, H - 28, a + 10, H - 20};
            l.grab2 = {b, kNone, b + 10, 12};
            break;
        }
        case 4: {  // a standing range, 0 at the bottom; the second position is not clamped
            l = Track(true, true, 0, H - 10);
            const int a = Along(H - 10, ClampPosition(pos1)), b = Along(H - 10, pos2);
            l.thumb1 = {4, SaturateToInt(i64{H} - a - 5)};
            l.thumb2 = {W - 26, SaturateToInt(i64{H} - b - 5)};
            l.grab1 = {kNone, SaturateToInt(i64{H} - a - 18), 14, SaturateToInt(i64{H} - a + 2)};
            l.grab2 = {W - 26, SaturateToInt(i64{H} - b - 18), W - 16,
                       SaturateToInt(i64{H} - b + 2)};
            break;
        }
        case 5:
        case 6: {  // the scroll bars: 20-pixel end buttons, a 20-pixel thumb taken on itself
            const bool vertical = style == 6;
            const int length = vertical ? H : W;
            l = Track(vertical, false, 30, length - 60);
            const int t = Along(length - 60, ClampPosition(pos1)) + 20;
            l.thumb1 = vertical ? POINT{0, t} : POINT{t, 0};
            l.grab1 = vertical ? RECT{kNone, t, kAll, t + 20} : RECT{t, kNone, t + 20, kAll};
            break;
        }
        default:
            break;
    }
    return l;
}

int CICScrollBar::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                           HWND hParent, int id) {
    SetPlacement(hParent, id);
    m_dragging = 0;
    // A command is kept up to 63 characters, as every input IC keeps it.
    KeepICCommand(m_command, sizeof m_command, p4);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height, nullptr, nullptr);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_border, nullptr, &m_trackColor, &m_thumbColor, &m_lineColor, &m_ticks,
                 &m_style, &m_backColor);
    ParseDoubleList(p3, &m_min, &m_max, &m_value1, &m_value2, &m_step, &m_scale);
    m_pos1 = ValueToPosition(m_value1);
    m_pos2 = ValueToPosition(m_value2);
    CreateICWindow();
    return 1;
}

double CICScrollBar::ValueToPosition(double v) const {
    return (v - m_min) * 10.0 / (m_max - m_min) / m_scale;
}

double CICScrollBar::PositionToValue(double pos) const {
    const double v = (m_min + (m_max - m_min) * pos * 0.1) * m_scale;
    // No step (0, or one that is not finite) leaves the value unrounded. The
    // rounding is done in double: it is the int truncation wherever an int
    // could hold the count of steps, and stays right beyond.
    const double n = v / m_step;
    if (m_step == 0.0 || !std::isfinite(m_step) || !std::isfinite(n)) return v;
    return std::trunc(n) * m_step;
}

// ---- Commands ---------------------------------------------------------------------

BOOL CICScrollBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == static_cast<WPARAM>(ICCMD_GETVALUE)) {
        double channel;
        GetCommandValues(&channel, nullptr, nullptr, nullptr);
        const int m = TruncateToInt(channel);
        if (m == 0) SetCommandValues(m_value1, m_value1, m_value1, m_value1);
        if (m == 1) SetCommandValues(m_value2, m_value2, m_value2, m_value2);
    } else if (wParam == static_cast<WPARAM>(ICCMD_SETVALUE)) {
        double v, channel;
        GetCommandValues(&v, &channel, nullptr, nullptr);
        const int m = TruncateToInt(channel);
        if (m == 0) {
            m_value1 = v;
            m_pos1 = ValueToPosition(v);
        } else if (m == 1) {
            m_value2 = v;
            m_pos2 = ValueToPosition(v);
        }
        Repaint();
    } else if (wParam == static_cast<WPARAM>(ICCMD_REFRESH) && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CStatic::OnCommand(wParam, 0);
}

// ---- Mouse ------------------------------------------------------------------------

void CICScrollBar::OnLButtonDown(UINT, CPoint) {
    SetCapture();
    m_dragging = 1;
    ShowTipAtCorner("value =?");
    Default();
}

void CICScrollBar::OnMouseMove(UINT, CPoint pt) {
    if (m_dragging == 1) {
        // pt holds the signed 16-bit client coordinates of the message, so
        // a captured pointer left of or above the window is negative.
        if ((m_style >= 0 && m_style <= 2) || m_style == 5 || m_style == 6) {
            DragSingleThumb(pt.x, pt.y);
        } else if (m_style == 3 || m_style == 4) {
            DragRangeThumbs(pt.x, pt.y);
        }
    }
    Default();
}

void CICScrollBar::OnLButtonUp(UINT, CPoint) {
    ReleaseCapture();
    m_dragging = 0;
    HideTrackingTip();
    NotifyThenRun(m_command);
}

void CICScrollBar::DragSingleThumb(int x, int y) {
    const ScrollBarLayout layout = LayoutScrollBar(m_style, m_width, m_height, m_pos1, m_pos2);
    if (!ScrollBarLayout::Grabs(layout.grab1, x, y)) {
        // The scroll bars repaint on every move, the sliders only when taken.
        if (m_style == 5 || m_style == 6) Repaint();
        return;
    }
    const double pos = layout.PositionAt(x, y);
    if (m_style == 5 || m_style == 6) {
        // A scroll bar's thumb goes where it is dragged, held to the track.
        m_pos1 = ClampPosition(pos);
        m_value1 = PositionToValue(m_pos1);
        SetICTipText("v1=%f", m_value1);
        Repaint();
        return;
    }
    if (std::fabs(m_pos1 - pos) > kJumpLimit) return;
    m_pos1 = ClampPosition(pos);
    m_value1 = PositionToValue(m_pos1);
    SetICTipText("value = %f", m_value1);
    Repaint();
}

void CICScrollBar::DragRangeThumbs(int x, int y) {
    const ScrollBarLayout layout = LayoutScrollBar(m_style, m_width, m_height, m_pos1, m_pos2);
    const bool first = ScrollBarLayout::Grabs(layout.grab1, x, y);
    const bool second = ScrollBarLayout::Grabs(layout.grab2, x, y);
    double pos1 = layout.PositionAt(x, y), pos2 = pos1;
    // A track without length gives no number: such a position is the start.
    if (std::isnan(pos1)) pos1 = pos2 = 0.0;
    if (first) {
        if (pos1 > m_pos2) pos1 = m_pos2;
        if (pos1 < 0.0) pos1 = 0.0;
        m_pos1 = pos1;
        m_value1 = PositionToValue(m_pos1);
        SetICTipText("v1=%f", m_value1);
    }
    if (second) {
        if (pos2 < m_pos1) pos2 = m_pos1;
        if (pos2 > kTrackEnd) pos2 = kTrackEnd;
        m_pos2 = pos2;
        m_value2 = PositionToValue(m_pos2);
        SetICTipText("v2=%f", m_value2);
    }
    Repaint();
}

// ---- Paint ------------------------------------------------------------------------

void CICScrollBar::PrepareToPaint() {
    m_pos1 = ClampPosition(m_pos1);
    if (m_style == 3) m_pos2 = ClampPosition(m_pos2);
}

void CICScrollBar::PaintIC(CDC&) {
    const int W = m_width, H = m_height;
    FillBox(0, 0, W, H, m_backColor, m_backColor);
    switch (m_style) {
        case 0:
            PaintVerticalSlider();
            break;
        case 1:
            PaintHorizontalSlider();
            break;
        case 2:
            PaintWedge();
            break;
        case 3:
            PaintHorizontalRange();
            break;
        case 4:
            PaintVerticalRange();
            break;
        default:
            break;
    }
    PaintBorder();
    // The scroll bars cover the whole window, border included.
    if (m_style == 5 || m_style == 6) PaintScrollBar(m_style == 6);
}

void CICScrollBar::PaintBorder() {
    DrawFrame(m_border, m_width, m_height);
}

void CICScrollBar::PaintVerticalSlider() {
    const int W = m_width, H = m_height;
    const int C = m_lineColor;
    FillArrowHead(2, 8, W - 15, 2, C);
    FillArrowHead(3, 8, W - 15, H - 5, C);
    FillBox(W - 20, 12, 12, H - 24, m_trackColor, C);
    ForEachTick(H - 24, m_ticks, 12.0f, [&](int y) { DrawLine(W - 22, y, W - 28, y, C); });
    Label(W - 30, 8, C, 2, m_max);
    Label(W - 30, H - 24, C, 2, m_min);
    const POINT thumb = LayoutScrollBar(m_style, W, H, m_pos1, m_pos2).thumb1;
    DrawGroovedThumb(thumb.x, thumb.y, 9, 10, 0, m_thumbColor);
}

void CICScrollBar::PaintHorizontalSlider() {
    const int W = m_width;
    const int C = m_lineColor;
    FillArrowHead(0, 8, 3, 15, C);
    FillArrowHead(1, 8, W - 4, 15, C);
    FillBox(13, 9, W - 24, 14, m_trackColor, C);
    ForEachTick(W - 24, m_ticks, 13.0f, [&](int x) { DrawLine(x, 23, x, 30, C); });
    Label(W - 11, 32, C, 2, m_max);
    Label(13, 32, C, 0, m_min);
    const POINT thumb = LayoutScrollBar(m_style, W, m_height, m_pos1, m_pos2).thumb1;
    DrawGroovedThumb(thumb.x, thumb.y, 10, 11, 1, m_thumbColor);
}

void CICScrollBar::PaintWedge() {
    const int W = m_width, H = m_height;
    const int B = m_thumbColor;
    const int k = (W - 10) / 5;
    for (int j = 1; j <= 4; ++j) DrawLine(5 + j * k, H - 18, 5 + j * k, H - 14, 8);
    FillGradientTriangle(5, H - 18, W - 5, H - 18, W - 5, 5, DarkenColor(8, 50), DarkenColor(8, 50),
                         LightenColor(8, 50));
    Label(W - 5, H - 18, 0, 2, m_max);
    Label(5, H - 18, 0, 0, m_min);
    const POINT thumb = LayoutScrollBar(m_style, W, H, m_pos1, m_pos2).thumb1;
    const int v = thumb.x - 5;
    // A wedge without width has no height either.
    const int t = W - 10 != 0 ? SaturateToInt(i64{H - 23} * v / (W - 10)) : 0;
    FillGradientTriangle(5, H - 18, v + 5, H - 18, v + 5, H - 18 - t, DarkenColor(B, 50),
                         DarkenColor(B, 50), LightenColor(B, 50));
    DrawGroovedThumb(thumb.x, thumb.y, 10, 11, 1, B);
}

void CICScrollBar::PaintHorizontalRange() {
    const int W = m_width, H = m_height;
    const int B = m_thumbColor, C = m_lineColor;
    FillBox(5, 4, W - 10, H - 20, m_trackColor, m_trackColor);
    const int k = (W - 10) / 5;
    for (int j = 1; j <= 4; ++j) DrawLine(5 + j * k, H - 18, 5 + j * k, H - 12, 8);
    const ScrollBarLayout l = LayoutScrollBar(m_style, W, H, m_pos1, m_pos2);
    FillGradientBox(kGradientHorizontal, l.thumb1.x, 4, l.thumb2.x - l.thumb1.x, H - 21, C, B);
    Label(W - 5, H - 16, 0, 2, m_max);
    Label(5, H - 16, 0, 0, m_min);
    DrawGroovedThumb(l.thumb1.x, l.thumb1.y, 10, 11, 1, C);
    DrawGroovedThumb(l.thumb2.x, l.thumb2.y, 10, 11, 1, B);
}

void CICScrollBar::PaintVerticalRange() {
    const int W = m_width, H = m_height;
    const int B = m_thumbColor, C = m_lineColor;
    FillBox(4, 5, W - 19, H - 10, m_trackColor, m_trackColor);
    const int k = (H - 10) / 5;
    for (int j = 1; j <= 4; ++j) DrawLine(W - 21, 5 + j * k, W - 12, 5 + j * k, 8);
    LabelUpward(W - 18, H - 4, 0, 0, m_min);
    LabelUpward(W - 18, 4, 0, 2, m_max);
    // The second position is not clamped here: set beyond the range, its
    // thumb is drawn beyond the track.
    const ScrollBarLayout l = LayoutScrollBar(m_style, W, H, m_pos1, m_pos2);
    const int a = Along(H - 10, m_pos1), b = Along(H - 10, m_pos2);
    FillGradientBox(kGradientVertical, 4, l.thumb2.y, W - 20, SaturateToInt(i64{b} - a), B, C);
    DrawGroovedThumb(l.thumb1.x, l.thumb1.y, 10, 11, 0, C);
    DrawGroovedThumb(l.thumb2.x, l.thumb2.y, 10, 11, 0, B);
}

void CICScrollBar::PaintScrollBar(bool vertical) {
    const int W = m_width, H = m_height;
    const int g = m_backColor, A = m_trackColor;
    // Written lying (along x, across y) and turned for the standing bar.
    const int along = vertical ? H : W, across = vertical ? W : H;
    auto box = [&](int a, int c, int la, int lc) {
        return vertical ? RECT{c, a, c + lc, a + la} : RECT{a, c, a + la, c + lc};
    };
    auto line = [&](int a1, int c1, int a2, int c2, int colour) {
        if (vertical)
            DrawLine(c1, a1, c2, a2, colour);
        else
            DrawLine(a1, c1, a2, c2, colour);
    };
    auto bevel = [&](int a, int c, int la, int lc, int light, int dark) {
        const RECT r = box(a, c, la, lc);
        DrawBevel(r.left, r.top, r.right - r.left, r.bottom - r.top, light, dark);
    };
    auto mirrored = [&](int a, int c, int la, int lc, int centre, int edge) {
        const RECT r = box(a, c, la, lc);
        GradientBoxMirrored(vertical ? kGradientHorizontal : kGradientVertical, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, centre, edge);
    };
    FillGradientBox(vertical ? kGradientHorizontal : kGradientVertical, 0, 0, W, H,
                    DarkenColor(g, 100), LightenColor(g, 100));
    mirrored(0, 0, 20, across, LightenColor(g, 50), DarkenColor(g, 50));
    mirrored(along - 20, 0, 20, across, LightenColor(g, 50), DarkenColor(g, 50));
    const RECT first = box(5, across / 2 - 5, 10, 10),
               last = box(along - 15, across / 2 - 5, 10, 10);
    DrawGlyph(vertical ? kGlyphUp : kGlyphLeft, first.left, first.top, 10, 0);
    DrawGlyph(vertical ? kGlyphDown : kGlyphRight, last.left, last.top, 10, 0);
    const POINT thumb = LayoutScrollBar(m_style, W, H, m_pos1, m_pos2).thumb1;
    const int t = vertical ? thumb.y : thumb.x;
    mirrored(t, 0, 20, across, LightenColor(A, 50), DarkenColor(A, 50));
    bevel(t, 0, 20, across, kShadowCode, kShadowCode);
    DrawBevel(0, 0, W, H, kShadowCode, kShadowCode);
    bevel(0, 0, 20, across, kShadowCode, kShadowCode);
    bevel(along - 20, 0, 20, across, kShadowCode, kShadowCode);
    const int m = across / 2;
    for (int j = 0; j <= 3; ++j) {  // the grip: four grooves across the thumb
        const int a = t + 6 + 3 * j;
        line(a - 1, m - 3, a, m - 3, 0);
        line(a - 1, m + 3, a, m + 3, 0);
        line(a, m - 2, a + 1, m - 2, kHighlightCode);
        line(a, m + 4, a + 1, m + 4, kHighlightCode);
    }
}
