#include "ics/ic_tempmeter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICTempatureMeter, 4> registration("CICTempatureMeter");

// Darkening of the shaded boxes' edges: the tubes and the bar, the tapes.
constexpr int kTubeDarken = 25;
constexpr int kTapeDarken = 80;
constexpr int kLighten = 50;
// The tapes' scale sits this far inside the window on every side.
constexpr int kTapeInset = 10;
constexpr int kMarkerSize = 12;

}  // namespace

int CICTempatureMeter::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                                HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_marginLeft, &m_marginRight, &m_innerWidth, &m_marginTop, &m_marginBottom,
                 &m_innerHeight, nullptr);
    ParseIntList(p3, &m_backColor, &m_tubeColor, &m_barColor, &m_scaleColor, &m_divisions,
                 &m_borderStyle, &m_style);
    ParseDoubleList(p4, &m_min, &m_max, &m_value, &m_divisor);
    for (int* field : {&m_marginLeft, &m_marginRight, &m_innerWidth, &m_marginTop, &m_marginBottom,
                       &m_innerHeight})
        *field = ClampICExtent(*field);

    ComputeSize(&m_width, &m_height);
    CreateICWindow();
    return 1;
}

void CICTempatureMeter::ComputeSize(int* W, int* H) const {
    *W = ClampICSide(std::int64_t{m_marginLeft} + m_marginRight + m_innerWidth);
    std::int64_t h = std::int64_t{m_marginTop} + m_marginBottom + m_innerHeight;
    if (m_style == 1) h += m_innerWidth;  // room for the bulb
    *H = ClampICSide(h);
}

BOOL CICTempatureMeter::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandOneValue(this, wParam, lParam, &m_value);
}

void CICTempatureMeter::OnLButtonDown(UINT, CPoint) {
    ShowValueTip(m_value);
    Default();
}

void CICTempatureMeter::OnLButtonUp(UINT, CPoint) {
    HideTrackingTip();
    Repaint();
    Default();
}

double CICTempatureMeter::DisplayedValue() const {
    // A divisor of 0 (also what an unreadable divisor reads as) would show
    // every value as a full or an empty scale; it divides by nothing instead.
    double d = m_divisor == 0.0 ? m_value : m_value / m_divisor;
    if (d > m_max) d = m_max;
    if (d < m_min) d = m_min;
    if (std::isnan(d)) d = m_min;
    return d;
}

namespace {

// trunc((d - min) * length / span): the pixels of a scale of that length
// that the value covers. A scale without extent (or one whose span is not
// finite) covers none.
int Level(double d, double min, double max, int length) {
    const double level = (d - min) * length / (max - min);
    return std::isfinite(level) ? TruncateToInt(level) : 0;
}

}  // namespace

void CICTempatureMeter::PrepareToPaint() {
    int W, H;
    ComputeSize(&W, &H);
    // The tapes read their value at the exact middle.
    if (m_style == 4) H &= ~1;
    if (m_style == 5) W &= ~1;
    m_width = W;
    m_height = H;
}

void CICTempatureMeter::PaintIC(CDC&) {
    const double d = DisplayedValue();
    const int W = m_width, H = m_height;
    FillBox(0, 0, W + 1, H + 1, m_backColor, m_backColor);
    switch (m_style) {
        case 1:
        case 2:
            PaintThermometer(d, m_style == 1);
            break;
        case 3:
            PaintBar(d);
            break;
        case 4:
            PaintVerticalTape(d, W, H);
            break;
        case 5:
            PaintHorizontalTape(d, W, H);
            break;
        default:
            break;
    }
    PaintBorder(W, H);
}

void CICTempatureMeter::ShadedBox(int mode, int x, int y, int w, int h, int colour,
                                  int dark) const {
    GradientBoxMirrored(mode, x, y, w, h, static_cast<int>(LightenColor(colour, kLighten)),
                        static_cast<int>(DarkenColor(colour, dark)));
}

void CICTempatureMeter::Label(int x, int y, int align, double value) const {
    char text[kNumberTextSize];
    FormatNumber(text, value);
    DrawLabel(x, y, m_scaleColor, align, text);
}

void CICTempatureMeter::Tick(int x1, int y1, int x2, int y2) const {
    DrawLine(x1, y1, x2, y2, m_scaleColor);
}

int CICTempatureMeter::Divisions(int length) const {
    return std::min({m_divisions, kMaxTempatureDivisions, std::max(length, 1)});
}

void CICTempatureMeter::PaintThermometer(double d, bool bulb) {
    const int mL = m_marginLeft, mT = m_marginTop, iW = m_innerWidth, iH = m_innerHeight;
    const int N = Divisions(iH);
    DrawBoxOutline(mL, mT, iW, iH, m_scaleColor);
    // No divisions, no ticks (their spacing would divide by zero).
    if (N > 0) {
        const double a = static_cast<double>(iH) / N;
        for (int i = 0; i <= N; ++i) {
            const int y = TruncateToInt(i * a + mT);
            Tick(mL - 2, y, mL - 7, y);
        }
    }
    // A tube shorter than 2 pixels has no room for a column.
    const int J = std::max(0, Level(d, m_min, m_max, iH - 2));
    if (bulb) {
        const int K = iW / 2;
        const int cx = mL + K, cy = mT + K + iH - 1;
        GradientRing(2, cx, cy, K + 1, 3, 0, 0);
        ShadeBall(cx, cy, K, 0, 0, static_cast<int>(LightenColor(m_barColor, kLighten)),
                  m_barColor);
    }
    ShadedBox(0, mL + 1, mT + 1, iW - 1, iH - 1, m_tubeColor, kTubeDarken);
    ShadedBox(0, mL + 1, mT + iH - J, iW - 1, J, m_barColor, kTubeDarken);
    Label(mL - 8, mT - 4, 2, m_max);
    Label(mL - 8, mT + iH - 10, 2, m_min);
}

void CICTempatureMeter::PaintBar(double d) {
    const int mL = m_marginLeft, mT = m_marginTop, iW = m_innerWidth, iH = m_innerHeight;
    const int N = Divisions(iW);
    ShadedBox(1, mL, mT, iW, iH, m_tubeColor, kTubeDarken);
    if (N > 0) {
        const double a = static_cast<double>(iW) / N;
        for (int i = 0; i <= N; ++i) {
            const int x = TruncateToInt(i * a + mL);
            Tick(x, mT + iH + 2, x, mT + iH + 7);
        }
    }
    const int J = std::max(0, Level(d, m_min, m_max, iW - 2));
    ShadedBox(1, mL, mT, J, iH, m_barColor, kTubeDarken);
    Label(mL + iW, mT + iH + 10, 2, m_max);
    Label(mL, mT + iH + 10, 0, m_min);
}

// The tapes: the scale is 2N minor steps of a = L / N / 2 pixels long and is
// drawn from -2N to 4N steps, so that it still fills the window when the value
// at either end of the range is moved to the middle. The label of j major
// steps (of 4a pixels and 2 * span / N in value) lies at the middle exactly
// when the value is min + j * s.
void CICTempatureMeter::PaintVerticalTape(double d, int W, int H) {
    const int L = H - 2 * kTapeInset;
    const int J = Level(d, m_min, m_max, L);
    const int C = L / 2 - J;
    DrawGlyph(0, W - kMarkerSize, H / 2 - 6, kMarkerSize, m_barColor);
    DrawGlyph(1, -1, H / 2 - 6, kMarkerSize, m_barColor);
    ShadedBox(1, kTapeInset, kTapeInset, W - 2 * kTapeInset, H - 2 * kTapeInset, m_tubeColor,
              kTapeDarken);
    const int N = Divisions(L);
    if (N <= 0) return;  // no divisions: no scale to draw
    const double a = static_cast<double>(L) / N * 0.5;
    const double s = 2 * (m_max - m_min) / N;
    for (int i = -2 * N; i <= 4 * N; ++i) {
        const int y = TruncateToInt(i * a + 10 - C);
        if (10 < y && y < H - 10) Tick(10, y, 15, y);
    }
    for (int j = -(N / 2); j <= 2 * (N / 2); ++j) {
        const int y = TruncateToInt(4 * j * a + 10 - C);
        if (10 < y && y < H - 10) Tick(10, y, 20, y);
        const int labelY = TruncateToInt((H - 10) - (4 * j * a + 7) - C);
        if (12 < labelY && labelY < H - 20) Label(25, labelY, 0, m_min + j * s);
    }
}

void CICTempatureMeter::PaintHorizontalTape(double d, int W, int H) {
    const int L = W - 2 * kTapeInset;
    const int J = Level(d, m_min, m_max, L);
    const int C = L / 2 - J;
    DrawGlyph(2, W / 2 - 6, H - kMarkerSize, kMarkerSize, m_barColor);
    DrawGlyph(3, W / 2 - 6, 0, kMarkerSize, m_barColor);
    ShadedBox(0, kTapeInset, kTapeInset, W - 2 * kTapeInset, H - 2 * kTapeInset, m_tubeColor,
              kTapeDarken);
    const int N = Divisions(L);
    if (N <= 0) return;
    const double a = static_cast<double>(L) / N * 0.5;
    const double s = 2 * (m_max - m_min) / N;
    for (int i = -2 * N; i <= 4 * N; ++i) {
        const int x = TruncateToInt(i * a + C + 10);
        if (10 < x && x < W - 10) Tick(x, 10, x, 15);
    }
    for (int j = -(N / 2); j <= 2 * (N / 2); ++j) {
        const int x = TruncateToInt(4 * j * a + C + 10);
        if (10 < x && x < W - 10) Tick(x, 10, x, 20);
        if (12 < x && x < W - 20) Label(x, 25, 1, m_min + j * s);
    }
}

void CICTempatureMeter::PaintBorder(int W, int H) {
    DrawFrame(m_borderStyle, W, H);
}
