// CICFont: the "Font" IC, a fixed text label: one line in a chosen point
// size, style and colour, lying or turned a quarter either way, on a
// background shaded like a cylinder (darker at two opposite edges, lighter
// in the middle). The text is given at creation; scripts can neither change
// nor read it, and the label only repaints itself on a refresh.
#pragma once

#include <cstddef>

#include "ics/ic_base.h"

constexpr std::size_t kFontTextSize = 256;  // at most 255 characters; longer are cut
// Widths and heights are cut to this many pixels (no framebuffer shows
// more), positions to this far either way, so that no sum of them leaves
// int's range.
constexpr int kMaxFontSide = kMaxICSide;
constexpr int kMaxFontPosition = kMaxICPosition;

class CICFont : public CICBase {
  public:
    CICFont() : CICBase(PaintTarget::kWindow) {}
    ~CICFont() override = default;

    // p1 "x,y,x,y,w,h", p2 "pointSize,align,fontStyle", p3 the text,
    // p4 "direction,background,textColour,shade,(unused)". Creates the
    // window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;

    int m_shade = 0;  // (m_shade * 50) & 0xFF lightens and darkens the background
    int m_align = 0;  // 0 start, 1 centre, 2 end of the text direction; others no text
    int m_pointSize = 0;
    int m_fontStyle = 0;  // 0 plain, 1 bold, 2 italic, 3 underline, 4 strike-out
    int m_backColor = 0;
    int m_textColor = 0;
    int m_direction = 0;  // 0 lying, 1 reading upward, 2 reading downward; others nothing
    int m_unusedX = 0;    // P1's repeated position, read and not used
    int m_unusedY = 0;
    int m_unusedP4 = 0;  // P4's fifth field, read and not used
    char m_text[kFontTextSize] = {};

  protected:
    void PaintIC(win::CDC& dc) override;
    // The directions that paint fill the background whole before the text.
    bool PaintCoversWindow() const override { return m_direction >= 0 && m_direction <= 2; }

  private:
    void PaintBackground(int mode, int light, int dark);
    void PaintText();
};
