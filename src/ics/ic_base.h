// What every instrument shares: where it stands (parent, id, creation
// rectangle), how its window is made from that rectangle, that the object
// belongs to its window, the right-button About box, the repaint, the
// "notify the container, then run my command" of an operated IC, and the
// paint frame every painted IC draws inside.
//
// CICWindow<Window> holds the shared fields and handlers over any window
// class (the edit box is a standard "EDIT" control); CICBase is the painted
// instrument over a plain child window and adds the paint frame.
#pragma once

#include <cstdint>

#include "container/ic_command.h"
#include "container/ic_support.h"
#include "container/instrument_ops.h"
#include "platform/user/afx.h"

// Largest window side an IC takes: no framebuffer shows more, and sides held
// to it keep every sum and product of a paint inside int. ClampICSide cuts
// to 0 .. kMaxICSide (a negative size is an empty window either way).
constexpr int kMaxICSide = 16384;
// Positions are cut to this far either way (where an IC cuts them), so that
// position plus size never leaves int's range.
constexpr int kMaxICPosition = 1 << 24;

// The tracking tooltip's texts: "value = %f" of any double fits.
constexpr int kICTipTextSize = 340;

int ClampICSide(std::int64_t side);
int ClampICPosition(std::int64_t position);
// Radii, margins and other signed extents: -kMaxICSide .. kMaxICSide, so
// that no sum of a few of them overflows.
int ClampICExtent(std::int64_t extent);
// The creation rectangle as an IC takes it: the position cut to
// +-kMaxICPosition, the sides to 0 .. kMaxICSide (no panel shows more, and
// every size a paint derives from them stays inside int).
void ClampICPlacement(int* x, int* y, int* width, int* height);
// A coordinate computed in 64 bits, brought back into int's range (the
// drawing primitives cut what lies beyond any surface themselves).
int SaturateToInt(std::int64_t v);

// True while the window self is still the one bound to ic: after anything
// that lets the application run (a notice, a command, a modal loop), an IC
// checks this before it touches itself again.
bool ICStillStands(win::CWnd* ic, win::HWND self);

// Sends the container the notice that the user operated the IC, then runs
// command (when not empty) in the script host. Either may destroy the IC and
// its window: the command is copied first, and true comes back only while
// the IC still stands, so that the caller touches nothing of it otherwise.
bool NotifyThenRunCommand(win::CWnd* ic, win::HWND parent, int id, const char* kind,
                          const char* command);

// Moves the IC's window by (dx, dy) in its parent's coordinates, keeping
// its size; the far edges saturate.
void MoveICWindowBy(win::CWnd* ic, win::HWND parent, std::int64_t dx, std::int64_t dy);

// The tracking tooltip's text: format (one %f) of value, cut to
// kICTipTextSize - 1 characters.
void SetICTipText(const char* format, double value);

template <class Window>
class CICWindow : public Window {
  public:
    void OnRButtonDown(win::UINT flags, win::CPoint pt) override {
        OnICRButtonDown(this, flags, pt);
    }

    win::HWND m_hParent = nullptr;
    int m_id = 0;
    const char* m_kind = "";  // the type key it was made by, for its command's messages
    int m_x = 0;              // the creation rectangle; paints move the window back to it
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_hiddenByScript = false;  // WM_ICSHOW 0: stays hidden until WM_ICSHOW 1

    // The moves and the hiding a script asks the container for
    // (container/instrument_ops.h), served alike by every IC.
    win::LRESULT WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override {
        if (msg == WM_ICMOVETO) {
            const int x = static_cast<int>(static_cast<unsigned>(wParam));
            const int y = static_cast<int>(lParam);
            MoveICWindowBy(this, m_hParent, std::int64_t{x} - m_x, std::int64_t{y} - m_y);
            m_x = x;
            m_y = y;
            return 1;
        }
        if (msg == WM_ICSHOW) {
            m_hiddenByScript = wParam == 0;
            this->ShowWindow(m_hiddenByScript ? 0 : 5);  // SW_HIDE, SW_SHOW
            return 1;
        }
        return Window::WindowProc(msg, wParam, lParam);
    }

  protected:
    void PostNcDestroy() override { delete this; }  // the object belongs to its window

    // Records where the IC belongs; every CreateIC starts here.
    void SetPlacement(win::HWND hParent, int id) {
        m_hParent = hParent;
        m_id = id;
        m_kind = CreatingICKind();
    }

    void Repaint() { RepaintIC(this); }

    bool NotifyThenRun(const char* command) {
        return NotifyThenRunCommand(this, m_hParent, m_id, m_kind, command);
    }
};

class CICBase : public CICWindow<win::CStatic> {
  public:
    // The paint frame: PrepareToPaint, a paint DC, the drawing DC made
    // current (an offscreen buffer, or the window itself for ICs that draw
    // straight onto it), PaintIC, the move back to the size PaintedSize
    // gives, and AfterPaint (the window DC released, the offscreen buffer not
    // yet shown). Every painted IC paints through here, so what wraps a
    // paint (a kept picture, say) has this one place to sit.
    void OnPaint() final;
    // The same paint into a DC a container gives (WM_PRINTCLIENT: a memory,
    // printer or metafile DC, the IC's client origin at its origin): the
    // window is neither moved nor reshaped, and the screen is not touched,
    // so a covered or off-screen IC draws itself.
    void OnPrintClient(win::CDC* dc, win::UINT flags) final;

  protected:
    enum class PaintTarget { kOffscreen, kWindow };
    explicit CICBase(PaintTarget target = PaintTarget::kOffscreen) : m_paintTarget(target) {}

    // Makes the child window at (m_x, m_y) of the given size (the far edges
    // saturate): true when it came into being.
    bool CreateICWindow(int width, int height);
    bool CreateICWindow() { return CreateICWindow(m_width, m_height); }

    // Shows the tracking tooltip with text just above the window's top-left
    // corner, where every IC's read-out stands.
    void ShowTipAtCorner(const char* text);
    // The indicators' read-out while pressed: "value = %f" of value.
    void ShowValueTip(double value);

    // State a paint depends on, settled before the paint begins (values held
    // to their range, sizes taken from the style).
    virtual void PrepareToPaint() {}
    // Draws the IC with the toolkit on the current drawing DC; dc is that DC.
    virtual void PaintIC(win::CDC& dc) = 0;
    // The size the window is moved back to after a paint (kept at its
    // position); false leaves the window as it is.
    virtual bool PaintedSize(int* width, int* height) const;
    // Runs once the window is back in place (a shape given again, say).
    virtual void AfterPaint() {}
    // True for a paint straight onto the window (PaintTarget::kWindow) that
    // first fills the whole window with opaque pixels: what it shows then
    // depends on nothing beneath, and the window keeps its picture between
    // refreshes as a buffered one does.
    virtual bool PaintCoversWindow() const { return false; }

  private:
    PaintTarget m_paintTarget;
};
