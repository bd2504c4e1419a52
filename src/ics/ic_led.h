// CICLed: the "LED" and "Progress" ICs. One number, shown as a row of
// seven-segment digits (mode 0) or as a percentage in one of three progress
// looks (1 a flat bar, 2 a wedge growing to the right, 3 a wedge growing
// upward). The script sets and reads it as value channel 0; the user cannot
// change it.
#pragma once

#include "ics/ic_base.h"

class CICLed : public CICBase {
  public:
    CICLed() = default;
    ~CICLed() override = default;

    // p1 "x,y,x,y,w,h", p2 "mode,colour1,colour2,digits,rightAlign,-1",
    // p3 "value". Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;

    int m_mode = 0;
    int m_color1 = 0;
    int m_color2 = 0;
    int m_digits = 0;  // mode 0: digit cells; modes 1-3: background colour
    int m_rightAlign = 0;
    double m_value = 0.0;
    double m_unitW = 1.0;
    double m_unitH = 1.0;

  protected:
    void PaintIC(win::CDC& dc) override;

  private:
    void PaintDigits();
    void PaintBar();
    void PaintWedgeRight();
    void PaintWedgeUp();
};

// Mode 0 draws at most this many digit cells (a larger count reads as this
// one): even the widest window gives such a row only a few pixels per cell,
// and a count in the millions would keep a paint busy for minutes.
constexpr int kMaxLedDigits = 1024;
// The progress texts "%d%%" of an int.
constexpr int kLedPercentTextSize = 16;
