// Every modal the panel can show (About box, a COMBOX's menu, the file
// dialog, the property page, a message box) on the web view: with nobody who
// could answer it (no page, a view-only page, the panel no longer served)
// it is dismissed at once as on the headless display; with an operating
// page it waits for that page's answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

#include "platform/user/filedialog.h"
#include "platform/user/modal.h"
#include "web_fixture.h"

namespace {

using namespace webtest;
using win::WebDisplay;
using Clock = std::chrono::steady_clock;

// The test body runs once for each Audience and goes through the modals of kModals one by one.
// Show opens a modal on the test's own thread and is held there until it ends, while WatchModal,
// called from the modal loop, records that it ran and enforces a deadline. The time taken then
// tells a modal dismissed at once from one that waited. Every round uses a new Viewer, and its end
// brings the display back to no viewers and a served panel, as the next round expects.
constexpr int kCombo = 22;

// The interrupt check is asked on every round of a modal loop: it notes
// that a modal ran, and ends one that would never return (the failure).
std::atomic<bool> g_sawModal{false};
// Show sets this before each modal. Until then it is the clock's epoch, so WatchModal would return
// true at once.
Clock::time_point g_deadline;
bool WatchModal() {
    if (win::GetModalDepth() > 0) g_sawModal = true;
    return Clock::now() > g_deadline;
}

// show must not return before the modal is gone, since Show times the call. What the user chose is
// of no interest, so the entries drop the results.
struct Modal {
    const char* name;
    std::function<void(Panel&, win::HeadlessDisplay&)> show;
};

const Modal kModals[] = {
    {"About box",
     [](Panel& p, win::HeadlessDisplay& d) {
         const win::POINT at = p.Screen(kMeter, 5, 5);
         d.RightClick(at.x, at.y);
     }},
    {"COMBOX menu",
     [](Panel& p, win::HeadlessDisplay& d) {
         const win::POINT at = p.Screen(kCombo, 10, 10);
         d.Click(at.x, at.y);
     }},
    {"file dialog",
     [](Panel& p, win::HeadlessDisplay&) {
         std::string path;
         win::ShowFileOpenDialog(p.frame(), "All files (*.*)|*.*||", "", 0, &path);
     }},
    {"property page",
     [](Panel& p, win::HeadlessDisplay&) {
         p.ctrl().DoVerb(win::OLEIVERB_PROPERTIES, nullptr, nullptr);
     }},
    {"message box",
     [](Panel& p, win::HeadlessDisplay&) {
         win::MessageBoxA(p.frame(), "text", "caption", win::MB_OKCANCEL);
     }},
};

// With kHeadlessOnly no WebDisplay is started at all, while with kNobody the panel is served but
// no page connects. With kNoLongerServed a page connects first and then loses the panel.
enum class Audience { kHeadlessOnly, kNobody, kViewOnlyPage, kNoLongerServed, kOperatingPage };

// The text becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it must differ for each value.
const char* Name(Audience a) {
    switch (a) {
        case Audience::kHeadlessOnly:
            return "headless_alone";
        case Audience::kNobody:
            return "no_page";
        case Audience::kViewOnlyPage:
            return "view_only_page";
        case Audience::kNoLongerServed:
            return "unserved";
        case Audience::kOperatingPage:
            return "operating_page";
    }
    return "";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Audience.
void PrintTo(Audience a, std::ostream* os) {
    *os << Name(a);
}

class WebModalTest : public ::testing::TestWithParam<Audience> {
  protected:
    void SetUp() override {
        host.SetVariable("clicks", 1, 1, {0});
        panel = std::make_unique<Panel>(&host);
        panel->ctrl().addIC2Container("COMBOX", kCombo, "260,200,90,24", "10,0,0,2", "10,20,50", "",
                                      "", "", "", "");
        win::UpdateAllWindows();
        m_previousCheck = win::SetInterruptCheck(&WatchModal);
    }
    void TearDown() override {
        win::SetInterruptCheck(m_previousCheck);
        // The web display goes before the panel it serves, and both before headless and host,
        // which are destroyed later as members.
        web.reset();
        panel.reset();
    }
    // Shows the modal and returns how long it held the script; `answer`
    // runs on another thread meanwhile.
    Clock::duration Show(const Modal& m, const std::function<void()>& answer = {}) {
        // Cleared for each modal, or the one before would count for this one.
        g_sawModal = false;
        g_deadline = Clock::now() + std::chrono::seconds(5);
        std::thread answering;
        // The thread must start first, because show blocks this one. It is joined before the
        // return, as the answer uses locals of the test by reference.
        if (answer) answering = std::thread(answer);
        const Clock::time_point start = Clock::now();
        m.show(*panel, headless);
        const Clock::duration took = Clock::now() - start;
        if (answering.joinable()) answering.join();
        return took;
    }

    win::HeadlessDisplay headless;
    EmbeddedMatlabHost host;
    std::unique_ptr<Panel> panel;
    std::unique_ptr<WebDisplay> web;
    win::InterruptCheck m_previousCheck = nullptr;
};

TEST_P(WebModalTest, ModalsReturn) {
    const Audience audience = GetParam();
    std::optional<WebDisplay::Urls> urls;
    if (audience != Audience::kHeadlessOnly) {
        std::string error;
        web = WebDisplay::Start(headless, WebDisplay::Options{}, &error);
        ASSERT_NE(web, nullptr) << error;
        urls = web->Serve(panel->frame());
        ASSERT_TRUE(urls);
    }
    for (const Modal& m : kModals) {
        SCOPED_TRACE(std::string(m.name) + ", " + Name(audience));
        Viewer page;
        if (audience == Audience::kViewOnlyPage || audience == Audience::kNoLongerServed ||
            audience == Audience::kOperatingPage) {
            const std::string& url =
                audience == Audience::kViewOnlyPage ? urls->view : urls->operate;
            // Waiting for the control window shows that the server has taken the page in before
            // the modal opens.
            ASSERT_TRUE(WhilePumping(*web, [&] {
                return page.Connect(url) && page.ReadUntil([&] { return page.Control(); });
            }));
            if (audience == Audience::kNoLongerServed) {
                web->StopServing(panel->frame());
                // 1001 is the WebSocket close code for "going away".
                EXPECT_EQ(WhilePumping(*web, [&] { return page.ReadUntilClosed(); }), 1001);
            }
        }
        if (audience != Audience::kOperatingPage) {
            const Clock::duration took = Show(m);
            EXPECT_TRUE(g_sawModal) << "the modal was shown";
            // A modal that waited would run to WatchModal's deadline of 5 s and fail here.
            EXPECT_LT(took, std::chrono::seconds(1)) << "dismissed at once";
        } else {
            // The page takes the keyboard, and after a while answers Escape.
            std::atomic<bool> answered{false};
            const Clock::duration took = Show(m, [&] {
                page.SendRecord(7, 1, 0, 0, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                answered = true;
                page.SendRecord(5, 1, 0, 0, 0x1B);
                page.SendRecord(5, 0, 0, 0, 0x1B);
            });
            EXPECT_TRUE(g_sawModal) << "the modal was shown";
            EXPECT_TRUE(answered);
            // The answering thread may begin its 400 ms before Show takes the start time, hence
            // the 50 ms of slack.
            EXPECT_GE(took, std::chrono::milliseconds(350)) << "it waited for the page";
            // The limit lies below the 5 s deadline, so a modal that only WatchModal ended fails
            // here.
            EXPECT_LT(took, std::chrono::seconds(4)) << "the page's Escape ended it";
        }
        if (web) {
            if (audience == Audience::kViewOnlyPage || audience == Audience::kOperatingPage)
                WhilePumping(*web, [&] {
                    // Close blocks for the server's answer, so it runs beside the pumping.
                    page.Close();
                    return true;
                });
            // A viewer still counted could change how the next modal behaves.
            ASSERT_TRUE(PumpUntil(*web, [&] { return web->ViewerCount() == 0; }));
            // Only the kNoLongerServed round stops serving. Serving again returns new URLs, which
            // the next round's page must use.
            if (!web->IsServing(panel->frame())) urls = web->Serve(panel->frame());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, WebModalTest,
                         ::testing::Values(Audience::kHeadlessOnly, Audience::kNobody,
                                           Audience::kViewOnlyPage, Audience::kNoLongerServed,
                                           Audience::kOperatingPage),
                         [](const ::testing::TestParamInfo<Audience>& info) {
                             // Gives names such as All/WebModalTest.ModalsReturn/no_page.
                             return std::string(Name(info.param));
                         });

}  // namespace
