// CICXButton: the "XButton" and "Select" ICs, a row or a column of N items of
// equal size of which one is selected; the value is the selected item's index,
// from 0. Four looks: a bar of push buttons lying (0) or standing (1) whose
// selected button is sunk, and a list of check boxes with captions lying (2)
// or standing (3) whose selected box is crossed. A left press selects the item
// under the pointer, notifies the container and runs the IC's MATLAB command.
#pragma once

#include <cstddef>

#include "ics/ic_base.h"

constexpr std::size_t kXButtonCaptionsSize = 256;  // the '#' list, at most 255 characters
constexpr std::size_t kXButtonCommandSize = 64;    // at most 63 characters; longer are cut
// A bar holds at most this many items; a larger count reads as this one
// (every item would still be painted at each paint, and no screen shows a
// thousand items of a bar). A count below 0 reads as 0.
constexpr int kMaxXButtonItems = 1024;

// Resources of the two check-box pictures.
constexpr int kCheckBoxEmptyBitmap = 362;
constexpr int kCheckBoxCrossedBitmap = 363;

class CICXButton : public CICBase {
  public:
    CICXButton() = default;
    ~CICXButton() override = default;

    // p1 "x,y,x,y,itemWidth,itemHeight", p2 "size,align,textStyle", p3 the
    // captions "A#B#C", p4 "look,face,text,depth,-1,count,selected", p5 the
    // command. Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         const char* p5, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;

    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_depth = 0;
    int m_textAlign = 0;
    int m_fontSize = 0;
    int m_textStyle = 0;
    int m_faceColor = 0;
    int m_textColor = 0;
    int m_style = 0;
    int m_selected = 0;
    int m_count = 0;  // 0 .. kMaxXButtonItems
    char m_captions[kXButtonCaptionsSize] = {};
    char m_command[kXButtonCommandSize] = {};

  protected:
    void PaintIC(win::CDC& dc) override;
    bool PaintedSize(int* width, int* height) const override;

  private:
    bool IsVertical() const { return m_style == 1 || m_style == 3; }
    // The window's size: the items side by side along the look's axis. A look
    // outside 0-3 has the size of a lying bar.
    int BarWidth() const;
    int BarHeight() const;
    void PaintButtons();
    void PaintCheckBoxes(win::CDC* dc);
};
