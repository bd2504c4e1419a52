// Parsing of the web view's listening address.
#include "platform/display/web/web_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace win {

namespace {

constexpr std::size_t kMaxAddressText = 64;

bool IsIpv4(const std::string& host) {
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

bool IsIpv6(const std::string& host) {
    in6_addr a{};
    return inet_pton(AF_INET6, host.c_str(), &a) == 1;
}

std::optional<int> ParsePort(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<WebAddress> ParseWebAddress(const std::string& text) {
    if (text.empty() || text.size() > kMaxAddressText) return std::nullopt;
    WebAddress a;
    std::string host, port;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        if (!IsIpv6(host)) return std::nullopt;
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos) {
            port = text;
        } else {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
        }
        if (host == "localhost") host = "127.0.0.1";
        if (!host.empty() && !IsIpv4(host)) return std::nullopt;
    }
    std::optional<int> p = ParsePort(port);
    if (!p) return std::nullopt;
    if (!host.empty()) a.host = host;
    a.port = *p;
    return a;
}

std::optional<std::string> ParsePublicOrigin(const std::string& text) {
    constexpr std::size_t kMaxOriginText = 300;  // a scheme and a DNS name with a port
    if (text.empty() || text.size() > kMaxOriginText) return std::nullopt;
    std::string origin;
    for (char c : text) origin.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    const std::size_t scheme = origin.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    const std::string name = origin.substr(0, scheme);
    if (name != "http" && name != "https") return std::nullopt;
    const std::string authority = origin.substr(scheme + 3);
    if (authority.empty()) return std::nullopt;
    for (char c : authority) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                        c == ':' || c == '[' || c == ']';
        if (!ok) return std::nullopt;  // no path, user, query, space or control character
    }
    return origin;
}

std::string OriginAuthority(const std::string& origin) {
    const std::size_t scheme = origin.find("://");
    return scheme == std::string::npos ? std::string() : origin.substr(scheme + 3);
}

std::string UrlAuthority(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool IsLoopbackHost(const std::string& host) {
    in_addr a4{};
    if (inet_pton(AF_INET, host.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
    in6_addr a6{};
    if (inet_pton(AF_INET6, host.c_str(), &a6) == 1) {
        static const in6_addr loopback = IN6ADDR_LOOPBACK_INIT;
        return std::memcmp(&a6, &loopback, sizeof a6) == 0;
    }
    return false;
}

}  // namespace win
