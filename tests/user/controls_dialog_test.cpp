// Dialogs from templates: units and layout, items, keys, clicks, queued
// answers, dismissal, and the child dialog of a property page.
#include <functional>
#include <vector>

#include "controls_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/resources.h"

using namespace win;
using controls_test::ControlsTest;

namespace {

constexpr UINT kAboutId = 100;
constexpr UINT kPageId = 200;

DialogTemplate AboutTemplate() {
    DialogTemplate t;
    t.cx = 255;
    t.cy = 149;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = "About Korvane";
    t.pointSize = 9;
    t.face = "Times New Roman";
    using K = DialogItemTemplate;
    t.items = {
        {K::kIcon, -1, "128", 11, 17, 20, 20, SS_ICON},
        {K::kText, -1, "Reconfigure Vitrual Instrument Array", 42, 18, 134, 8,
         SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {K::kText, -1, "Korvane 1.0", 43, 31, 119, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {K::kText, -1, "Research Cooperation is welcomed. ", 43, 126, 171, 8,
         SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {K::kPushButton, IDOK, "OK", 185, 15, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    };
    return t;
}

// A dialog that records what it looked like when it came up.
class ProbeDialog : public CDialog {
  public:
    explicit ProbeDialog(UINT id, CWnd* parent = nullptr) : CDialog(id, parent) {}
    std::vector<RECT> items;  // client coordinates of the dialog
    RECT client{};
    bool ownerEnabled = true;
    int initCalls = 0, okCalls = 0, cancelCalls = 0;
    int endInInit = 0;
    HWND owner = nullptr;
    std::vector<std::function<void(ProbeDialog&)>> onInit;

    BOOL OnInitDialog() override {
        ++initCalls;
        GetClientRect(&client);
        for (HWND c = GetWindow(m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r{};
            ::win::GetWindowRect(c, &r);
            ::win::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            items.push_back(r);
        }
        if (owner) ownerEnabled = IsWindowEnabled(owner);
        for (auto& f : onInit) f(*this);
        if (endInInit) EndDialog(endInInit);
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        ++okCalls;
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancelCalls;
        CDialog::OnCancel();
    }
};

class DialogTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RegisterDialogTemplate(kAboutId, AboutTemplate());
        std::vector<std::uint32_t> icon(32 * 32, 0xFF0000FFu);  // opaque blue
        RegisterIconResource(128, 32, 32, icon);
    }
    void TearDown() override {
        display.SetDeferInput(false);
        ControlsTest::TearDown();
    }
};

TEST_F(DialogTest, BaseUnitsComeFromTheTemplateFont) {
    HFONT font = CreateDialogFont(AboutTemplate());
    SIZE units = GetDialogBaseUnits(font);
    // Measured the way the system does it, from the font itself.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE alphabet{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &alphabet);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(units.cx, (alphabet.cx / 26 + 1) / 2);
    EXPECT_EQ(units.cy, tm.tmHeight);
    // 9-point Times New Roman at 96 dpi: a 12-pixel em.
    EXPECT_EQ(tm.tmHeight, 14);
    // Its alphabet is about 353 pixels wide (212 capitals, 141 small letters).
    EXPECT_NEAR(alphabet.cx, 353, 8);
    EXPECT_EQ(units.cx, 7);
    DeleteObject(font);
    // A null or unknown font falls back to the system font's units.
    SIZE fallback = GetDialogBaseUnits(nullptr);
    EXPECT_GT(fallback.cx, 0);
    EXPECT_GT(fallback.cy, 0);
    RECT r = DialogUnitsToPixels(RECT{4, 8, 8, 16}, SIZE{6, 14});
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 14);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 28);
}

TEST_F(DialogTest, AboutBoxLayoutInPixels) {
    HFONT font = CreateDialogFont(AboutTemplate());
    SIZE u = GetDialogBaseUnits(font);
    DeleteObject(font);
    ProbeDialog dlg(kAboutId);
    display.QueueDialogAnswer(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.okCalls, 1);
    EXPECT_EQ(dlg.client.right, MulDiv(255, u.cx, 4));
    EXPECT_EQ(dlg.client.bottom, MulDiv(149, u.cy, 8));
    ASSERT_EQ(dlg.items.size(), 5u);
    auto px = [&](int x, int y, int w, int h) {
        return RECT{MulDiv(x, u.cx, 4), MulDiv(y, u.cy, 8), MulDiv(x + w, u.cx, 4),
                    MulDiv(y + h, u.cy, 8)};
    };
    auto same = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The icon control takes its icon's size at its place.
    RECT icon = px(11, 17, 20, 20);
    icon.right = icon.left + 32;
    icon.bottom = icon.top + 32;
    EXPECT_TRUE(same(dlg.items[0], icon));
    EXPECT_TRUE(same(dlg.items[1], px(42, 18, 134, 8)));
    EXPECT_TRUE(same(dlg.items[2], px(43, 31, 119, 8)));
    EXPECT_TRUE(same(dlg.items[3], px(43, 126, 171, 8)));
    EXPECT_TRUE(same(dlg.items[4], px(185, 15, 50, 14)));
    EXPECT_EQ(dlg.m_hWnd, nullptr);  // the window went with the end
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    struct Case {
        int key;
        INT_PTR result;
        int ok, cancel;
    };
    const Case cases[] = {{VK_RETURN, IDOK, 1, 0}, {VK_ESCAPE, IDCANCEL, 0, 1}};
    for (const Case& c : cases) {
        ProbeDialog dlg(kAboutId, CWnd::FromHandle(parent));
        dlg.owner = parent;
        display.SetDeferInput(true);
        display.Key(c.key);
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.okCalls, c.ok);
        EXPECT_EQ(dlg.cancelCalls, c.cancel);
        EXPECT_FALSE(dlg.ownerEnabled);  // the owner was disabled while it ran
        EXPECT_TRUE(IsWindowEnabled(parent));
        display.SetDeferInput(false);
    }
}

TEST_F(DialogTest, TabMovesTheFocusAndEnterPressesTheFocusedButton) {
    DialogTemplate t = AboutTemplate();
    t.items.push_back(
        {DialogItemTemplate::kPushButton, 9, "More", 185, 35, 50, 14, BS_PUSHBUTTON | WS_TABSTOP});
    RegisterDialogTemplate(101, t);
    struct Case {
        std::vector<int> keys;
        INT_PTR result;
    };
    // Button 9 has no handler of its own: pressing it ends nothing, and
    // the loop then runs out of input.
    const Case cases[] = {
        {{VK_TAB, VK_RETURN}, IDCANCEL},
        {{VK_TAB, VK_TAB, VK_RETURN}, IDOK},
        {{VK_TAB, VK_SPACE}, IDCANCEL},
        {{VK_SPACE}, IDOK},
    };
    for (const Case& c : cases) {
        ProbeDialog dlg(101);
        dlg.onInit.push_back([&](ProbeDialog& d) {
            EXPECT_EQ(GetDefaultButtonId(d.m_hWnd), IDOK);
            EXPECT_EQ(::win::SendMessageA(d.m_hWnd, DM_GETDEFID, 0, 0),
                      MAKELPARAM(IDOK, DC_HASDEFID));
        });
        display.SetDeferInput(true);
        for (int k : c.keys) display.Key(k);
        EXPECT_EQ(dlg.DoModal(), c.result) << c.keys.size();
        display.SetDeferInput(false);
    }
}

TEST_F(DialogTest, ClickOnTheButtonEndsTheDialog) {
    ProbeDialog dlg(kAboutId);
    dlg.onInit.push_back([this](ProbeDialog& d) {
        RECT r{};
        ::win::GetWindowRect(::win::GetDlgItem(d.m_hWnd, IDOK), &r);
        display.SetDeferInput(true);
        display.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.okCalls, 1);
}

TEST_F(DialogTest, PressAndReleaseOutsideTheButtonDoesNothing) {
    ProbeDialog dlg(kAboutId);
    dlg.onInit.push_back([this](ProbeDialog& d) {
        RECT r{};
        ::win::GetWindowRect(::win::GetDlgItem(d.m_hWnd, IDOK), &r);
        display.SetDeferInput(true);
        display.MouseDown(r.left + 3, r.top + 3);
        display.MouseMove(r.left - 30, r.top + 3);
        display.MouseUp(r.left - 30, r.top + 3);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // then no more input: dismissed
    EXPECT_EQ(dlg.okCalls, 0);
    EXPECT_EQ(dlg.cancelCalls, 1);
}

TEST_F(DialogTest, AnswersDismissalAndMissingTemplates) {
    {
        ProbeDialog dlg(kAboutId);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // no input, no answer
        EXPECT_EQ(dlg.cancelCalls, 1);
    }
    {
        ProbeDialog dlg(kAboutId);
        display.QueueDialogAnswer(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.cancelCalls, 1);
    }
    {
        ProbeDialog dlg(kAboutId);
        display.QueueDialogAnswer(77);  // no such button: the dialog ends with it
        EXPECT_EQ(dlg.DoModal(), 77);
    }
    {
        ProbeDialog dlg(kAboutId);
        dlg.endInInit = 42;
        EXPECT_EQ(dlg.DoModal(), 42);
        EXPECT_EQ(display.PendingAnswers(), 0u);
    }
    ProbeDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(missing.initCalls, 0);
}

TEST_F(DialogTest, ItemsDrawTheirClassicLook) {
    ProbeDialog dlg(kAboutId);
    dlg.onInit.push_back([this](ProbeDialog& d) {
        ::win::ShowWindow(d.m_hWnd, SW_SHOW);
        UpdateAllWindows();
        HWND ok = ::win::GetDlgItem(d.m_hWnd, IDOK);
        constexpr int kColorWindowFrame = 6;
        EXPECT_EQ(display.WindowPixel(ok, 0, 0), GetSysColor(kColorWindowFrame));
        EXPECT_EQ(display.WindowPixel(ok, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
        HWND icon = ::win::GetWindow(d.m_hWnd, GW_CHILD);
        EXPECT_EQ(display.WindowPixel(icon, 16, 16), RGB(0, 0, 255));
        EXPECT_EQ(display.WindowPixel(d.m_hWnd, 2, 2), GetSysColor(COLOR_BTNFACE));
        // The text is drawn: some pixel of its line is not the face colour.
        HWND text = ::win::GetWindow(icon, GW_HWNDNEXT);
        RECT r{};
        ::win::GetClientRect(text, &r);
        int ink = 0;
        for (int x = 0; x < r.right; ++x) {
            for (int y = 0; y < r.bottom; ++y) {
                if (display.WindowPixel(text, x, y) != GetSysColor(COLOR_BTNFACE)) ++ink;
            }
        }
        EXPECT_GT(ink, 50);
    });
    display.QueueDialogAnswer(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(DialogTest, PropertyPageIsAChildDialogInsideItsFrame) {
    DialogTemplate page;
    page.cx = 250;
    page.cy = 62;
    page.style = WS_CHILD;
    page.pointSize = 8;
    page.face = "MS Sans Serif";
    page.items = {{DialogItemTemplate::kText, -1,
                   "TODO: Place controls to manipulate properties of Velmora Control on this "
                   "dialog.",
                   7, 25, 229, 16, SS_LEFT}};
    RegisterDialogTemplate(kPageId, page);
    ProbeDialog dlg(kPageId);
    ASSERT_TRUE(dlg.CreateIndirectChild(CWnd::FromHandle(parent)));
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_TRUE(IsChild(parent, dlg.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    SIZE u = GetDialogBaseUnits(reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT)));
    EXPECT_EQ(dlg.client.right, MulDiv(250, u.cx, 4));
    EXPECT_EQ(dlg.client.bottom, MulDiv(62, u.cy, 8));
    RECT r{10, 20, 30, 40};
    EXPECT_TRUE(MapDialogRect(dlg.m_hWnd, &r));
    EXPECT_EQ(r.left, MulDiv(10, u.cx, 4));
    EXPECT_FALSE(MapDialogRect(parent, &r));
    ProbeDialog again(kPageId);
    EXPECT_FALSE(again.CreateIndirectChild(nullptr));
    dlg.DestroyWindow();
}

}  // namespace
