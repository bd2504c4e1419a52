// CICButton: the "Button" IC, a two-state switch flipped with the left mouse
// button. Seven looks: a shaded push button with a label (styles 0 and 1;
// style 1 springs back on release), a rocker switch standing or lying (2, 3),
// a key seen in perspective (4) and a round lever standing or lying (5, 6).
// Each press notifies the container and runs the IC's MATLAB command.
#pragma once

#include <cstddef>

#include "ics/ic_base.h"

constexpr std::size_t kButtonLabelSize = 256;       // at most 255 characters; longer are cut
constexpr std::size_t kButtonCommandSize = 64;      // at most 63 characters; longer are cut
constexpr std::size_t kButtonShownLabelSize = 128;  // the part shown; longer parts are cut

class CICButton : public CICBase {
  public:
    CICButton() = default;
    ~CICButton() override = default;

    // p1 "x,y,x,y,w,h", p2 "size,align,fontStyle", p3 the label "off/on",
    // p4 "style,face,text,shade,-1", p5 the command. Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         const char* p5, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnLButtonUp(win::UINT flags, win::CPoint pt) override;

    int m_shade = 0;
    int m_align = 0;
    int m_fontSize = 0;
    int m_fontStyle = 0;
    int m_faceColor = 0;
    int m_textColor = 0;
    int m_style = 0;
    int m_state = 0;
    char m_label[kButtonLabelSize] = {};
    char m_command[kButtonCommandSize] = {};

  protected:
    void PaintIC(win::CDC& dc) override;

  private:
    void PaintPushButton();
    void PaintRocker();
    void PaintKey();
    void PaintLever();
};
