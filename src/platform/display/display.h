// The display interface: where top-level windows are shown, how the damaged
// parts of their framebuffers are presented, where input comes from, how
// modal loops wait, and the screen's size. Back ends: headless (a memory
// screen with synthetic input, platform/display/headless) and X11.
//
// A display derives from win::Display, implements the DisplayPort calls the
// window layer makes (platform/user/display_port.h) and feeds input back in
// through win::DeliverMouseMove / DeliverMouseButton / DeliverKey /
// DeliverChar. Installing a display makes it the one the window layer uses;
// a display uninstalls itself when destroyed. One display at a time.
#pragma once

#include "platform/user/display_port.h"

namespace win {

class Display : public DisplayPort {
  public:
    Display() = default;
    ~Display() override { Uninstall(); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Makes this the current display (replacing any other).
    void Install() { SetDisplayPort(this); }
    void Uninstall() {
        if (GetDisplayPort() == this) SetDisplayPort(nullptr);
    }
    bool IsInstalled() const { return GetDisplayPort() == this; }

    // Handles whatever input has arrived and everything it leads to (posted
    // messages, timers due, paints), without waiting. Returns the number of
    // messages dispatched.
    virtual int Pump() = 0;
};

}  // namespace win
