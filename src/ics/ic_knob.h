// CICKnob: the "Knob" and "RSwitch" ICs, a rotary control turned by dragging
// with the left button over a scale of 300 degrees (lower left, clockwise over
// the top, to the lower right). Four looks: a shaded knob with a pointer dot
// (style 0), a rotary switch with a lever and whole positions (1), a double
// knob whose inner dot turns a tenth as much (2) and a pointer knob with a
// needle (3). While dragging, the tooltip shows the value; the release
// notifies the container and runs the IC's MATLAB command.
#pragma once

#include <cstddef>

#include "ics/ic_base.h"

constexpr std::size_t kKnobCommandSize = 64;  // at most 63 characters; longer are cut
// Largest side a Knob's dial takes; sides computed beyond it (or below 0)
// are cut to the range.
constexpr int kMaxKnobSide = kMaxICSide;
// Ticks and position dots closer than a twelfth of a degree would only merge
// into a band; a scale of more divisions shows its arc without them.
constexpr int kMaxDrawnDivisions = 3600;

class CICKnob : public CICBase {
  public:
    CICKnob() = default;
    ~CICKnob() override = default;

    // p1 "x,y,x,y,w,h,-1,style", p2 "R,bezel,gap,knob,scale,pointer,divisions",
    // p3 "min,max,value,step,scale", p4 the command. Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnMouseMove(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;

    int m_style = 0;
    int m_radius = 0;
    int m_bezelWidth = 0;
    int m_scaleGap = 0;
    int m_knobColor = 0;
    int m_scaleColor = 0;
    int m_pointerColor = 0;
    int m_divisions = 0;
    int m_dragging = 0;
    int m_grabbed = 0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_value = 0.0;
    double m_coarse = 0.0;
    double m_fine = 0.0;
    double m_step = 0.0;
    double m_scale = 0.0;
    char m_command[kKnobCommandSize] = {};

  protected:
    void PaintIC(win::CDC& dc) override;
    // The 10 pixels below the dial carry the labels.
    bool PaintedSize(int* width, int* height) const override {
        *width = m_width;
        *height = m_width + 10;
        return true;
    }

  private:
    // The pointer angle of v on the min .. max scale (styles 0 and 2) and of
    // position v (styles 1 and 3); the minimum's end when the scale has no
    // extent or no divisions.
    double ScaleAngle(double v) const;
    double PositionAngle(double v) const;
    // Tick i of 0 .. N.
    double TickAngle(int i) const;
    // The new value for the pointer at client (x, y); false when the move is
    // rejected (too far from the current value, or no finite result).
    bool TurnTo(int x, int y);
    void PaintScale(int cx, int cy);
    void PaintBezel(int cx, int cy);
    void PaintKnob(int cx, int cy);
    void PaintSwitch(int cx, int cy);
    void PaintDoubleKnob(int cx, int cy);
    void PaintPointerKnob(int cx, int cy);
};
