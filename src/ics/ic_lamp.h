// CICLamp: the "LAMP" IC, a signal lamp showing one of three states: a round
// glowing bulb in a disc-shaped window (style 0), a square lamp with a bezel
// (style 1), or a row (style 2) or column (style 3) of three lamps of which
// the one of the state is lit. The script sets and reads the state as a
// number (any channel); the user cannot change it.
#pragma once

#include "ics/ic_base.h"

class CICLamp : public CICBase {
  public:
    CICLamp() = default;
    ~CICLamp() override = default;  // the window owns the shape it was given

    // p1 "x,y,x,y,w,h", p2 "colour0,colour1,colour2,frame,radius,value,-1,style".
    // Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;

    // The colour of the lit lamp in styles 0 and 1: lamp 0, lamp 1, or lamp 2
    // for every value above 1. False for a negative value (no lamp lit).
    bool LitColour(int* colour) const;

    int m_lampColor0 = 0;
    int m_lampColor1 = 0;
    int m_lampColor2 = 0;
    int m_frameColor = 0;
    int m_radius = 0;
    int m_value = 0;
    int m_style = 0;
    // Holds the round style's shape only until it is handed to the window.
    win::CRgn m_shape;

  protected:
    void PaintIC(win::CDC& dc) override;

  private:
    void SetRoundShape();
    void PaintRound();
    void PaintSquare();
    // Three cells `cell` pixels long, side by side along x (row) or y
    // (column).
    void PaintThree(bool row, int cell);
    void DrawLampBezel(int x, int y, int w, int h);
};

// Largest window side a LAMP takes; larger sizes (and radii of more than half
// of it) are cut to it, negative ones read as 0.
constexpr int kMaxLampSide = kMaxICSide;
