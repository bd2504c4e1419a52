// The current display and the built-in one used when none is installed.
#include <chrono>

#include "platform/user/display_port.h"

namespace win {

namespace {

// Shows nothing, has no input, runs on the real clock.
class NullDisplay : public DisplayPort {
  public:
    SIZE ScreenSize() const override { return SIZE{1024, 768}; }
    void TopLevelChanged(HWND, TopLevelChange) override {}
    void Present(HWND, const RECT&) override {}
    bool WaitForInput(DWORD) override { return false; }
    DWORD TickCount() const override {
        using namespace std::chrono;
        return static_cast<DWORD>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    std::optional<ModalAnswer> TakeModalAnswer(ModalKind) override { return std::nullopt; }
};

NullDisplay& Null() {
    static NullDisplay display;
    return display;
}

DisplayPort* g_port = nullptr;

}  // namespace

void SetDisplayPort(DisplayPort* port) {
    g_port = port;
}

DisplayPort* GetDisplayPort() {
    return g_port ? g_port : &Null();
}

}  // namespace win
