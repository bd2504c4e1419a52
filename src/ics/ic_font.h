// CICFont: the "Font" IC, a fixed text label: one line in a chosen point
// size, style and colour, lying or turned a quarter either way, on a
// background shaded like a cylinder (darker at two opposite edges, lighter
// in the middle). The text is given at creation; scripts can neither change
// nor read it, and the label only repaints itself on a refresh.
#pragma once

#include <cstddef>

#include "platform/user/afx.h"

constexpr std::size_t kFontTextSize = 256;  // at most 255 characters; longer are cut
// Widths and heights are cut to this many pixels (no framebuffer shows
// more), positions to this far either way, so that no sum of them leaves
// int's range.
constexpr int kMaxFontSide = 16384;
constexpr int kMaxFontPosition = 1 << 24;

class CICFont : public win::CStatic {
  public:
    CICFont() = default;
    ~CICFont() override = default;

    // p1 "x,y,x,y,w,h", p2 "pointSize,align,fontStyle", p3 the text,
    // p4 "direction,background,textColour,shade,(unused)". Creates the
    // window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnPaint() override;
    void OnRButtonDown(win::UINT flags, win::CPoint pt) override;

    win::HWND m_hParent = nullptr;
    int m_id = 0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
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
    void PostNcDestroy() override;  // the object belongs to its window

  private:
    void PaintBackground(int mode, int light, int dark);
    void PaintText();
};
