// The headless display: a memory screen of a size chosen at start that
// composes the top-level windows (z-order, topmost first), turns synthetic
// input at screen points into window messages exactly as a real display does,
// writes PNG snapshots of a window or of the screen, and answers modal UI
// (menus, file dialogs, dialogs and message boxes) from answers queued
// beforehand. A modal loop with no input and no answer ends as dismissed.
//
// Its clock is virtual: it starts at kStartTime and moves only with
// AdvanceTime (and by kInputStep per input event), so double-click timing
// and timers are exact in tests.
//
// Constructing a HeadlessDisplay installs it; destroying it uninstalls it.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/tooltip_state.h"

namespace win {

class HeadlessDisplay : public Display {
  public:
    struct Options {
        int width = 1024;
        int height = 768;
        COLORREF background = RGB(0, 128, 128);  // the screen where no window is
    };
    // Largest screen side accepted; a larger (or non-positive) size falls
    // back to the default 1024 x 768 (see ScreenSize()).
    static constexpr int kMaxScreenSide = 16384;
    static constexpr DWORD kStartTime = 1000000;
    // Each input event advances the clock by this much, as real input takes
    // time; DoubleClick's two clicks are within the double-click time.
    static constexpr DWORD kInputStep = 1;

    HeadlessDisplay();
    explicit HeadlessDisplay(Options options);
    ~HeadlessDisplay() override;

    // ---- Synthetic input (screen coordinates) ---------------------------------
    // Each call queues the event and, unless input is deferred, handles it at
    // once together with everything it leads to (Pump()). Deferred input
    // waits for the next Pump() or for a modal loop, which takes it as it
    // would take real input.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, MouseButton button = MouseButton::kLeft);
    void MouseUp(int x, int y, MouseButton button = MouseButton::kLeft);
    // Moves there, then down and up.
    void Click(int x, int y, MouseButton button = MouseButton::kLeft);
    void RightClick(int x, int y) { Click(x, y, MouseButton::kRight); }
    // Two clicks at the same point, kInputStep apart.
    void DoubleClick(int x, int y);
    // Press, moves in `steps` steps to (x2, y2), release.
    void Drag(int x1, int y1, int x2, int y2, int steps = 4);
    void Wheel(int x, int y, int delta);
    void KeyDown(int vk);
    void KeyUp(int vk);
    void Key(int vk);  // down and up (with the WM_CHAR the key types)
    // Types the text: one WM_CHAR per byte to the focus window.
    void Text(const std::string& text);
    void SetDeferInput(bool defer) { m_defer = defer; }
    std::size_t PendingInput() const { return m_input.size(); }

    // ---- Time --------------------------------------------------------------------
    void AdvanceTime(DWORD ms);  // and handles the timers that came due
    DWORD Now() const { return m_now; }
    // Moves the clock forward to `now` (never back) and handles nothing: a
    // display that shows this one live (the web view) keeps it on real time.
    void MoveClockTo(DWORD now) {
        if (static_cast<std::int32_t>(now - m_now) > 0) m_now = now;
    }

    // ---- Modal answers (consumed in order, per kind) --------------------------
    void QueueMenuAnswer(int command);  // 0 dismisses the menu
    void QueueMenuDismiss() { QueueMenuAnswer(0); }
    void QueueFileAnswer(const std::string& path);
    void QueueFileCancel();
    void QueueDialogAnswer(int result);  // IDOK, IDCANCEL, ... (also message boxes)
    std::size_t PendingAnswers() const;
    void ClearAnswers();

    // ---- Pixels --------------------------------------------------------------------
    enum class Area { kClient, kWindow };
    // PNG of a window's client area or whole window as it is on its
    // framebuffer (paints what is pending first). False for an unknown
    // window, an empty area or a write error.
    bool Snapshot(HWND hwnd, const std::string& path, Area area = Area::kClient);
    // PNG of the composed screen (paints what is pending first).
    bool SnapshotScreen(const std::string& path);
    // The composed screen, 0x00RRGGBB pixels, rows from the top.
    std::vector<std::uint32_t> ComposeScreen();
    COLORREF ScreenPixel(int x, int y);  // CLR_INVALID outside the screen
    // A pixel of a window's framebuffer at client (or window) coordinates,
    // as drawn (no composition); CLR_INVALID outside the window.
    COLORREF WindowPixel(HWND hwnd, int x, int y, Area area = Area::kClient);
    // The top-level window at a screen point (z-order, regions), or null.
    HWND TopLevelAt(int x, int y) const;

    // Damaged rectangles reported since the last call (window coordinates of
    // their top-level window), oldest first.
    std::vector<std::pair<HWND, RECT>> TakeDamage();

    // The tracking tooltip as the tooltip control last left it.
    const TrackingTooltipState& Tooltip() const { return TrackingTooltip(); }

    // ---- Display -------------------------------------------------------------------
    int Pump() override;
    SIZE ScreenSize() const override { return SIZE{m_width, m_height}; }
    void TopLevelChanged(HWND hwnd, TopLevelChange change) override;
    void Present(HWND hwnd, const RECT& rect) override;
    bool WaitForInput(DWORD timeoutMs) override;
    DWORD TickCount() const override { return m_now; }
    std::optional<ModalAnswer> TakeModalAnswer(ModalKind kind) override;
    void ClipboardChanged() override { ++m_clipboardChanges; }
    int ClipboardChanges() const { return m_clipboardChanges; }

  private:
    struct InputEvent {
        enum Kind { kMove, kButton, kWheel, kKey, kChar } kind;
        int x = 0, y = 0;
        MouseButton button = MouseButton::kLeft;
        bool down = false;
        int value = 0;  // key, character or wheel delta
    };
    void Queue(const InputEvent& e);
    void DeliverNext();
    static bool ValidSize(int w, int h);

    int m_width = 1024;
    int m_height = 768;
    COLORREF m_background;
    DWORD m_now = kStartTime;
    bool m_defer = false;
    std::deque<InputEvent> m_input;
    std::deque<ModalAnswer> m_menuAnswers, m_fileAnswers, m_dialogAnswers;
    std::deque<std::pair<HWND, RECT>> m_damage;
    int m_clipboardChanges = 0;
    int m_pumpDepth = 0;
};

}  // namespace win
