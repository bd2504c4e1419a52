#include "host/common/event_pump.h"

#include <cstdlib>
#include <memory>

#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/user/display_port.h"

namespace {

struct DisplayState {
    std::unique_ptr<win::Display> display;
    win::HeadlessDisplay* headless = nullptr;
    win::X11Display* x11 = nullptr;
};

DisplayState& Displays() {
    static DisplayState state;
    return state;
}

}  // namespace

void EnsureDisplay() {
    DisplayState& s = Displays();
    if (s.display) return;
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
    return s.display->Pump();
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
}

bool WaitForEvents(int milliseconds) {
    DisplayState& s = Displays();
    if (!s.display) return false;
    return s.display->WaitForInput(milliseconds < 0 ? 0 : static_cast<win::DWORD>(milliseconds));
}
