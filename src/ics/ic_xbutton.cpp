#include "ics/ic_xbutton.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICXButton, 5> registration("CICXButton");

// The caption of one item; a caption is at most the whole list.
constexpr std::size_t kCaptionSize = kXButtonCaptionsSize;
// No caption list of kXButtonCaptionsSize characters has that many fields,
// so asking PickHashField about more items would change nothing.
constexpr int kMaxCaptionFields = static_cast<int>(kXButtonCaptionsSize);

using i64 = std::int64_t;

}  // namespace

int CICXButton::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         const char* p5, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_itemWidth, &m_itemHeight);
    ParseIntList(p2, &m_fontSize, &m_textAlign, &m_textStyle);
    CopyBoundedText(m_captions, sizeof m_captions, p3);
    ParseIntList(p4, &m_style, &m_faceColor, &m_textColor, &m_depth, nullptr, &m_count,
                 &m_selected);
    m_count = std::clamp(m_count, 0, kMaxXButtonItems);
    KeepICCommand(m_command, sizeof m_command, p5);
    CreateICWindow(BarWidth(), BarHeight());
    return 1;
}

int CICXButton::BarWidth() const {
    const i64 w = IsVertical() ? m_itemWidth : i64{m_count} * m_itemWidth;
    return SaturateToInt(std::max<i64>(w, 0));
}

int CICXButton::BarHeight() const {
    const i64 h = IsVertical() ? i64{m_count} * m_itemHeight : m_itemHeight;
    return SaturateToInt(std::max<i64>(h, 0));
}

BOOL CICXButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIntValue(this, wParam, lParam, &m_selected);
}

void CICXButton::OnLButtonDown(UINT, CPoint pt) {
    // Items without a positive size along the bar cannot be under the
    // pointer: such a press keeps the selection.
    if (m_style == 0 || m_style == 2) {
        if (m_itemWidth > 0) m_selected = pt.x / m_itemWidth;
    } else if (m_style == 1 || m_style == 3) {
        if (m_itemHeight > 0) m_selected = pt.y / m_itemHeight;
    }
    if (!NotifyThenRun(m_command)) return;
    Repaint();
    Default();
}

void CICXButton::PaintIC(CDC& dc) {
    if (m_style == 0 || m_style == 1) {
        PaintButtons();
    } else if (m_style == 2 || m_style == 3) {
        PaintCheckBoxes(&dc);
    } else {
        return;  // nothing drawn, and the window stays where it is
    }
}

bool CICXButton::PaintedSize(int* width, int* height) const {
    if (m_style < 0 || m_style > 3) return false;
    *width = BarWidth();
    *height = BarHeight();
    return true;
}

void CICXButton::PaintButtons() {
    const bool vertical = IsVertical();
    const int N = m_count, IW = m_itemWidth, IH = m_itemHeight;
    // The shading depth is 50 per step, reduced to a byte.
    const int a = static_cast<int>((50u * static_cast<unsigned>(m_depth)) & 0xFFu);
    const COLORREF shadeLight = LightenColor(m_faceColor, a);
    const COLORREF shadeDark = DarkenColor(m_faceColor, a);
    if (vertical) {
        GradientBoxMirrored(0, 0, 0, IW, SaturateToInt(i64{N} * IH), shadeLight, shadeDark);
    } else {
        GradientBoxMirrored(1, 0, 0, SaturateToInt(i64{N} * IW), IH, shadeLight, shadeDark);
    }

    const COLORREF light = LightenColor(m_faceColor, 80);
    const COLORREF dark = DarkenColor(m_faceColor, 80);
    const i64 textTop = IH / 2 - i64{TruncateToInt(m_fontSize * kTextCentring)};
    // Item i's cell begins at (cellX, cellY).
    auto cellX = [&](i64 i) { return vertical ? i64{0} : i * IW; };
    auto cellY = [&](i64 i) { return vertical ? i * IH : i64{0}; };
    auto bevels = [&](i64 i, COLORREF topLeft, COLORREF bottomRight) {
        const i64 x = cellX(i), y = cellY(i);
        DrawBevel(SaturateToInt(x), SaturateToInt(y), IW, IH, topLeft, bottomRight);
        DrawBevel(SaturateToInt(x + 1), SaturateToInt(y + 1), SaturateToInt(i64{IW} - 2),
                  SaturateToInt(i64{IH} - 2), topLeft, bottomRight);
    };

    // One caption buffer for all items: an item without a caption of its own
    // shows the previous one.
    char caption[kCaptionSize] = {};
    const int fields = std::min(N, kMaxCaptionFields);
    // Only the items that can be seen are drawn, each caption within its
    // own cell; the captions of the items before them still pass through
    // the buffer.
    const ItemSpan seen = VisibleItems(vertical, 0, vertical ? IH : IW, N);
    for (int i = 0; i < std::min(seen.first, kMaxCaptionFields); ++i)
        PickHashField(m_captions, caption, fields, i);
    for (int i = seen.first; i < seen.last; ++i) {
        bevels(i, light, dark);
        if (i < kMaxCaptionFields) PickHashField(m_captions, caption, fields, i);
        i64 offset;
        switch (m_textAlign) {
            case 0:
                offset = 6;
                break;
            case 1:
                offset = IW / 2;
                break;
            case 2:
                offset = i64{IW} - 6;
                break;
            default:
                continue;  // no caption in another alignment
        }
        DrawInCell(cellX(i), cellY(i), cellX(i) + IW, cellY(i) + IH, [&] {
            DrawTextAt(SaturateToInt(cellX(i) + offset), SaturateToInt(cellY(i) + textTop),
                       m_textColor, m_textAlign, m_fontSize, m_textStyle, caption);
        });
    }
    bevels(m_selected, dark, light);  // sunk
}

void CICXButton::PaintCheckBoxes(CDC* dc) {
    const bool vertical = IsVertical();
    const int N = m_count, IW = m_itemWidth, IH = m_itemHeight;
    if (vertical) {
        GradientBoxMirrored(0, 0, 0, SaturateToInt(i64{IW} + 1), SaturateToInt(i64{N} * IH + 1),
                            m_faceColor, m_faceColor);
    } else {
        GradientBoxMirrored(1, 0, 0, SaturateToInt(i64{N} * IW + 1), SaturateToInt(i64{IH} + 1),
                            m_faceColor, m_faceColor);
    }

    const i64 boxTop = IH / 2 - 5;
    const i64 textTop = IH / 2 - i64{TruncateToInt(m_fontSize * kTextCentring)};
    auto cellX = [&](i64 i) { return vertical ? i64{0} : i * IW; };
    auto cellY = [&](i64 i) { return vertical ? i * IH : i64{0}; };
    auto box = [&](i64 i, int bitmap) {
        BlitResourceBitmap(dc, bitmap, SaturateToInt(cellX(i)), SaturateToInt(cellY(i) + boxTop),
                           16, 16);
    };

    char caption[kCaptionSize] = {};
    const int fields = std::min(N, kMaxCaptionFields);
    const ItemSpan seen = VisibleItems(vertical, 0, vertical ? IH : IW, N);
    for (int i = 0; i < std::min(seen.first, kMaxCaptionFields); ++i)
        PickHashField(m_captions, caption, fields, i);
    for (int i = seen.first; i < seen.last; ++i) {
        box(i, kCheckBoxEmptyBitmap);
        if (i < kMaxCaptionFields) PickHashField(m_captions, caption, fields, i);
        // Check-box captions are always left-aligned.
        DrawInCell(cellX(i), cellY(i), cellX(i) + IW, cellY(i) + IH, [&] {
            DrawTextAt(SaturateToInt(cellX(i) + 20), SaturateToInt(cellY(i) + textTop), m_textColor,
                       0, m_fontSize, m_textStyle, caption);
        });
    }
    box(m_selected, kCheckBoxCrossedBitmap);
}
