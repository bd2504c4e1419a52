#include "ics/ic_edit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "draw/number_format.h"

using namespace win;

namespace {

ICClassRegistration<CICEdit, 5> registration("CICEdit");

// weight = bold x 300 + 400, kept to the weights a font can have.
int WeightOf(int bold) {
    // The product is taken in 64 bits because a large bold would overflow int. Bold 1 gives 700;
    // bold 3 gives 1300, cut to 1000.
    const std::int64_t w = std::int64_t{bold} * 300 + 400;
    return static_cast<int>(std::clamp<std::int64_t>(w, 0, 1000));
}

}  // namespace

int CICEdit::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                      const char* p5, HWND hParent, int id) {
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_fontSize, nullptr, &m_bold);
    ParseIntList(p4, nullptr, nullptr);
    SetPlacement(hParent, id);
    CopyBoundedText(m_text, sizeof m_text, p3);
    KeepICCommand(m_command, sizeof m_command, p5);
    CreateEx(WS_EX_CLIENTEDGE, "EDIT", nullptr,
             WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_NOHIDESEL, m_x, m_y, m_width, m_height,
             hParent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<UINT>(id))));
    const int height = -std::clamp(m_fontSize, -kMaxEditFontHeight, kMaxEditFontHeight);
    m_font.Attach(CreateFontA(height, 0, 0, 0, WeightOf(m_bold), FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                              FF_ROMAN | VARIABLE_PITCH, "Times New Roman"));
    if (m_hWnd) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
        SetWindowText(m_text);
        ShowWindow(SW_SHOW);
    }
    return 1;
}

void CICEdit::ReadText() {
    // The count includes the terminator: 253 characters and a zero fill 254 of the 256 bytes.
    GetWindowText(m_text, kEditReadLength + 1);
}

BOOL CICEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ICCMD_GETVALUE) {
        ReadText();
        // Text that does not start with a number reads as 0, and "12abc" as 12.
        const double v = std::atof(m_text);
        SetCommandValues(v, v, v, v);
    } else if (wParam == ICCMD_SETVALUE) {
        double v;
        GetCommandValues(&v, nullptr, nullptr, nullptr);
        char text[kNumberTextSize];
        FormatNumber(text, v);
        SetWindowText(text);
        Repaint();
    } else if (wParam == ICCMD_GETSTRING) {
        ReadText();
        SetCommandText(m_text);
    } else if (wParam == ICCMD_SETSTRING) {
        GetCommandText(m_text, sizeof m_text);
        SetWindowText(m_text);
        Repaint();
    } else if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CEdit::OnCommand(wParam, 0);
}

void CICEdit::OnKillFocus(CWnd*) {
    Default();
    NotifyThenRun(m_command);
}

void CICEdit::OnChar(UINT ch, UINT, UINT) {
    Default();
    if (ch == 13) NotifyContainer(m_hParent, m_id);
}

BOOL CICEdit::OnEraseBkgnd(CDC*) {
    // Each erase puts the box back at its stored rectangle, so moving the window without updating
    // these fields does not last.
    MoveWindow(m_x, m_y, m_width, m_height, TRUE);
    return static_cast<BOOL>(Default());
}
