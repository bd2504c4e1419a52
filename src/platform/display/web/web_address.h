// Where the web view listens: "host:port" as VELMORA_WEB and velmora_web
// take it. Only literal addresses and "localhost" are accepted (no name is
// looked up): the listening address must be exactly what the user wrote.
#pragma once

#include <optional>
#include <string>

namespace win {

struct WebAddress {
    std::string host = "127.0.0.1";  // a literal IPv4 or IPv6 address
    int port = 0;                    // 0: any free port
};

// "127.0.0.1:8086", "localhost:0", "[::1]:8086", "0.0.0.0:8086", ":8086" (the
// loopback address) or "8086". Nothing else: no names, no ports beyond
// 65535, no text after the port.
std::optional<WebAddress> ParseWebAddress(const std::string& text);

// The address as it appears in a URL: IPv6 in brackets.
std::string UrlAuthority(const std::string& host, int port);

// Behind a reverse proxy (one that may end TLS), the origin browsers reach
// the panels at: "https://panel.example.org" or "http://host:8443", a scheme
// (http or https) and an authority, nothing after it. Lowercased; none for
// anything else (a path, a user, spaces, control characters).
std::optional<std::string> ParsePublicOrigin(const std::string& text);
// The authority part of such an origin ("panel.example.org", "host:8443").
std::string OriginAuthority(const std::string& origin);

// True for an address of the loopback range (127.0.0.0/8, ::1).
bool IsLoopbackHost(const std::string& host);

}  // namespace win
