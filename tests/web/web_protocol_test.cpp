// The web view's protocol against a real panel on loopback, with a
// WebSocket client of the same library: what is refused, what a viewer
// sees, what its input does, and what hostile, slow and many viewers cost.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/user/clipboard.h"
#include "web_fixture.h"

namespace {

using namespace webtest;
using win::WebDisplay;
using win::WebLimits;

// Each test runs a real server over a panel on a headless display and talks to it through blocking
// clients. The server moves on only as the test pumps it, so client work is wrapped in
// WhilePumping, and effects on the panel are awaited with PumpUntil. Start creates the server,
// serves the panel and derives the port and tokens from the addresses it gets. Join then connects
// a viewer and reads until its pixels equal the panel's framebuffer, the comparison most picture
// checks rest on. Tests that need other limits call Start again, which replaces server, addresses
// and tokens together.
class WebProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(WebDisplay::Options{}); }
    void Start(WebDisplay::Options options) {
        // The old server goes before the new one starts, so two never share the headless display.
        web.reset();
        std::string error;
        web = WebDisplay::Start(headless, options, &error);
        // A failed ASSERT returns from Start only, not from the test that called it.
        ASSERT_NE(web, nullptr) << error;
        std::optional<WebDisplay::Urls> u = web->Serve(panel->ctrl().m_hWnd);
        ASSERT_TRUE(u);
        urls = *u;
        port = web->Server().Port();
        // An address ends in a 64-character token and a slash, so the token starts 65 characters
        // before the end and the slash is left out.
        token = urls.operate.substr(urls.operate.size() - 65, 64);
    }
    void TearDown() override {
        // The server goes first, while the panel it serves still exists.
        web.reset();
        panel.reset();
    }
    std::vector<std::uint32_t> Expected() {
        // Pending repaints must be done before the framebuffer is read, or the copy would show an
        // older picture than the one viewers are sent.
        win::UpdateAllWindows();
        win::PixelView fb;
        win::GetWindowFramebuffer(panel->frame(), &fb);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < fb.height; ++y)
            for (int x = 0; x < fb.width; ++x) out.push_back(fb.row(y)[x] & 0xFFFFFF);
        // The pixels are copied, row by row and without their top byte, so the result stays as it
        // was when the panel repaints. Tests rely on this to compare an earlier picture with a
        // later one.
        return out;
    }
    static bool Shows(const Viewer& v, const std::vector<std::uint32_t>& expected) {
        // Control() is null until the viewer has a picture, which counts as not showing it yet.
        return v.Control() && v.Control()->pixels == expected;
    }
    // Connects and reads until the viewer has the whole picture.
    bool Join(Viewer& v, const std::string& url) {
        // The picture is taken once, before connecting. If the panel changed during the join, the
        // viewer might never match it.
        auto expected = Expected();
        return WhilePumping(*web, [&] {
            return v.Connect(url) && v.ReadUntil([&] { return Shows(v, expected); });
        });
    }

    win::HeadlessDisplay headless;
    EmbeddedMatlabHost host;
    // The initializer runs at once, with host already built because it is declared above. The
    // variable is set before the panel exists, and the panel keeps company with a host that is
    // destroyed after it.
    std::unique_ptr<Panel> panel = [this] {
        host.SetVariable("clicks", 1, 1, {0});
        return std::make_unique<Panel>(&host);
    }();
    std::unique_ptr<WebDisplay> web;
    WebDisplay::Urls urls;
    int port = 0;
    std::string token;
    std::string ViewToken() const { return urls.view.substr(urls.view.size() - 65, 64); }
};

TEST_F(WebProtocolTest, ServesItsAddressOnTheLoopbackWithTwoTokens) {
    EXPECT_EQ(urls.operate.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(urls.operate, urls.view);
    // Serving the handle of a component inside the control gives the address of the control
    // itself, not a second one.
    EXPECT_EQ(web->Serve(panel->IC(kMeter))->operate, urls.operate) << "one control, one address";
}

TEST_F(WebProtocolTest, PageNeedsItsTokenItsHostAndGet) {
    struct Case {
        const char* what;
        std::string target, host;
        http::verb verb;
        int status;
    };
    const std::string p = std::to_string(port);
    const Case cases[] = {
        {"the page", "/" + token + "/", "", http::verb::get, 200},
        {"its script", "/" + token + "/velmora.js", "", http::verb::get, 200},
        {"its style", "/" + token + "/velmora.css?x=1", "", http::verb::get, 200},
        {"the view-only page", urls.view.substr(urls.view.find('/', 7)), "", http::verb::get, 200},
        {"the loopback by name", "/" + token + "/", "localhost:" + p, http::verb::get, 200},
        {"no token", "/", "", http::verb::get, 404},
        {"a short token", "/abc/", "", http::verb::get, 404},
        {"a wrong token", "/" + std::string(64, 'a') + "/", "", http::verb::get, 403},
        {"another file", "/" + token + "/../../etc/passwd", "", http::verb::get, 404},
        {"another host", "/" + token + "/", "evil.example:" + p, http::verb::get, 421},
        {"a post", "/" + token + "/", "", http::verb::post, 405},
        {"a socket without upgrade", "/" + token + "/socket", "", http::verb::get, 426},
    };
    for (const Case& c : cases) {
        HttpAnswer a = WhilePumping(*web, [&] { return Get(port, c.target, c.host, c.verb); });
        EXPECT_EQ(a.status, c.status) << c.what;
        if (c.status == 200) {
            EXPECT_NE(a.headers["Content-Security-Policy"].find("frame-ancestors 'none'"),
                      std::string::npos);
            EXPECT_EQ(a.headers["Cache-Control"], "no-store");
        }
    }
    HttpAnswer page = WhilePumping(*web, [&] { return Get(port, "/" + token + "/"); });
    EXPECT_NE(page.body.find("velmora.js"), std::string::npos);
    // A header past the limit is answered and closed.
    HttpAnswer big = WhilePumping(*web, [&] {
        return Get(port, "/" + token + "/", "", http::verb::get, std::string(20000, 'x'));
    });
    EXPECT_EQ(big.status, 431);
}

TEST_F(WebProtocolTest, SocketNeedsItsTokenAndItsOwnOrigin) {
    struct Case {
        const char* what;
        std::string url, origin;
        bool ok;
    };
    const std::string p = std::to_string(port);
    // An origin is scheme, host and port together, so the right host with port 1 is still foreign.
    // A missing Origin header is refused as well.
    const Case cases[] = {
        {"its own", urls.operate, "", true},
        {"another origin", urls.operate, "http://evil.example", false},
        {"another port", urls.operate, "http://127.0.0.1:1", false},
        {"no origin", urls.operate, "none", false},
        {"a wrong token", "http://127.0.0.1:" + p + "/" + std::string(64, 'b') + "/", "", false},
    };
    for (const Case& c : cases) {
        Viewer v;
        EXPECT_EQ(WhilePumping(*web, [&] { return v.Connect(c.url, c.origin); }), c.ok) << c.what;
        if (c.ok)
            WhilePumping(*web, [&] {
                v.Close();
                return true;
            });
    }
    EXPECT_TRUE(PumpUntil(*web, [&] { return web->ViewerCount() == 0; }));
}

TEST_F(WebProtocolTest, BehindAProxyThePublicOriginIsAcceptedAndNamed) {
    WebDisplay::Options options;
    options.publicOrigin = "https://panel.example.org:8443";
    Start(options);
    EXPECT_EQ(urls.operate.rfind("https://panel.example.org:8443/", 0), 0u) << urls.operate;
    // The public name need not resolve: the client dials the loopback directly, and only its
    // Origin header carries the public name.
    const std::string direct = "http://127.0.0.1:" + std::to_string(port) + "/" + token + "/";
    struct Case {
        const char* what;
        std::string origin;
        bool ok;
    };
    // The last row names no port, which for https means 443 and so differs from 8443.
    const Case cases[] = {
        {"the public origin", "https://panel.example.org:8443", true},
        {"the server's own", "", true},
        {"the public host over http", "http://panel.example.org:8443", false},
        {"another port", "https://panel.example.org", false},
    };
    for (const Case& c : cases) {
        Viewer v;
        EXPECT_EQ(WhilePumping(*web, [&] { return v.Connect(direct, c.origin); }), c.ok) << c.what;
        if (c.ok)
            WhilePumping(*web, [&] {
                v.Close();
                return true;
            });
    }
    // The proxy passes the public Host on.
    EXPECT_EQ(
        WhilePumping(*web, [&] { return Get(port, "/" + token + "/", "panel.example.org:8443"); })
            .status,
        200);
    // The port is the public one here, so it is the name alone that gets the request refused.
    EXPECT_EQ(WhilePumping(*web, [&] { return Get(port, "/" + token + "/", "evil.example:8443"); })
                  .status,
              421);
}

TEST_F(WebProtocolTest, LateViewerGetsTheWholePictureThenOnlyWhatChanged) {
    Viewer v;
    ASSERT_TRUE(Join(v, urls.operate));
    EXPECT_EQ(v.rights(), "operate");
    EXPECT_EQ(v.Control()->width, kWidth);
    // A setter repaints the whole container: the whole picture comes again.
    panel->ctrl().setICValue(kMeter, 0, 80);
    auto expected = Expected();
    ASSERT_TRUE(
        WhilePumping(*web, [&] { return v.ReadUntil([&] { return Shows(v, expected); }); }));
    // A press repaints the button alone: only its area comes.
    const int before = v.frames();
    // Turns a point 10, 10 inside the button into the page coordinates that input records carry.
    const win::POINT p = panel->Page(kButton, 10, 10);
    WhilePumping(*web, [&] {
        // A move and a press without a release, so the button stays drawn pressed and the picture
        // holds still for the comparison.
        v.SendRecord(1, 0, p.x, p.y, 0);
        v.SendRecord(2, 0, p.x, p.y, 0);
        return true;
    });
    // The press arrives some pumps later. The new picture may be taken only once it differs from
    // the old one, or the viewer would be compared with the state before the press.
    ASSERT_TRUE(PumpUntil(*web, [&] { return Expected() != expected; })) << "shown pressed";
    expected = Expected();
    ASSERT_TRUE(
        WhilePumping(*web, [&] { return v.ReadUntil([&] { return Shows(v, expected); }); }));
    EXPECT_GT(v.frames(), before);
    // At most 4000 pixels may be in the last update, so one that covered the whole picture would
    // fail here.
    const win::RECT r = v.lastRect();
    EXPECT_LE((r.right - r.left) * (r.bottom - r.top), 100 * 40) << "the button's area";
}

TEST_F(WebProtocolTest, ClickRunsTheCommandAndViewOnlyInputChangesNothing) {
    Viewer viewOnly, operate;
    ASSERT_TRUE(Join(viewOnly, urls.view));
    EXPECT_EQ(viewOnly.rights(), "view");
    const win::POINT p = panel->Page(kButton, 10, 10);
    WhilePumping(*web, [&] {
        viewOnly.Click(p.x, p.y);
        return true;
    });
    // Nothing can signal that a click was ignored, so the server gets twenty rounds in which to
    // read it before the check. The operating viewer clicks only afterwards, so a recorded command
    // could not be its own.
    for (int i = 0; i < 20; ++i) web->Pump();
    EXPECT_TRUE(host.RecordedCommands().empty());
    ASSERT_TRUE(Join(operate, urls.operate));
    WhilePumping(*web, [&] {
        operate.Click(p.x, p.y);
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return !host.RecordedCommands().empty(); }));
    EXPECT_EQ(host.RecordedCommands().front(), "clicks = clicks + 1");
}

TEST_F(WebProtocolTest, TypedTextReachesTheEditBox) {
    Viewer v;
    ASSERT_TRUE(Join(v, urls.operate));
    const win::POINT p = panel->Page(kEdit, 5, 5);
    WhilePumping(*web, [&] {
        v.Click(p.x, p.y);
        // The kind byte stands in a literal of its own because a hex escape takes in all hex
        // digits that follow, and c, a and f are hex digits.
        v.SendBinary(std::string("\x06") + "caf\xC3\xA9");
        v.SendRecord(5, 1, 0, 0, win::VK_RETURN);
        v.SendRecord(5, 0, 0, 0, win::VK_RETURN);
        return true;
    });
    EXPECT_TRUE(PumpUntil(*web, [&] { return panel->ctrl().getICString(kEdit, 0) == "caf\xE9"; }))
        << panel->ctrl().getICString(kEdit, 0) << " " << host.RecordedCommands().size() << " focus "
        << win::GetFocus() << " ic " << panel->IC(kEdit) << " p " << p.x << "," << p.y;
}

// A page's focus is the panel's: the EDIT loses its focus and runs its
// command when the last operating page loses the keyboard, and gets it back
// when a page has it again, as when the local window is deactivated and
// activated. A page that closes takes its focus with it.
TEST_F(WebProtocolTest, PageFocusIsThePanelsFocus) {
    const win::HWND edit = panel->IC(kEdit);
    // Counts the EDIT's command among those recorded so far. It goes from 0 to 1 to 2 through the
    // test, so a command run once too often shows as well as a missing one.
    const auto edited = [&] {
        const auto& c = host.RecordedCommands();
        return std::count(c.begin(), c.end(), "edited");
    };
    const auto focus = [](Viewer& v, bool gained) { v.SendRecord(7, gained ? 1 : 0, 0, 0, 0); };
    Viewer a, b;
    ASSERT_TRUE(Join(a, urls.operate));
    ASSERT_TRUE(Join(b, urls.operate));
    const win::POINT p = panel->Page(kEdit, 5, 5);
    WhilePumping(*web, [&] {
        focus(a, true);
        a.Click(p.x, p.y);
        return true;
    });
    // Messages of different connections have no order between them. Waiting here makes sure a's
    // focus and click were handled before b reports its own focus.
    ASSERT_TRUE(PumpUntil(*web, [&] { return win::GetFocus() == edit; }));
    WhilePumping(*web, [&] {
        focus(b, true);
        return true;
    });
    // While b has the keyboard, a's blur takes nothing: the text a types
    // after it still reaches the EDIT.
    WhilePumping(*web, [&] {
        focus(a, false);
        // Messages of one connection are read in order, so once this text shows in the EDIT, the
        // blur before it has been handled. Only then does the count of 0 below prove anything.
        a.SendBinary("\x06x");
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return panel->ctrl().getICString(kEdit, 0) == "x"; }));
    EXPECT_EQ(edited(), 0);
    // The last page to lose the keyboard takes it from the panel.
    WhilePumping(*web, [&] {
        focus(b, false);
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return edited() == 1; }));
    EXPECT_EQ(win::GetFocus(), nullptr);
    // Back in a page, the EDIT has the focus again; closing that page
    // takes it away once more.
    WhilePumping(*web, [&] {
        focus(b, true);
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return win::GetFocus() == edit; }));
    WhilePumping(*web, [&] {
        // No blur is sent before the close: the server must treat the lost connection as one.
        b.Close();
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return edited() == 2; }));
    EXPECT_EQ(win::GetFocus(), nullptr);
}

TEST_F(WebProtocolTest, ViewOnlyFocusChangesNothing) {
    const win::HWND edit = panel->IC(kEdit);
    Viewer operate, viewOnly;
    ASSERT_TRUE(Join(operate, urls.operate));
    ASSERT_TRUE(Join(viewOnly, urls.view));
    const win::POINT p = panel->Page(kEdit, 5, 5);
    WhilePumping(*web, [&] {
        operate.Click(p.x, p.y);
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return win::GetFocus() == edit; }));
    // The view-only page gains and loses the keyboard and goes; its close
    // comes after its messages, so once it is gone they were all read.
    WhilePumping(*web, [&] {
        viewOnly.SendRecord(7, 1, 0, 0, 0);
        viewOnly.SendRecord(7, 0, 0, 0, 0);
        viewOnly.Close();
        return true;
    });
    ASSERT_TRUE(PumpUntil(*web, [&] { return web->ViewerCount() == 1; }));
    // A few more rounds, so that anything the messages had set off in the panel would have
    // happened before the checks.
    for (int i = 0; i < 5; ++i) web->Pump();
    EXPECT_EQ(win::GetFocus(), edit);
    EXPECT_TRUE(host.RecordedCommands().empty());
}

TEST_F(WebProtocolTest, HostileMessagesCloseOnlyTheirConnection) {
    struct Case {
        const char* what;
        std::function<void(Viewer&)> send;
        int code;
        const char* reason;
    };
    // Code 1008 is a policy violation and 1009 a message too big. There are two size limits: 600
    // bytes reach the server's own check, which gives a reason, while 100000 bytes are stopped by
    // the library, and the empty reason means it is not compared. The flood consists of valid
    // moves, kind 1 and zeros, so only their number is at fault; its loop stops when a send fails,
    // as the server may have closed by then.
    const Case cases[] = {
        {"text frame", [](Viewer& v) { v.SendText("{\"t\":\"click\"}"); }, 1008,
         "malformed message"},
        {"short record", [](Viewer& v) { v.SendBinary(std::string(15, '\x01')); }, 1008,
         "malformed message"},
        {"unknown kind", [](Viewer& v) { v.SendRecord(77, 0, 0, 0, 0); }, 1008,
         "malformed message"},
        {"bad UTF-8", [](Viewer& v) { v.SendBinary("\x06\xFF\xFE"); }, 1008, "malformed message"},
        {"too big", [](Viewer& v) { v.SendBinary(std::string(600, '\x06')); }, 1009,
         "message too big"},
        {"past Beast's ceiling", [](Viewer& v) { v.SendBinary(std::string(100000, '\x06')); }, 1009,
         ""},
        {"flood",
         [](Viewer& v) {
             for (int i = 0; i < 2000; ++i)
                 if (!v.SendBinary(std::string(16, '\0').replace(0, 1, "\x01"))) break;
         },
         1008, "too many messages"},
    };
    // Stays connected through all the rows, to show at the end that closing the others did not
    // touch it.
    Viewer bystander;
    ASSERT_TRUE(Join(bystander, urls.operate));
    for (const Case& c : cases) {
        Viewer v;
        ASSERT_TRUE(Join(v, urls.operate)) << c.what;
        // Sending and reading share one piece of work, so the close is read while the server is
        // still being pumped.
        const int code = WhilePumping(*web, [&] {
            c.send(v);
            return v.ReadUntilClosed();
        });
        EXPECT_EQ(code, c.code) << c.what;
        if (*c.reason) {
            EXPECT_EQ(v.closeReason(), c.reason) << c.what;
        }
    }
    EXPECT_TRUE(host.RecordedCommands().empty());
    // The bystander still sees and operates the panel.
    panel->ctrl().setICValue(kMeter, 0, 33);
    auto expected = Expected();
    ASSERT_TRUE(WhilePumping(
        *web, [&] { return bystander.ReadUntil([&] { return Shows(bystander, expected); }); }));
}

TEST_F(WebProtocolTest, LimitsOnViewersAndConnectionsSayWhy) {
    WebDisplay::Options options;
    // Viewers and operators are counted apart, and so are their connections. With one of each
    // allowed, a and b fill both counts.
    options.limits.maxViewers = 1;
    options.limits.maxOperators = 1;
    options.limits.maxConnections = 2;
    options.limits.maxOperatorConnections = 2;
    Start(options);
    Viewer a, b;
    ASSERT_TRUE(Join(a, urls.operate));
    ASSERT_TRUE(Join(b, urls.view));
    // One more of either kind is told why it cannot stay.
    for (const std::string& url : {urls.operate, urls.view}) {
        Viewer c;
        // The handshake must succeed even for a viewer over the limit, since a close code and
        // reason can only travel over an open socket. A refused handshake gives -1 and fails the
        // check; 1013 means try again later.
        const int code =
            WhilePumping(*web, [&] { return c.Connect(url) ? c.ReadUntilClosed() : -1; });
        EXPECT_EQ(code, 1013) << url;
        EXPECT_EQ(c.closeReason(), "too many viewers") << url;
    }
    // A page request with a token over its budget is answered and closed:
    // b and one kept-alive page hold the view-only budget.
    ASSERT_TRUE(PumpUntil(*web, [&] { return web->Server().ConnectionCount() == 2; }));
    net::io_context io;
    // Declared outside the work below so that its connection stays open, and keeps its place in
    // the budget, while the next request is made.
    beast::tcp_stream kept(io);
    ASSERT_TRUE(WhilePumping(*web, [&] {
        beast::error_code ec;
        kept.connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
            ec);
        // Version 11 is HTTP/1.1, where a connection persists unless one side says otherwise; the
        // check of keep_alive confirms that the server agreed.
        http::request<http::empty_body> req{http::verb::get, "/" + ViewToken() + "/", 11};
        req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
        if (!ec) http::write(kept, req, ec);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        if (!ec) http::read(kept, buffer, res, ec);
        return !ec && res.result_int() == 200 && res.keep_alive();
    }));
    HttpAnswer over = WhilePumping(*web, [&] { return Get(port, "/" + ViewToken() + "/"); });
    EXPECT_EQ(over.status, 503);
    EXPECT_EQ(over.body, "too many connections\n");
    // On the operating side only a is connected, so this request is the second of two and still
    // fits.
    EXPECT_EQ(WhilePumping(*web, [&] { return Get(port, "/" + token + "/"); }).status, 200)
        << "the operating budget is apart";
}

TEST_F(WebProtocolTest, ViewOnlyPagesLeaveRoomForTheOperator) {
    const int kViewers = WebDisplay::Options{}.limits.maxViewers;
    std::vector<std::unique_ptr<Viewer>> viewers;
    for (int i = 0; i < kViewers; ++i) viewers.push_back(std::make_unique<Viewer>());
    auto expected = Expected();
    // Each viewer must have its picture before the next connects, so all view-only places are
    // really taken when the operator comes.
    ASSERT_TRUE(WhilePumping(*web, [&] {
        for (auto& v : viewers)
            if (!v->Connect(urls.view) || !v->ReadUntil([&] { return Shows(*v, expected); }))
                return false;
        return true;
    }));
    Viewer operator_;
    ASSERT_TRUE(Join(operator_, urls.operate));
    EXPECT_EQ(operator_.rights(), "operate");
    // The operator's click still does its work.
    const win::POINT p = panel->Page(kButton, 10, 10);
    WhilePumping(*web, [&] {
        operator_.Click(p.x, p.y);
        return true;
    });
    EXPECT_TRUE(PumpUntil(*web, [&] { return !host.RecordedCommands().empty(); }));
    // The limit still holds with the operator present: one view-only page more is turned away.
    Viewer extra;
    EXPECT_EQ(
        WhilePumping(*web, [&] { return extra.Connect(urls.view) ? extra.ReadUntilClosed() : -1; }),
        1013);
}

// Holds connections open without a token from another thread, as a
// lock-out would: each one the server closes is opened again at once, and
// each sends the start of a request and nothing more.
class TokenlessHolders {
  public:
    TokenlessHolders(int port, int count) : m_thread([this, port, count] { Run(port, count); }) {}
    // The thread must be joined before its members go, and destroying a joinable thread would end
    // the program. The poll's timeout of 10 ms lets the loop notice the flag even when no socket
    // stirs.
    ~TokenlessHolders() {
        m_stop = true;
        m_thread.join();
    }
    // Counts starts of requests, those on reopened connections included, so it can grow past the
    // number of sockets held.
    int Opened() const { return m_opened; }

  private:
    static int Open(int port) {
        // Non-blocking, so connect returns at once and the outcome shows up later as an event in
        // poll. A thousand sockets can then be opened without waiting for each.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    }
    void Run(int port, int count) {
        std::vector<pollfd> fds;
        // Runs parallel to fds: true once the connection in that slot has sent its start.
        std::vector<bool> started(static_cast<std::size_t>(count), false);
        for (int i = 0; i < count; ++i) fds.push_back(pollfd{Open(port), POLLOUT | POLLIN, 0});
        while (!m_stop) {
            ::poll(fds.data(), fds.size(), 10);
            for (std::size_t i = 0; i < fds.size(); ++i) {
                pollfd& p = fds[i];
                if ((p.revents & POLLOUT) && !started[i]) {
                    // One header line without the blank line that would end the header, so the
                    // server keeps waiting for the rest. The size less one leaves out the
                    // literal's NUL.
                    static constexpr char kStart[] = "GET / HTTP/1.1\r\n";
                    ::send(p.fd, kStart, sizeof kStart - 1, MSG_NOSIGNAL);
                    started[i] = true;
                    // An idle socket is nearly always writable. Still asking for POLLOUT would
                    // make poll return at once each time and the loop spin.
                    p.events = POLLIN;
                    ++m_opened;
                }
                char b[256];
                if ((p.revents & (POLLIN | POLLHUP | POLLERR)) &&
                    ::recv(p.fd, b, sizeof b, MSG_DONTWAIT) <= 0) {
                    ::close(p.fd);
                    // The new connection takes over the slot and its flag is cleared, so it sends
                    // its start as the first one did.
                    p = pollfd{Open(port), POLLOUT | POLLIN, 0};
                    started[i] = false;
                }
            }
        }
        for (pollfd& p : fds) ::close(p.fd);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_opened{0};
    // Declared last on purpose: members are initialized in order of declaration, so both atomics
    // exist before the thread starts to use them.
    std::thread m_thread;
};

TEST_F(WebProtocolTest, TokenlessConnectionsCannotLockAViewerOut) {
    constexpr int kHolders = 1000;
    TokenlessHolders holders(port, kHolders);
    // No viewer tries to join until the holders have sent a thousand starts, so each attempt below
    // meets a server already under pressure.
    ASSERT_TRUE(PumpUntil(
        *web, [&] { return holders.Opened() >= kHolders; }, 20000));
    const WebLimits limits;
    for (int i = 0; i < 5; ++i) {
        Viewer v;
        ASSERT_TRUE(Join(v, urls.operate)) << "attempt " << i << ": " << v.error();
        EXPECT_EQ(WhilePumping(*web, [&] { return Get(port, "/" + token + "/"); }).status, 200);
        // The holders may fill the places for pending connections but no more; the 4 leaves room
        // for connections beyond those, such as v's.
        EXPECT_LE(web->Server().ConnectionCount(),
                  static_cast<std::size_t>(limits.maxPendingConnections + 4));
        WhilePumping(*web, [&] {
            v.Close();
            return true;
        });
    }
}

TEST_F(WebProtocolTest, RequestHeaderWithoutTokenHasAShortDeadline) {
    WebDisplay::Options options;
    options.limits.headerSeconds = 1;
    Start(options);
    net::io_context io;
    tcp::socket slow(io);
    slow.connect(
        tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    net::write(slow, net::buffer(std::string("GET /")));
    // The server must have taken the connection before the clock starts, or the time to accept it
    // would count as part of the deadline.
    ASSERT_TRUE(PumpUntil(*web, [&] { return web->Server().ConnectionCount() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PumpUntil(
        *web, [&] { return web->Server().ConnectionCount() == 0; }, 4000));
    // With a deadline of one second, 2.5 seconds leave room for a slow machine. The wait above
    // goes on to 4 seconds, so a late close fails here and a missing one there.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

TEST_F(WebProtocolTest, ClosedViewerIsNoLongerRead) {
    Viewer flooder;
    ASSERT_TRUE(Join(flooder, urls.operate));
    // Valid moves, as fast as the socket takes them, long after the server
    // closed the viewer for sending too many.
    std::atomic<bool> stop{false}, ended{false};
    std::atomic<std::size_t> sent{0};
    // Sends from its own thread because this one has to pump the server. It ends when a send fails
    // or stop is set, and counts only bytes whose send succeeded.
    std::thread flood([&] {
        std::string move(16, '\0');
        move[0] = 1;
        while (!stop && flooder.SendBinary(move)) sent += move.size();
        ended = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const bool cut = PumpUntil(
        *web, [&] { return ended.load(); }, 6000);
    const auto took = std::chrono::steady_clock::now() - start;
    stop = true;
    // A send may be blocked on a full socket, where it cannot see the stop flag. Shutting the
    // socket down makes it return, so this has to come before the join.
    flooder.Shutdown();
    flood.join();
    EXPECT_TRUE(cut) << "the connection ends once its close handshake had its time";
    EXPECT_LT(took, std::chrono::seconds(WebLimits{}.closeSeconds + 2));
    // What it could send is what the sockets' buffers hold, not what a core
    // can read in seconds.
    EXPECT_LT(sent.load(), std::size_t{48} << 20);
    EXPECT_TRUE(host.RecordedCommands().empty());
}

TEST_F(WebProtocolTest, StalledViewerCostsBoundedMemoryAndHoldsBackNobody) {
    WebDisplay::Options options;
    // With little room in the kernel's send buffer, unsent data stays in the server's own queue,
    // where QueuedBytes can see it.
    options.limits.socketSendBuffer = 4096;
    Start(options);
    // A viewer that completes its handshake and then never reads again,
    // with the smallest receive buffer the kernel gives.
    net::io_context io;
    websocket::stream<tcp::socket> stalled(io);
    // Opened by hand, before connecting, so that the small receive buffer is already set when the
    // TCP connection is made.
    stalled.next_layer().open(tcp::v4());
    stalled.next_layer().set_option(net::socket_base::receive_buffer_size(1024));
    const std::string authority = "127.0.0.1:" + std::to_string(port);
    stalled.set_option(websocket::stream_base::decorator([&](websocket::request_type& req) {
        // The raw client has to name the server's own origin itself, because a socket without one
        // is refused.
        req.set(http::field::origin, "http://" + authority);
    }));
    ASSERT_TRUE(WhilePumping(*web, [&] {
        beast::error_code ec;
        stalled.next_layer().connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
            ec);
        if (!ec) stalled.handshake(authority, "/" + token + "/socket", ec);
        return !ec;
    }));
    Viewer healthy;
    ASSERT_TRUE(Join(healthy, urls.operate));
    std::size_t mostQueued = 0;
    for (int i = 0; i < 150; ++i) {
        // The value differs from the one before in every round, so there is always something new
        // to send. The redraw after it invalidates the frame and all its children.
        panel->ctrl().setICValue(kMeter, 0, i % 100);
        win::RedrawWindow(
            panel->frame(), nullptr, nullptr,
            win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
        web->Pump();
        mostQueued = std::max(mostQueued, web->Server().QueuedBytes());
    }
    // The stalled viewer did hold a batch back, and no more than one: at
    // most one batch in flight per viewer, a few whole pictures.
    EXPECT_GT(mostQueued, 0u);
    // The bound is four whole pictures at 4 bytes a pixel. With a queue that grew by every round,
    // 150 rounds could go well past it.
    EXPECT_LT(mostQueued, std::size_t{4} * kWidth * kHeight * 4);
    auto expected = Expected();
    ASSERT_TRUE(WhilePumping(
        *web, [&] { return healthy.ReadUntil([&] { return Shows(healthy, expected); }); }));
    // The stalled viewer is still connected, so the healthy one was not served at the cost of
    // dropping it.
    EXPECT_EQ(web->ViewerCount(), 2u);
}

TEST_F(WebProtocolTest, UpdatesCarryOnlyWhatChangedAndAViewerBehindCatchesUp) {
    WebDisplay::Options options;
    options.limits.socketSendBuffer = 4096;
    Start(options);
    Viewer live, behind;
    ASSERT_TRUE(Join(live, urls.operate));
    // This one reads nothing for a while, through the smallest buffers: it
    // misses rounds and must still end with the newest picture.
    ASSERT_TRUE(WhilePumping(*web, [&] { return behind.Connect(urls.view, "", 1024); }));
    std::size_t bytes = 0;
    constexpr int kUpdates = 40;
    for (int i = 1; i <= kUpdates; ++i) {
        // Runs from 2.5 to 100 in 40 steps, so every update moves the Meter.
        panel->ctrl().setICValue(kMeter, 0, i * 2.5);
        const auto expected = Expected();
        const std::size_t before = live.bytes();
        ASSERT_TRUE(WhilePumping(
            *web, [&] { return live.ReadUntil([&] { return Shows(live, expected); }); }))
            << "update " << i;
        bytes += live.bytes() - before;
    }
    // Each update is waited for before the next is made, so none can be merged with another and
    // the count must match exactly.
    EXPECT_EQ(live.patches(), kUpdates) << "each update one patch";
    EXPECT_LE(bytes / kUpdates, 475u) << "bytes per Meter update";
    const auto expected = Expected();
    ASSERT_TRUE(WhilePumping(
        *web, [&] { return behind.ReadUntil([&] { return Shows(behind, expected); }); }));
    // Fewer patches than updates, though the final picture is right: rounds it missed were merged
    // into later ones.
    EXPECT_LT(behind.patches(), kUpdates) << "it did fall behind";
    // Nothing that changes no pixel is sent.
    const int frames = live.frames();
    win::RedrawWindow(panel->IC(kMeter), nullptr, nullptr,
                      win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_UPDATENOW);
    panel->ctrl().setICValue(kMeter, 0, 0);
    const auto last = Expected();
    ASSERT_TRUE(
        WhilePumping(*web, [&] { return live.ReadUntil([&] { return Shows(live, last); }); }));
    // One frame for both calls: the redraw painted the same pixels again and added none, and only
    // the change to 0 was sent.
    EXPECT_EQ(live.frames(), frames + 1);
}

TEST_F(WebProtocolTest, FiftyViewersSeeTheSameUpdate) {
    constexpr int kViewers = 50;
    std::vector<std::unique_ptr<Viewer>> viewers;
    for (int i = 0; i < kViewers; ++i) viewers.push_back(std::make_unique<Viewer>());
    auto expected = Expected();
    ASSERT_TRUE(WhilePumping(*web, [&] {
        // All connect before any of them reads, so fifty viewers are open at the same time while
        // their first pictures go out.
        for (auto& v : viewers)
            if (!v->Connect(urls.view)) return false;
        for (auto& v : viewers)
            if (!v->ReadUntil([&] { return Shows(*v, expected); })) return false;
        return true;
    }));
    EXPECT_EQ(web->ViewerCount(), static_cast<std::size_t>(kViewers));
    panel->ctrl().setICValue(kMeter, 0, 64);
    // Taken here, before the reading starts, because it updates windows and reads the framebuffer,
    // which belongs on the pumping thread.
    expected = Expected();
    std::size_t mostQueued = 0;
    std::atomic<bool> done{false};
    auto reading = std::async(std::launch::async, [&] {
        bool ok = true;
        // The read stands before ok in the condition, so the remaining viewers still read after
        // one has failed.
        for (auto& v : viewers) ok = v->ReadUntil([&] { return Shows(*v, expected); }) && ok;
        done = true;
        return ok;
    });
    // Pumps by hand rather than through WhilePumping, so that the queue can be measured after
    // every round.
    while (!done) {
        web->Pump();
        mostQueued = std::max(mostQueued, web->Server().QueuedBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(reading.get());
    // Every viewer shares one encoding of the Meter's picture.
    EXPECT_LT(mostQueued, std::size_t{kViewers} * 160 * 160 * 4 / 4);
    WhilePumping(*web, [&] {
        for (auto& v : viewers) v->Close();
        return true;
    });
    EXPECT_TRUE(PumpUntil(*web, [&] { return web->ViewerCount() == 0; }));
}

TEST_F(WebProtocolTest, StoppingAndClosingThePanelEndItsViewers) {
    Viewer v;
    ASSERT_TRUE(Join(v, urls.operate));
    // Serving began with the control's handle and ends with the frame's: both lead to the same
    // served panel.
    web->StopServing(panel->frame());
    EXPECT_EQ(WhilePumping(*web, [&] { return v.ReadUntilClosed(); }), 1001);
    EXPECT_EQ(v.closeReason(), "no longer served");
    Viewer late;
    EXPECT_FALSE(WhilePumping(*web, [&] { return late.Connect(urls.operate); }))
        << "its tokens are forgotten";
    // Serving again gives new addresses, so urls must be replaced before anyone can join.
    urls = *web->Serve(panel->frame());
    Viewer again;
    ASSERT_TRUE(Join(again, urls.operate));
    // The panel goes while it is still being served. The server has to notice this by itself, tell
    // the viewer why and forget the panel.
    panel.reset();
    EXPECT_EQ(WhilePumping(*web, [&] { return again.ReadUntilClosed(); }), 1001);
    EXPECT_EQ(again.closeReason(), "the panel was closed");
    EXPECT_EQ(web->ServedCount(), 0u);
}

TEST_F(WebProtocolTest, CopiesReachOperatingViewers) {
    Viewer v;
    ASSERT_TRUE(Join(v, urls.operate));
    // Holds one of each thing that needs care on the way: control characters, a quote, a backslash
    // and a byte above 127.
    const std::string text = "1\t2.5\r\nx\"y\\z \xE9";
    ASSERT_TRUE(win::OpenClipboard(panel->frame()));
    win::EmptyClipboard();
    // One byte more than the text, for the NUL that ends CF_TEXT data. The block is not freed here
    // once it has been handed to the clipboard.
    win::HGLOBAL block = win::GlobalAlloc(0, text.size() + 1);
    std::memcpy(win::GlobalLock(block), text.c_str(), text.size() + 1);
    win::GlobalUnlock(block);
    win::SetClipboardData(win::CF_TEXT, block);
    win::CloseClipboard();
    ASSERT_TRUE(WhilePumping(
        *web, [&] { return v.ReadUntil([&] { return !v.clipboardText().empty(); }); }));
    EXPECT_EQ(v.clipboardText(), "1\\u00092.5\\u000d\\u000ax\\\"y\\\\z \xC3\xA9");
}

}  // namespace
