// The X11 display: every top-level window of the window layer becomes an X
// window at the same screen position (the control's own window a normal,
// titled window; borderless popups such as the tooltip and menus
// override-redirect windows; dialogs transient windows), framebuffers are
// presented by damaged rectangles (MIT-SHM when the server offers it), X
// input becomes window-layer input, and the in-process clipboard is served
// as the desktop's CLIPBOARD selection.
//
// Everything runs on the thread that created the display: Pump() handles
// what has arrived without waiting, WaitForInput() waits for the
// connection's file descriptor.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display.h"

namespace win {

class X11Clipboard;

class X11Display : public Display {
  public:
    // Connects to `displayName` (null: $DISPLAY) and installs the display.
    // Null when no X server can be reached.
    static std::unique_ptr<X11Display> Open(const char* displayName = nullptr);
    ~X11Display() override;

    // The title of top-level windows that have no text of their own.
    static constexpr const char* kDefaultTitle = "Velmora Control";

    int Pump() override;
    SIZE ScreenSize() const override;
    void TopLevelChanged(HWND hwnd, TopLevelChange change) override;
    void Present(HWND hwnd, const RECT& rect) override;
    bool WaitForInput(DWORD timeoutMs) override;
    DWORD TickCount() const override;
    std::optional<ModalAnswer> TakeModalAnswer(ModalKind kind) override;
    void ClipboardChanged() override;

    // Answers for the next modal UI, as on the headless display (automation
    // of a live panel); without one the modal UI waits for real input.
    void QueueModalAnswer(const ModalAnswer& answer);

    // The X window showing a top-level window (0 when none), for tests.
    unsigned long XWindowOf(HWND hwnd) const;
    // The connection's file descriptor (for hosts that poll it).
    int ConnectionFd() const;
    // Sends the damage gathered since the last round to the server (Pump,
    // Sync and WaitForInput do so too).
    void Flush();
    // Sends the damage, then waits until the server has handled every
    // request sent so far.
    void Sync();
    // Sends the damage and, when some request sent since the server last
    // answered may still be unhandled, waits for the server as Sync does.
    // After it the server shows everything presented so far; when nothing
    // was sent it costs no round trip.
    void Settle();
    bool UsesSharedMemory() const { return m_shmAvailable; }
    // What has been sent so far, for tests and benchmarks: puts of pixels,
    // the pixels they carried, and round trips waited for.
    struct Traffic {
        unsigned long long puts = 0;
        unsigned long long pixels = 0;
        unsigned long long roundTrips = 0;
    };
    const Traffic& SentTraffic() const { return m_traffic; }
    // The Xlib connection (a Display*), for benchmarks and tests that send
    // their own requests on it.
    void* Connection() const { return m_display; }

  private:
    struct Window;
    explicit X11Display(void* xdisplay);
    Window* Find(HWND hwnd);
    const Window* Find(HWND hwnd) const;
    Window* FindByX(unsigned long xwin);
    void Create(HWND hwnd);
    void Destroy(HWND hwnd);
    void Reconfigure(Window& w);
    // kDamage: the window layer repainted the rectangle, the server holds
    // what was put before and a round trip follows before anything else is
    // sent (Flush). kRestore: the server lost the rectangle or never had it.
    enum class PutKind { kDamage, kRestore };
    // Whether a put was sent.
    bool PutRect(Window& w, const RECT& rect, PutKind kind);
    // Waits until the server has handled every request sent so far; after
    // it nothing queued is unsent.
    void RoundTrip();
    // Flushes the output buffer when requests were queued since it was last
    // sent.
    void SendQueued();
    bool EnsureImage(Window& w);
    void FreeImage(Window& w);
    // Waits until the server has read the window's shared image (its last
    // put reported done, or a round trip), so that it may be rewritten.
    void AwaitPut(Window& w);
    void HandleEvent(void* xevent);
    void UpdatePointerGrab();
    int ProcessEvents();

    void* m_display;  // Display*, kept opaque so that Xlib's names stay out of this header
    int m_screen = 0;
    unsigned long m_root = 0;
    int m_depth = 24;
    void* m_visual = nullptr;
    bool m_shmAvailable = false;
    int m_shmCompletion = -1;  // the event type of a finished shared-memory put
    unsigned long m_wmProtocols = 0;
    unsigned long m_wmDeleteWindow = 0;
    unsigned long m_netWmName = 0;
    unsigned long m_utf8String = 0;
    unsigned long m_grabWindow = 0;  // X window holding our pointer grab
    bool m_inConfigure = false;
    std::map<HWND, std::unique_ptr<Window>> m_windows;
    std::deque<ModalAnswer> m_answers;
    std::unique_ptr<X11Clipboard> m_clipboard;
    std::chrono::steady_clock::time_point m_start;
    unsigned long m_sentUpTo = 0;       // XNextRequest when the buffer was last sent
    unsigned long m_barrierWindow = 0;  // where a round trip's message goes
    unsigned long m_barrierAtom = 0;
    unsigned long m_roundTripSerial = 0;
    bool m_spinWhileWaiting = false;  // another core can run the server meanwhile
    Traffic m_traffic;
};

}  // namespace win
