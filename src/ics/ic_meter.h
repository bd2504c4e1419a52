// CICMeter: the "Meter" IC, a needle gauge with a circular scale (an arc of
// 120 or 180 degrees), a colour band, eleven ticks, numeric labels and a
// needle at the current value. Seven layouts (styles 0-6) put the scale on a
// different part of the circle; style 3 is a round gauge with a shaped window.
// Pressing the left button over it shows the value in the tooltip.
#pragma once

#include "ics/ic_base.h"

class CICMeter : public CICBase {
  public:
    CICMeter() = default;
    ~CICMeter() override = default;  // the three region objects release themselves

    // p1 "x,y,x,y,w,h,n", p2 "R,marginX,marginY,back,scale,needle,style,-1",
    // p3 "min,max,value,low,high,bandWidth,border". Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;

    // The needle's angle in scale degrees for the current value: the start
    // angle of the style plus f(v) as the style turns it. A scale without
    // extent (max equal to min) puts the needle at the minimum's end.
    double ScaleOffset(double v, double span) const;

    int m_radius = 0;
    int m_marginX = 0;
    int m_marginY = 0;
    int m_backColor = 0;
    int m_scaleColor = 0;
    int m_needleColor = 0;
    int m_divisions = 10;
    int m_style = 0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_value = 0.0;
    double m_lowColor = 0.0;
    double m_highColor = 0.0;
    double m_borderStyle = 0.0;
    double m_bandWidth = 0.0;
    win::CRgn m_faceRegion[3];  // style 3: rounded box, hub disc, outer disc

  protected:
    void PrepareToPaint() override;  // the value held to the scale
    void PaintIC(win::CDC& dc) override;

  private:
    void PaintDial(int cx, int cy);
    void PaintLabels(int cx, int cy);
    void FillMeterFace(int cx, int cy, int r, int d, int colour);
    void SetFaceShape(int cx, int cy);
};

// Largest window side a Meter takes from its radius and margins; sizes
// computed beyond it (or below 0) are cut to the range.
constexpr int kMaxMeterSide = kMaxICSide;
