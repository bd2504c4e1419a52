// The web view's protocol under hostile frames: a live panel (a button, a
// knob, a meter, a COMBOX, an EDIT, a grid) served on the loopback, and one
// viewer that has shown the operating token sending what the fuzzer's bytes
// make of it: well-formed input records with any fields (clicks, drags, keys,
// the wheel, focus), typed text, records of any length and kind, text
// frames. The server must close only what breaks its rules, the panel must
// survive and still answer, and a closed viewer connects again. A modal
// the frames open ends by the interrupt check's deadline at the latest.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "fuzz_input.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/web/web_display.h"
#include "platform/ole/com.h"
#include "platform/user/modal.h"
#include "platform/user/user.h"

using namespace win;

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr const char* kHostClass = "VelmoraWebFuzzHost";
constexpr int kWidth = 480, kHeight = 320;
// Messages one input sends at most, and how long its effects may take.
constexpr int kMaxMessages = 48;
constexpr auto kInputDeadline = std::chrono::milliseconds(100);

Clock::time_point g_deadline;
bool PastDeadline() {
    return Clock::now() > g_deadline;
}

class LivePanel {
  public:
    LivePanel() : m_scoped(&m_host) {
        static_cast<void>(DllCanUnloadNow());  // the module's start-up
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DefWindowProcA;
        wc.lpszClassName = kHostClass;
        RegisterClassA(&wc);
        m_frame = CreateWindowExA(0, kHostClass, "", WS_CLIPCHILDREN, 20, 20, kWidth, kHeight,
                                  nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        RECT rc{0, 0, kWidth, kHeight};
        m_ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        ShowWindow(m_frame, SW_SHOW);
        m_host.SetVariable("n", 1, 1, {0});
        m_ctrl->addIC2Container("Button", 1, "10,10,90,36", "12,1,0", "Off/On", "0,7,0,2",
                                "n = n + 1", "", "", "");
        m_ctrl->addIC2Container("Knob", 2, "110,10,100,100", "4,6,9,1,12,10", "0,100,50,1,1,0", "",
                                "", "", "", "");
        m_ctrl->addIC2Container("Meter", 3, "220,10,120,120", "8,4,15,0,12,1,1,0",
                                "0,100,25,10,12,6,1", "", "", "", "", "");
        m_ctrl->addIC2Container("COMBOX", 4, "10,150,90,24", "10,0,0,2", "10,20,50", "", "", "", "",
                                "");
        m_ctrl->addIC2Container("EDIT", 5, "10,190,120,24", "16,0,0", "", "", "", "", "", "");
        m_ctrl->addIC2Container("Gird", 6, "150,150,300,120", "0,3,40,22,18,4,9", "A,B,C",
                                "a,b,c,d", "", "", "", "");
        UpdateWindow(m_frame);
        std::string error;
        m_web = WebDisplay::Start(m_display, WebDisplay::Options{}, &error);
        if (!m_web) std::abort();
        const std::string url = m_web->Serve(m_ctrl->m_hWnd)->operate;
        m_port = m_web->Server().Port();
        m_authority = "127.0.0.1:" + std::to_string(m_port);
        m_path = url.substr(url.find('/', std::strlen("http://"))) + "socket";
    }

    ~LivePanel() {
        m_ws.reset();
        m_web.reset();
        m_ctrl->Close();
        m_ctrl->Release();
        DestroyWindow(m_frame);
    }
    LivePanel(const LivePanel&) = delete;
    LivePanel& operator=(const LivePanel&) = delete;

    void Run(FuzzInput& in) {
        if (!m_open) Connect();
        for (int i = 0; i < kMaxMessages && !in.Done() && m_open; ++i) Send(Message(in));
        // Let the server read and act on it all.
        for (int i = 0; i < 20; ++i) Turn();
        // The panel still answers.
        m_ctrl->setICValue(3, 0, m_ctrl->getICValue(2, 0));
        static_cast<void>(m_ctrl->getICString(5, 0));
    }

  private:
    // One record (kind, argument, x, y, value), text, or anything.
    std::string Message(FuzzInput& in) {
        std::string m;
        switch (in.Pick(5)) {
            case 0:
            case 1: {  // a record: mostly valid kinds, places on the panel
                std::uint8_t b[16] = {};
                b[0] = static_cast<std::uint8_t>(in.Pick(9));
                b[1] = in.Byte();
                const std::int32_t x = in.Pick(2) ? in.Pick(kWidth) : in.Int16();
                const std::int32_t y = in.Pick(2) ? in.Pick(kHeight) : in.Int16();
                const std::int32_t value = in.Pick(2) ? in.Pick(256) : in.Int16() * 65536;
                std::memcpy(b + 4, &x, 4);
                std::memcpy(b + 8, &y, 4);
                std::memcpy(b + 12, &value, 4);
                m.assign(reinterpret_cast<const char*>(b), sizeof b);
                m_binary = true;
                break;
            }
            case 2: {  // typed text
                m.push_back('\x06');
                const int n = in.Pick(40);
                for (int i = 0; i < n; ++i) m.push_back(static_cast<char>(in.Byte()));
                m_binary = true;
                break;
            }
            default: {  // anything, binary or text, up to past the size limit
                const int n = in.Pick(2) ? in.Pick(24) : in.Pick(256) * 4;
                for (int i = 0; i < n; ++i) m.push_back(static_cast<char>(in.Byte()));
                m_binary = in.Pick(4) != 0;
                break;
            }
        }
        return m;
    }

    void Connect() {
        m_ws = std::make_unique<websocket::stream<tcp::socket>>(m_io);
        beast::error_code ec;
        m_ws->next_layer().connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(m_port)),
            ec);
        if (ec) return;
        m_ws->set_option(websocket::stream_base::decorator(
            [origin = "http://" + m_authority](websocket::request_type& req) {
                req.set(beast::http::field::origin, origin);
            }));
        m_ws->read_message_max(64 << 20);
        bool done = false;
        m_ws->async_handshake(m_authority, m_path, [&](beast::error_code e) {
            done = true;
            m_open = !e;
        });
        while (!done && !PastDeadline()) Turn();
        Abandon(done);
        if (m_open) Read();
    }

    // Reads (and drops) what the server sends, for as long as it is open.
    void Read() {
        m_ws->async_read(m_in, [this](beast::error_code e, std::size_t) {
            m_in.consume(m_in.size());
            if (e) {
                m_open = false;
                return;
            }
            Read();
        });
    }

    void Send(const std::string& message) {
        bool done = false;
        m_ws->binary(m_binary);
        m_ws->async_write(net::buffer(message), [&](beast::error_code e, std::size_t) {
            done = true;
            if (e) m_open = false;
        });
        while (!done && !PastDeadline()) Turn();
        Abandon(done);
    }

    // An operation the deadline cut short: the connection goes, and the
    // operation ends (aborted) while what it refers to still lives.
    void Abandon(const bool& done) {
        if (done) return;
        beast::error_code ignored;
        m_ws->next_layer().close(ignored);
        m_open = false;
        while (!done) {
            m_io.poll();
            if (m_io.stopped()) m_io.restart();
        }
    }

    void Turn() {
        m_io.poll();
        if (m_io.stopped()) m_io.restart();
        m_web->Pump();
    }

    HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scoped;
    HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
    std::unique_ptr<WebDisplay> m_web;
    int m_port = 0;
    std::string m_authority, m_path;
    net::io_context m_io;
    std::unique_ptr<websocket::stream<tcp::socket>> m_ws;
    beast::flat_buffer m_in;
    bool m_open = false;
    bool m_binary = true;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetInterruptCheck(&PastDeadline);
    return 0;
}

// A panel and its server for each input, as a served script has them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_deadline = Clock::now() + kInputDeadline;
    LivePanel panel;
    FuzzInput in(data, size);
    panel.Run(in);
    return 0;
}
