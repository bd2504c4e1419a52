// CICTempatureMeter: the "Tempature" and "DigitalMeter" ICs, one value on a
// linear scale in five looks: a vertical thermometer with a bulb (style 1) or
// without (2), a horizontal bar (3), and two tape meters whose scale scrolls
// behind fixed arrows so that the value is read at the middle of the window,
// vertically (4) or horizontally (5). A "DigitalMeter" is the same IC with 4
// added to the script's style. The script sets and reads the value; the
// drawing divides it by a divisor and clamps it to the scale. Pressing the
// left button over it shows the stored value in the tooltip.
#pragma once

#include "ics/ic_base.h"

class CICTempatureMeter : public CICBase {
  public:
    CICTempatureMeter() = default;
    ~CICTempatureMeter() override = default;

    // p1 "x,y,x,y,w,h,..", p2 "mL,mR,innerW,mT,mB,innerH,-1",
    // p3 "back,tube,bar,scale,divisions,border,style", p4 "min,max,value,divisor".
    // Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;

    // The value as drawn: divided by the divisor (a divisor of 0 divides by
    // nothing), then clamped to max and after that to min; NaN shows as min.
    double DisplayedValue() const;

    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    int m_backColor = 0;
    int m_tubeColor = 0;
    int m_barColor = 0;
    int m_scaleColor = 0;
    int m_divisions = 0;
    int m_borderStyle = 0;
    int m_style = 0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_value = 0.0;
    double m_divisor = 0.0;

  protected:
    void PrepareToPaint() override;  // the size the style gives
    void PaintIC(win::CDC& dc) override;

  private:
    // W and H from the margins and inner sizes (style 1 adds room for the
    // bulb), each within 0 .. kMaxTempatureSide.
    void ComputeSize(int* W, int* H) const;
    // The divisions drawn on a scale of that many pixels: at most one a
    // pixel (closer ticks fall on one another) and kMaxTempatureDivisions.
    int Divisions(int length) const;
    void PaintThermometer(double d, bool bulb);
    void PaintBar(double d);
    void PaintVerticalTape(double d, int W, int H);
    void PaintHorizontalTape(double d, int W, int H);
    void PaintBorder(int W, int H);
    // Shaded box: light in the middle, darkened by `dark` at both edges.
    void ShadedBox(int mode, int x, int y, int w, int h, int colour, int dark) const;
    void Label(int x, int y, int align, double value) const;
    void Tick(int x1, int y1, int x2, int y2) const;
};

// Largest window side; margins and inner sizes are read within
// -kMaxTempatureSide .. kMaxTempatureSide, so no sum of them overflows.
constexpr int kMaxTempatureSide = kMaxICSide;
// Divisions beyond this many draw as this many: their ticks lie closer than
// a pixel on any window, and a count in the billions would keep every paint
// busy for minutes.
constexpr int kMaxTempatureDivisions = 32768;
