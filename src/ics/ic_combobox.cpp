#include "ics/ic_combobox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICComboBox, 4> registration("CICComboBox");

// Five-sevenths of the point size: how far text is lifted to sit centred.
constexpr double kTextLift = 0.7142857142857143;

}  // namespace

int CICComboBox::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                          HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_fontSize, &m_textAlign, &m_textStyle, nullptr, &m_selected);
    CopyBoundedText(m_itemList, sizeof m_itemList, p3);
    SplitNameList(m_itemList, m_items, &m_count);
    if (m_selected > m_count) m_selected = 0;
    KeepICCommand(m_command, sizeof m_command, p4);
    CreateICWindow();
    return 1;
}

// The index is checked here because a written value can put any number into m_selected. An item of
// full length has no terminator, hence the bounded length and a buffer one byte longer than an
// item.
const char* CICComboBox::SelectedText(char (&buffer)[kNameSize + 1]) const {
    buffer[0] = '\0';
    if (m_selected < 0 || m_selected >= kNameListCount) return buffer;
    const char* item = m_items[m_selected];
    const std::size_t n = strnlen(item, kNameSize);
    std::memcpy(buffer, item, n);
    buffer[n] = '\0';
    return buffer;
}

// With items "10,20,50" and index 2 a read gives 50, 2, 2, 2; text that does not begin with a
// number reads as 0. A written index is stored without a notice to the container and without
// running the command.
BOOL CICComboBox::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ICCMD_GETVALUE) {
        char text[kNameSize + 1];
        const double index = m_selected;
        SetCommandValues(std::atof(SelectedText(text)), index, index, index);
    } else if (wParam == ICCMD_SETVALUE) {
        double v;
        GetCommandValues(&v, nullptr, nullptr, nullptr);
        m_selected = TruncateToInt(v);
        Repaint();
    } else if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CStatic::OnCommand(wParam, 0);
}

// Width, height and font size are not cut on creation, so coordinates are worked out in double or
// 64 bits, where int could overflow. For W = 100 the drop button starts at 82 and its arrow stands
// at 91. With H = 24 and font size 14 the text is lifted by 10 and stands at row 2. An alignment
// outside 0 to 2 shows no text.
void CICComboBox::PaintIC(CDC&) {
    const int W = m_width, H = m_height;
    const int t = TruncateToInt(m_fontSize * kTextLift);
    FillBox(0, 0, W, H, 15, 15);
    char text[kNameSize + 1];
    SelectedText(text);
    const long long y = static_cast<long long>(H / 2) - t;
    const int textY = static_cast<int>(std::clamp<long long>(y, INT_MIN, INT_MAX));
    switch (m_textAlign) {
        case 0:
            DrawTextAt(4, textY, 0, m_textAlign, m_fontSize, m_textStyle, text);
            break;
        case 1:
            DrawTextAt(TruncateToInt((static_cast<double>(W) - 16) / 2), textY, 0, m_textAlign,
                       m_fontSize, m_textStyle, text);
            break;
        case 2:
            DrawTextAt(TruncateToInt(static_cast<double>(W) - 20), textY, 0, m_textAlign,
                       m_fontSize, m_textStyle, text);
            break;
        default:
            break;
    }
    const int right = TruncateToInt(static_cast<double>(W) - 18);
    FillBox(right, 0, 18, H, 7, 7);
    DrawBevel(0, 0, W, H, kShadowCode, kHighlightCode);
    DrawBevel(1, 1, right, TruncateToInt(static_cast<double>(H) - 2), kFaceCode, kFaceCode);
    DrawBevel(TruncateToInt(static_cast<double>(W) - 17), 1, 16, H, kHighlightCode, kShadowCode);
    FillArrowHead(3, 5, TruncateToInt(static_cast<double>(W) - 9),
                  TruncateToInt(static_cast<double>(H / 2) + 3), 0);
}

void CICComboBox::OnLButtonDown(UINT, CPoint) {
    Default();
    // The menu is placed 22 pixels below the top of the client area, whatever the field's height.
    POINT at{0, 22};
    ClientToScreen(&at);
    HMENU menu = CreatePopupMenu();
    char text[kNameSize + 1];
    for (int i = 0; i < m_count && i < kNameListCount; ++i) {
        const std::size_t n = strnlen(m_items[i], kNameSize);
        std::memcpy(text, m_items[i], n);
        text[n] = '\0';
        // Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 for a dismissed menu.
        AppendMenu(menu, MF_STRING, static_cast<UINT_PTR>(i) + 1, text);
    }
    // A width of 180 gives 20 spaces, a negative one none. The blank entry has id 0, so choosing
    // it counts as dismissing the menu.
    const int spaces = std::clamp(m_width / 9, 0, kComboBlankItemMax);
    AppendMenu(menu, MF_STRING, 0, std::string(static_cast<std::size_t>(spaces), ' ').c_str());
    const int result =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
    if (result == 0) return;
    m_selected = result - 1;
    if (NotifyThenRun(m_command)) Repaint();
}
