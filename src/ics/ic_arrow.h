// CICArrow: the "Arrow" IC, a static decoration: a horizontal or vertical bar
// in one colour with an arrow head at its start, its end, both or neither,
// on the button-face background. It has no value and only repaints itself
// when the container refreshes it.
#pragma once

#include "platform/user/afx.h"

// Lengths and thicknesses are cut to this many pixels: no framebuffer shows
// more, and the heads are drawn line by line, so a thickness in the millions
// would keep a paint busy for minutes.
constexpr int kMaxArrowSide = 16384;
// Positions are cut to this far either way, so that position plus size never
// leaves int's range.
constexpr int kMaxArrowPosition = 1 << 24;

class CICArrow : public win::CStatic {
  public:
    CICArrow() = default;
    ~CICArrow() override = default;

    // p1 "x,y,length,thickness,colour,orientation,headAtStart,headAtEnd".
    // Creates the window; always 1.
    virtual int CreateIC(const char* p1, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnPaint() override;
    void OnRButtonDown(win::UINT flags, win::CPoint pt) override;

    win::HWND m_hParent = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_length = 0;
    int m_thickness = 0;
    int m_id = 0;
    int m_orientation = 0;  // 0 horizontal, 1 vertical; other values read as 0
    int m_headAtStart = 0;
    int m_headAtEnd = 0;
    int m_color = 0;

  protected:
    void PostNcDestroy() override;  // the object belongs to its window
};

// The arrow in the box (x, y, length, thickness) laid along the orientation
// (0 horizontal, 1 vertical; other values draw nothing). With a = thickness
// / 2 the bar is a - 1 pixels thick and the heads a pixels long and 2a + 1
// wide; a head flag of 1 draws that head, and every flag moves its end of the
// bar in by flag times a (any flag: the bar's ends are cut far outside).
// Positions and sizes are expected within +-kMaxArrowPosition.
void DrawArrowShape(int orientation, int headAtStart, int headAtEnd, int x, int y, int length,
                    int thickness, int colour);
