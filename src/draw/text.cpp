#include "draw/text.h"

#include <cmath>
#include <cstdint>

#include "draw/draw_context.h"
#include "draw/draw_font.h"
#include "draw/palette.h"
#include "draw/pixel_math.h"

using namespace win;

namespace {

// The dial ICs' degree factor: 3.14 / 180.
constexpr double kDialDegreesToRadians = 0.017444444444444446;
// Escapements are whole turns apart every 3600 tenths of a degree.
constexpr std::int64_t kFullTurn = 3600;

const char* Text(const char* text) {
    return text ? text : "";
}

// An escapement in tenths of a degree; one beyond int's range is brought
// back by whole turns, which turns the text the same way.
int Escapement(std::int64_t tenths) {
    int e;
    return ToPixel(tenths, &e) ? e : static_cast<int>(tenths % kFullTurn);
}

void ResetStyle() {
    g_drawFont.SetBold(0);
    g_drawFont.SetItalic(0);
    g_drawFont.SetUnderline(0);
    g_drawFont.SetStrikeOut(0);
}

// Styles of DrawTextAt, DrawTextTurned and DrawDialLabel.
void ApplyPointStyle(int style) {
    switch (style) {
        case 1:
            g_drawFont.SetBold(1);
            break;
        case 2:
            g_drawFont.SetItalic(1);
            break;
        case 3:
            g_drawFont.SetUnderline(1);
            break;
        case 4:
            g_drawFont.SetStrikeOut(1);
            break;
        default:
            break;
    }
}

// The font selected into g_drawDC for one call.
class SelectedFont {
  public:
    SelectedFont() : m_previous(SelectObject(g_drawDC, g_drawFont.GetSafeHandle())) {}
    ~SelectedFont() {
        if (m_previous) SelectObject(g_drawDC, m_previous);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

  private:
    HGDIOBJ m_previous;
};

void SetAlignment(int align) {
    switch (align) {
        case 0:
            SetTextAlign(g_drawDC, TA_LEFT);
            break;
        case 1:
            SetTextAlign(g_drawDC, TA_CENTER);
            break;
        case 2:
            SetTextAlign(g_drawDC, TA_RIGHT);
            break;
        default:
            break;
    }
}

void PrepareFont(int pointSize) {
    g_drawFont.SetReferenceDC(g_drawDC);
    g_drawFont.SetPointSize(pointSize);
    ResetStyle();
}

}  // namespace

void DrawTextAt(int x, int y, int colour, int align, int pointSize, int style, const char* text) {
    text = Text(text);
    PrepareFont(pointSize);
    ApplyPointStyle(style);
    SelectedFont font;
    SetTextColor(g_drawDC, PaletteColor(colour));
    SetBkMode(g_drawDC, TRANSPARENT);
    SetAlignment(align);
    TextOutA(g_drawDC, x, y, text, lstrlenA(text));
}

void DrawLabel(int x, int y, int colour, int align, const char* text) {
    DrawTextAt(x, y, colour, align, 11, 0, text);
}

void DrawTextTurned(int quarterTurns, int x, int y, int colour, int align, int pointSize, int style,
                    const char* text) {
    text = Text(text);
    PrepareFont(pointSize);
    ApplyPointStyle(style);
    g_drawFont.SetEscapement(Escapement(std::int64_t{quarterTurns} * 900));
    {
        SelectedFont font;
        SetTextColor(g_drawDC, PaletteColor(colour));
        SetBkMode(g_drawDC, TRANSPARENT);
        SetAlignment(align);
        TextOutA(g_drawDC, x, y, text, lstrlenA(text));
    }
    g_drawFont.SetEscapement(0);
}

void DrawLabelUpward(int x, int y, int colour, int align, const char* text) {
    DrawTextTurned(1, x, y, colour, align, 11, 0, text);
}

void DrawTextInRect(int align, int style, int left, int top, int right, int bottom, int colour,
                    int pointSize, int escapement, const char* text) {
    text = Text(text);
    ResetStyle();
    g_drawFont.SetReferenceDC(g_drawDC);
    g_drawFont.SetPointSize(pointSize);
    g_drawFont.SetEscapement(escapement);
    switch (style) {
        case 0:
            g_drawFont.SetBold(1);
            break;
        case 1:
            g_drawFont.SetItalic(1);
            break;
        case 2:
            g_drawFont.SetUnderline(1);
            break;
        case 3:
            g_drawFont.SetStrikeOut(1);
            break;
        default:
            break;
    }
    {
        SelectedFont font;
        SetTextColor(g_drawDC, PaletteColor(colour));
        SetBkMode(g_drawDC, TRANSPARENT);
        UINT flags = DT_SINGLELINE | DT_VCENTER;
        bool known = true;
        switch (align) {
            case 0:
                flags |= DT_LEFT;
                break;
            case 1:
                flags |= DT_CENTER;
                break;
            case 2:
                flags |= DT_RIGHT;
                break;
            default:
                known = false;
                break;
        }
        RECT rc{left, top, right, bottom};
        if (known) DrawTextA(g_drawDC, text, lstrlenA(text), &rc, flags);
    }
    g_drawFont.SetEscapement(0);
    switch (style) {
        case 0:
            g_drawFont.SetBold(0);
            break;
        case 1:
            g_drawFont.SetItalic(0);
            break;
        case 2:
            g_drawFont.SetUnderline(0);
            break;
        case 3:
            g_drawFont.SetStrikeOut(0);
            break;
        default:
            break;
    }
}

void DrawDialLabel(int angleDeg, int cx, int cy, int colour, int pointSize, int style,
                   const char* text) {
    text = Text(text);
    PrepareFont(pointSize);
    ApplyPointStyle(style);
    std::int64_t turn = std::int64_t{angleDeg} - 90;
    g_drawFont.SetEscapement(Escapement(turn * 10));
    {
        SelectedFont font;
        SetTextColor(g_drawDC, PaletteColor(colour));
        SetBkMode(g_drawDC, TRANSPARENT);
        SetTextAlign(g_drawDC, TA_CENTER);
        double t = static_cast<double>(turn) * kDialDegreesToRadians;
        int dx = 0, dy = 0, x, y;
        // |pointSize * sin t| never exceeds |pointSize|, so only the sums can fail.
        ToPixel(pointSize * std::sin(t), &dx);
        ToPixel(pointSize * std::cos(t), &dy);
        if (ToPixel(std::int64_t{cx} - dx, &x) && ToPixel(std::int64_t{cy} - dy, &y))
            TextOutA(g_drawDC, x, y, text, lstrlenA(text));
    }
    g_drawFont.SetEscapement(0);
}
