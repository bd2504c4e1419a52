// CICRMeter: the "RMeter" IC, a round panel meter in a disc-shaped window: a
// shaded bezel, a 300-degree scale from the lower left (minimum) round the
// top to the lower right (maximum), an optional band of green, yellow and red
// zones, eleven ticks, six turned labels and a triangular needle at the value
// divided by the divisor. The script sets and reads the value (any channel);
// a set value shows at the next paint. Pressing the left button over it shows
// the stored value in the tooltip.
#pragma once

#include "ics/ic_base.h"

class CICRMeter : public CICBase {
  public:
    CICRMeter() = default;
    ~CICRMeter() override = default;  // m_windowRegion releases what it still holds

    // p1 "x,y,x,y,w,h", p2 "R,m1,m2,back,scale,needle,-1,zoneWidth",
    // p3 "min,max,value,zoneLow,zoneHigh,divisor,bezelStyle". Creates the
    // window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;

    // The value the needle shows: m_value / m_divisor cut to the range (a
    // divisor of 0 shows the value undivided).
    double DisplayedValue() const;
    // The scale angle of v in degrees: 240 at the minimum, -60 at the
    // maximum. A scale without extent (or one whose angle is not a number)
    // puts every value at the minimum's end.
    double ScaleAngle(double v) const;

    int m_radius = 0;
    int m_margin1 = 0;
    int m_margin2 = 0;
    int m_backColor = 0;
    int m_scaleColor = 0;
    int m_needleColor = 0;
    int m_zoneWidth = 0;
    int m_divisions = 10;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_value = 0.0;
    double m_zoneLow = 0.0;
    double m_zoneHigh = 0.0;
    double m_bezelStyle = 0.0;
    double m_divisor = 1.0;
    // Holds the shape only until it is handed to the window, which owns it
    // from then on.
    win::CRgn m_windowRegion;
    int m_discSide = -1;  // the side of the disc the window has, -1: none yet

  protected:
    void PaintIC(win::CDC& dc) override;

  private:
    void PaintBezel();
    void PaintScale();
    void PaintNeedle();
    void SetDiscShape();
};

// Largest window side an RMeter takes; radii, margins and zone widths are cut
// to it as well, so that no shape it draws reaches far beyond its window.
constexpr int kMaxRMeterSide = kMaxICSide;
