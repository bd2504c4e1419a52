#include "host/octave/event_pump.h"

#include <memory>

#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/display_port.h"

namespace {

struct DisplayState {
    std::unique_ptr<win::Display> display;
    win::HeadlessDisplay* headless = nullptr;
};

DisplayState& Displays() {
    static DisplayState state;
    return state;
}

}  // namespace

void EnsureDisplay() {
    DisplayState& s = Displays();
    if (s.display) return;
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

bool WaitForEvents(int milliseconds) {
    DisplayState& s = Displays();
    if (!s.display) return false;
    return s.display->WaitForInput(milliseconds < 0 ? 0 : static_cast<win::DWORD>(milliseconds));
}
