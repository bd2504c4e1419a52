// The web view in front of a real X server's display: the panel shows on
// the X server and in a viewer at once, and a viewer's click runs the
// command as a click on the X window does. Run under with-xvfb.
#include <gtest/gtest.h>

#include "platform/display/x11/x11_display.h"
#include "web_fixture.h"

namespace {

using namespace webtest;
using win::WebDisplay;

TEST(WebOverX11, ViewerSeesAndOperatesThePanelTheServerShows) {
    std::unique_ptr<win::X11Display> x11 = win::X11Display::Open();
    ASSERT_NE(x11, nullptr);
    EmbeddedMatlabHost host;
    host.SetVariable("clicks", 1, 1, {0});
    auto panel = std::make_unique<Panel>(&host);
    std::string error;
    std::unique_ptr<WebDisplay> web = WebDisplay::Start(*x11, WebDisplay::Options{}, &error);
    ASSERT_NE(web, nullptr) << error;
    EXPECT_NE(x11->XWindowOf(panel->frame()), 0u) << "still shown on the X server";
    const std::string url = web->Serve(panel->ctrl().m_hWnd)->operate;
    win::UpdateAllWindows();
    win::PixelView fb;
    ASSERT_TRUE(win::GetWindowFramebuffer(panel->frame(), &fb));
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x) expected.push_back(fb.row(y)[x] & 0xFFFFFF);
    Viewer v;
    ASSERT_TRUE(WhilePumping(*web, [&] {
        return v.Connect(url) &&
               v.ReadUntil([&] { return v.Control() && v.Control()->pixels == expected; });
    }));
    const win::POINT p = panel->Page(kButton, 10, 10);
    WhilePumping(*web, [&] {
        v.Click(p.x, p.y);
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return !host.RecordedCommands().empty(); }));
    EXPECT_EQ(host.RecordedCommands().front(), "clicks = clicks + 1");
    EXPECT_EQ(panel->ctrl().getICValue(kButton, 0), 1.0);
    web.reset();
    EXPECT_TRUE(x11->IsInstalled()) << "the X11 display is the display again";
    panel.reset();
}

}  // namespace
