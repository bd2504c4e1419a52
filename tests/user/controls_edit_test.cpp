// The single-line edit control: typing, keyboard and mouse selection,
// scrolling, limits, notifications and the class-library subclass pattern.
#include <cstring>
#include <string>

#include "controls_fixture.h"
#include "platform/user/edit.h"

using namespace win;
using controls_test::ControlsTest;

namespace {

class EditTest : public ControlsTest {
  protected:
    HWND MakeEdit(DWORD style, int w = 200, int h = 22, DWORD exStyle = WS_EX_CLIENTEDGE,
                  int y = 10) {
        HWND e = CreateWindowExA(exStyle, kEditClass, "", WS_CHILD | WS_VISIBLE | style, 10, y, w,
                                 h, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        EXPECT_NE(e, nullptr);
        SetFocus(e);
        return e;
    }
    EditViewState View(HWND e) {
        EditViewState v;
        EXPECT_TRUE(GetEditViewState(e, &v));
        return v;
    }
    // Plays keys: plain characters are typed; {L} {R} {H} {E} {B} {D} {Enter}
    // press Left, Right, Home, End, Backspace, Delete, Enter; {S+}/{S-} and
    // {C+}/{C-} hold and release Shift and Control.
    void Play(const std::string& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != '{') {
                display.Text(std::string(1, keys[i]));
                continue;
            }
            std::size_t end = keys.find('}', i);
            std::string k = keys.substr(i + 1, end - i - 1);
            i = end;
            if (k == "L") display.Key(VK_LEFT);
            if (k == "R") display.Key(VK_RIGHT);
            if (k == "H") display.Key(VK_HOME);
            if (k == "E") display.Key(VK_END);
            if (k == "B") display.Key(VK_BACK);
            if (k == "D") display.Key(VK_DELETE);
            if (k == "Enter") display.Key(VK_RETURN);
            if (k == "S+") display.KeyDown(VK_SHIFT);
            if (k == "S-") display.KeyUp(VK_SHIFT);
            if (k == "C+") display.KeyDown(VK_CONTROL);
            if (k == "C-") display.KeyUp(VK_CONTROL);
        }
    }
};

struct KeyCase {
    const char* keys;
    const char* text;
    int selStart, selEnd, caret;
};

TEST_F(EditTest, KeySequencesGiveTextSelectionAndCaret) {
    const KeyCase cases[] = {
        {"abc", "abc", 3, 3, 3},
        {"abc{L}{L}X", "aXbc", 2, 2, 2},
        {"abc{H}{S+}{R}{R}{S-}", "abc", 0, 2, 2},
        {"abc{H}{S+}{R}{R}{S-}Z", "Zc", 1, 1, 1},
        {"abcd{S+}{L}{L}{S-}{B}", "ab", 2, 2, 2},
        {"abcd{H}{D}{D}", "cd", 0, 0, 0},
        {"abc{B}{B}{B}{B}", "", 0, 0, 0},
        {"abc{E}{D}", "abc", 3, 3, 3},
        {"hello{S+}{H}{S-}", "hello", 0, 5, 0},
        {"hello{S+}{H}{S-}{L}", "hello", 0, 0, 0},
        {"hello{S+}{H}{S-}{R}", "hello", 5, 5, 5},
        {"hello{S+}{H}{S-}{D}", "", 0, 0, 0},
        {"hello{H}{S+}{E}{S-}", "hello", 0, 5, 5},
        {"ab cd{C+}{L}{C-}", "ab cd", 3, 3, 3},
        {"ab cd{H}{C+}{R}{C-}", "ab cd", 3, 3, 3},
        {"abc\x01", "abc", 0, 3, 3},
        {"ab{Enter}", "ab", 2, 2, 2},
        {"a\tb\x1b", "ab", 2, 2, 2},
        {"{S+}{L}{H}{S-}", "", 0, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        HWND e = MakeEdit(ES_AUTOHSCROLL);
        Play(c.keys);
        EditViewState v = View(e);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.selStart, c.selStart);
        EXPECT_EQ(v.selEnd, c.selEnd);
        EXPECT_EQ(v.caret, c.caret);
        DestroyWindow(e);
    }
}

TEST_F(EditTest, NotifiesChangeAndFocusToParent) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    EXPECT_EQ(Count(WM_COMMAND, EN_SETFOCUS, e), 1);
    Play("xyz{B}");
    EXPECT_EQ(Count(WM_COMMAND, EN_CHANGE, e), 4);
    Play("{L}{S+}{H}{S-}");  // moving the caret changes nothing
    EXPECT_EQ(Count(WM_COMMAND, EN_CHANGE, e), 4);
    SetFocus(parent);
    EXPECT_EQ(Count(WM_COMMAND, EN_KILLFOCUS, e), 1);
    for (const auto& r : controls_test::Log()) {
        if (r.msg == WM_COMMAND) {
            EXPECT_EQ(LOWORD(r.wParam), 7);
        }
    }
}

TEST_F(EditTest, TextMessagesAndBadBuffers) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    EXPECT_TRUE(SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hello")));
    EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0), 5);
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(SendMessageA(e, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_STREQ(small, "hel");
    EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageA(e, WM_GETTEXT, 10, 0), 0);
    char buffer[32] = {};
    EXPECT_EQ(GetWindowTextA(e, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");
    // A set text has the caret at its start.
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one two"));
    EXPECT_EQ(View(e).caret, 0);
    SendMessageA(e, WM_SETTEXT, 0, 0);
    EXPECT_EQ(View(e).text, "");
}

TEST_F(EditTest, SetSelClampsOutOfRangeValues) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    SetWindowTextA(e, "hello");
    struct Case {
        WPARAM start;
        LPARAM end;
        int selStart, selEnd, caret;
    };
    const Case cases[] = {
        {1, 3, 1, 3, 3},
        {0, -1, 0, 5, 5},                         // everything
        {static_cast<WPARAM>(-5), 100, 5, 5, 5},  // both past the end
        {10, 2, 2, 5, 2},                         // reversed: the caret is at the second
        {4, 1, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SendMessageA(e, EM_SETSEL, c.start, c.end);
        DWORD a = 99, b = 99;
        LRESULT r =
            SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        EXPECT_EQ(static_cast<int>(a), c.selStart);
        EXPECT_EQ(static_cast<int>(b), c.selEnd);
        EXPECT_EQ(r, MAKELPARAM(c.selStart, c.selEnd));
        EXPECT_EQ(View(e).caret, c.caret);
    }
    // -1 deselects and keeps the caret.
    SendMessageA(e, EM_SETSEL, 1, 3);
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(View(e).selStart, 3);
    EXPECT_EQ(View(e).selEnd, 3);
}

TEST_F(EditTest, LimitsBoundTheText) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), kEditDefaultLimit);
    SendMessageA(e, EM_LIMITTEXT, 5, 0);
    SetWindowTextA(e, "");
    Play("abcdefg");
    EXPECT_EQ(View(e).text, "abcde");
    EXPECT_GE(Count(WM_COMMAND, EN_MAXTEXT, e), 2);
    // A replacement keeps to the limit too.
    SendMessageA(e, EM_SETSEL, 1, 2);
    SendMessageA(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(View(e).text, "aXcde");
    // Zero means the largest limit.
    SendMessageA(e, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), kEditMaxLimit);
}

TEST_F(EditTest, AutoHScrollKeepsTheCaretInView) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, 60);
    RECT client{};
    GetClientRect(e, &client);
    Play("the quick brown fox jumps over the lazy dog");
    EditViewState v = View(e);
    EXPECT_EQ(v.text.size(), 43u);
    EXPECT_GT(v.scrollX, 0);
    EXPECT_GE(v.caretX, 0);
    EXPECT_LT(v.caretX, client.right);
    Play("{H}");
    EXPECT_EQ(View(e).scrollX, 0);
    Play("{E}");
    EXPECT_EQ(View(e).scrollX, v.scrollX);
}

TEST_F(EditTest, WithoutAutoHScrollTypingStopsAtTheEdge) {
    HWND e = MakeEdit(0, 60);
    Play("the quick brown fox jumps over the lazy dog");
    EditViewState v = View(e);
    EXPECT_LT(v.text.size(), 43u);
    EXPECT_GT(v.text.size(), 0u);
    EXPECT_EQ(v.scrollX, 0);
    EXPECT_GT(Count(WM_COMMAND, EN_MAXTEXT, e), 0);
    // A text set by the program is kept whole.
    SetWindowTextA(e, "the quick brown fox jumps over the lazy dog");
    EXPECT_EQ(View(e).text.size(), 43u);
}

TEST_F(EditTest, MouseClickDragAndShiftClickSelect) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    SetWindowTextA(e, "abcdefgh");
    POINT left = Screen(e, 1, 5);
    POINT right = Screen(e, 190, 5);
    display.Drag(left.x, left.y, right.x, right.y);
    EditViewState v = View(e);
    EXPECT_EQ(v.selStart, 0);
    EXPECT_EQ(v.selEnd, 8);
    EXPECT_EQ(v.caret, 8);
    display.AdvanceTime(GetDoubleClickTime() + 1);  // not a double-click
    display.Click(left.x, left.y);
    EXPECT_EQ(View(e).selEnd, 0);
    display.KeyDown(VK_SHIFT);
    display.Click(right.x, right.y);
    display.KeyUp(VK_SHIFT);
    EXPECT_EQ(View(e).selStart, 0);
    EXPECT_EQ(View(e).selEnd, 8);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, DoubleClickSelectsAWord) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    SetWindowTextA(e, "alpha beta gamma");
    // Find the x of the middle of "beta" from the caret positions.
    SendMessageA(e, EM_SETSEL, 8, 8);
    POINT p = Screen(e, View(e).caretX, 5);
    display.DoubleClick(p.x, p.y);
    EXPECT_EQ(View(e).selStart, 6);
    EXPECT_EQ(View(e).selEnd, 11);  // the word and the space after it
}

TEST_F(EditTest, SelectionBeyondSixteenBitsReadsAsMinusOne) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    SendMessageA(e, EM_LIMITTEXT, 0, 0);
    std::string text(70000, 'y');
    SetWindowTextA(e, text.c_str());
    SendMessageA(e, EM_SETSEL, 0, -1);
    DWORD a = 1, b = 1;
    EXPECT_EQ(
        SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b)), -1);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 70000u);
}

TEST_F(EditTest, CaretFollowsAlignment) {
    HWND left = MakeEdit(ES_LEFT, 100);
    HWND centre = MakeEdit(ES_CENTER, 100);
    HWND right = MakeEdit(ES_RIGHT, 100);
    RECT client{};
    GetClientRect(left, &client);
    EXPECT_LE(View(left).caretX, 2);
    EXPECT_NEAR(View(centre).caretX, client.right / 2, 2);
    EXPECT_GE(View(right).caretX, client.right - 3);
    SetWindowTextA(right, "ab");
    SendMessageA(right, EM_SETSEL, 2, 2);
    EXPECT_GE(View(right).caretX, client.right - 3);
}

// The limit and the single line bind what the user types, pastes and what
// EM_REPLACESEL inserts; a text the program sets (WM_SETTEXT, the window's
// text at creation) is kept whole, line breaks included, and raises no
// EN_MAXTEXT.
TEST_F(EditTest, LimitAndLineBreaksBindInputNotSetText) {
    enum How { kSetText, kReplaceSel, kType, kPaste, kCreate };
    struct Case {
        const char* name;
        How how;
        int limit;  // 0: the default
        const char* before;
        const char* input;
        const char* text;
        int maxText;  // EN_MAXTEXT notifications
    };
    const std::string longText = "abcdefghijklmnopqrstuv";
    const std::string huge(kEditDefaultLimit + 10000, 'x');
    const Case cases[] = {
        {"set text over the limit", kSetText, 5, "", longText.c_str(), longText.c_str(), 0},
        {"set text over the default limit", kSetText, 0, "", huge.c_str(), huge.c_str(), 0},
        {"set text keeps line breaks", kSetText, 0, "", "test\r\ntest", "test\r\ntest", 0},
        {"created text keeps line breaks", kCreate, 0, "", "a\r\nb", "a\r\nb", 0},
        {"replace over the limit", kReplaceSel, 5, "", "0123456789", "01234", 1},
        {"replace keeps line breaks", kReplaceSel, 0, "x", "a\r\nb\nc", "xa\r\nb\nc", 0},
        {"replace beyond a longer set text", kReplaceSel, 2, "abcdef", "xy", "abcdef", 1},
        {"typing stops at the limit", kType, 3, "", "abcde", "abc", 2},
        {"paste stops at the limit", kPaste, 4, "", "123456", "1234", 1},
        {"paste keeps the first line", kPaste, 0, "", "one\r\ntwo", "one", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = nullptr;
        if (c.how == kCreate) {
            e = CreateWindowExA(0, kEditClass, c.input, WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20,
                                parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
            ASSERT_NE(e, nullptr);
        } else {
            e = MakeEdit(ES_AUTOHSCROLL);
            if (c.limit) SendMessageA(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
            SetWindowTextA(e, c.before);
            SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-2), -2);  // caret at the end
        }
        controls_test::Log().clear();
        switch (c.how) {
            case kSetText:
                EXPECT_TRUE(SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.input)));
                break;
            case kReplaceSel:
                SendMessageA(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.input));
                break;
            case kType:
                Play(c.input);
                break;
            case kPaste: {
                ASSERT_TRUE(OpenClipboard(e));
                EmptyClipboard();
                std::size_t size = std::strlen(c.input) + 1;
                HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
                std::memcpy(GlobalLock(mem), c.input, size);
                GlobalUnlock(mem);
                SetClipboardData(CF_TEXT, mem);
                CloseClipboard();
                SendMessageA(e, WM_PASTE, 0, 0);
                break;
            }
            case kCreate:
                break;
        }
        EXPECT_EQ(View(e).text, c.text);
        EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0),
                  static_cast<LRESULT>(std::strlen(c.text)));
        EXPECT_EQ(Count(WM_COMMAND, EN_MAXTEXT, e), c.maxText);
        DestroyWindow(e);
    }
}

// Read-only stops the user, not the program: EM_REPLACESEL still inserts.
TEST_F(EditTest, ReadOnlyTakesTheProgramsReplacement) {
    HWND e = MakeEdit(ES_READONLY | ES_AUTOHSCROLL);
    SetWindowTextA(e, "abc");
    SendMessageA(e, EM_SETSEL, 3, 3);
    SendMessageA(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("def"));
    Play("z{B}");
    EXPECT_EQ(View(e).text, "abcdef");
}

// An edit box answers 1 to every WM_CHAR it handles, typing or not.
TEST_F(EditTest, CharMessagesAnswerOne) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    const struct {
        WPARAM ch;
        const char* text;
    } cases[] = {
        {'a', "a"}, {'b', "ab"}, {8, "a"}, {1, "a"}, {27, "a"}, {13, "a"}, {3, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(SendMessageA(e, WM_CHAR, c.ch, 0), 1);
        EXPECT_EQ(View(e).text, c.text);
    }
}

// A plain WS_BORDER belongs to the control: the client area keeps the whole
// window and the border is drawn inside it (in COLOR_WINDOWFRAME), with the
// text inset past it. A client edge stays in the frame, and with it the
// border too.
TEST_F(EditTest, BorderIsDrawnInsideTheClientArea) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        LONG clientW, clientH;
        bool borderInStyle;
        int textX;  // the caret's x at the text's start, client coordinates
    };
    const Case cases[] = {
        {"border", WS_BORDER, 0, 100, 20, false, 2},
        {"client edge", 0, WS_EX_CLIENTEDGE, 96, 16, false, 1},
        {"border and client edge", WS_BORDER, WS_EX_CLIENTEDGE, 94, 14, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND e = MakeEdit(ES_AUTOHSCROLL | c.style, 100, 20, c.exStyle);
        RECT client{};
        GetClientRect(e, &client);
        EXPECT_EQ(client.right, c.clientW);
        EXPECT_EQ(client.bottom, c.clientH);
        EXPECT_EQ((GetWindowLongA(e, GWL_STYLE) & WS_BORDER) != 0, c.borderInStyle);
        SendMessageA(e, EM_SETSEL, 0, 0);
        EXPECT_EQ(View(e).caretX, c.textX);
        DestroyWindow(e);
    }
    // The drawn border: the frame's colour all round, the window's inside.
    HWND e = MakeEdit(ES_AUTOHSCROLL | WS_BORDER, 40, 22, 0);
    SetFocus(parent);
    UpdateWindow(parent);
    POINT o = Screen(e, 0, 0);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF inside = GetSysColor(COLOR_WINDOW);
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {
        {0, 0, frame},  {39, 0, frame}, {0, 21, frame},   {39, 21, frame},  {20, 0, frame},
        {0, 11, frame}, {1, 1, inside}, {38, 20, inside}, {20, 11, inside},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(display.ScreenPixel(o.x + p.x, o.y + p.y), p.colour);
    }
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPaste) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    Play("abc\x01\x03{E}\x16");  // select all, copy, end, paste
    EXPECT_EQ(View(e).text, "abcabc");
    Play("{S+}{L}{L}{S-}\x18");  // cut "bc"
    EXPECT_EQ(View(e).text, "abca");
    Play("{H}\x16");
    EXPECT_EQ(View(e).text, "bcabca");
}

TEST_F(EditTest, CtrlZUndoesTheLastEditAndAgainRedoes) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    Play("hello\x01\x18");  // select all, cut
    EXPECT_EQ(View(e).text, "");
    EXPECT_EQ(SendMessageA(e, EM_CANUNDO, 0, 0), TRUE);
    Play("\x1a");  // Ctrl+Z
    EditViewState v = View(e);
    EXPECT_EQ(v.text, "hello");
    EXPECT_EQ(v.selStart, 0);
    EXPECT_EQ(v.selEnd, 5);
    Play("\x1a");
    EXPECT_EQ(View(e).text, "");
    EXPECT_EQ(Count(WM_COMMAND, EN_CHANGE, e), 8);  // five typed, the cut, two undos
}

// The box's menu on a right click: each command acts only where it can (a
// greyed item's queued answer chooses nothing).
TEST_F(EditTest, ContextMenuOffersWhatTheBoxCanDo) {
    struct Case {
        DWORD style;
        const char* keys;  // played before the right click
        int command;
        const char* text;
        int selStart, selEnd;
    };
    const Case cases[] = {
        {0, "abc\x01", WM_CUT, "", 0, 0},
        {0, "abc\x01", WM_CLEAR, "", 0, 0},
        {0, "abc", EM_UNDO, "", 0, 0},
        {0, "abc{H}", EM_SETSEL, "abc", 0, 3},
        {0, "abc\x01\x03{E}", WM_PASTE, "abcabc", 6, 6},
        {0, "abc", WM_CUT, "abc", 3, 3},                 // nothing selected: greyed
        {0, "abc\x01", EM_SETSEL, "abc", 0, 3},          // all selected: greyed
        {ES_PASSWORD, "abc\x01", WM_COPY, "abc", 0, 3},  // never copied out
        {0, "abc", 0, "abc", 3, 3},                      // dismissed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys << " command " << c.command);
        if (OpenClipboard(parent)) {
            EmptyClipboard();
            CloseClipboard();
        }
        HWND e = MakeEdit(ES_AUTOHSCROLL | c.style);
        Play(c.keys);
        display.QueueMenuAnswer(c.command);
        POINT p = Screen(e, 20, 10);
        display.RightClick(p.x, p.y);
        EXPECT_EQ(display.PendingAnswers(), 0u);
        EditViewState v = View(e);
        EXPECT_EQ(v.text, c.text);
        EXPECT_EQ(v.selStart, c.selStart);
        EXPECT_EQ(v.selEnd, c.selEnd);
        if (c.command == WM_COPY) {
            EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
        }
        DestroyWindow(e);
    }
}

// A right click on a box without focus gives it the focus; a program may
// ask for the menu from the keyboard (-1, -1).
TEST_F(EditTest, ContextMenuTakesTheFocusAndOpensFromTheKeyboard) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    Play("abc");
    SetFocus(parent);
    display.QueueMenuAnswer(EM_SETSEL);
    POINT p = Screen(e, 20, 10);
    display.RightClick(p.x, p.y);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(View(e).selEnd, 3);
    display.QueueMenuAnswer(WM_CLEAR);
    SendMessageA(e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e), MAKELPARAM(-1, -1));
    EXPECT_EQ(View(e).text, "");
}

TEST_F(EditTest, ReadOnlyAndFontMessages) {
    HWND e = MakeEdit(ES_READONLY | ES_AUTOHSCROLL);
    SetWindowTextA(e, "fixed");
    Play("{E}xy{B}{H}{D}");
    EXPECT_EQ(View(e).text, "fixed");
    HFONT font =
        CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0), 0);
    SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(e, WM_GETFONT, 0, 0)), font);
    DestroyWindow(e);
    DeleteObject(font);
}

// Selection colours show with the focus, and without it under ES_NOHIDESEL.
TEST_F(EditTest, NoHideSelKeepsTheSelectionShown) {
    HWND hide = MakeEdit(ES_AUTOHSCROLL, 100, 22, 0);
    HWND keep = MakeEdit(ES_AUTOHSCROLL | ES_NOHIDESEL, 100, 22, 0, 60);
    for (HWND e : {hide, keep}) {
        SetWindowTextA(e, "WWWW");
        SendMessageA(e, EM_SETSEL, 0, -1);
    }
    SetFocus(parent);
    EXPECT_FALSE(View(hide).focused);
    UpdateAllWindows();
    auto highlighted = [&](HWND e) {
        int n = 0;
        for (int x = 0; x < 40; ++x) {
            for (int y = 0; y < 20; ++y) {
                if (display.WindowPixel(e, x, y) == GetSysColor(COLOR_HIGHLIGHT)) ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(highlighted(hide), 0);
    EXPECT_GT(highlighted(keep), 20);
    SetFocus(hide);
    UpdateAllWindows();
    EXPECT_GT(highlighted(hide), 20);
}

// A parent that destroys the box when it hears that its text changed.
LRESULT DestroyOnChange(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && HIWORD(w) == EN_CHANGE) DestroyWindow(reinterpret_cast<HWND>(l));
    return DefWindowProcA(h, m, w, l);
}

TEST_F(EditTest, ParentMayDestroyTheBoxFromANotification) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DestroyOnChange;
    wc.lpszClassName = "EditDestroyingParent";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(0, "EditDestroyingParent", nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                                300, 100, parent, nullptr, nullptr, nullptr);
    for (const char* keys : {"x", "\x16", "{D}"}) {
        HWND e = CreateWindowExA(0, kEditClass, "abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host,
                                 nullptr, nullptr, nullptr);
        SetFocus(e);
        SendMessageA(e, EM_SETSEL, 0, 1);
        Play(keys);
        EXPECT_FALSE(IsWindow(e));
        EditViewState v;
        EXPECT_FALSE(GetEditViewState(e, &v));
    }
    HWND e = CreateWindowExA(0, kEditClass, "abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host,
                             nullptr, nullptr, nullptr);
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
    EXPECT_FALSE(IsWindow(e));
    DestroyWindow(host);
}

// The pattern of a class-library edit box: a CEdit subclass sees every
// character first (Enter included) and lets the control do the rest.
class RecordingEdit : public CEdit {
  public:
    std::string chars;
    int killFocus = 0;
    void OnChar(UINT ch, UINT repeat, UINT flags) override {
        chars += static_cast<char>(ch);
        CEdit::OnChar(ch, repeat, flags);
    }
    void OnKillFocus(CWnd* next) override {
        CEdit::OnKillFocus(next);
        ++killFocus;
    }
};

TEST_F(EditTest, SubclassSeesEnterAndTheControlDoesTheRest) {
    RecordingEdit edit;
    CWnd* parentWnd = CWnd::FromHandle(parent);
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | ES_WANTRETURN | ES_NOHIDESEL,
                              CRect(10, 10, 110, 32), parentWnd, 12));
    edit.ShowWindow(SW_SHOW);
    edit.SetWindowText("12.5");
    EXPECT_EQ(edit.GetWindowText(), "12.5");
    edit.SetFocus();
    edit.SetSel(0, -1);
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELPARAM(0, 4)));
    display.Text("7");
    display.Key(VK_RETURN);
    EXPECT_EQ(edit.chars, std::string("7\r"));
    EXPECT_EQ(edit.GetWindowText(), "7");
    edit.ReplaceSel("x");
    EXPECT_EQ(edit.GetWindowText(), "7x");
    edit.LimitText(2);
    display.Text("y");
    EXPECT_EQ(edit.GetWindowText(), "7x");
    SetFocus(parent);
    EXPECT_EQ(edit.killFocus, 1);
    edit.DestroyWindow();
}

}  // namespace
