// CICEdgeLine: the "EdgeLine" IC, a 3-D frame drawn around an area of the
// panel to group other ICs: raised, sunken, bump (raised outside, sunken
// inside) or etched (sunken outside, raised inside). Its window is shaped
// like a picture frame, so the container and the ICs inside the frame show
// through the middle and take their own mouse input. It has no value.
#pragma once

#include "ics/ic_base.h"

// Widths, heights and thicknesses are cut to the IC side limit: rings are
// drawn one by one, so a thickness in the millions would keep a paint busy
// for minutes. Positions are cut to the IC position limit.
constexpr int kMaxEdgeLineSide = kMaxICSide;
constexpr int kMaxEdgeLinePosition = kMaxICPosition;

class CICEdgeLine : public CICBase {
  public:
    CICEdgeLine() : CICBase(PaintTarget::kWindow) {}
    ~CICEdgeLine() override = default;  // m_shape releases itself

    // p1 "x,y,x,y,w,h", p2 "style,thickness". Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;

    int m_style = 0;      // 0 raised, 1 sunken, 2 bump, 3 etched; others face only
    int m_thickness = 0;  // rings (styles 0, 1) or inset of the inner bevel (2, 3)
    int m_unusedX = 0;    // P1's repeated position, read and not used
    int m_unusedY = 0;
    win::CRgn m_shape;  // the frame the window was last given (the window owns its copy)

  protected:
    void PaintIC(win::CDC& dc) override;
    // The face is filled whole before the bevels.
    bool PaintCoversWindow() const override { return true; }
    void AfterPaint() override { ApplyFrameShape(); }

  private:
    // Gives the window the frame of the thickness + 1 outermost pixels of
    // each side; the shape it already has is not given again.
    void ApplyFrameShape();
};
