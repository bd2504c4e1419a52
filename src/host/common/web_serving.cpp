#include "host/common/web_serving.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "host/common/event_pump.h"
#include "host/common/host_error.h"
#include "platform/display/web/web_display.h"

namespace {

constexpr const char* kEnvironmentName = "VELMORA_WEB";
constexpr const char* kDefaultAddress = "127.0.0.1:0";
constexpr const char* kAddressForm = "not an address (host:port, the host a literal address)";

const char* FromEnvironment() {
    const char* v = std::getenv(kEnvironmentName);
    return v && *v ? v : nullptr;
}

// Plain HTTP: beyond this machine the addresses, tokens included, cross the
// network readable by anyone on the way. Said once, when the view starts.
void WarnIfReachable(const win::WebAddress& address, const win::WebTls& tls) {
    if (win::IsLoopbackHost(address.host) || tls.Enabled()) return;
    std::fprintf(stderr,
                 "velmora: the panels are served at %s without encryption: their addresses "
                 "(tokens included) cross the network readable on the way\n",
                 address.host.c_str());
}

// Behind a reverse proxy (which may end TLS): the origin browsers use.
constexpr const char* kOriginVariable = "VELMORA_WEB_ORIGIN";

// Built-in TLS from the environment: both files, or neither.
constexpr const char* kCertificateVariable = "VELMORA_WEB_CERT";
constexpr const char* kKeyVariable = "VELMORA_WEB_KEY";

win::WebTls TlsFromEnvironment() {
    win::WebTls tls;
    if (const char* v = std::getenv(kCertificateVariable)) tls.certificateFile = v;
    if (const char* v = std::getenv(kKeyVariable)) tls.keyFile = v;
    return tls;
}

win::WebDisplay* Start(const win::WebAddress& address, const win::WebTls& tls, std::string* error) {
    if (tls.Enabled() && (tls.certificateFile.empty() || tls.keyFile.empty())) {
        *error = "TLS needs both a certificate and its key";
        return nullptr;
    }
    std::string origin;
    if (const char* v = std::getenv(kOriginVariable); v && *v) {
        std::optional<std::string> parsed = win::ParsePublicOrigin(v);
        if (!parsed) {
            *error = std::string(kOriginVariable) + "=" + v +
                     " is not an origin (http:// or https:// and a host, nothing after it)";
            return nullptr;
        }
        origin = *parsed;
    }
    win::WebDisplay* web = StartWebDisplay(address, error, origin, tls);
    if (web) WarnIfReachable(address, tls);
    return web;
}

}  // namespace

void StartWebViewFromEnvironment() {
    const char* text = FromEnvironment();
    if (!text || GetWebDisplay()) return;
    static bool reported = false;
    std::optional<win::WebAddress> address = win::ParseWebAddress(text);
    std::string error = kAddressForm;
    if (address && Start(*address, TlsFromEnvironment(), &error)) return;
    if (!reported)
        std::fprintf(stderr, "velmora: %s=%s: %s; the panel is not served\n", kEnvironmentName,
                     text, error.c_str());
    reported = true;
}

void ServeNewControl(double handle, win::HWND window) {
    if (!FromEnvironment()) return;
    win::WebDisplay* web = GetWebDisplay();
    if (!web || !window) return;
    if (std::optional<win::WebDisplay::Urls> urls = web->Serve(window)) {
        std::fprintf(stderr, "velmora: control %g is served at %s (view only: %s)\n", handle,
                     urls->operate.c_str(), urls->view.c_str());
        std::fflush(stderr);
    }
}

ControlAddresses ServeControl(win::HWND window, const std::string& address, const char* function,
                              const win::WebTls& asked) {
    const std::string fn = function;
    const char* env = FromEnvironment();
    const std::string text = !address.empty() ? address : (env ? env : kDefaultAddress);
    std::optional<win::WebAddress> wanted = win::ParseWebAddress(text);
    if (!wanted) throw HostError("Velmora:badArgument", fn + ": '" + text + "' is " + kAddressForm);
    const win::WebTls tls = asked.Enabled() ? asked : TlsFromEnvironment();
    win::WebDisplay* web = GetWebDisplay();
    if (!web) {
        std::string error;
        web = Start(*wanted, tls, &error);
        if (!web) throw HostError("Velmora:web", fn + ": " + error);
    } else if (tls.Enabled() && web->Server().BaseUrl().rfind("https://", 0) != 0) {
        throw HostError("Velmora:web", fn + ": the panels are already served without TLS at " +
                                           web->Server().BaseUrl());
    } else if (!address.empty() && wanted->port != 0 &&
               (web->Server().Port() != wanted->port || web->Server().Host() != wanted->host)) {
        throw HostError("Velmora:web",
                        fn + ": the panels are already served at " + web->Server().BaseUrl());
    }
    std::optional<win::WebDisplay::Urls> urls = web->Serve(window);
    if (!urls) throw HostError("Velmora:web", fn + ": no secure token could be made");
    return ControlAddresses{urls->operate, urls->view};
}

void StopServingControl(win::HWND window) {
    if (win::WebDisplay* web = GetWebDisplay()) web->StopServing(window);
}
