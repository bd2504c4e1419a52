// CICDigital: the "Digital" IC, one number in a sunken white box with two
// small buttons at its right edge that step it up or down by a fixed amount,
// kept between a minimum and a maximum. Each step notifies the container and
// runs the IC's MATLAB command; scripts read and write the number as value
// channel 0.
#pragma once

#include <cstddef>

#include "ics/ic_base.h"

constexpr std::size_t kDigitalCommandSize = 64;  // at most 63 characters; longer are cut
// Width of the button column at the right edge.
constexpr int kDigitalButtonsWidth = 18;

class CICDigital : public CICBase {
  public:
    CICDigital() = default;
    ~CICDigital() override = default;

    // p1 "x,y,x,y,w,h", p2 "pointSize,align,fontStyle,-1", p3
    // "max,min,step,value", p4 the command. Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;

    int m_align = 0;  // 0 left, 1 centre, 2 right; another shows no number
    int m_pointSize = 0;
    int m_fontStyle = 0;
    double m_max = 0.0;
    double m_min = 0.0;
    double m_step = 0.0;
    double m_value = 0.0;
    char m_command[kDigitalCommandSize] = {};

  protected:
    void PaintIC(win::CDC& dc) override;
    // The number's own window is never moved back.
    bool PaintedSize(int*, int*) const override { return false; }
};
