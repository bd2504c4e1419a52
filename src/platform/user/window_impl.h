// The window layer's own records: window classes, windows (the tree, the
// z-order, geometry, update regions, framebuffers, outstanding DCs), the
// message queues, timers, capture and focus. Only the window layer's .cpp
// files include this.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace win {
class CWnd;
// The class library's window procedure (afx.h).
LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
}  // namespace win

namespace win::detail {

// Coordinates are kept within +-kMaxCoordinate so that sums never overflow.
constexpr int kMaxCoordinate = 1 << 24;
// SetWindowPos takes positions and sizes within the 16-bit range.
constexpr int kMinWindowPosition = -32768;
constexpr int kMaxWindowPosition = 32767;
// Longest window text kept (longer texts are cut).
constexpr std::size_t kMaxWindowText = std::size_t{1} << 20;
// Deepest nesting of sent messages; deeper sends return 0 (runaway recursion).
constexpr int kMaxSendDepth = 1024;
// Width of a window scroll bar and of the client edge.
constexpr int kScrollBarSize = 17;
constexpr int kClientEdge = 2;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
};

enum class DcKind { kClient, kWindow, kPaint };
struct DcRecord {
    HDC hdc;
    DcKind kind;
    RECT damage;  // what the DC can reach, top-level coordinates (reported on release)
    // A paint's area (window coordinates; owned), which its DC stays clipped
    // to when the window moves or changes shape during the paint.
    HRGN paintArea = nullptr;
};

struct Window {
    HWND handle = nullptr;
    int refs = 0;             // frames using the record (it outlives its handle until 0)
    bool dead = false;        // destroyed: the handle no longer resolves
    bool destroying = false;  // DestroyWindow under way
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    std::string text;
    Window* parent = nullptr;       // null for top-level windows
    HWND owner = nullptr;           // top-level windows created with a parent handle
    std::vector<Window*> children;  // z-order, top first
    // GetDlgItem's index: id -> the first child in z-order with that id;
    // rebuilt after any change of the children, their order or their ids.
    std::unordered_map<UINT, Window*> childById;
    bool childByIdValid = false;
    // The index's last answer (scripts address one IC many times in a row),
    // as valid as the index.
    bool lastChildKnown = false;
    UINT lastChildId = 0;
    Window* lastChild = nullptr;
    RECT rect{};            // window rectangle: parent's client coordinates (top-level: screen)
    RECT client{};          // client rectangle in window coordinates
    HRGN region = nullptr;  // window region, window coordinates (owned)
    HRGN update = nullptr;  // update region, window coordinates (owned); null when valid
    bool updateErase = false;
    bool updateFrame = false;
    int paintDepth = 0;             // WM_PAINT being handled (nesting guard)
    bool beganPaint = false;        // BeginPaint called during the current WM_PAINT
    HBITMAP framebuffer = nullptr;  // top-level windows
    int fbWidth = 0, fbHeight = 0;  // framebuffer capacity
    std::vector<DcRecord> dcs;      // outstanding DCs over this window
    HFONT font = nullptr;
    LONG_PTR userData = 0;
    std::map<std::string, HANDLE> props;
    CWnd* bound = nullptr;  // the class-library object bound to the window
    // Kept picture (picture_retention.cpp): the window's pixels in the
    // framebuffer are those of its last paint and nothing it paints from has
    // changed since.
    std::uint64_t messageSerial = 0;  // messages delivered so far
    bool pictureCurrent = false;
    std::uint64_t pictureSerial = 0;  // messageSerial when the paint ended
    std::uint64_t pictureEpoch = 0;   // geometry epoch when the paint ended
    std::uint32_t pictureColors = 0;  // system colour generation then
    RECT pictureBox{};                // its visible client area then, top-level coordinates
    bool paintCovered = false;        // this paint covered its whole area opaquely
    bool paintOverdrawn = false;      // another DC reached its area during this paint
    // Its place in its parent's refresh pass (SetRefreshOrder), -1 for none:
    // a paint of a later one may cover its picture without making it stale.
    int refreshRank = -1;
    CWnd* temporary = nullptr;  // FromHandle's wrapper for a window with no object

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool IsChild() const { return parent != nullptr; }
};

// ---- Handles --------------------------------------------------------------------

Window* Lookup(HWND hwnd);  // null for unknown, destroyed or special handles
inline Window* LookupLive(HWND hwnd) {
    return Lookup(hwnd);
}

// GetDlgItem's answer as a record: the first child in z-order with that id,
// or null.
Window* ChildWithId(Window* parent, int id);

// Keeps a record alive while a frame uses it.
void FreeRecord(Window* w);  // a destroyed window's record, once no frame uses it
class WindowRef {
  public:
    explicit WindowRef(Window* w) : m_w(w) {
        if (m_w) ++m_w->refs;
    }
    ~WindowRef() {
        if (m_w && --m_w->refs == 0 && m_w->dead) FreeRecord(m_w);
    }
    WindowRef(const WindowRef&) = delete;
    WindowRef& operator=(const WindowRef&) = delete;
    Window* get() const { return m_w; }

  private:
    Window* m_w;
};

// ---- Shared state -----------------------------------------------------------------

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    DWORD due;
    TIMERPROC proc;
    bool posted = false;  // a WM_TIMER is waiting in the queue (one at a time)
};

struct ClickRecord {
    UINT message = 0;  // WM_LBUTTONDOWN / WM_RBUTTONDOWN of the last click, 0 after a double
    HWND hwnd = nullptr;
    DWORD time = 0;
    POINT pt{};
};

struct State {
    std::vector<std::unique_ptr<WindowClass>> classes;
    bool standardClassesRegistered = false;
    std::vector<Window*> topLevels;  // z-order, top first (topmost windows first)
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND lostFocus = nullptr;  // the focus window when the keyboard left the process
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;
    ClickRecord lastClick;
    POINT cursor{};
    BYTE keyDown[256] = {};
    int sendDepth = 0;
    int dispatchDepth = 0;
    int modalDepth = 0;
    // Windows whose update region is not null (dead ones until freed): when
    // none is, no walk of the tree can find a window to paint.
    int windowsWithUpdate = 0;
    DWORD lastError = 0;  // the code lastErrorText goes with
    std::string lastErrorText;
};
// The layer's state, made at its first use and kept for the process. Nearly
// every function reads it, so the accessor is one load after that.
extern State* g_state;
State& CreateState();
inline State& S() {
    return g_state ? *g_state : CreateState();
}

void Fail(DWORD code, const std::string& text);  // SetLastError with words
void Succeed();

// ---- Tree and geometry (geometry.cpp) ------------------------------------------------

// The top-level window a window draws into.
Window* TopOf(Window* w);
// The window's origin in its top-level window's coordinates.
POINT OriginInTop(const Window* w);
// The window's origin in screen coordinates.
POINT OriginOnScreen(const Window* w);
// Visible: the window and all its ancestors have WS_VISIBLE.
bool IsReallyVisible(const Window* w);
// Recomputes w->client from its rectangle and styles (WM_NCCALCSIZE).
void CalcClient(Window* w, bool sendMessage);
// Hit-testing: the deepest enabled-or-not visible window at a screen point.
Window* WindowAtScreenPoint(POINT screen);
bool PointInWindowShape(const Window* w, POINT windowPoint);
void NotifyTopLevel(Window* w, TopLevelChange change);
LRESULT DefNcCalcSize(Window* w, RECT* rc);
// Whether the window's vertical (or horizontal) scroll bar has room to show.
bool ShowsScrollBar(const Window* w, bool vertical);
LRESULT DefHitTest(Window* w, POINT screen);

// ---- Painting (paint.cpp) -------------------------------------------------------------

// Adds `rgn` (window coordinates; null = the whole window) to w's update
// region (and to its children's, as RedrawWindow does) and/or validates.
void RedrawInternal(Window* w, HRGN windowRgn, UINT flags, bool frame);
// Sends the paints due (RDW_UPDATENOW / RDW_ERASENOW semantics).
void UpdateNow(Window* w, UINT flags);
// One WM_PAINT to w, with the paint-depth guard and the kept-picture bookkeeping.
void SendPaint(Window* w);
bool NeedsPaint(const Window* w);
// The first window (parents before children, z-order) that needs a paint.
Window* SearchWindowToPaint();
// No window holds an update region most of the time: then there is no walk.
inline Window* FindWindowToPaint() {
    return S().windowsWithUpdate > 0 ? SearchWindowToPaint() : nullptr;
}
// After a WM_PAINT dispatch in which BeginPaint was never called.
void ValidateAfterPaint(Window* w);
// Visible region of a window in its top-level's coordinates (new region).
HRGN VisibleRegion(const Window* w, bool clientOnly);
// Re-places the outstanding DCs of w and its descendants after a change.
void UpdateDcPlacements(Window* w);
// Releases every DC of w (destruction).
void DropDcs(Window* w);
// Framebuffer of a top-level window at its size (grows as needed).
bool EnsureFramebuffer(Window* top);
void ReportDamage(Window* w, const RECT& topRect);
LRESULT DefNcPaint(Window* w);
LRESULT DefEraseBackground(Window* w, HDC hdc);
void InvalidateParentArea(Window* w, const RECT& rectInParentClient);
// A child moved without changing size keeps its picture. Before the move:
// the part of it that can travel (top-level coordinates; new region): what
// shows of it, less where other children may have drawn.
HRGN MovablePicture(const Window* w);
// After the move, which shifted the window by `delta` in its top-level:
// copies that part to the new place, invalidates the rest of the window
// (its pending update region stays), and invalidates in the parent the area
// the window left (`oldRect`, parent's client coordinates).
void FinishChildMove(Window* w, HRGN movable, POINT delta, const RECT& oldRect);

// ---- Kept pictures (picture_retention.cpp) ------------------------------------------

// Any change of a window's place, size, shape, visibility or of the tree:
// every kept picture is stale.
void BumpGeometryEpoch();
// Around a WM_PAINT: whether the update region covered the whole client area,
// and, after it, whether the window now keeps its picture.
void PictureBeforePaint(Window* w, bool wholeClient);
void PictureAfterPaint(Window* w, bool wholeClient);
// The whole of w was invalidated and none of it shows: it keeps its (empty)
// picture as a paint of it would have.
void PictureOfNothing(Window* w);
// A DC over a window's part of its framebuffer (its owner); forgotten at deletion.
void NoteWindowDc(HDC hdc, Window* owner);
void DeleteWindowDc(HDC hdc);
// The window's record goes away: it keeps no picture.
void ForgetPicture(Window* w);

// ---- Messages (message.cpp) -------------------------------------------------------------

LRESULT SendTo(Window* w, UINT msg, WPARAM wp, LPARAM lp);
void PostInput(const MSG& msg);
void DropMessagesFor(HWND hwnd);
void DropTimersFor(HWND hwnd);
DWORD Now();

// ---- Input (input.cpp) ---------------------------------------------------------------------

// Capture, focus, the active window and the last click leave a window that
// goes (and its descendants); silent: without messages (after WM_NCDESTROY).
void ForgetInputWindow(Window* w, bool silent = false);
// The top-level window `top` becomes the active one (WM_ACTIVATE to the
// window that was and to `top`, `how` its way: WA_ACTIVE, WA_CLICKACTIVE).
void ChangeActive(Window* top, WPARAM how);
// The top-level window `top` becomes the active one and, unless one of its
// windows has the focus, takes the focus.
void Activate(Window* top);
// Focus and activation leave a window being hidden: a child's focus goes to
// its parent; an active top-level window hands activation on (its owner, or
// the next visible window).
void ForgetHiddenWindow(Window* w);

// ---- Class library (afx_window.cpp) ----------------------------------------------------------

// AfxWndProc for a record already looked up (a send has it at hand).
LRESULT AfxWindowProcOf(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
// Binds the CWnd being created (CWnd::CreateEx) to the new window, once.
void BindCreatingObject(Window* w);
// Unbinds the object (WM_NCDESTROY done) and deletes a temporary wrapper.
void ReleaseWrappers(Window* w);

}  // namespace win::detail
