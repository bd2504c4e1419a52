// What the two halves of the X11 display share (x11_display.cpp: window
// life and events; x11_present.cpp: presenting the framebuffer): the
// server-side state of one window, and the display's Xlib handle.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/display/x11/x11_display.h"

namespace win {

inline ::Display* Dpy(void* p) {
    return static_cast<::Display*>(p);
}

struct X11Display::Window {
    HWND hwnd = nullptr;
    ::Window xwin = 0;
    GC gc = nullptr;
    bool overrideRedirect = false;
    bool mapped = false;
    RECT rect{};    // screen rectangle last given to the server
    RECT damage{};  // window coordinates, valid while damaged
    bool damaged = false;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shmAttached = false;
    bool putPending = false;  // a shared-memory put the server may still be reading
    // The image holds, everywhere, what was last put to the server (a fresh
    // image holds nothing until its first put of the whole window).
    bool imageMirrors = false;
    int imageW = 0, imageH = 0;
};

}  // namespace win
