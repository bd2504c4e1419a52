#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/module_resources.h"
#include "control/resource_ids.h"
#include "control/velmora_ppg.h"
#include "control_fixture.h"
#include "platform/ole/afxctl.h"
#include "platform/user/dialog.h"

namespace {

using namespace win;

// A page that records what the frame does with it.
struct PageLog {
    std::vector<std::string> calls;
    RECT rect{};
    HWND parent = nullptr;
};
PageLog g_log;

class CRecordingPage : public COlePropertyPage {
  public:
    CRecordingPage() : COlePropertyPage(IDD_PROPPAGE_VELMORA, IDS_VELMORA_PPG_CAPTION) {}
    void DoDataExchange(CDataExchange* dx) override {
        g_log.calls.push_back(dx->m_bSaveAndValidate ? "save" : "load");
        DDP_PostProcessing(dx);
    }
    HRESULT Activate(HWND parent, const RECT* rc) override {
        g_log.calls.push_back("activate");
        g_log.parent = parent;
        if (rc) g_log.rect = *rc;
        HRESULT hr = COlePropertyPage::Activate(parent, rc);
        if (m_hWnd) {
            RECT mine;
            win::GetWindowRect(m_hWnd, &mine);
            POINT origin{mine.left, mine.top};
            win::ScreenToClient(parent, &origin);
            g_log.calls.push_back("at " + std::to_string(origin.x) + "," +
                                  std::to_string(origin.y));
        }
        return hr;
    }
    HRESULT Deactivate() override {
        g_log.calls.push_back("deactivate");
        return COlePropertyPage::Deactivate();
    }
};

constexpr CLSID kRecordingPageClsid = {0x5EC0DE00, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
COleObjectFactory g_recordingPageFactory(
    kRecordingPageClsid, "VELMORA.RecordingPage.1",
    [] { return static_cast<IUnknown*>(static_cast<IPropertyPage*>(new CRecordingPage)); },
    nullptr);

using PropertyFrame = ControlTest;

TEST_F(PropertyFrame, OkAppliesThePageAndEverythingIsReleased) {
    EnsureModuleResources();
    g_log = PageLog{};
    display.QueueDialogAnswer(IDOK);
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, "Velmora Control", {kRecordingPageClsid}), S_OK);
    // Shown at the rectangle the frame gave, loaded, applied by OK, closed.
    std::string at = "at " + std::to_string(g_log.rect.left) + "," + std::to_string(g_log.rect.top);
    EXPECT_EQ(g_log.calls,
              (std::vector<std::string>{"activate", "load", at, "save", "deactivate"}));
    // The page sits below the caption row, 7 x 19 dialog units into the frame.
    RECT expected{7, 19, 7 + 250, 19 + 62};
    ASSERT_NE(g_log.parent, nullptr);
    EXPECT_FALSE(IsWindow(g_log.parent));  // the frame is gone
    EXPECT_GT(g_log.rect.left, 0);
    EXPECT_GT(g_log.rect.top, g_log.rect.left);          // below the caption row
    EXPECT_GT(g_log.rect.right - g_log.rect.left, 250);  // dialog units map to more pixels
    const DialogTemplate* frame = FindDialogTemplate(kPropertyFrameTemplateId);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->caption, "Velmora Control Properties");
    EXPECT_EQ(frame->cx, expected.right + 7);
    bool tab = false, ok = false, cancel = false, apply = false;
    for (const auto& item : frame->items) {
        tab |= item.text == "General";
        ok |= item.id == IDOK;
        cancel |= item.id == IDCANCEL;
        apply |= item.id == ID_APPLY_NOW;
    }
    EXPECT_TRUE(tab && ok && cancel && apply);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(PropertyFrame, CancelLeavesThePageUnapplied) {
    EnsureModuleResources();
    g_log = PageLog{};
    display.QueueDialogAnswer(IDCANCEL);
    ASSERT_EQ(OleCreatePropertyFrame(nullptr, "X", {kRecordingPageClsid}), S_OK);
    ASSERT_EQ(g_log.calls.size(), 4u);
    EXPECT_EQ(g_log.calls[0], "activate");
    EXPECT_EQ(g_log.calls[1], "load");
    EXPECT_EQ(g_log.calls[3], "deactivate");  // never saved
    const CLSID unknown = {0xDEAD, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, "X", {unknown}), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(OleCreatePropertyFrame(nullptr, "X", {}), S_OK);
}

TEST_F(PropertyFrame, ThePropertiesVerbShowsTheControlsPage) {
    CreateControl();
    void* p = nullptr;
    ASSERT_EQ(dispatch_->QueryInterface(IID_IOleObject, &p), S_OK);
    IOleObject* ole = static_cast<IOleObject*>(p);
    display.QueueDialogAnswer(IDOK);
    EXPECT_EQ(ole->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr), S_OK);
    EXPECT_EQ(display.PendingAnswers(), 0u);
    const DialogTemplate* frame = FindDialogTemplate(kPropertyFrameTemplateId);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->caption, "Velmora Control Properties");
    EXPECT_EQ(frame->cx, 250 + 14);  // the page's own size, dialog 200
    EXPECT_EQ(ole->DoVerb(12345, nullptr, nullptr), OLEOBJ_E_INVALIDVERB);
    ole->Release();
    CVelmoraPropPage page;
    std::string title;
    SIZE size{};
    ASSERT_EQ(page.GetPageInfo(&title, &size), S_OK);
    EXPECT_EQ(title, "General");
    EXPECT_EQ(size.cx, 250);
    EXPECT_EQ(size.cy, 62);
}

}  // namespace
