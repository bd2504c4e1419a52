#include "host/octave/web_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/octave/event_pump.h"
#include "host/octave/mex_arguments.h"
#include "platform/display/web/web_display.h"

namespace {

constexpr const char* kEnvironmentName = "VELMORA_WEB";
constexpr const char* kDefaultAddress = "127.0.0.1:0";

bool FromEnvironment() {
    const char* v = std::getenv(kEnvironmentName);
    return v && *v;
}

win::WebAddress ReadAddress(const std::string& text, const char* function) {
    std::optional<win::WebAddress> a = win::ParseWebAddress(text);
    if (!a)
        throw GatewayError("Velmora:badArgument",
                           std::string(function) + ": '" + text +
                               "' is not an address (host:port, the host a literal address)");
    return *a;
}

// The web view listening at `address`, started when there is none.
win::WebDisplay& EnsureWebView(const win::WebAddress& address, const char* function) {
    if (win::WebDisplay* web = GetWebDisplay()) return *web;
    std::string error;
    win::WebDisplay* web = StartWebDisplay(address, &error);
    if (!web) throw GatewayError("Velmora:web", std::string(function) + ": " + error);
    return *web;
}

}  // namespace

void StartWebViewFromEnvironment() {
    if (!FromEnvironment() || GetWebDisplay()) return;
    static bool reported = false;
    std::optional<win::WebAddress> address = win::ParseWebAddress(std::getenv(kEnvironmentName));
    std::string error = "not an address (host:port, the host a literal address)";
    if (address && StartWebDisplay(*address, &error)) return;
    if (!reported)
        std::fprintf(stderr, "velmora: %s=%s: %s; the panel is not served\n", kEnvironmentName,
                     std::getenv(kEnvironmentName), error.c_str());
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

bool RunWebOperation(const char* op, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                     const ControlWindowFinder& findWindow) {
    if (std::strcmp(op, "web") != 0) return false;
    if (nrhs < 2 || nrhs > 3)
        throw GatewayError("Velmora:argumentCount", "usage: velmora_web (h [, address | 'off'])");
    const double handle = ReadRealScalar(prhs[1], "velmora_web", "the control");
    win::HWND window = findWindow(handle, "velmora_web");
    if (!window || !win::IsWindow(window))
        throw GatewayError("Velmora:closed", "velmora_web: the control's window is closed");
    std::string arg = nrhs == 3 ? ReadText(prhs[2], "velmora_web", "the address") : "";
    if (arg == "off") {
        if (win::WebDisplay* web = GetWebDisplay()) web->StopServing(window);
        for (int i = 0; i < nlhs && i < 2; ++i) plhs[i] = mxCreateString("");
        return true;
    }
    const char* env = std::getenv(kEnvironmentName);
    const std::string text = !arg.empty() ? arg : (env && *env ? env : kDefaultAddress);
    const win::WebAddress address = ReadAddress(text, "velmora_web");
    win::WebDisplay& web = EnsureWebView(address, "velmora_web");
    if (!arg.empty() && address.port != 0 &&
        (web.Server().Port() != address.port || web.Server().Host() != address.host))
        throw GatewayError("Velmora:web", "velmora_web: the panels are already served at " +
                                              web.Server().BaseUrl());
    std::optional<win::WebDisplay::Urls> urls = web.Serve(window);
    if (!urls) throw GatewayError("Velmora:web", "velmora_web: no secure token could be made");
    plhs[0] = mxCreateString(urls->operate.c_str());
    if (nlhs > 1) plhs[1] = mxCreateString(urls->view.c_str());
    return true;
}
