#include <gtest/gtest.h>

#include <string>

#include "draw/clipboard_copies.h"
#include "draw/shapes.h"
#include "platform/user/clipboard.h"
#include "window_fixture.h"

using namespace win;
using draw_test::PaintedWindow;
using draw_test::WindowTest;

namespace {

class ClipboardCopies : public WindowTest {
  protected:
    // The size of the CF_TEXT block on the clipboard.
    std::size_t TextBlockSize() {
        if (!OpenClipboard(nullptr)) return 0;
        HANDLE h = GetClipboardData(CF_TEXT);
        std::size_t n = h ? GlobalSize(static_cast<HGLOBAL>(h)) : 0;
        CloseClipboard();
        return n;
    }
    COLORREF ClipboardPixel(int x, int y) {
        HBITMAP bm = GetClipboardBitmap();
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, bm);
        COLORREF c = GetPixel(memory, x, y);
        SelectObject(memory, old);
        DeleteDC(memory);
        return c;
    }
    SIZE ClipboardBitmapSize() {
        BITMAP b{};
        GetObjectA(GetClipboardBitmap(), sizeof b, &b);
        return SIZE{b.bmWidth, b.bmHeight};
    }
};

TEST_F(ClipboardCopies, TextGoesInTheFixedBlock) {
    CopyTextToClipboard(window.m_hWnd, "X\tY\r\n1\t2\r\n");
    EXPECT_EQ(GetClipboardText().value_or("?"), "X\tY\r\n1\t2\r\n");
    EXPECT_EQ(TextBlockSize(), kClipboardTextBlockSize);
    CopyTextToClipboard(window.m_hWnd, "");
    EXPECT_EQ(GetClipboardText().value_or("?"), "");
    EXPECT_EQ(TextBlockSize(), kClipboardTextBlockSize);
}

TEST_F(ClipboardCopies, LongTextsGetABlockOfTheirOwnSize) {
    std::string exact(kClipboardTextBlockSize - 1, 'a');  // the longest that fits the block
    CopyTextToClipboard(window.m_hWnd, exact);
    EXPECT_EQ(GetClipboardText().value_or(""), exact);
    EXPECT_EQ(TextBlockSize(), kClipboardTextBlockSize);
    std::string longer(100000, 'b');
    longer.back() = 'z';
    CopyTextToClipboard(window.m_hWnd, longer);
    EXPECT_EQ(GetClipboardText().value_or(""), longer);  // nothing is lost
    EXPECT_EQ(TextBlockSize(), longer.size() + 1);
}

TEST_F(ClipboardCopies, TextStopsAtItsFirstNul) {
    CopyTextToClipboard(window.m_hWnd, std::string("ab\0cd", 5));
    EXPECT_EQ(GetClipboardText().value_or("?"), "ab");
}

TEST_F(ClipboardCopies, NothingChangesWhileTheClipboardIsHeldOpen) {
    CopyTextToClipboard(window.m_hWnd, "before");
    DWORD sequence = GetClipboardSequence();
    ASSERT_TRUE(OpenClipboard(nullptr));
    CopyTextToClipboard(window.m_hWnd, "after");
    CopyWindowToClipboard(window.m_hWnd, 1);
    CloseClipboard();
    EXPECT_EQ(GetClipboardText().value_or("?"), "before");
    EXPECT_EQ(GetClipboardSequence(), sequence);
}

TEST_F(ClipboardCopies, ClientAreaCopyInColour) {
    window.paint = [] {
        FillBox(0, 0, kWidth + 1, kHeight + 1, 14, 14);
        FillBox(10, 10, 21, 11, 12, 12);
    };
    Repaint();
    CopyWindowToClipboard(window.m_hWnd, 1);
    ASSERT_NE(GetClipboardBitmap(), nullptr);
    EXPECT_EQ(ClipboardBitmapSize().cx, kWidth);
    EXPECT_EQ(ClipboardBitmapSize().cy, kHeight);
    EXPECT_EQ(ClipboardPixel(15, 15), 0x0000FFu);
    EXPECT_EQ(ClipboardPixel(2, 2), 0x80FFFFu);
}

TEST_F(ClipboardCopies, WholeWindowCopyIncludesTheFrame) {
    PaintedWindow framed;
    framed.CreateEx(0, nullptr, "framed", WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 200, 80, 60,
                    nullptr, nullptr);
    framed.paint = [] { FillBox(0, 0, 200, 200, 12, 12); };
    RedrawWindow(framed.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client, outer;
    GetClientRect(framed.m_hWnd, &client);
    GetWindowRect(framed.m_hWnd, &outer);
    CopyWindowToClipboard(framed.m_hWnd, 0);
    EXPECT_EQ(ClipboardBitmapSize().cx, outer.right - outer.left);
    EXPECT_EQ(ClipboardBitmapSize().cy, outer.bottom - outer.top);
    CopyWindowToClipboard(framed.m_hWnd, 1);
    EXPECT_EQ(ClipboardBitmapSize().cx, client.right);
    EXPECT_EQ(ClipboardPixel(0, 0), 0x0000FFu);
    framed.DestroyWindow();
}

TEST_F(ClipboardCopies, OtherCaptureAreasCopyNothing) {
    CopyTextToClipboard(window.m_hWnd, "kept");
    DWORD sequence = GetClipboardSequence();
    for (int area : {2, -1, 1000}) CopyWindowToClipboard(window.m_hWnd, area);
    CopyWindowToClipboardMono(window.m_hWnd, 7, 0, 0, 1, 1);
    EXPECT_EQ(GetClipboardSequence(), sequence);
    EXPECT_EQ(GetClipboardText().value_or("?"), "kept");
}

TEST_F(ClipboardCopies, MonoCopyTurnsTheKeyColoursWhite) {
    window.paint = [] {
        FillBox(0, 0, kWidth + 1, kHeight + 1, 7, 7);  // the frame colour
        FillBox(3, 3, 100, 70, 15, 15);                // the plot background
        DrawLine(10, 30, 90, 30, 12);                  // a trace
        FillBox(50, 50, 6, 6, 9, 9);
    };
    Repaint();
    CopyWindowToClipboardMono(window.m_hWnd, 1, 1, 1, 4, 4);
    EXPECT_EQ(ClipboardPixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(ClipboardPixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(ClipboardPixel(20, 30), 0x000000u);
    EXPECT_EQ(ClipboardPixel(52, 52), 0x000000u);
    // Both key points on one colour: that colour white, every other black.
    CopyWindowToClipboardMono(window.m_hWnd, 1, 20, 20, 40, 40);
    EXPECT_EQ(ClipboardPixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(ClipboardPixel(1, 1), 0x000000u);
    EXPECT_EQ(ClipboardPixel(20, 30), 0x000000u);
    // Key points outside the window match no pixel: everything black.
    CopyWindowToClipboardMono(window.m_hWnd, 1, -5, -5, 5000, 5000);
    EXPECT_EQ(ClipboardPixel(20, 20), 0x000000u);
}

}  // namespace
