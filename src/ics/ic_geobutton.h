// CICGeoButton: the "GeoButton" and "AppButton" ICs, a button whose window is
// cut to a shape and shaded with gradients. Shapes 0..10 are a rectangle, an
// ellipse, a rounded rectangle, a diamond, a slanted box, four triangles
// (up, down, right, left), a hexagon and a four-pointed star; they toggle
// between 0 and 1, except the star, whose press picks one of five zones.
// The composite shapes are a pictogram button (11, toggles), a round
// direction pad of seven zones (12) and a telephone keypad (13). The value is
// one integer; each press notifies the container and runs the IC's MATLAB
// command. "AppButton" makes the composite shapes only, with a fixed font.
#pragma once

#include <cstddef>

#include "container/codecs.h"
#include "ics/ic_base.h"

constexpr std::size_t kGeoCaptionSize = 256;  // at most 255 characters; longer are cut
constexpr std::size_t kGeoCommandSize = 64;   // at most 63 characters; longer are cut
constexpr int kPadGlyphCount = 7;             // centre, top, bottom, four corners
constexpr int kGeoPointCount = 8;             // corners of the largest polygon, the star
// Sides beyond this are cut to it; negative sides read as 0.
constexpr int kMaxGeoButtonSide = kMaxICSide;
// The keypad's label table holds its two counts and 30 labels; a grid with
// more than this many columns or rows paints only its first ones.
constexpr int kMaxKeypadGrid = kNameListCount - 2;

class CICGeoButton : public CICBase {
  public:
    CICGeoButton() = default;
    ~CICGeoButton() override = default;  // m_region releases what it still holds

    // p1 "x,y,x,y,w,h", p2 "fontSize,align,style,glyph", p3 the caption
    // (pad glyphs for shape 12, "columns,rows,labels..." for shape 13),
    // p4 "shape,face,text,depth,-1", p5 the command. Creates the window;
    // always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         const char* p5, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;

    int m_depth = 0;
    int m_textAlign = 0;
    int m_fontSize = 0;
    int m_textStyle = 0;
    int m_faceColor = 0;
    int m_textColor = 0;
    int m_shape = 0;
    int m_state = 0;
    int m_glyph = 0;
    int m_padGlyphs[kPadGlyphCount] = {};
    char m_caption[kGeoCaptionSize] = {};
    NameTable m_keyNames = {};
    win::POINT m_points[kGeoPointCount] = {};
    // Holds a new shape only until the window takes it over.
    win::CRgn m_region;
    char m_command[kGeoCommandSize] = {};

  protected:
    void PaintIC(win::CDC& dc) override;

  private:
    int NewStateForPress(int x, int y) const;
    void SetShape();
    void PaintEdges(win::COLORREF light, win::COLORREF dark);
    void PaintStarEdges(win::COLORREF light, win::COLORREF dark);
    void PaintDirectionPad(win::COLORREF light, win::COLORREF dark);
    void PaintKeypad(win::COLORREF light, win::COLORREF dark, int amount);
};
