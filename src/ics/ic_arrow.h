// CICArrow: the "Arrow" IC, a static decoration: a horizontal or vertical bar
// in one colour with an arrow head at its start, its end, both or neither,
// on the button-face background. It has no value and only repaints itself
// when the container refreshes it.
#pragma once

#include "ics/ic_base.h"

// Lengths and thicknesses are cut to the IC side limit: the heads are drawn
// line by line, so a thickness in the millions would keep a paint busy for
// minutes. Positions are cut to the IC position limit.
constexpr int kMaxArrowSide = kMaxICSide;
constexpr int kMaxArrowPosition = kMaxICPosition;

class CICArrow : public CICBase {
  public:
    CICArrow() = default;
    ~CICArrow() override = default;

    // p1 "x,y,length,thickness,colour,orientation,headAtStart,headAtEnd".
    // Creates the window; always 1.
    virtual int CreateIC(const char* p1, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;

    // m_width and m_height are the window's: the length and thickness laid
    // along the orientation.
    int m_length = 0;
    int m_thickness = 0;
    int m_orientation = 0;  // 0 horizontal, 1 vertical; other values read as 0
    int m_headAtStart = 0;
    int m_headAtEnd = 0;
    int m_color = 0;

  protected:
    void PaintIC(win::CDC& dc) override;
    bool PaintedSize(int*, int*) const override { return false; }  // it never moves
};

// The arrow in the box (x, y, length, thickness) laid along the orientation
// (0 horizontal, 1 vertical; other values draw nothing). With a = thickness
// / 2 the bar is a - 1 pixels thick and the heads a pixels long and 2a + 1
// wide; a head flag of 1 draws that head, and every flag moves its end of the
// bar in by flag times a (any flag: the bar's ends are cut far outside).
// Positions and sizes are expected within +-kMaxArrowPosition.
void DrawArrowShape(int orientation, int headAtStart, int headAtEnd, int x, int y, int length,
                    int thickness, int colour);
