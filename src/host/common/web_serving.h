// Serving controls to browsers from a script host: on request (velmora_web)
// or for every control of the process when VELMORA_WEB names an address,
// each control's addresses then printed to standard error as it is created.
#pragma once

#include <string>

#include "platform/display/web/web_server.h"
#include "platform/gdi/wintypes.h"

// The web view in front of the display, started when VELMORA_WEB names an
// address (called once the display exists). A bad address or a port in use
// is reported once on standard error and the controls run without it.
void StartWebViewFromEnvironment();
// Serves a control just created when VELMORA_WEB asks for it, printing its
// addresses to standard error.
void ServeNewControl(double handle, win::HWND window);

struct ControlAddresses {
    std::string operate;  // sees and operates the panel
    std::string view;     // sees it only
};
// Serves the control of that window, listening at `address` ("host:port";
// empty: VELMORA_WEB, else 127.0.0.1 on a free port) when nothing listens
// yet, over TLS with `tls`'s files (none: VELMORA_WEB_CERT and
// VELMORA_WEB_KEY, else plain HTTP). Throws HostError naming `function` for
// a bad address, a port that cannot be had, an unusable certificate or key,
// or panels already served elsewhere.
ControlAddresses ServeControl(win::HWND window, const std::string& address, const char* function,
                              const win::WebTls& tls = {});
// Stops serving it (nothing when it is not served).
void StopServingControl(win::HWND window);
