// The toolkit's one font object: a CFont that keeps the LOGFONT it was made
// from, so that single attributes can be changed and the font made anew.
#pragma once

#include "platform/user/afx.h"

class CDrawFont : public win::CFont {
  public:
    // Times New Roman, 12 pixels high, normal weight, proof quality; the
    // HFONT is created at once.
    CDrawFont();

    // Each setter below changes one attribute and returns its previous value;
    // when the value is a new one, the current HFONT is deleted and the font
    // made anew (the same value keeps the font).
    void SetReferenceDC(win::HDC hdc);  // no re-creation
    // lfHeight = -MulDiv(points, kPanelDotsPerInch, 72), whatever the
    // reference DC's resolution (0 without a reference DC).
    int SetPointSize(int points);
    int SetEscapement(int tenthsOfDegree);
    int SetWeight(int weight);
    // Weight 700 or 400; returns 1 when the previous weight was 500 or more.
    int SetBold(int on);
    int SetItalic(int on);
    int SetUnderline(int on);
    int SetStrikeOut(int on);

    const win::LOGFONTA& GetLogFontData() const { return m_logFont; }
    win::HDC GetReferenceDC() const { return m_referenceDC; }

  protected:
    void Recreate();
    // *field = value, the font made anew when that changes it; returns the
    // previous value.
    template <typename Field, typename Value>
    int Change(Field* field, Value value);

    win::LOGFONTA m_logFont;
    win::HDC m_referenceDC = nullptr;
};

// A panel is laid out in pixels, its text included: a point is 96/72 pixels
// on every display (the screen's resolution on Linux), so that at 144 dots
// per inch a label still fits the dial its size was chosen for.
constexpr int kPanelDotsPerInch = 96;

// The font height of a point size at a resolution: -MulDiv(points, dpi, 72).
int PointSizeToHeight(int points, int dotsPerInch);

// The toolkit's font, shared by every text primitive.
extern CDrawFont g_drawFont;
