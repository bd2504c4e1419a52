// What the web view's tests share: a panel of real instruments on the
// headless display served by a WebDisplay, and a viewer client (Boost.Beast,
// synchronous) that runs on its own thread while the window thread keeps
// pumping, and rebuilds the picture from what the server sends (the
// benchmarks of the web view use it too).
#pragma once

#include <png.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../control/hosted_control.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/web/web_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace webtest {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Client code blocks while it waits, so it runs as a functor on a second thread while WhilePumping
// or PumpUntil keeps the display going on the window thread. Viewer::Connect comes first; after it
// each ReadOne passes a text message to ApplyText, which rebuilds the list of windows, or a binary
// one to ApplyBinary, which paints into a listed window. Viewer has no lock, so the window thread
// should look at its state only once the functor has returned. SameAsFramebuffer then compares
// such a copy with the real window.
constexpr int kFrameX = 30, kFrameY = 40, kWidth = 400, kHeight = 260;
constexpr int kButton = 3, kMeter = 12, kEdit = 14, kKnob = 20;

// The panel the tests drive: a button, a meter and an edit box.
class Panel : public HostedControl {
  public:
    explicit Panel(EmbeddedMatlabHost* host)
        : HostedControl(host, "VelmoraWebTestHost", kFrameX, kFrameY, kWidth, kHeight) {
        ctrl().addIC2Container("Button", kButton, "20,20,100,40", "12,1,0", "Off/On", "0,7,0,2",
                               "clicks = clicks + 1", "", "", "");
        ctrl().addIC2Container("Meter", kMeter, "140,20,160,160", "8,4,15,0,12,1,1,0",
                               "0,100,25,10,12,6,1", "", "", "", "", "");
        ctrl().addIC2Container("EDIT", kEdit, "20,200,120,24", "16,0,0", "", "", "edited", "", "",
                               "");
    }
    // A point of an IC in page coordinates (from the frame's top-left corner).
    win::POINT Page(int id, int x, int y) const {
        const win::POINT p = Screen(id, x, y);
        // The frame's origin is taken off the screen point: screen (60, 70) becomes page (30, 30)
        // with the frame at (30, 40).
        return win::POINT{p.x - kFrameX, p.y - kFrameY};
    }
};

// Runs f on another thread while this one pumps the display; f's result.
template <typename F>
auto WhilePumping(win::WebDisplay& display, F f, int timeoutMs = 20000) {
    // launch::async forces a thread of its own. With the default policy f might be deferred until
    // get(), and the loop below would never see it ready.
    auto future = std::async(std::launch::async, std::move(f));
    const auto start = std::chrono::steady_clock::now();
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        display.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) break;
    }
    // The time limit ends only the pumping: get() still waits for f and rethrows what f threw.
    // What f captured by reference is therefore no longer used by it after the return.
    return future.get();
}

// Pumps until cond() holds or the time is up.
template <typename Cond>
bool PumpUntil(win::WebDisplay& display, Cond cond, int timeoutMs = 5000) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Pumping comes before the test and the test before the clock, so even a time limit of 0
        // gives cond() one chance after one pump.
        display.Pump();
        if (cond()) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct HttpAnswer {
    int status = 0;
    std::string body;
    // Keyed by the names as the server spelled them, so look-ups are case-sensitive; of a repeated
    // header the last value stays.
    std::map<std::string, std::string> headers;
};

// One HTTP request; status 0 when the connection failed or was closed unanswered.
inline HttpAnswer Get(int port, const std::string& target, const std::string& host = "",
                      http::verb verb = http::verb::get, const std::string& extraHeader = "") {
    HttpAnswer answer;
    try {
        net::io_context io;
        beast::tcp_stream stream(io);
        stream.connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        stream.expires_after(std::chrono::seconds(10));
        http::request<http::empty_body> req{verb, target, 11};
        req.set(http::field::host, host.empty() ? "127.0.0.1:" + std::to_string(port) : host);
        if (!extraHeader.empty()) req.set("X-Padding", extraHeader);
        http::write(stream, req);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        // The answer is filled only after the whole response was read, so an exception at an
        // earlier step leaves status 0 and an empty body.
        answer.status = static_cast<int>(res.result_int());
        answer.body = res.body();
        for (const auto& f : res)
            answer.headers[std::string(f.name_string())] = std::string(f.value());
    } catch (const std::exception&) {
    }
    return answer;
}

// A decoded PNG: 0x00RRGGBB pixels (alpha kept in the top byte).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

inline bool DecodePng(const std::uint8_t* data, std::size_t size, Picture* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // The bytes come in the order B, G, R, A, which a little-endian machine reads as 0xAARRGGBB:
    // opaque red is 00 00 FF FF in memory and 0xFFFF0000 as a number.
    image.format = PNG_FORMAT_BGRA;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.assign(static_cast<std::size_t>(out->width) * out->height, 0);
    // A row stride of 0 means tightly packed rows, which is how pixels was sized. On failure out
    // already has its new size, so callers must go by the result.
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// A viewer: connects, reads what the server sends and paints it into its
// own copy of each window, as the page does.
class Viewer {
  public:
    // The pixels are stored row by row, width * height of them, with the top byte 0. ApplyText
    // keeps the size and the vector in step, and ApplyBinary relies on that.
    struct Window {
        int x = 0, y = 0, width = 0, height = 0;
        bool control = false;
        std::vector<std::uint32_t> pixels;
    };

    // Connects to /TOKEN/socket of the URL (http://HOST:PORT/TOKEN/); false
    // when the handshake is refused (status() then says how).
    // A receiveBuffer (bytes) makes its socket's receive buffer that small.
    bool Connect(const std::string& url, const std::string& origin = "", int receiveBuffer = 0) {
        const std::string rest = url.substr(std::strlen("http://"));
        const std::size_t slash = rest.find('/');
        m_authority = rest.substr(0, slash);
        const std::size_t colon = m_authority.rfind(':');
        m_port = std::stoi(m_authority.substr(colon + 1));
        const std::string path = rest.substr(slash) + "socket";
        try {
            m_ws = std::make_unique<websocket::stream<tcp::socket>>(m_io);
            if (receiveBuffer > 0) {
                // The socket is opened by hand because the buffer size has to be set before
                // connect: TCP settles its window scaling while connecting.
                m_ws->next_layer().open(tcp::v4());
                m_ws->next_layer().set_option(net::socket_base::receive_buffer_size(receiveBuffer));
            }
            m_ws->next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                                     static_cast<unsigned short>(m_port)));
            // An empty origin stands for the server's own, as a page from it would send; "none"
            // leaves the header out, and other text is sent as it is.
            const std::string o = origin.empty() ? "http://" + m_authority : origin;
            m_ws->set_option(websocket::stream_base::decorator([o](websocket::request_type& req) {
                if (o != "none") req.set(http::field::origin, o);
            }));
            // 64 << 20 is 67108864 bytes (64 MiB). A longer message makes the read throw, and
            // ReadOne then returns false as for a closed connection.
            m_ws->read_message_max(64 << 20);
            websocket::response_type res;
            m_ws->handshake(res, m_authority, path);
            m_status = static_cast<int>(res.result_int());
            return true;
        } catch (const beast::system_error& e) {
            // -1 covers a failed TCP connect as well as a refused handshake; error() has the text
            // that tells them apart.
            m_status = -1;
            m_error = e.code();
            return false;
        }
    }
    int status() const { return m_status; }
    std::string error() const { return m_error.message(); }

    // Reads one message and applies it; false once the connection is closed.
    bool ReadOne() {
        try {
            beast::flat_buffer buffer;
            m_ws->read(buffer);
            const std::string data = beast::buffers_to_string(buffer.data());
            ++m_messages;
            m_bytes += data.size();
            if (m_ws->got_text()) return ApplyText(data), true;
            ApplyBinary(data);
            return true;
        } catch (const beast::system_error& e) {
            m_error = e.code();
            // The code comes from the server's close frame, such as 1001, and is 0 when the
            // connection ended without one.
            m_closeCode = static_cast<int>(m_ws->reason().code);
            m_closeReason = std::string(m_ws->reason().reason.c_str());
            return false;
        }
    }
    // Reads until cond() holds (true) or the connection closes (false).
    template <typename Cond>
    bool ReadUntil(Cond cond) {
        // cond() is tested before the first read, so nothing is read when it already holds. There
        // is no time limit: a silent server on an open connection keeps this blocked.
        while (!cond())
            if (!ReadOne()) return false;
        return true;
    }
    // Reads until the connection closes; the close code.
    int ReadUntilClosed() {
        while (ReadOne()) {
        }
        return m_closeCode;
    }

    // A record is 16 bytes: kind, argument, two zero bytes, then x, y and value as 4-byte integers
    // in the machine's own byte order. With value 0x1B the last four bytes are 1B 00 00 00 on a
    // little-endian machine. A failed send goes unreported here.
    void SendRecord(int kind, int argument, int x, int y, int value) {
        std::uint8_t b[16] = {};
        b[0] = static_cast<std::uint8_t>(kind);
        b[1] = static_cast<std::uint8_t>(argument);
        std::memcpy(b + 4, &x, 4);
        std::memcpy(b + 8, &y, 4);
        std::memcpy(b + 12, &value, 4);
        SendBinary(std::string(reinterpret_cast<char*>(b), sizeof b));
    }
    // Takes page coordinates, as Panel::Page returns them, and sends kinds 1, 2 and 3 in this
    // order at the same point.
    void Click(int x, int y) {
        SendRecord(1, 0, x, y, 0);
        SendRecord(2, 0, x, y, 0);
        SendRecord(3, 0, x, y, 0);
    }
    bool SendBinary(const std::string& data) {
        try {
            // The message type stays set on the stream, so SendBinary and SendText each choose
            // theirs before writing.
            m_ws->binary(true);
            m_ws->write(net::buffer(data));
            return true;
        } catch (const beast::system_error&) {
            return false;
        }
    }
    bool SendText(const std::string& data) {
        try {
            m_ws->text(true);
            m_ws->write(net::buffer(data));
            return true;
        } catch (const beast::system_error&) {
            return false;
        }
    }
    void Close() {
        beast::error_code ignored;
        // Blocks until the server answers the close frame. Messages that arrive before that are
        // discarded, so the windows and counters don't see them.
        m_ws->close(websocket::close_code::normal, ignored);
    }
    // Ends the connection under a read that another thread is blocked in.
    void Shutdown() {
        beast::error_code ignored;
        // No close handshake takes place; the blocked read fails and its ReadOne returns false.
        m_ws->next_layer().shutdown(tcp::socket::shutdown_both, ignored);
    }

    // Null until the server has listed a control window. The pointer goes into m_windows and
    // dangles once the next list of windows replaces that map.
    const Window* Control() const {
        for (const auto& [n, w] : m_windows)
            if (w.control) return &w;
        return nullptr;
    }
    std::size_t WindowCount() const { return m_windows.size(); }
    const std::map<int, Window>& Windows() const { return m_windows; }
    int frames() const { return m_frames; }
    int patches() const { return m_patches; }
    std::size_t bytes() const { return m_bytes; }
    int closeCode() const { return m_closeCode; }
    const std::string& closeReason() const { return m_closeReason; }
    const std::string& rights() const { return m_rights; }
    const std::string& clipboardText() const { return m_clipboardText; }
    int clipboardPictures() const { return m_clipboardPictures; }
    // The last frame's rectangle (window coordinates).
    win::RECT lastRect() const { return m_lastRect; }

  private:
    static int NumberAfter(const std::string& s, std::size_t at) {
        return std::atoi(s.c_str() + at);
    }
    // A plain text search that expects no space after the colon: in {"n":4,"x":30 the name x finds
    // "x": and atoi reads 30 from there. A missing field counts as 0.
    static int Field(const std::string& item, const char* name) {
        const std::string key = std::string("\"") + name + "\":";
        const std::size_t at = item.find(key);
        return at == std::string::npos ? 0 : NumberAfter(item, at + key.size());
    }
    void ApplyText(const std::string& json) {
        if (json.find("\"t\":\"windows\"") != std::string::npos) {
            m_rights =
                json.find("\"rights\":\"operate\"") != std::string::npos ? "operate" : "view";
            // The new list replaces the old one, so windows it doesn't name disappear. Those that
            // stay are copied over with their pixels, because the server's list carries none.
            std::map<int, Window> next;
            std::size_t at = 0;
            while ((at = json.find("{\"n\":", at)) != std::string::npos) {
                // The item ends at the first closing brace, so a window's entry must not hold a
                // nested object.
                const std::size_t end = json.find('}', at);
                const std::string item = json.substr(at, end - at);
                const int n = Field(item, "n");
                Window w = m_windows.count(n) ? m_windows[n] : Window{};
                w.x = Field(item, "x");
                w.y = Field(item, "y");
                const int width = Field(item, "w"), height = Field(item, "h");
                // Old pixels make no sense at another width, so a resized or new window starts
                // black: 400 x 260 gives 104000 zeros.
                if (width != w.width || height != w.height)
                    w.pixels.assign(static_cast<std::size_t>(width) * height, 0);
                w.width = width;
                w.height = height;
                w.control = item.find("\"control\":true") != std::string::npos;
                next[n] = std::move(w);
                at = end;
            }
            m_windows = std::move(next);
        } else if (json.find("\"t\":\"clipboard\"") != std::string::npos) {
            // 8 is the length of "text":" and the 2 below drops the closing quote and brace, so
            // text must be the last member. {"t":"clipboard","text":"abc"} has 30 characters and
            // at is 25, which leaves 3, abc. JSON escapes stay undecoded.
            const std::size_t at = json.find("\"text\":\"") + 8;
            m_clipboardText = json.substr(at, json.size() - at - 2);
        }
    }
    void ApplyBinary(const std::string& data) {
        // Each picture has a 16-byte header before its PNG: the kind in byte 0, then the window's
        // number, x and y at 4, 8 and 12. Shorter messages are ignored.
        if (data.size() < 16) return;
        const auto* b = reinterpret_cast<const std::uint8_t*>(data.data());
        if (b[0] == 2) {
            ++m_clipboardPictures;
            return;
        }
        std::int32_t n, x, y;
        std::memcpy(&n, b + 4, 4);
        std::memcpy(&x, b + 8, 4);
        std::memcpy(&y, b + 12, 4);
        Picture p;
        if (!DecodePng(b + 16, data.size() - 16, &p)) return;
        // Counts each picture that decodes, patches included, even when its window isn't listed
        // and nothing gets painted.
        ++m_frames;
        m_lastRect = win::RECT{x, y, x + p.width, y + p.height};
        auto it = m_windows.find(n);
        if (it == m_windows.end()) return;
        Window& w = it->second;
        // A patch (kind 3) leaves the pixels it has transparent as they were.
        const bool patch = b[0] == 3;
        if (patch) ++m_patches;
        for (int yy = 0; yy < p.height; ++yy)
            for (int xx = 0; xx < p.width; ++xx) {
                const int tx = x + xx, ty = y + yy;
                // Clips the picture to the window and keeps the index below in range: 20 columns
                // at x = 390 in a window 400 wide paint 390 to 399 and skip the other ten.
                if (tx < 0 || ty < 0 || tx >= w.width || ty >= w.height) continue;
                const std::uint32_t px = p.pixels[static_cast<std::size_t>(yy) * p.width + xx];
                if (patch && (px >> 24) == 0) continue;
                // Nothing is blended: a pixel that isn't skipped replaces the old one whole,
                // without its alpha.
                w.pixels[static_cast<std::size_t>(ty) * w.width + tx] = px & 0xFFFFFF;
            }
    }

    net::io_context m_io;
    // Null until Connect, which the reading and sending methods therefore need first. It is
    // declared after m_io so that the stream is destroyed before the context it uses.
    std::unique_ptr<websocket::stream<tcp::socket>> m_ws;
    std::string m_authority;
    int m_port = 0;
    // 0 before Connect, the handshake's HTTP status (101) after success, -1 after a failure.
    int m_status = 0;
    beast::error_code m_error;
    std::map<int, Window> m_windows;
    int m_frames = 0;
    int m_patches = 0;
    int m_messages = 0;
    std::size_t m_bytes = 0;
    int m_closeCode = 0;
    std::string m_closeReason;
    std::string m_rights;
    std::string m_clipboardText;
    int m_clipboardPictures = 0;
    win::RECT m_lastRect{};
};

// Whether a viewer's copy of a window equals the window's framebuffer.
inline bool SameAsFramebuffer(const Viewer::Window& w, win::HWND hwnd) {
    // Painting still due is done first, or the framebuffer could lag behind what the viewer has
    // been sent.
    win::UpdateAllWindows();
    win::PixelView fb;
    // Equal sizes are a precondition of the loops, which index both pictures with the
    // framebuffer's width and height.
    if (!win::GetWindowFramebuffer(hwnd, &fb) || fb.width != w.width || fb.height != w.height)
        return false;
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            if ((fb.row(y)[x] & 0xFFFFFF) != w.pixels[static_cast<std::size_t>(y) * w.width + x])
                return false;
    return true;
}

}  // namespace webtest
