// The web view's HTTP and WebSocket server (Boost.Beast over Boost.Asio).
//
// It never runs by itself: Poll() and Wait() run its work on the calling
// thread, which is the thread that owns the windows, so nothing here needs
// a lock and no other thread ever touches a window. What it learns (a
// viewer came, sent input, left, can take more) it tells its Client; what
// viewers are sent the Client decides (WebDisplay).
//
// Every request names a token in its path: /TOKEN/ is the page,
// /TOKEN/velmora.js and /TOKEN/velmora.css its script and style,
// /TOKEN/socket the viewer's WebSocket. The Host of every request and the
// Origin of every WebSocket must be the server's own. Sizes, rates and
// counts are bounded (WebLimits); a connection that breaks a limit or sends
// what cannot be read is closed with a reason, and nothing else changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/web/web_address.h"
#include "platform/display/web/web_input.h"

namespace win {

// Connections are counted in three budgets, so that nobody can take
// another's room: those that have not yet shown a valid token (pending),
// those that showed a view-only token, and those that showed an operating
// one. A pending connection over its budget closes the oldest pending one
// (once that has had a short grace to send its request), so that a flood
// of connections delays a viewer's but cannot keep it out.
struct WebLimits {
    int maxPendingConnections = 64;      // connections that have shown no valid token yet
    int maxConnections = 128;            // view-only pages and sockets at once
    int maxOperatorConnections = 32;     // operating pages and sockets at once
    int maxViewers = 64;                 // view-only WebSocket viewers at once, of all controls
    int maxOperators = 16;               // operating WebSocket viewers at once, of all controls
    std::size_t maxRequestBytes = 8192;  // an HTTP request's header
    std::size_t maxMessageBytes = 512;   // a viewer's message (input is small)
    int messagesPerSecond = 400;         // a viewer's sustained input rate ...
    int messageBurst = 200;              // ... and how far it may run ahead
    int requestSeconds = 10;             // to send a whole HTTP request, once a token was shown
    int headerSeconds = 3;               // to send a request's header before a token was shown
    int closeSeconds = 2;                // a closed viewer's close handshake, unread meanwhile
    int writeStallSeconds = 30;          // a viewer that takes nothing this long is closed
    int requestsPerConnection = 32;      // HTTP keep-alive requests on one connection
    // The kernel's send buffer of each connection: what a stalled viewer
    // holds in the kernel (left to grow on its own it reaches megabytes).
    int socketSendBuffer = 256 * 1024;
};

// Built-in TLS: the server's certificate (chain) and private key, PEM files.
// None given: plain HTTP.
struct WebTls {
    std::string certificateFile, keyFile;
    bool Enabled() const { return !certificateFile.empty() || !keyFile.empty(); }
};

enum class WebRights { kOperate, kView };

struct WebGrant {
    int target = 0;  // what the token opens (a served control)
    WebRights rights = WebRights::kView;
};

struct WebMessage {
    bool binary = true;
    std::shared_ptr<const std::string> data;  // shared: every viewer may get the same
};

// WebSocket close codes and reasons a viewer may be told.
constexpr int kCloseNormal = 1000;
constexpr int kCloseGoingAway = 1001;
constexpr int kClosePolicy = 1008;
constexpr int kCloseTooBig = 1009;
constexpr int kCloseTryLater = 1013;

class WebServer {
  public:
    class Client {
      public:
        virtual ~Client() = default;
        // What a token grants; none for an unknown token.
        virtual std::optional<WebGrant> Resolve(const std::string& token) = 0;
        virtual void ViewerOpened(int viewer, const WebGrant& grant) = 0;
        virtual void ViewerInput(int viewer, const WebInput& input) = 0;
        virtual void ViewerClosed(int viewer) = 0;
    };

    // Listens at the address. None (and *error says why) when it cannot.
    // A public origin (see ParsePublicOrigin) is where a reverse proxy in
    // front makes the panels reachable: its authority is accepted as Host,
    // the origin itself as a socket's Origin, and the URLs name it.
    // With TLS every connection speaks it (TLS 1.2 or later) and the URLs
    // are https; a client that does not is closed unanswered.
    static std::unique_ptr<WebServer> Start(const WebAddress& address, const WebLimits& limits,
                                            Client& client, std::string* error,
                                            const std::string& publicOrigin = "",
                                            const WebTls& tls = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    const std::string& Host() const;
    int Port() const;
    // "http://HOST:PORT" ("https://" with TLS), or the public origin.
    std::string BaseUrl() const;

    // Runs what is ready, without waiting; returns how many handlers ran.
    std::size_t Poll();
    // Waits up to `milliseconds` for network work, runs it and what else
    // is ready; returns how many handlers ran.
    std::size_t Wait(int milliseconds);

    // Whether the viewer has nothing in flight and can be sent a batch.
    bool CanSend(int viewer) const;
    // Sends the messages in order; the viewer cannot be sent more until
    // they are all written.
    void Send(int viewer, std::vector<WebMessage> batch);
    // Closes the viewer's socket with a reason (at most 123 bytes).
    void Close(int viewer, int code, const std::string& reason);
    // Closes every viewer of a target (its control is no longer served).
    void CloseTarget(int target, int code, const std::string& reason);

    std::size_t ConnectionCount() const;
    std::size_t ViewerCount() const;
    // Bytes handed to Send() and not yet written, over every viewer: what
    // slow viewers cost the process.
    std::size_t QueuedBytes() const;

    struct Core;

  private:
    explicit WebServer(std::unique_ptr<Core> core);
    std::unique_ptr<Core> m_core;
};

}  // namespace win
