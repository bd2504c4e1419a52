// CICScrollBar: the "ScrollBar" IC, one or two values between a minimum and
// a maximum shown as thumbs on a track and dragged with the left mouse
// button. Seven looks: a vertical and a horizontal slider with arrow heads,
// ticks and labels (styles 0, 1), a wedge like a volume control (2), a
// horizontal and a vertical range slider with two thumbs (3, 4) and a
// horizontal and a vertical scroll bar (5, 6). While a thumb is dragged the
// tracking tooltip shows its value; each release notifies the container and
// runs the IC's MATLAB command.
#pragma once

#include <cstddef>

#include "ics/ic_base.h"

constexpr std::size_t kScrollBarCommandSize = 64;  // at most 63 characters; longer ones are cut
// Largest window side; sizes beyond it (or below 0) are cut to the range, so
// that every pixel computation of the paint and the hit tests stays in int.
constexpr int kMaxScrollBarSide = kMaxICSide;

// Where a scroll bar's thumbs lie and where a press takes them, for a style,
// a window size and the two track positions: the one layout that the paint
// draws and the hit tests read. Grab areas are open: a press strictly
// inside takes the thumb (INT_MIN / INT_MAX stand for no bound).
struct ScrollBarLayout {
    bool vertical = false;  // positions run along y (else along x)
    bool reversed = false;  // position 0 at the bottom (else at the start)
    int trackStart = 0;     // the pixels positions 0 .. 10 map onto, along the axis
    int trackLength = 0;
    win::POINT thumb1{0, 0};  // the thumbs' top-left corners as painted
    win::POINT thumb2{0, 0};
    win::RECT grab1{0, 0, 0, 0};
    win::RECT grab2{0, 0, 0, 0};

    // The track position under a pointer (not yet clamped; NaN for a track
    // without length).
    double PositionAt(int x, int y) const;
    static bool Grabs(const win::RECT& area, int x, int y);
};

// The layout of styles 0 to 6; other styles have no thumbs (all empty). The
// positions are taken as the paint draws them: styles 3, 5 and 6 clamp them
// to the track, style 4 clamps only the first, the sliders use them as they
// are.
ScrollBarLayout LayoutScrollBar(int style, int width, int height, double pos1, double pos2);

class CICScrollBar : public CICBase {
  public:
    CICScrollBar() = default;
    ~CICScrollBar() override = default;

    // p1 "x,y,x,y,w,h,u,-1", p2 "border,-1,track,thumb,line,ticks,style,back",
    // p3 "min,max,value1,value2,step,scale", p4 the command. Creates the
    // window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnMouseMove(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;

    // Track position (0 = start, 10 = end) of a value, and the value of a
    // position rounded toward zero to a multiple of m_step.
    double ValueToPosition(double v) const;
    double PositionToValue(double pos) const;

    int m_border = 0;
    int m_trackColor = 0;
    int m_thumbColor = 0;
    int m_lineColor = 0;
    int m_ticks = 0;
    int m_style = 0;
    int m_backColor = 0;
    int m_dragging = 0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_pos1 = 0.0;
    double m_pos2 = 0.0;
    double m_value1 = 0.0;
    double m_value2 = 0.0;
    double m_step = 0.0;
    double m_scale = 0.0;
    char m_command[kScrollBarCommandSize] = {};

  protected:
    void PrepareToPaint() override;  // the positions held to the track
    void PaintIC(win::CDC& dc) override;

  private:
    void PaintVerticalSlider();
    void PaintHorizontalSlider();
    void PaintWedge();
    void PaintHorizontalRange();
    void PaintVerticalRange();
    // The plain scroll bar of styles 5 (lying) and 6 (standing).
    void PaintScrollBar(bool vertical);
    void PaintBorder();
    void DragSingleThumb(int x, int y);
    void DragRangeThumbs(int x, int y);
};
