// CICComboBox: the "COMBOX" IC, a drop-down list: a white field with the
// selected item's text and a drop button. A press pops up a menu of the
// items; choosing one selects it, notifies the container and runs the IC's
// command. The value read is the selected text as a number; the value
// written selects an item by index.
#pragma once

#include "container/codecs.h"
#include "ics/ic_base.h"

class CICComboBox : public CICBase {
  public:
    CICComboBox() : CICBase(PaintTarget::kWindow) {}
    ~CICComboBox() override = default;

    // p1 "x,y,x,y,w,h", p2 "size,align,style,-1,selected", p3 the items
    // ("a,b,c"), p4 the command. Creates the window; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;

    // The selected item's text; empty for an index that names no item (below
    // 0, or beyond the table). Item texts fill their 32 bytes at most, so
    // the text is taken with that bound.
    const char* SelectedText(char (&buffer)[kNameSize + 1]) const;

    char m_itemList[256] = {};
    int m_textAlign = 0;
    int m_fontSize = 0;
    int m_textStyle = 0;
    int m_count = 0;
    int m_selected = 0;
    NameTable m_items = {};
    char m_command[64] = {};

  protected:
    void PaintIC(win::CDC& dc) override;
    // The face is filled whole before the text.
    bool PaintCoversWindow() const override { return true; }
    bool PaintedSize(int*, int*) const override { return false; }  // it never moves
};

// The blank last menu item is W / 9 spaces, at most this many.
constexpr int kComboBlankItemMax = 255;
