// The web view's server: Boost.Beast's HTTP parser and WebSocket stream over
// Boost.Asio sockets, all driven by Poll() and Wait() on the window thread.
#include "platform/display/web/web_server.h"

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <list>
#include <map>
#include <type_traits>

#if __has_include(<netinet/tcp.h>)
#include <netinet/tcp.h>
#endif

#include "platform/display/web/web_page.h"
#include "platform/display/web/web_token.h"

namespace win {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Connections wait here while every pending place is taken by one younger
// than kPendingGrace: first come, first accepted.
constexpr int kListenBacklog = 1024;
// The least time a connection without a token keeps its pending place: a
// client's request, sent as it connects, is read well within it, however
// fast others connect.
constexpr auto kPendingGrace = std::chrono::milliseconds(20);
constexpr std::size_t kMaxCloseReason = 123;  // what a close frame can carry
// Beast's own ceiling on a message; our limit (maxMessageBytes) is checked
// below it, so that an oversized message gets our reason.
constexpr std::size_t kReadCeiling = 4096;
// What a closed viewer is still read while its close handshake runs: enough
// for a page's answering close frame, nothing worth flooding.
constexpr std::size_t kClosingReadBytesPerSecond = 4096;

// What the server core keeps of a viewer and of a pending connection, of
// either kind of stream (plain TCP, or TLS over it).
class ViewerSession {
  public:
    virtual ~ViewerSession() = default;
    virtual const WebGrant& Grant() const = 0;
    virtual bool CanSend() const = 0;
    virtual std::size_t QueuedBytes() const = 0;
    virtual void Send(std::vector<WebMessage> batch) = 0;
    virtual void Close(int code, const std::string& reason) = 0;
    virtual void Drop() = 0;
};
class HttpSession {
  public:
    virtual ~HttpSession() = default;
    virtual std::chrono::steady_clock::time_point Born() const = 0;
    virtual void Evict() = 0;
};

}  // namespace

// The budget a connection is counted in (see WebLimits).
enum class Budget { kPending, kView, kOperate };

struct WebServer::Core {
    Core(const WebLimits& l, Client& c) : limits(l), client(c) {}
    WebLimits limits;
    Client& client;
    // Declared before every socket: destroyed after them.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    net::steady_timer acceptPause{io};
    std::string host;
    int port = 0;
    bool shuttingDown = false;
    std::size_t counted[3] = {0, 0, 0};  // connections in each Budget
    int nextViewer = 1;
    std::map<int, std::weak_ptr<ViewerSession>> viewers;
    // Connections that have shown no valid token yet, oldest first.
    std::list<std::weak_ptr<HttpSession>> pending;
    std::vector<std::string> authorities;    // Host values that name this server
    std::string publicOrigin;                // behind a reverse proxy: where browsers are
    std::unique_ptr<net::ssl::context> tls;  // built-in TLS, when it has a certificate

    void Accept();
    bool KnownAuthority(beast::string_view host) const;
    std::size_t& Count(Budget b) { return counted[static_cast<int>(b)]; }
    std::size_t Room(Budget b) const {
        const int limit = b == Budget::kPending ? limits.maxPendingConnections
                          : b == Budget::kView  ? limits.maxConnections
                                                : limits.maxOperatorConnections;
        const std::size_t used = counted[static_cast<int>(b)];
        return limit > 0 && used < static_cast<std::size_t>(limit)
                   ? static_cast<std::size_t>(limit) - used
                   : 0;
    }
    std::size_t ViewersWith(WebRights rights) const;
};

namespace {

using Core = WebServer::Core;

std::string Truncated(const std::string& reason) {
    return reason.size() > kMaxCloseReason ? reason.substr(0, kMaxCloseReason) : reason;
}

Budget BudgetOf(WebRights rights) {
    return rights == WebRights::kOperate ? Budget::kOperate : Budget::kView;
}

// Counts one TCP connection, in one budget at a time, for as long as it lives.
class ConnectionCount {
  public:
    ConnectionCount(Core* core, Budget budget) : m_core(core), m_budget(budget) {
        ++core->Count(budget);
    }
    ~ConnectionCount() {
        if (!m_core->shuttingDown) --m_core->Count(m_budget);
    }
    void MoveTo(Budget budget) {
        --m_core->Count(m_budget);
        m_budget = budget;
        ++m_core->Count(budget);
    }
    Budget Which() const { return m_budget; }
    ConnectionCount(const ConnectionCount&) = delete;
    ConnectionCount& operator=(const ConnectionCount&) = delete;

  private:
    Core* m_core;
    Budget m_budget;
};

// A connection's TCP stream: a rate limit on reading, lifted until a
// viewer closes.
using TcpStream = beast::basic_stream<tcp, net::any_io_executor, beast::simple_rate_policy>;
using TlsStream = beast::ssl_stream<TcpStream>;

// A viewer: one WebSocket, its input read one message at a time, its
// batches written one message at a time.
template <class Stream>
class Viewer : public ViewerSession, public std::enable_shared_from_this<Viewer<Stream>> {
  public:
    Viewer(Core* core, Stream stream, int id, WebGrant grant)
        : m_core(core),
          m_count(core, BudgetOf(grant.rights)),
          m_ws(std::move(stream)),
          m_stall(core->io),
          m_id(id),
          m_grant(grant) {
        m_tokens = core->limits.messageBurst;
        m_refilled = Clock::now();
    }
    ~Viewer() override { Ended(); }
    using std::enable_shared_from_this<Viewer<Stream>>::shared_from_this;
    using std::enable_shared_from_this<Viewer<Stream>>::weak_from_this;

    int Id() const { return m_id; }
    const WebGrant& Grant() const override { return m_grant; }
    bool CanSend() const override { return m_open && !m_closing && m_queue.empty() && !m_writing; }
    std::size_t QueuedBytes() const override {
        std::size_t n = m_inFlight.data ? m_inFlight.data->size() : 0;
        for (const WebMessage& m : m_queue) n += m.data->size();
        return n;
    }

    void Accept(const http::request<http::empty_body>& request, bool refuse, std::string reason) {
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        m_ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "Velmora"); }));
        m_ws.read_message_max(kReadCeiling);
        m_ws.auto_fragment(false);
        m_ws.async_accept(request, [self = shared_from_this(), refuse,
                                    reason = std::move(reason)](beast::error_code ec) {
            if (ec) return self->Ended();
            if (refuse) {
                // Accepted only to say why it cannot stay.
                self->m_open = true;
                self->Close(kCloseTryLater, reason);
                return;
            }
            self->m_open = true;
            self->m_announced = true;
            self->m_core->client.ViewerOpened(self->m_id, self->m_grant);
            self->Read();
        });
    }

    void Send(std::vector<WebMessage> batch) override {
        if (!m_open || m_closing) return;
        for (WebMessage& m : batch)
            if (m.data) m_queue.push_back(std::move(m));
        WriteNext();
    }

    // Whatever the viewer sends from now on is not read beyond its close
    // handshake's needs, and the handshake has closeSeconds.
    void Close(int code, const std::string& reason) override {
        if (!m_open || m_closing) return;
        m_closing = true;
        m_queue.clear();
        beast::get_lowest_layer(m_ws).rate_policy().read_limit(kClosingReadBytesPerSecond);
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeout.handshake_timeout = std::chrono::seconds(std::max(1, m_core->limits.closeSeconds));
        m_ws.set_option(timeout);
        m_ws.async_close(
            websocket::close_reason(static_cast<websocket::close_code>(code), Truncated(reason)),
            [self = shared_from_this()](beast::error_code) {});
    }

    // Ends the connection at once (a stalled writer cannot be told).
    void Drop() override {
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_ws).close();
    }

  private:
    void Read() {
        // The handler owns the session while a read is pending. OnRead starts the next read, so
        // there is never more than one at a time.
        m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            self->OnRead(ec, n);
        });
    }

    bool TakeToken() {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - m_refilled).count();
        m_refilled = now;
        // A token bucket: unused time earns tokens up to the burst size. At 10 messages per
        // second, a pause of 0.3 s gives back 3 tokens, and each message costs one.
        m_tokens = std::min<double>(m_core->limits.messageBurst,
                                    m_tokens + seconds * m_core->limits.messagesPerSecond);
        if (m_tokens < 1) return false;
        m_tokens -= 1;
        return true;
    }

    void OnRead(beast::error_code ec, std::size_t size) {
        if (ec) {
            if (ec == websocket::error::message_too_big) Close(kCloseTooBig, "message too big");
            return Ended();
        }
        // Closed: the close handshake reads what little it needs.
        if (m_closing) return;
        if (size > m_core->limits.maxMessageBytes) return Close(kCloseTooBig, "message too big");
        if (!TakeToken()) return Close(kClosePolicy, "too many messages");
        if (!m_ws.got_binary()) return Close(kClosePolicy, "malformed message");
        const auto data = static_cast<const std::uint8_t*>(m_buffer.cdata().data());
        std::optional<WebInput> input = ParseWebInput(data, m_buffer.size());
        m_buffer.consume(m_buffer.size());
        if (!input) return Close(kClosePolicy, "malformed message");
        // A view-only viewer's input is read (and limited) but goes nowhere.
        if (m_grant.rights == WebRights::kOperate) m_core->client.ViewerInput(m_id, *input);
        Read();
    }

    void WriteNext() {
        // The stream allows one write at a time, so a batch that arrives during a write waits for
        // the completion handler to call this again.
        if (m_writing || m_queue.empty() || m_closing) return;
        m_writing = true;
        // Held apart from the queue, which a close may clear mid-write.
        m_inFlight = std::move(m_queue.front());
        m_queue.pop_front();
        // Text or binary is a setting of the stream, so it is set anew for each message.
        m_ws.binary(m_inFlight.binary);
        m_stall.expires_after(std::chrono::seconds(m_core->limits.writeStallSeconds));
        // The timer holds only a weak reference, so it does not keep a finished session alive.
        // Cancelling it after a write arrives here as an error and does nothing.
        m_stall.async_wait([weak = weak_from_this()](beast::error_code ec) {
            if (ec) return;
            if (auto self = weak.lock()) self->Drop();
        });
        m_ws.async_write(net::buffer(*m_inFlight.data),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             self->m_writing = false;
                             self->m_stall.cancel();
                             self->m_inFlight = WebMessage{};
                             // After a failed write the rest of the queue is useless, so the
                             // connection is dropped, which also ends the pending read.
                             if (ec) return self->Drop();
                             self->WriteNext();
                         });
    }

    void Ended() {
        // Reached from a failed handshake, a failed read and the destructor; the flag makes sure
        // the client is told at most once.
        if (m_ended) return;
        m_ended = true;
        m_open = false;
        m_queue.clear();
        if (m_core->shuttingDown) return;
        // A refused viewer was never entered in the map, so for it this removes nothing.
        m_core->viewers.erase(m_id);
        if (m_announced) m_core->client.ViewerClosed(m_id);
    }

    Core* m_core;
    ConnectionCount m_count;
    websocket::stream<Stream> m_ws;
    net::steady_timer m_stall;
    beast::flat_buffer m_buffer;
    std::deque<WebMessage> m_queue;
    WebMessage m_inFlight;
    int m_id;
    WebGrant m_grant;
    double m_tokens = 0;
    Clock::time_point m_refilled;
    bool m_open = false;
    bool m_announced = false;
    bool m_writing = false;
    bool m_closing = false;
    bool m_ended = false;
};

// One HTTP connection: the page's files, or the upgrade to a viewer.
template <class Stream>
class Http : public HttpSession, public std::enable_shared_from_this<Http<Stream>> {
  public:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;
    Http(Core* core, tcp::socket socket)
        : m_core(core),
          m_count(core, Budget::kPending),
          m_stream(Make(core, std::move(socket))),
          m_buffer(core->limits.maxRequestBytes) {}
    ~Http() override { LeavePending(); }
    using std::enable_shared_from_this<Http<Stream>>::shared_from_this;
    using std::enable_shared_from_this<Http<Stream>>::weak_from_this;
    Clock::time_point Born() const override { return m_born; }

    // Starts reading (after the TLS handshake), counted among the pending
    // connections. A client that does not speak TLS gets nothing but the door.
    void Begin() {
        m_pending = m_core->pending.insert(m_core->pending.end(), weak_from_this());
        m_isPending = true;
        if constexpr (kTls) {
            Lowest().expires_after(std::chrono::seconds(m_core->limits.headerSeconds));
            m_stream.async_handshake(net::ssl::stream_base::server,
                                     [self = shared_from_this()](beast::error_code ec) {
                                         if (!ec) self->Read();
                                     });
        } else {
            Read();
        }
    }
    // Closes a pending connection to make room for a newer one.
    void Evict() override {
        LeavePending();
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    void Read() {
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_core->limits.maxRequestBytes));
        m_parser->body_limit(0);
        // Until a token is shown, a request's header has a short deadline.
        Lowest().expires_after(std::chrono::seconds(m_isPending ? m_core->limits.headerSeconds
                                                                : m_core->limits.requestSeconds));
        http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

  private:
    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return Shut();
        if (ec) {
            // A request too large or not HTTP gets one answer, then the door.
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
                return Respond(http::status::request_header_fields_too_large, "request too large",
                               false);
            if (ec == beast::error::timeout || ec == net::error::operation_aborted) return;
            return Respond(http::status::bad_request, "bad request", false);
        }
        http::request<http::empty_body> req = m_parser->release();
        ++m_requests;
        if (!m_core->KnownAuthority(req[http::field::host]))
            return Respond(http::status::misdirected_request, "unknown host", false);
        if (req.method() != http::verb::get && req.method() != http::verb::head)
            return Respond(http::status::method_not_allowed, "method not allowed", false);
        beast::string_view target = req.target();
        if (const std::size_t q = target.find('?'); q != beast::string_view::npos)
            target = target.substr(0, q);
        // /TOKEN/NAME
        if (target.size() < 1 + kWebTokenLength + 1 || target[0] != '/' ||
            target[1 + kWebTokenLength] != '/')
            return Respond(http::status::not_found, "not found: the address needs its token",
                           req.keep_alive());
        const std::string token(target.substr(1, kWebTokenLength));
        const std::string name(target.substr(2 + kWebTokenLength));
        std::optional<WebGrant> grant = m_core->client.Resolve(token);
        if (!grant) return Respond(http::status::forbidden, "forbidden", false);
        if (!Admit(*grant))
            return Respond(http::status::service_unavailable, "too many connections", false);
        if (name == "socket") return Upgrade(req, *grant);
        const WebPageFile* file = FindWebPageFile(name);
        if (!file) return Respond(http::status::not_found, "not found", req.keep_alive());
        auto res =
            std::make_shared<http::response<http::string_body>>(http::status::ok, req.version());
        res->set(http::field::content_type, file->contentType);
        if (req.method() == http::verb::get) res->body() = std::string(file->body);
        Secure(*res);
        res->keep_alive(req.keep_alive() && m_requests < m_core->limits.requestsPerConnection);
        res->prepare_payload();
        if (req.method() == http::verb::head) res->body().clear();
        Write(res);
    }

    void Upgrade(const http::request<http::empty_body>& req, const WebGrant& grant) {
        if (!websocket::is_upgrade(req))
            return Respond(http::status::upgrade_required, "upgrade required", false);
        // The page that opens a socket must be our own: its Origin is this
        // server as the browser reached it.
        const std::string origin(req[http::field::origin]);
        const std::string expected =
            (kTls ? "https://" : "http://") + std::string(req[http::field::host]);
        const bool proxied = !m_core->publicOrigin.empty() && origin == m_core->publicOrigin;
        if (origin.empty() || (origin != expected && !proxied))
            return Respond(http::status::forbidden, "forbidden origin", false);
        Lowest().expires_never();
        // Operating and view-only viewers are counted apart: view-only pages
        // cannot take an operator's room.
        const int limit = grant.rights == WebRights::kOperate ? m_core->limits.maxOperators
                                                              : m_core->limits.maxViewers;
        const bool full =
            m_core->ViewersWith(grant.rights) >= static_cast<std::size_t>(std::max(0, limit));
        const int id = m_core->nextViewer++;
        auto viewer = std::make_shared<Viewer<Stream>>(m_core, std::move(m_stream), id, grant);
        if (!full) m_core->viewers[id] = viewer;
        viewer->Accept(req, full, "too many viewers");
    }

    template <class Body>
    static void Secure(http::response<Body>& res) {
        // The policy lets the page load scripts, styles and connections from this server only,
        // plus blob and data images. The token is part of the address, hence no-referrer and
        // no-store.
        res.set(http::field::server, "Velmora");
        res.set(http::field::cache_control, "no-store");
        res.set("X-Content-Type-Options", "nosniff");
        res.set("Referrer-Policy", "no-referrer");
        res.set("X-Frame-Options", "DENY");
        res.set("Content-Security-Policy",
                "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                "img-src 'self' blob: data:; frame-ancestors 'none'; base-uri 'none'; "
                "form-action 'none'");
    }

    void Respond(http::status status, const std::string& text, bool keepAlive) {
        // The version is fixed at HTTP/1.1 because some answers go to requests that could not be
        // parsed.
        auto res = std::make_shared<http::response<http::string_body>>(status, 11);
        res->set(http::field::content_type, "text/plain; charset=utf-8");
        res->body() = text + "\n";
        Secure(*res);
        res->keep_alive(keepAlive && m_requests < m_core->limits.requestsPerConnection);
        res->prepare_payload();
        Write(res);
    }

    void Write(const std::shared_ptr<http::response<http::string_body>>& res) {
        Lowest().expires_after(std::chrono::seconds(m_core->limits.requestSeconds));
        http::async_write(m_stream, *res,
                          [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
                              if (ec) return;
                              if (!res->keep_alive()) return self->Shut();
                              self->Read();
                          });
    }

    void Shut() {
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    TcpStream& Lowest() { return beast::get_lowest_layer(m_stream); }
    static Stream Make(Core* core, tcp::socket socket) {
        if constexpr (kTls)
            return Stream(TcpStream(std::move(socket)), *core->tls);
        else
            return Stream(std::move(socket));
    }

    // A connection that showed a valid token moves to its token's budget,
    // when that has room (a browser may ask for another token's page on a
    // kept-alive connection).
    bool Admit(const WebGrant& grant) {
        const Budget budget = BudgetOf(grant.rights);
        if (m_count.Which() == budget) return true;
        if (m_core->Room(budget) == 0) return false;
        LeavePending();
        m_count.MoveTo(budget);
        return true;
    }

    void LeavePending() {
        if (!m_isPending) return;
        m_isPending = false;
        if (!m_core->shuttingDown) m_core->pending.erase(m_pending);
    }

    Core* m_core;
    ConnectionCount m_count;
    Stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;
    int m_requests = 0;
    bool m_isPending = false;
    std::list<std::weak_ptr<HttpSession>>::iterator m_pending;
    Clock::time_point m_born = Clock::now();
};

}  // namespace

void WebServer::Core::Accept() {
    if (shuttingDown) return;
    // Every pending place taken by a connection still in its grace: the
    // next one waits in the kernel's queue until the oldest can make room.
    if (Room(Budget::kPending) == 0 && !pending.empty()) {
        if (std::shared_ptr<HttpSession> oldest = pending.front().lock()) {
            const Clock::duration age = Clock::now() - oldest->Born();
            if (age < kPendingGrace) {
                acceptPause.expires_after(kPendingGrace - age);
                acceptPause.async_wait([this](beast::error_code ec) {
                    if (!ec) Accept();
                });
                return;
            }
        }
    }
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || shuttingDown) return;
        if (!ec) {
            // Every new connection is read: when the pending budget is full
            // the oldest pending connection (past its grace) makes room, so
            // that holding connections open without a token keeps nobody out.
            while (!pending.empty() && Room(Budget::kPending) == 0) {
                std::shared_ptr<HttpSession> oldest = pending.front().lock();
                if (oldest)
                    oldest->Evict();
                else
                    pending.pop_front();
            }
            if (Room(Budget::kPending) == 0) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                beast::error_code ignored;
                socket.set_option(net::socket_base::send_buffer_size(limits.socketSendBuffer),
                                  ignored);
                socket.set_option(tcp::no_delay(true), ignored);
                if (tls)
                    std::make_shared<Http<TlsStream>>(this, std::move(socket))->Begin();
                else
                    std::make_shared<Http<TcpStream>>(this, std::move(socket))->Begin();
            }
        }
        // One connection a turn: the reads that are ready (a viewer's
        // request among a flood of new connections) run before the next
        // accept can evict them.
        net::post(io, [this] {
            if (!shuttingDown) Accept();
        });
    });
}

std::size_t WebServer::Core::ViewersWith(WebRights rights) const {
    std::size_t n = 0;
    for (const auto& [id, weak] : viewers)
        if (auto v = weak.lock(); v && v->Grant().rights == rights) ++n;
    return n;
}

bool WebServer::Core::KnownAuthority(beast::string_view hostHeader) const {
    if (hostHeader.empty()) return false;
    if (authorities.empty()) return true;  // listening on every address
    // The text must match exactly, port included, as built in Start().
    return std::find(authorities.begin(), authorities.end(), hostHeader) != authorities.end();
}

WebServer::WebServer(std::unique_ptr<Core> core) : m_core(std::move(core)) {}

WebServer::~WebServer() {
    Core& c = *m_core;
    c.shuttingDown = true;
    beast::error_code ignored;
    c.acceptor.close(ignored);
    c.acceptPause.cancel();
    for (auto& [id, weak] : c.viewers)
        if (auto v = weak.lock()) v->Drop();
    // Destroying the context destroys every pending handler and with them
    // the sessions, which see shuttingDown and tell nobody.
}

std::unique_ptr<WebServer> WebServer::Start(const WebAddress& address, const WebLimits& limits,
                                            Client& client, std::string* error,
                                            const std::string& publicOrigin, const WebTls& tls) {
    auto core = std::make_unique<Core>(limits, client);
    if (tls.Enabled()) {
        auto context = std::make_unique<net::ssl::context>(net::ssl::context::tls_server);
        context->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                             net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                             net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use);
        beast::error_code ec;
        context->use_certificate_chain_file(tls.certificateFile, ec);
        if (ec) {
            if (error)
                *error = "cannot use the certificate " + tls.certificateFile + ": " + ec.message();
            return nullptr;
        }
        context->use_private_key_file(tls.keyFile, net::ssl::context::pem, ec);
        if (ec) {
            if (error) *error = "cannot use the key " + tls.keyFile + ": " + ec.message();
            return nullptr;
        }
        core->tls = std::move(context);
    }
    beast::error_code ec;
    const net::ip::address ip = net::ip::make_address(address.host, ec);
    if (ec) {
        if (error) *error = "not an address: " + address.host;
        return nullptr;
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(address.port));
    core->acceptor.open(endpoint.protocol(), ec);
    if (!ec) core->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) core->acceptor.bind(endpoint, ec);
    if (!ec) core->acceptor.listen(kListenBacklog, ec);
#ifdef TCP_DEFER_ACCEPT
    // The kernel hands a connection over once its first bytes came: a
    // request is then read in the turn its connection is accepted, before a
    // flood of new connections can evict it, and a connection that sends
    // nothing never takes a pending place.
    if (!ec) {
        const int seconds = std::max(1, limits.headerSeconds);
        setsockopt(core->acceptor.native_handle(), IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds,
                   sizeof seconds);
    }
#endif
    if (ec) {
        if (error)
            *error = "cannot listen at " + UrlAuthority(address.host, address.port) + ": " +
                     ec.message();
        return nullptr;
    }
    core->host = address.host;
    core->publicOrigin = publicOrigin;
    core->port = core->acceptor.local_endpoint().port();
    if (!ip.is_unspecified()) {
        core->authorities.push_back(UrlAuthority(core->host, core->port));
        if (IsLoopbackHost(core->host))
            core->authorities.push_back("localhost:" + std::to_string(core->port));
        if (!publicOrigin.empty()) core->authorities.push_back(OriginAuthority(publicOrigin));
    }
    core->Accept();
    return std::unique_ptr<WebServer>(new WebServer(std::move(core)));
}

const std::string& WebServer::Host() const {
    return m_core->host;
}

int WebServer::Port() const {
    return m_core->port;
}

std::string WebServer::BaseUrl() const {
    if (!m_core->publicOrigin.empty()) return m_core->publicOrigin;
    std::string host = m_core->host;
    // A server on every address is reached here through the loopback.
    if (host == "0.0.0.0") host = "127.0.0.1";
    if (host == "::") host = "::1";
    return (m_core->tls ? "https://" : "http://") + UrlAuthority(host, m_core->port);
}

std::size_t WebServer::Poll() {
    // An io context that ran out of work stays stopped and would run nothing more until restarted.
    if (m_core->io.stopped()) m_core->io.restart();
    return m_core->io.poll();
}

std::size_t WebServer::Wait(int milliseconds) {
    if (m_core->io.stopped()) m_core->io.restart();
    // Waits only for the first handler, then runs whatever else is ready without waiting. A
    // negative limit counts as zero.
    std::size_t n = m_core->io.run_one_for(std::chrono::milliseconds(std::max(0, milliseconds)));
    if (m_core->io.stopped()) m_core->io.restart();
    return n + m_core->io.poll();
}

bool WebServer::CanSend(int viewer) const {
    auto it = m_core->viewers.find(viewer);
    if (it == m_core->viewers.end()) return false;
    // The entry can outlast its session, so the lock may yield null, which counts as not ready.
    auto v = it->second.lock();
    return v && v->CanSend();
}

void WebServer::Send(int viewer, std::vector<WebMessage> batch) {
    auto it = m_core->viewers.find(viewer);
    // An unknown number is ignored, since a viewer may have gone since the caller learned it.
    if (it == m_core->viewers.end()) return;
    if (auto v = it->second.lock()) v->Send(std::move(batch));
}

void WebServer::Close(int viewer, int code, const std::string& reason) {
    auto it = m_core->viewers.find(viewer);
    if (it == m_core->viewers.end()) return;
    if (auto v = it->second.lock()) v->Close(code, reason);
}

void WebServer::CloseTarget(int target, int code, const std::string& reason) {
    // Close() only starts the close handshake. Entries leave the map later, when handlers run, so
    // the loop's iterators stay valid.
    for (auto& [id, weak] : m_core->viewers)
        if (auto v = weak.lock(); v && v->Grant().target == target) v->Close(code, reason);
}

std::size_t WebServer::ConnectionCount() const {
    const std::size_t* c = m_core->counted;
    return c[0] + c[1] + c[2];
}

std::size_t WebServer::QueuedBytes() const {
    // A message shared by several viewers is counted once for each, so the sum can exceed the
    // memory in use.
    std::size_t n = 0;
    for (const auto& [id, weak] : m_core->viewers)
        if (auto v = weak.lock()) n += v->QueuedBytes();
    return n;
}

std::size_t WebServer::ViewerCount() const {
    // Includes viewers still in their handshake or closing; the limit in Upgrade() uses the same
    // number.
    return m_core->viewers.size();
}

}  // namespace win
