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
#include <cstdint>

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

// The keypad's two grids in a W x H window: the E x F keys it draws, and the
// telephone grid of 3 columns and 4 rows a press is read in whatever E and F
// are (1 2 3 / 4 5 6 / 7 8 9 / 10 0 11). Paint and press read both from here.
struct KeypadLayout {
    int columns = 0;  // drawn keys (cut to kMaxKeypadGrid); 0 without a grid
    int rows = 0;
    int keyWidth = 0;  // drawn keys are 5 pixels apart
    int keyHeight = 0;
    int pressColumnPitch = 0;
    int pressRowPitch = 0;

    int KeyLeft(int column) const { return 5 + column * (keyWidth + 5); }
    int KeyTop(int row) const { return 6 + row * (keyHeight + 5); }
    // The telephone key under a press; `none` for a keypad too small to have
    // a row or a column of keys.
    int KeyAt(int x, int y, int none) const;
};
KeypadLayout LayoutKeypad(int W, int H, std::int64_t columns, std::int64_t rows);

// The corners of the polygon shapes (3 to 10) in a W x H window, into
// points; their count, 0 for the other shapes.
int GeoShapeCorners(int shape, int W, int H, win::POINT (&points)[kGeoPointCount]);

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
