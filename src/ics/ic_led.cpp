/*
 * Shows one number as digit cells or as one of three percentage pictures, chosen by a mode field.
 * Creation fills the fields from the parameter strings before the window exists, and commands work
 * on the stored value through a shared helper. A paint reads those fields afresh and draws back to
 * front, so the order of the drawing calls decides what stays visible.
 */
#include "ics/ic_led.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICLed, 3> registration("CICLed");

// Lengths computed from a value far outside 0-100 are cut to this many pixels
// either way: far beyond any window, so the picture is the same, and the
// coordinates built from them cannot overflow.
constexpr int kFarPixels = 1 << 24;

// The part of a length that the value covers as a percentage.
int Percent(int length, double value) {
    // The value is not held to 0-100: a length of 188 gives 94 at 50 but 282 at 150, and a
    // negative value gives a negative length.
    return std::clamp(TruncateToInt(length * value * 0.01), -kFarPixels, kFarPixels);
}

// a * b / c in 64 bits, cut as above; c must not be 0.
int MulDivTruncate(int a, int b, int c) {
    // Widening comes before the multiplication because a may be kFarPixels: 16777216 * 200 already
    // exceeds an int.
    std::int64_t q = static_cast<std::int64_t>(a) * b / c;
    return static_cast<int>(std::clamp<std::int64_t>(q, -kFarPixels, kFarPixels));
}

}  // namespace

int CICLed::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_mode, &m_color1, &m_color2, &m_digits, &m_rightAlign);
    ParseDoubleList(p3, &m_value);
    // Comes last so that the window starts with its fields filled; the result is 1 whether or not
    // a window was made.
    CreateICWindow();
    return 1;
}

BOOL CICLed::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandOneValue(this, wParam, lParam, &m_value);
}

void CICLed::PaintIC(CDC&) {
    // Only PaintDigits changes the units, so in the other modes they stay at 1.0 after a paint.
    m_unitW = 1.0;
    m_unitH = 1.0;
    switch (m_mode) {
        case 0:
            PaintDigits();
            break;
        case 1:
            PaintBar();
            break;
        case 2:
            PaintWedgeRight();
            break;
        case 3:
            PaintWedgeUp();
            break;
        default:
            break;
    }
}

void CICLed::PaintDigits() {
    const int W = m_width, H = m_height;
    const int D = std::min(m_digits, kMaxLedDigits);
    // The layout is in units: 15 per cell plus 12 for the borders, 32 in height. With W = 144 and
    // D = 4 that is 72 units of 2 pixels, so cells start at x = 14, 44, 74 and 104. The sum is
    // never 0 for a whole D, so the division below holds even for a count of 0 or less, which
    // draws no cells.
    const double cells = 15.0 * D + 12.0;
    m_unitH = H * 0.03125;
    m_unitW = W / cells;
    const int bh = TruncateToInt(m_unitH * 32);
    const int bw = TruncateToInt(cells * m_unitW);
    FillBox(0, 0, bw, bh, 7, 7);
    DrawBevel(0, 0, bw, bh, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, bw - 2, bh - 2, kHighlightCode, kShadowCode);
    FillBox(TruncateToInt(4 * m_unitW), TruncateToInt(4 * m_unitH), TruncateToInt(bw - 8 * m_unitW),
            TruncateToInt(bh - 8 * m_unitH), m_color1, m_color1);

    char text[kNumberTextSize];
    FormatNumber(text, m_value);
    const int length = static_cast<int>(std::strlen(text));
    // Text longer than the row loses its tail under either alignment.
    const int n = std::min(D, length);

    const int y = TruncateToInt(7 * m_unitH);
    auto cellX = [&](int i) { return TruncateToInt((15.0 * i + 7) * m_unitW); };
    const COLORREF dim = LightenColor(m_color1, 50);
    // Every cell gets the dim pattern first; the lit characters go over it, and unused cells keep
    // it.
    for (int i = 0; i < D; ++i) DrawSegmentChar(cellX(i), y, m_unitW, m_unitH, '#', dim);
    // Any other alignment leaves just the dim cells.
    if (m_rightAlign != 0 && m_rightAlign != 1) return;
    for (int k = 0; k < n; ++k) {
        // Right-aligned, two characters in six cells land in cells 4 and 5.
        const int cell = m_rightAlign == 1 ? D - n + k : k;
        DrawSegmentChar(cellX(cell), y, m_unitW, m_unitH, text[k], m_color2);
    }
}

namespace {

// Taking the array by reference keeps sizeof at 16; the longest text, "-2147483648%", needs 13
// with its terminator.
void FormatPercent(char (&text)[kLedPercentTextSize], double value) {
    std::snprintf(text, sizeof text, "%d%s", TruncateToInt(value), "%");
}

}  // namespace

void CICLed::PaintBar() {
    const int W = m_width, H = m_height;
    FillBox(6, 6, W - 12, H - 12, m_digits, m_digits);
    FillBox(6, 6, Percent(W - 12, m_value), H - 12, m_color1, m_color1);
    // The nested bevels at offsets 0 to 5 fill the six-pixel border and come after the fill, which
    // can run past the trough above 100.
    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kHighlightCode, kShadowCode);
    DrawBevel(2, 2, W - 4, H - 4, kFaceCode, kFaceCode);
    DrawBevel(3, 3, W - 6, H - 6, kFaceCode, kFaceCode);
    DrawBevel(4, 4, W - 8, H - 8, kFaceCode, kFaceCode);
    DrawBevel(5, 5, W - 10, H - 10, kShadowCode, kHighlightCode);
    char text[kLedPercentTextSize];
    FormatPercent(text, m_value);
    const int s = TruncateToInt(H * 0.4);
    DrawTextAt(W / 2, H / 2 - TruncateToInt(s * 0.7142857142857143), m_color2, 1, s, 1, text);
}

void CICLed::PaintWedgeRight() {
    const int W = m_width, H = m_height;
    FillBox(0, 0, W, H, m_digits, m_digits);
    // The wedge's slope divides by W - 15: a window that narrow has no wedge.
    if (W > 15) {
        FillGradientTriangle(5, H - 10, W - 10, H - 10, W - 10, 5, DarkenColor(m_color1, 50),
                             DarkenColor(m_color1, 50), LightenColor(m_color1, 50));
        const int a = Percent(W - 15, m_value);
        // Similar triangles keep the value's wedge on the slope of the full one: with W = 215, H =
        // 115 and a value of 50, a is 100 and b is 100 * 100 / 200 = 50.
        const int b = MulDivTruncate(H - 15, a, W - 15);
        FillGradientTriangle(5, H - 10, a + 5, H - 10, a + 5, H - 10 - b, DarkenColor(m_color2, 50),
                             DarkenColor(m_color2, 50), LightenColor(m_color2, 50));
        // Line pairs in the background colour cut the wedge into blocks. The step is a whole
        // number, 14 for W = 215; below W = 29 it is 0 and all pairs fall on x = 5 and 6.
        const int d = (W - 15) / 14;
        for (int i = 1; i <= 15; ++i) {
            const double e = i * static_cast<double>(d) + 5.0;
            DrawLine(TruncateToInt(e), 5, TruncateToInt(e), H - 10, m_digits);
            DrawLine(TruncateToInt(e + 1.0), 5, TruncateToInt(e + 1.0), H - 10, m_digits);
        }
    }
    char text[kLedPercentTextSize];
    FormatPercent(text, m_value);
    DrawTextAt(10, 10, m_color2, 0, 11, 0, text);
    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kHighlightCode, kShadowCode);
}

void CICLed::PaintWedgeUp() {
    const int W = m_width, H = m_height;
    FillBox(0, 0, W, H, m_digits, m_digits);
    // The wedge's slope divides by H - 15: a window that low has no wedge.
    if (H > 15) {
        FillGradientTriangle(5, 5, 5, H - 10, W - 8, 5, DarkenColor(m_color1, 50),
                             DarkenColor(m_color1, 50), LightenColor(m_color1, 50));
        const int a = Percent(H - 15, m_value);
        const int b = MulDivTruncate(W - 13, a, H - 15);
        // The tip sits at the bottom left and the wedge widens as it rises, so a is its height
        // here and b its width at the top.
        FillGradientTriangle(5, H - 10, 5, H - 10 - a, b + 5, H - 10 - a, DarkenColor(m_color2, 50),
                             DarkenColor(m_color2, 50), LightenColor(m_color2, 50));
        const int d = (H - 15) / 14;
        for (int i = 1; i <= 15; ++i) {
            const double e = i * static_cast<double>(d) + 5.0;
            DrawLine(5, TruncateToInt(e), W - 8, TruncateToInt(e), m_digits);
            DrawLine(5, TruncateToInt(e - 1.0), W - 8, TruncateToInt(e - 1.0), m_digits);
        }
    }
    char text[kLedPercentTextSize];
    FormatPercent(text, m_value);
    DrawTextTurned(1, W - 23, H - 12, m_color2, 0, 11, 0, text);
    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kHighlightCode, kShadowCode);
}
