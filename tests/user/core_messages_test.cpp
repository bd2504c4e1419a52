// Message routing and order: creation and destruction sequences, synchronous
// and nested sends, ids, posted messages and the pump, timers, the class
// library's handlers, and windows destroyed while their messages run.
#include "core_fixture.h"

namespace win::testing {
namespace {

using Messages = std::vector<UINT>;

TEST_F(CoreTest, CreationSendsItsMessagesInOrder) {
    HWND c = Child(5, 10, 10, 50, 40);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(
        MessagesOf(c, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
        (Messages{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(GetDlgCtrlID(c), 5);
    EXPECT_EQ(GetParent(c), top);
}

TEST_F(CoreTest, CreationFailsForBadArguments) {
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(CreateWindowExA(0, kRecordingClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    HWND stale = Child(1, 0, 0, 5, 5);
    DestroyWindow(stale);
    EXPECT_EQ(CreateWindowExA(0, kRecordingClass, "", WS_CHILD, 0, 0, 1, 1, stale, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(CoreTest, WmCreateReturningMinusOneFailsTheCreation) {
    HWND seen = nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) return -1;
        return DefWindowProcA(h, m, w, l);
    };
    wc.lpszClassName = "CoreTestRefuses";
    RegisterClassA(&wc);
    seen = CreateWindowExA(0, "CoreTestRefuses", "", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr,
                           nullptr);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}

TEST_F(CoreTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND a = Child(1, 0, 0, 100, 100);
    HWND b = Child(2, 0, 0, 50, 50, a);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(a));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : Log())
        if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) order.push_back({l.hwnd, l.msg});
    std::vector<std::pair<HWND, UINT>> want{
        {a, WM_DESTROY}, {b, WM_DESTROY}, {b, WM_NCDESTROY}, {a, WM_NCDESTROY}};
    EXPECT_EQ(order, want);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    // Everything on a destroyed window does nothing and fails.
    EXPECT_EQ(SendMessageA(b, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(a));
    EXPECT_FALSE(MoveWindow(a, 0, 0, 1, 1, TRUE));
    EXPECT_EQ(GetDC(a), nullptr);
    EXPECT_EQ(SetWindowRgn(a, CreateRectRgn(0, 0, 1, 1), TRUE), 0);
}

TEST_F(CoreTest, InventedHandlesAreRejected) {
    for (std::uintptr_t v : {std::uintptr_t{0}, std::uintptr_t{1}, ~std::uintptr_t{0},
                             std::uintptr_t{0x12345678}, std::uintptr_t{0xFFFFFFFF00000020}}) {
        HWND h = reinterpret_cast<HWND>(v);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetDlgItem(h, 1), nullptr);
        if (h) {  // null means every window
            EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
        }
    }
}

TEST_F(CoreTest, SendIsSynchronousAndNests) {
    HWND a = Child(1, 0, 0, 10, 10);
    HWND b = Child(2, 20, 0, 10, 10);
    std::vector<std::string> trace;
    Handlers()[a] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_USER) return false;
        trace.push_back("a in " + std::to_string(w));
        *r = SendMessageA(b, WM_USER, w + 1, 0) + 1;
        trace.push_back("a out");
        return true;
    };
    Handlers()[b] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_USER) return false;
        trace.push_back("b " + std::to_string(w));
        *r = 40;
        return true;
    };
    EXPECT_EQ(SendMessageA(a, WM_USER, 7, 0), 41);
    EXPECT_EQ(trace, (std::vector<std::string>{"a in 7", "b 8", "a out"}));
}

TEST_F(CoreTest, GetDlgItemFindsTheFirstChildWithTheIdInZOrder) {
    HWND first = Child(12, 0, 0, 10, 10);
    HWND second = Child(12, 20, 0, 10, 10);
    EXPECT_EQ(GetDlgItem(top, 12), first);
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetDlgItem(top, 12), second);
    EXPECT_EQ(GetDlgItem(top, 13), nullptr);
    // A send to a missing id does nothing.
    Log().clear();
    EXPECT_EQ(SendDlgItemMessageA(top, 13, WM_COMMAND, 5000, 1), 0);
    EXPECT_TRUE(Log().empty());
    SendDlgItemMessageA(top, 12, WM_COMMAND, 5000, 1);
    EXPECT_EQ(Count(second, WM_COMMAND), 1);
    EXPECT_EQ(Count(first, WM_COMMAND), 0);
}

TEST_F(CoreTest, PopupsCreatedWithAParentAreOwnedByIt) {
    // A popup (a dialog) made with a parent handle is a top-level window
    // that the parent owns (GetParent answers the owner for popups); a child
    // has a parent, not an owner.
    HWND popup = CreateWindowExA(0, kRecordingClass, "", WS_POPUP, 0, 0, 20, 20, top, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetAncestor(popup, GA_ROOT), popup);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_EQ(GetWindow(top, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(Child(3, 0, 0, 5, 5), GW_OWNER), nullptr);
    DestroyWindow(popup);
}

TEST_F(CoreTest, PostedMessagesArriveInOrderThroughThePump) {
    HWND a = Child(1, 0, 0, 10, 10);
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(a, WM_USER + 2, 0, 0);
    PostMessageA(top, WM_USER + 3, 0, 0);
    EXPECT_EQ(Count(a, WM_USER + 1), 0);  // not before the pump
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));  // filtered by window
    EXPECT_EQ(msg.message, WM_USER + 3);
    display.Pump();
    EXPECT_EQ(MessagesOf(a, {WM_USER + 1, WM_USER + 2}), (Messages{WM_USER + 1, WM_USER + 2}));
}

TEST_F(CoreTest, GetMessageEndsWhenNoInputCanCome) {
    PostMessageA(top, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // Nothing queued and a headless display: the loop ends rather than hang.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    PostQuitMessage(3);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(CoreTest, TimersFireOnTheDisplayClock) {
    HWND a = Child(1, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(a, 7, 100, nullptr), 7u);
    display.AdvanceTime(99);
    EXPECT_EQ(Count(a, WM_TIMER), 0);
    display.AdvanceTime(1);
    EXPECT_EQ(Count(a, WM_TIMER), 1);
    display.AdvanceTime(100);
    EXPECT_EQ(Count(a, WM_TIMER), 2);
    EXPECT_TRUE(KillTimer(a, 7));
    display.AdvanceTime(500);
    EXPECT_EQ(Count(a, WM_TIMER), 2);
    EXPECT_FALSE(KillTimer(a, 7));
    // A window's timers go with it.
    SetTimer(a, 8, 10, nullptr);
    DestroyWindow(a);
    display.AdvanceTime(100);
    EXPECT_EQ(GetTickCount(), display.Now());
}

// ---- The class library -------------------------------------------------------------------

struct Probe : CStatic {
    std::vector<std::string>* trace;
    bool deleteOnNcDestroy = false;
    bool* deleted = nullptr;
    std::function<void(Probe*)> onLButtonDown;
    explicit Probe(std::vector<std::string>* t) : trace(t) {}
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        trace->push_back("command " + std::to_string(LOWORD(w)) + "," + std::to_string(l));
        return CStatic::OnCommand(w, 0);
    }
    void OnLButtonDown(UINT flags, CPoint pt) override {
        trace->push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y));
        if (onLButtonDown) {
            onLButtonDown(this);  // may destroy this window or its parent
            return;
        }
        CStatic::OnLButtonDown(flags, pt);
    }
    void PostNcDestroy() override {
        trace->push_back("post");
        if (deleteOnNcDestroy) {
            if (deleted) *deleted = true;
            delete this;
        }
    }
};

TEST_F(CoreTest, ClassLibraryRoutesHandlersAndDefaultProcessing) {
    std::vector<std::string> trace;
    Probe probe(&trace);
    ASSERT_TRUE(probe.Create("text", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), top, 12));
    EXPECT_EQ(CWnd::FromHandlePermanent(probe.m_hWnd), &probe);
    EXPECT_EQ(GetDlgItem(top, 12), probe.m_hWnd);
    // The default class delivers double-clicks.
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(nullptr, kDefaultWindowClass, &wc));
    EXPECT_EQ(wc.style, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(wc.hbrBackground, nullptr);

    // WM_COMMAND reaches OnCommand; unhandled commands do nothing more.
    EXPECT_EQ(SendDlgItemMessageA(top, 12, WM_COMMAND, 9999, 9999), 0);
    // Mouse coordinates are signed 16-bit client coordinates.
    SendMessageA(probe.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(-5, 70000));
    EXPECT_EQ(trace, (std::vector<std::string>{"command 9999,9999", "down -5,4464"}));
    // Default processing of texts.
    probe.SetWindowText("changed");
    EXPECT_EQ(probe.GetWindowText(), "changed");
    char small[4];
    EXPECT_EQ(probe.GetWindowText(small, sizeof small), 3);
    EXPECT_STREQ(small, "cha");

    // Destroying the window unbinds the object and calls PostNcDestroy.
    HWND h = probe.m_hWnd;
    probe.DestroyWindow();
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(trace.back(), "post");
}

TEST_F(CoreTest, TemporaryWrappersServeWindowsWithoutObjects) {
    HWND raw = Child(3, 0, 0, 10, 10);
    CWnd* w = CWnd::FromHandle(raw);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_hWnd, raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(w->GetDlgCtrlID(), 3);
    DestroyWindow(raw);  // the wrapper goes with the window
    EXPECT_EQ(CWnd::FromHandle(raw), nullptr);
}

TEST_F(CoreTest, HandlerDestroyingItsOwnWindowIsSafe) {
    std::vector<std::string> trace;
    bool deleted = false;
    auto* probe = new Probe(&trace);
    probe->deleteOnNcDestroy = true;
    probe->deleted = &deleted;
    ASSERT_TRUE(probe->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), top, 1));
    HWND h = probe->m_hWnd;
    probe->onLButtonDown = [](Probe* self) { self->DestroyWindow(); };
    display.Click(100 + 10, 50 + 10);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(CoreTest, HandlerDestroyingItsParentIsSafe) {
    std::vector<std::string> trace;
    HWND panel = Child(1, 0, 0, 200, 200);
    bool deleted[3] = {false, false, false};
    std::vector<Probe*> probes;
    for (int i = 0; i < 3; ++i) {
        auto* p = new Probe(&trace);
        p->deleteOnNcDestroy = true;
        p->deleted = &deleted[i];
        ASSERT_TRUE(
            p->Create("", WS_CHILD | WS_VISIBLE, CRect(i * 50, 0, i * 50 + 40, 40), panel, 10 + i));
        probes.push_back(p);
    }
    probes[1]->onLButtonDown = [panel](Probe*) {
        HWND gone = panel;  // this closure goes with its object
        DestroyWindow(gone);
        // Messages and calls on the dead windows do nothing now.
        SendMessageA(gone, WM_USER, 0, 0);
    };
    SetCapture(probes[1]->m_hWnd);
    SetFocus(probes[1]->m_hWnd);
    display.Click(100 + 60, 50 + 10);
    EXPECT_TRUE(deleted[0] && deleted[1] && deleted[2]);
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), top);  // the focus went to the nearest surviving ancestor
}

TEST_F(CoreTest, DestroyFromWmDestroyAndRunawayRecursionAreBounded) {
    HWND a = Child(1, 0, 0, 10, 10);
    Handlers()[a] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY) {
            EXPECT_TRUE(DestroyWindow(h));  // already under way
        }
        if (m == WM_USER) SendMessageA(h, WM_USER, 0, 0);  // recursion without end
        return false;
    };
    SendMessageA(a, WM_USER, 0, 0);  // returns: the nesting depth is bounded
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(IsWindow(a));
}

}  // namespace
}  // namespace win::testing
