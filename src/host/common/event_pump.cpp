#include "host/common/event_pump.h"

#include <cstdlib>
#include <memory>

#include "host/common/web_serving.h"
#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/web/web_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/user/display_port.h"

namespace {

struct DisplayState {
    std::unique_ptr<win::Display> display;
    win::HeadlessDisplay* headless = nullptr;
    win::X11Display* x11 = nullptr;
    // Declared after the display it stands in front of: destroyed first.
    std::unique_ptr<win::WebDisplay> web;
    // What the pump drives: the web view when there is one.
    win::Display* Current() const {
        return web ? static_cast<win::Display*>(web.get()) : display.get();
    }
    // In a forked child the displays are the parent's (an X connection
    // shared with it): they are never closed from here.
    bool abandoned = false;
    ~DisplayState() {
        if (!abandoned) return;
        (void)web.release();
        (void)display.release();
    }
};

// Made at the first use and kept for the process; every script call asks
// for it twice, so the accessor is one load after that.
DisplayState* g_displays = nullptr;
[[gnu::noinline]] DisplayState& CreateDisplays() {
    static DisplayState state;
    g_displays = &state;
    return state;
}
DisplayState& Displays() {
    return g_displays ? *g_displays : CreateDisplays();
}

}  // namespace

void AbandonDisplay() {
    if (g_displays) g_displays->abandoned = true;
}

void EnsureDisplay() {
    DisplayState& s = Displays();
    if (s.display) return;
    struct WebFromEnvironment {
        ~WebFromEnvironment() { StartWebViewFromEnvironment(); }
    } web;
    // A live window when an X server answers at $DISPLAY; headless otherwise.
    const char* name = std::getenv("DISPLAY");
    if (name && *name) {
        if (std::unique_ptr<win::X11Display> x11 = win::X11Display::Open()) {
            s.x11 = x11.get();
            s.display = std::move(x11);
            return;
        }
    }
    auto headless = std::make_unique<win::HeadlessDisplay>();
    s.headless = headless.get();
    s.display = std::move(headless);
}

win::HeadlessDisplay* GetHeadlessDisplay() {
    return Displays().headless;
}

int PumpPendingEvents(bool (*stop)()) {
    DisplayState& s = Displays();
    if (!s.display || (stop && stop())) return 0;
    return s.Current()->Pump();
}

win::X11Display* GetX11Display() {
    return Displays().x11;
}

void FlushDisplay() {
    DisplayState& s = Displays();
    if (!s.display) return;
    // A call's changes may still be invalid regions waiting for their paint.
    win::UpdateAllWindows();
    if (s.x11) s.x11->Settle();
    if (s.web) s.web->Flush();
}

win::WebDisplay* GetWebDisplay() {
    return Displays().web.get();
}

win::WebDisplay* StartWebDisplay(const win::WebAddress& address, std::string* error,
                                 const std::string& publicOrigin, const win::WebTls& tls) {
    DisplayState& s = Displays();
    EnsureDisplay();
    if (s.web) return s.web.get();
    win::WebDisplay::Options options;
    options.address = address;
    options.publicOrigin = publicOrigin;
    options.tls = tls;
    s.web = win::WebDisplay::Start(*s.display, options, error);
    return s.web.get();
}

bool WaitForEvents(int milliseconds) {
    DisplayState& s = Displays();
    if (!s.display) return false;
    return s.Current()->WaitForInput(milliseconds < 0 ? 0 : static_cast<win::DWORD>(milliseconds));
}
