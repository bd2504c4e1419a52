// Windows: handles, classes, creation and destruction, the tree, window
// texts, longs and properties, and the last-error record.
#include <strings.h>
#include <algorithm>
#include <cstring>

#include "platform/user/afx.h"
#include "platform/user/standard_classes.h"
#include "platform/user/window_impl.h"

namespace win::detail {

namespace {

// Handles are (generation << 32) | (slot + kHandleBase): never 0, 1, -1 or
// -2 (the special HWND_ values) and never a valid pointer.
constexpr std::uintptr_t kHandleBase = 0x10;

struct Slot {
    Window* window = nullptr;
    std::uint32_t generation = 1;
};
// Made at the first window and kept for the process; every handle that is
// used is looked up here, so the accessor is one load after that.
std::vector<Slot>* g_slots = nullptr;
[[gnu::noinline]] std::vector<Slot>& CreateSlots() {
    static std::vector<Slot> slots;
    g_slots = &slots;
    return slots;
}
std::vector<Slot>& Slots() {
    return g_slots ? *g_slots : CreateSlots();
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

HWND Encode(std::uint32_t slot, std::uint32_t generation) {
    return reinterpret_cast<HWND>((static_cast<std::uintptr_t>(generation) << 32) |
                                  (slot + kHandleBase));
}

HWND AllocateHandle(Window* w) {
    auto& slots = Slots();
    std::uint32_t index;
    if (!FreeSlots().empty()) {
        index = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].window = w;
    return Encode(index, slots[index].generation);
}

void ReleaseHandle(HWND hwnd) {
    auto v = reinterpret_cast<std::uintptr_t>(hwnd);
    std::uint32_t index = static_cast<std::uint32_t>((v & 0xFFFFFFFFu) - kHandleBase);
    auto& slots = Slots();
    if (index >= slots.size()) return;
    slots[index].window = nullptr;
    ++slots[index].generation;
    if (slots[index].generation == 0) slots[index].generation = 1;
    FreeSlots().push_back(index);
}

}  // namespace

void FreeRecord(Window* w) {
    if (w->region) DeleteObject(w->region);
    if (w->update) {
        DeleteObject(w->update);
        --S().windowsWithUpdate;
    }
    if (w->framebuffer) DeleteObject(w->framebuffer);
    delete w;
}

namespace {

bool EqualNoCase(const std::string& a, LPCSTR b) {
    return strcasecmp(a.c_str(), b) == 0;
}

LPCSTR ClassNameFromArg(LPCSTR name, std::string* storage) {
    auto v = reinterpret_cast<std::uintptr_t>(name);
    if (v != 0 && v <= 0xFFFF) {  // an atom
        for (auto& c : S().classes)
            if (c->atom == v) {
                *storage = c->name;
                return storage->c_str();
            }
        return nullptr;
    }
    return name;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            Window* w = Lookup(hwnd);
            if (w && !w->text.empty()) {
                if (w->font) SelectObject(hdc, w->font);
                SetBkMode(hdc, TRANSPARENT);
                SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
                UINT align = (w->style & 3) == SS_CENTER  ? DT_CENTER
                             : (w->style & 3) == SS_RIGHT ? DT_RIGHT
                                                          : DT_LEFT;
                std::string text = w->text;
                DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &rc,
                          align | DT_WORDBREAK | ((w->style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
            }
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void RegisterBuiltInClasses() {
    if (S().standardClassesRegistered) return;
    S().standardClassesRegistered = true;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = AfxWndProc;
    wc.lpszClassName = kDefaultWindowClass;
    RegisterClassA(&wc);
    RegisterStandardControlClasses();
    // A plain "STATIC" unless the standard controls brought their own.
    WNDCLASSA st{};
    st.style = CS_DBLCLKS;
    st.lpfnWndProc = StaticProc;
    st.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    st.lpszClassName = kStaticClass;
    for (auto& c : S().classes)
        if (EqualNoCase(c->name, kStaticClass)) return;
    RegisterClassA(&st);
}

WindowClass* FindClass(LPCSTR name) {
    RegisterBuiltInClasses();
    std::string storage;
    name = ClassNameFromArg(name, &storage);
    if (!name) return nullptr;
    for (auto& c : S().classes)
        if (EqualNoCase(c->name, name)) return c.get();
    return nullptr;
}

int ClampCoordinate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -kMaxCoordinate, kMaxCoordinate));
}

void LinkTopLevel(Window* w) {
    auto& list = S().topLevels;
    if (w->exStyle & WS_EX_TOPMOST) {
        list.insert(list.begin(), w);
    } else {
        auto it = std::find_if(list.begin(), list.end(),
                               [](Window* o) { return !(o->exStyle & WS_EX_TOPMOST); });
        list.insert(it, w);
    }
}

void Unlink(Window* w) {
    if (w->parent) w->parent->childByIdValid = false;
    auto& list = w->parent ? w->parent->children : S().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void SendDestroy(Window* w) {
    WindowRef ref(w);
    SendTo(w, WM_DESTROY, 0, 0);
    // Children get WM_DESTROY after their parent, while they all still exist.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = Lookup(k)) SendDestroy(c);
}

void FinishDestroy(Window* w) {
    WindowRef ref(w);
    // Children are destroyed (WM_NCDESTROY) before their parent.
    for (int guard = 0; !w->children.empty() && guard < 100000; ++guard) {
        Window* c = w->children.front();
        c->destroying = true;
        FinishDestroy(c);
    }
    HWND h = w->handle;
    SendTo(w, WM_NCDESTROY, 0, 0);
    ForgetInputWindow(w, true);
    DropTimersFor(h);
    DropMessagesFor(h);
    DropDcs(w);
    // Children created during WM_NCDESTROY go with it.
    while (!w->children.empty()) {
        Window* c = w->children.front();
        c->destroying = true;
        FinishDestroy(c);
    }
    bool top = !w->parent;
    Unlink(w);
    if (top) NotifyTopLevel(w, TopLevelChange::kDestroyed);
    ForgetPicture(w);
    BumpGeometryEpoch();
    w->dead = true;
    ReleaseHandle(h);
    ReleaseWrappers(w);
}

}  // namespace

State* g_state = nullptr;

State& CreateState() {
    static State state;
    g_state = &state;
    return state;
}

void Fail(DWORD code, const std::string& text) {
    SetLastError(code);
    S().lastError = code;
    S().lastErrorText = text;
}
void Succeed() {
    SetLastError(ERROR_SUCCESS);
    S().lastError = ERROR_SUCCESS;
    S().lastErrorText.clear();
}

Window* Lookup(HWND hwnd) {
    auto v = reinterpret_cast<std::uintptr_t>(hwnd);
    std::uint32_t low = static_cast<std::uint32_t>(v & 0xFFFFFFFFu);
    if (low < kHandleBase) return nullptr;
    std::uint32_t index = low - kHandleBase;
    auto& slots = Slots();
    if (index >= slots.size()) return nullptr;
    const Slot& s = slots[index];
    if (!s.window || s.generation != static_cast<std::uint32_t>(v >> 32)) return nullptr;
    return s.window->dead ? nullptr : s.window;
}

Window* ChildWithId(Window* parent, int id) {
    const UINT key = static_cast<UINT>(id);
    if (!parent->childByIdValid) {
        parent->childById.clear();
        for (Window* c : parent->children) parent->childById.emplace(c->id, c);  // the first stays
        parent->childByIdValid = true;
        parent->lastChildKnown = false;
    } else if (parent->lastChildKnown && parent->lastChildId == key) {
        return parent->lastChild;
    }
    auto it = parent->childById.find(key);
    parent->lastChildKnown = true;
    parent->lastChildId = key;
    parent->lastChild = it == parent->childById.end() ? nullptr : it->second;
    return parent->lastChild;
}

}  // namespace win::detail

namespace win {

using namespace detail;

const char* GetLastErrorText() {
    // The words belong to the error the window layer last set; a code set
    // since (by anyone) has none.
    return GetLastError() == S().lastError ? S().lastErrorText.c_str() : "";
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc ||
        reinterpret_cast<std::uintptr_t>(wc->lpszClassName) <= 0xFFFF) {
        Fail(ERROR_INVALID_PARAMETER, "RegisterClassA: no class name or window procedure");
        return 0;
    }
    for (auto& c : S().classes)
        if (EqualNoCase(c->name, wc->lpszClassName)) {
            Fail(ERROR_CLASS_ALREADY_EXISTS,
                 std::string("RegisterClassA: class \"") + wc->lpszClassName + "\" exists");
            return 0;
        }
    if (S().classes.size() >= 0xBFFF) {
        Fail(ERROR_NOT_ENOUGH_MEMORY, "RegisterClassA: too many classes");
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = std::string(wc->lpszClassName).substr(0, 255);
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->background = wc->hbrBackground;
    c->icon = wc->hIcon;
    c->instance = wc->hInstance;
    c->atom = static_cast<ATOM>(0xC000 + S().classes.size());
    ATOM atom = c->atom;
    S().classes.push_back(std::move(c));
    Succeed();
    return atom;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
    if (!className) return FALSE;
    WindowClass* c = FindClass(className);
    if (!c) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS, "GetClassInfoA: unknown class");
        return FALSE;
    }
    if (out) {
        *out = WNDCLASSA{};
        out->style = c->style;
        out->lpfnWndProc = c->proc;
        out->hbrBackground = c->background;
        out->hIcon = c->icon;
        out->hInstance = c->instance;
        out->lpszClassName = c->name.c_str();
    }
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR out, int max) {
    Window* w = Lookup(hwnd);
    if (!w || !out || max <= 0) return 0;
    std::size_t n = std::min<std::size_t>(w->cls->name.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(out, w->cls->name.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int w, int h, HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param) {
    if (!className) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS, "CreateWindowExA: no class name");
        return nullptr;
    }
    WindowClass* cls = FindClass(className);
    if (!cls) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS,
             std::string("CreateWindowExA: unknown window class \"") +
                 (reinterpret_cast<std::uintptr_t>(className) > 0xFFFF ? className : "#atom") +
                 "\"");
        return nullptr;
    }
    Window* parentWindow = nullptr;
    if (parent) {
        parentWindow = Lookup(parent);
        if (!parentWindow) {
            Fail(ERROR_INVALID_WINDOW_HANDLE, "CreateWindowExA: the parent window is not a window");
            return nullptr;
        }
    }
    bool child = (style & WS_CHILD) != 0;
    if (child && !parentWindow) {
        Fail(ERROR_INVALID_PARAMETER, "CreateWindowExA: a WS_CHILD window needs a parent");
        return nullptr;
    }
    if (x == CW_USEDEFAULT) x = 0, y = (y == CW_USEDEFAULT ? 0 : y);
    if (y == CW_USEDEFAULT) y = 0;
    bool overlapped = !child && !(style & WS_POPUP);
    if (w == CW_USEDEFAULT) {
        w = overlapped ? 640 : 0;
        h = (h == CW_USEDEFAULT || overlapped) ? (overlapped ? 480 : 0) : h;
    }
    if (h == CW_USEDEFAULT) h = overlapped ? 480 : 0;
    w = std::clamp(w, 0, kMaxCoordinate);
    h = std::clamp(h, 0, kMaxCoordinate);
    if (!child && (w > kMaxFramebufferSide || h > kMaxFramebufferSide)) {
        Fail(ERROR_NOT_ENOUGH_MEMORY, "CreateWindowExA: a top-level window of " +
                                          std::to_string(w) + " x " + std::to_string(h) +
                                          " needs a framebuffer larger than the largest allowed (" +
                                          std::to_string(kMaxFramebufferSide) + " x " +
                                          std::to_string(kMaxFramebufferSide) + ")");
        return nullptr;
    }

    auto* win = new Window();
    win->handle = AllocateHandle(win);
    win->cls = cls;
    win->proc = cls->proc;
    win->style = style & ~WS_VISIBLE;  // shown at the end, as ShowWindow does
    win->exStyle = exStyle;
    win->id = child ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(menuOrId)) : 0;
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    win->rect = RECT{x, y, x + w, y + h};
    BumpGeometryEpoch();
    if (child) {
        win->parent = parentWindow;
        parentWindow->children.push_back(win);  // new children go to the bottom
        parentWindow->childByIdValid = false;
    } else {
        win->owner = parent;
        LinkTopLevel(win);
    }
    HWND hwnd = win->handle;
    WindowRef ref(win);
    BindCreatingObject(win);
    CalcClient(win, false);
    if (!child) {
        if (!EnsureFramebuffer(win)) {
            Fail(ERROR_NOT_ENOUGH_MEMORY, "CreateWindowExA: no memory for the framebuffer");
            DestroyWindow(hwnd);
            return nullptr;
        }
        NotifyTopLevel(win, TopLevelChange::kCreated);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = w;
    cs.cy = h;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!SendTo(win, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Lookup(hwnd)) DestroyWindow(hwnd);
        Fail(ERROR_INVALID_PARAMETER, "CreateWindowExA: WM_NCCREATE refused the window");
        return nullptr;
    }
    if (!Lookup(hwnd)) return nullptr;
    CalcClient(win, true);
    if (SendTo(win, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Lookup(hwnd)) DestroyWindow(hwnd);
        Fail(ERROR_INVALID_PARAMETER, "CreateWindowExA: WM_CREATE refused the window");
        return nullptr;
    }
    if (!Lookup(hwnd)) return nullptr;
    SendTo(win, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(win->client.right - win->client.left, win->client.bottom - win->client.top));
    if (!Lookup(hwnd)) return nullptr;
    SendTo(win, WM_MOVE, 0,
           MAKELPARAM(win->rect.left + win->client.left, win->rect.top + win->client.top));
    if (!Lookup(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    if (!Lookup(hwnd)) return nullptr;
    Succeed();
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE, "DestroyWindow: not a window");
        return FALSE;
    }
    if (w->destroying) return TRUE;  // already under way (called again from its messages)
    WindowRef ref(w);
    w->destroying = true;
    // Owned top-level windows (popups of this window) go first.
    std::vector<HWND> owned;
    for (Window* t : S().topLevels)
        if (t->owner == hwnd) owned.push_back(t->handle);
    for (HWND o : owned) DestroyWindow(o);
    if (w->dead) return TRUE;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Focus and capture leave the window (and its children) before WM_DESTROY.
    ForgetInputWindow(w);
    if (!w->dead) SendDestroy(w);
    if (!w->dead) FinishDestroy(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Lookup(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w && IsReallyVisible(w) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent->handle;
    return Lookup(w->owner) ? w->owner : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = Lookup(parent);
    Window* w = Lookup(hwnd);
    if (!p || !w) return FALSE;
    for (Window* a = w->parent; a; a = a->parent)
        if (a == p) return TRUE;
    return FALSE;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (flags == GA_PARENT) return w->parent ? w->parent->handle : nullptr;
    if (flags == GA_ROOT) return TopOf(w)->handle;
    return nullptr;
}

HWND GetDlgItem(HWND parent, int id) {
    Window* p = Lookup(parent);
    Window* child = p ? ChildWithId(p, id) : nullptr;
    return child ? child->handle : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (cmd == GW_OWNER) return w->parent ? nullptr : w->owner;
    const auto& list = w->parent ? w->parent->children : S().topLevels;
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end() || list.empty()) return nullptr;
    switch (cmd) {
        case GW_HWNDFIRST:
            return list.front()->handle;
        case GW_HWNDLAST:
            return list.back()->handle;
        case GW_HWNDNEXT:
            return (it + 1) == list.end() ? nullptr : (*(it + 1))->handle;
        case GW_HWNDPREV:
            return it == list.begin() ? nullptr : (*(it - 1))->handle;
        default:
            return nullptr;
    }
}

LONG GetWindowLongA(HWND hwnd, int index) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWL_ID:
            return static_cast<LONG>(w->id);
        case GWLP_USERDATA:
            return static_cast<LONG>(w->userData);
        default:
            return 0;
    }
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLongA(hwnd, index);
    // What the window paints may depend on any of these.
    ++w->messageSerial;
    BumpGeometryEpoch();
    switch (index) {
        case GWL_STYLE: {
            // Visibility changes go through ShowWindow; the frame follows the style.
            DWORD keep = w->style & WS_VISIBLE;
            w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | keep;
            CalcClient(w, true);
            UpdateDcPlacements(w);
            break;
        }
        case GWL_EXSTYLE:
            w->exStyle = static_cast<DWORD>(value);
            CalcClient(w, true);
            UpdateDcPlacements(w);
            break;
        case GWL_ID:
            w->id = static_cast<UINT>(value);
            if (w->parent) w->parent->childByIdValid = false;
            break;
        case GWLP_USERDATA:
            w->userData = value;
            break;
        default:
            return 0;
    }
    return old;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(w->proc);
    if (index == GWLP_USERDATA) return w->userData;
    return GetWindowLongA(hwnd, index);
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    if (index == GWLP_WNDPROC) {
        if (!value) return 0;
        LONG_PTR old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    if (index == GWLP_USERDATA) {
        LONG_PTR old = w->userData;
        w->userData = value;
        return old;
    }
    return SetWindowLongA(hwnd, index, static_cast<LONG>(value));
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = Lookup(hwnd);
    if (!w || !name) return FALSE;
    w->props[name] = data;
    return TRUE;
}
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = Lookup(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = Lookup(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    return SendTo(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR out, int max) {
    Window* w = Lookup(hwnd);
    if (!w || !out || max <= 0) return 0;
    out[0] = 0;
    return static_cast<int>(
        SendTo(w, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLengthA(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w ? static_cast<int>(SendTo(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendTo(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        if (S().focus == hwnd || IsChild(hwnd, S().focus)) SetFocus(nullptr);
        if (S().capture == hwnd) ReleaseCapture();
        if (Lookup(hwnd)) SendTo(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

}  // namespace win
