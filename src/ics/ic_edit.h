// CICEdit: the "EDIT" IC, the platform's single-line edit box with a sunken
// edge and a Times New Roman font of a given pixel height. Scripts read and
// write its text as a string or a number. Losing the focus notifies the
// container and runs the IC's command; Enter only notifies. The edit
// control paints the box.
#pragma once

#include "ics/ic_base.h"

// Text carried between the box and the command block: longer texts are cut
// to kEditTextSize - 1 characters; a read takes at most kEditReadLength.
constexpr int kEditTextSize = 256;
constexpr int kEditReadLength = 253;
// The box's font is at most this many pixels high either way (a size beyond
// it is held to it): the system's edit control lays out and rasterises every
// glyph whole, so that a size of 65535 cost seconds and gigabytes a repaint,
// while no box shows more of a glyph this tall than its top.
constexpr int kMaxEditFontHeight = 1024;

class CICEdit : public CICWindow<win::CEdit> {
  public:
    CICEdit() = default;
    ~CICEdit() override = default;  // m_font deletes its font

    // p1 "x,y,x,y,w,h", p2 "size,-,bold", p3 the text, p4 "n,-1" (unused),
    // p5 the command. Creates the box; always 1. The size is held to
    // -kMaxEditFontHeight .. kMaxEditFontHeight.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         const char* p5, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnKillFocus(win::CWnd* newWnd) override;
    void OnChar(win::UINT ch, win::UINT repeat, win::UINT flags) override;
    win::BOOL OnEraseBkgnd(win::CDC* dc) override;

    int m_fontSize = 0;
    int m_bold = 0;
    char m_text[kEditTextSize] = {};
    win::CFont m_font;
    char m_command[64] = {};

  private:
    void ReadText();
};
