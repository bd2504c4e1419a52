/*
 * Keeps a two-state switch and draws it in the look that m_style picks: push button, rocker, key
 * or lever. A press flips m_state, notifies the container, runs the command and repaints; a
 * release repaints too, and first resets a style 1 button. The paint methods only read the state,
 * so a change shows at the next repaint. Most looks are laid out for states 0 and 1 and leave out
 * the moving part for other values.
 */
#include "ics/ic_button.h"

#include <algorithm>
#include <cstdint>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/truncate.h"
#include "draw/toolkit.h"
#include "ics/button_caption.h"

using namespace win;

namespace {

// The 5 matches the five text parameters that CreateIC takes before the parent and the id.
ICClassRegistration<CICButton, 5> registration("CICButton");

}  // namespace

int CICButton::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                        const char* p5, HWND hParent, int id) {
    SetPlacement(hParent, id);
    // The two nulls pass over the third and fourth numbers of p1; width and height are its fifth
    // and sixth.
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_fontSize, &m_align, &m_fontStyle);
    ParseIntList(p4, &m_style, &m_faceColor, &m_textColor, &m_shade);
    m_state = 0;
    CopyBoundedText(m_label, sizeof m_label, p3);
    KeepICCommand(m_command, sizeof m_command, p5);
    CreateICWindow();
    return 1;
}

BOOL CICButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIntValue(this, wParam, lParam, &m_state);
}

void CICButton::OnLButtonDown(UINT, CPoint) {
    // Any state other than 0 goes to 0, so a 5 set from outside becomes 0, not 1. The flip comes
    // before the notice, so a container that reads the value in response finds the new one.
    m_state = m_state == 0 ? 1 : 0;
    // On false the object may already be deleted, so not even Repaint or Default may follow.
    if (!NotifyThenRun(m_command)) return;
    Repaint();
    Default();
}

void CICButton::OnLButtonUp(UINT, CPoint) {
    // Style 1 springs back: 0 becomes 1 on the press and 0 again here. The release sends no notice
    // and runs no command; the other styles keep their state.
    if (m_style == 1) m_state = 0;
    Repaint();
    Default();
}

void CICButton::PaintIC(CDC&) {
    // The comparisons take in negative styles as push buttons; a style above 6 draws nothing.
    if (m_style <= 1) {
        PaintPushButton();
    } else if (m_style <= 3) {
        PaintRocker();
    } else if (m_style == 4) {
        PaintKey();
    } else if (m_style <= 6) {
        PaintLever();
    }
}

void CICButton::PaintPushButton() {
    const int W = m_width, H = m_height;
    // The shading depth is 50 per step, reduced to a byte.
    const int a = static_cast<int>((50u * static_cast<unsigned>(m_shade)) & 0xFFu);
    // A shade of 3 gives a depth of 150, while 6 gives 300, which wraps to 44. The unsigned
    // product keeps a negative or huge shade from overflowing int.
    GradientBoxMirrored(1, 0, 0, W, H, LightenColor(m_faceColor, a), DarkenColor(m_faceColor, a));

    char shown[kButtonShownLabelSize];
    SplitAtLastSlash(m_state, m_label, shown);
    DrawButtonCaption(W, H, m_align, m_textColor, m_fontSize, m_fontStyle, shown);

    const COLORREF light = LightenColor(m_faceColor, 80);
    const COLORREF dark = DarkenColor(m_faceColor, 80);
    if (m_state == 0) {
        DrawBevel(0, 0, W, H, light, dark);
        DrawBevel(1, 1, W - 2, H - 2, light, dark);
    } else if (m_state > 0) {
        // The same two colours swapped turn the raised edge into a sunken one, for any positive
        // state.
        DrawBevel(0, 0, W, H, dark, light);
        DrawBevel(1, 1, W - 2, H - 2, dark, light);
    }
}

void CICButton::PaintRocker() {
    const int W = m_width, H = m_height;
    FillChecker(0, 0, W, H, m_faceColor, 7);
    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kShadowCode, kHighlightCode);
    DrawBevel(2, 2, W - 4, H - 4, kFaceCode, kFaceCode);
    // The plate fills one half and changes sides with the state: style 2 splits the height, style
    // 3 the width. With H = 60 and state 0 it starts at row 3, is 24 high, and its groove lies on
    // rows 13 and 14.
    if (m_style == 2 && m_state == 0) {
        FillBox(3, 3, W - 6, H / 2 - 6, m_textColor, m_textColor);
        DrawBevel(3, 3, W - 6, H / 2 - 6, kHighlightCode, kShadowCode);
        const int g = H / 4;
        DrawLine(4, g - 2, W - 6, g - 2, 15);
        DrawLine(4, g - 1, W - 6, g - 1, 8);
    } else if (m_style == 2 && m_state == 1) {
        // H - H / 2 rounds up, which keeps the lower margin at 3 pixels for odd heights too: H =
        // 61 gives t = 34 and a height of 24, so the plate ends at row 57 of 0 to 60.
        const int t = H - H / 2 + 3;
        FillBox(3, t, W - 6, H / 2 - 6, m_textColor, m_textColor);
        DrawBevel(3, t, W - 6, H / 2 - 6, kHighlightCode, kShadowCode);
        const int g = H + H / 4 - H / 2;
        DrawLine(4, g + 1, W - 6, g + 1, 8);
        DrawLine(4, g, W - 6, g, 15);
    } else if (m_style == 3 && m_state == 0) {
        FillBox(3, 3, W / 2 - 6, H - 6, m_textColor, m_textColor);
        DrawBevel(3, 3, W / 2 - 6, H - 6, kHighlightCode, kShadowCode);
        const int g = W / 4;
        DrawLine(g, 4, g, H - 6, 15);
        DrawLine(g + 1, 4, g + 1, H - 6, 8);
    } else if (m_style == 3 && m_state == 1) {
        const int l = W - W / 2 + 3;
        FillBox(l, 3, W / 2 - 6, H - 6, m_textColor, m_textColor);
        DrawBevel(l, 3, W / 2 - 6, H - 6, kHighlightCode, kShadowCode);
        const int g = W + W / 4 - W / 2;
        DrawLine(g, 3, g, H - 6, 8);
        DrawLine(g - 1, 3, g - 1, H - 6, 15);
    }
}

// The state sets the height of the ridge where the two side triangles meet the line: with H = 50,
// row 10 for state 1 and row 40 for state 0.
void CICButton::PaintKey() {
    const int W = m_width, H = m_height;
    double f;
    if (m_state == 1) {
        f = 0.2;
    } else if (m_state == 0) {
        f = 0.8;
    } else {
        return;
    }
    FillBox(0, 0, W, H, m_faceColor, 7);
    const int e = TruncateToInt(H * f);
    DrawLine(0, e, TruncateToInt(W * 0.8), e, 15);
    // Drawn after the line, which starts at column 0, so that this triangle covers the line's
    // first fifth.
    FillTriangle(0, 0, TruncateToInt(W * 0.2), e, 0, H - 1, 15);
    FillTriangle(W - 1, 0, TruncateToInt(W * 0.8), e, W - 1, H - 1, 8);
    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kHighlightCode, kShadowCode);
}

void CICButton::PaintLever() {
    const int W = m_width, H = m_height;
    FillBox(0, 0, W, H, m_faceColor, 7);
    if (m_style == 5) {
        // The ball leaves 7 pixels at either side: W = 40 gives r = 13, spanning 7 to 33 around
        // 20. Style 6 takes its radius from the height instead, as its needle lies along the
        // width.
        const int r = (W - 14) / 2;
        ShadeBall(W / 2, H / 2, r, 0, 0, 15, m_textColor);
        if (m_state == 0 || m_state == 1)
            DrawNeedle(W / 2, H / 2, H / 2 - r, r - 2, m_state == 1 ? 90 : 270, 15, m_textColor);
    } else {
        const int r = (H - 14) / 2;
        ShadeBall(W / 2, H / 2, r, 0, 0, 15, m_textColor);
        if (m_state == 0 || m_state == 1)
            DrawNeedle(W / 2, H / 2, W / 2 - r, r - 2, m_state == 1 ? 0 : 180, 15, m_textColor);
    }
    // The frame comes last, so it stays whole where the ball or needle reaches the edge.
    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kHighlightCode, kShadowCode);
}
