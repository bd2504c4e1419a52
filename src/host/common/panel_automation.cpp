#include "host/common/panel_automation.h"

#include <strings.h>

#include "host/common/event_pump.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace {

struct KindName {
    const char* name;
    InputKind kind;
};
constexpr KindName kKindNames[] = {
    {"lbuttondown", InputKind::kButtonDown},
    {"lbuttonup", InputKind::kButtonUp},
    {"mousemove", InputKind::kMouseMove},
    {"lbuttondblclk", InputKind::kDoubleClick},
    {"rbuttondown", InputKind::kRightDown},
    {"rbuttonup", InputKind::kRightUp},
    {"click", InputKind::kClick},
    {"drag", InputKind::kDrag},
    {"text", InputKind::kText},
    {"key", InputKind::kKey},
    {"close", InputKind::kClose},
};

struct KeyName {
    const char* name;
    int vk;
};
constexpr KeyName kKeyNames[] = {
    {"return", win::VK_RETURN}, {"enter", win::VK_RETURN},   {"tab", win::VK_TAB},
    {"escape", win::VK_ESCAPE}, {"backspace", win::VK_BACK}, {"delete", win::VK_DELETE},
    {"left", win::VK_LEFT},     {"right", win::VK_RIGHT},    {"up", win::VK_UP},
    {"down", win::VK_DOWN},     {"home", win::VK_HOME},      {"end", win::VK_END},
    {"pageup", win::VK_PRIOR},  {"pagedown", win::VK_NEXT},  {"space", win::VK_SPACE},
};

// Paints what is pending, then finds the window's client area in its
// top-level window's framebuffer, clipped to it (a child may reach beyond
// its top-level window).
bool ClientAreaView(win::HWND hwnd, win::PixelView* part) {
    if (!hwnd || !win::IsWindow(hwnd)) return false;
    win::UpdateAllWindows();
    win::HWND top = hwnd;
    while (win::HWND parent = win::GetParent(top)) top = parent;
    win::PixelView frame;
    if (!win::GetWindowFramebuffer(top, &frame)) return false;
    win::RECT topRect, client;
    win::GetWindowRect(top, &topRect);
    win::GetClientRect(hwnd, &client);
    win::POINT origin{0, 0};
    win::ClientToScreen(hwnd, &origin);
    int left = origin.x - topRect.left, top_ = origin.y - topRect.top;
    int width = client.right - client.left, height = client.bottom - client.top;
    int x0 = left < 0 ? 0 : left, y0 = top_ < 0 ? 0 : top_;
    int x1 = left + width > frame.width ? frame.width : left + width;
    int y1 = top_ + height > frame.height ? frame.height : top_ + height;
    if (x1 <= x0 || y1 <= y0) return false;
    part->pixels = frame.row(y0) + x0;
    part->width = x1 - x0;
    part->height = y1 - y0;
    part->stride = frame.stride;
    return true;
}

win::POINT ToScreen(win::HWND hwnd, win::POINT p) {
    win::ClientToScreen(hwnd, &p);
    return p;
}

// The user closes hwnd's top-level window: WM_CLOSE, as the window
// manager's close button sends it, handled before the call returns.
void CloseTopLevel(win::HWND hwnd) {
    win::HWND top = hwnd;
    while (win::HWND parent = win::GetParent(top)) top = parent;
    win::PostMessageA(top, win::WM_CLOSE, 0, 0);
    win::PumpPendingMessages();
}

// Input on the headless display, whose clock moves only with its input.
void HeadlessInput(win::HeadlessDisplay& d, const InputAction& a, win::POINT p, win::POINT q) {
    d.AdvanceTime(win::GetDoubleClickTime() + 1);
    switch (a.kind) {
        case InputKind::kButtonDown:
            return d.MouseDown(p.x, p.y);
        case InputKind::kButtonUp:
            return d.MouseUp(p.x, p.y);
        case InputKind::kMouseMove:
            return d.MouseMove(p.x, p.y);
        case InputKind::kDoubleClick:
            return d.DoubleClick(p.x, p.y);
        case InputKind::kRightDown:
            return d.MouseDown(p.x, p.y, win::MouseButton::kRight);
        case InputKind::kRightUp:
            return d.MouseUp(p.x, p.y, win::MouseButton::kRight);
        case InputKind::kClick:
            return d.Click(p.x, p.y);
        case InputKind::kDrag:
            return d.Drag(p.x, p.y, q.x, q.y, 8);
        case InputKind::kText:
            return d.Text(a.text);
        case InputKind::kKey:
            return d.Key(a.key);
        case InputKind::kClose:
            return;  // DeliverInputAction's
    }
}

// Input on a live display: delivered as the display delivers device input,
// on its clock, then handled.
void DeliveredInput(const InputAction& a, win::POINT p, win::POINT q) {
    using win::MouseButton;
    win::DWORD t = win::GetDisplayPort()->TickCount();
    auto button = [&](MouseButton b, bool down, win::POINT at) {
        win::DeliverMouseMove(at, t);
        win::DeliverMouseButton(b, down, at, t);
    };
    switch (a.kind) {
        case InputKind::kButtonDown:
            button(MouseButton::kLeft, true, p);
            break;
        case InputKind::kButtonUp:
            button(MouseButton::kLeft, false, p);
            break;
        case InputKind::kMouseMove:
            win::DeliverMouseMove(p, t);
            break;
        case InputKind::kDoubleClick:
            for (int i = 0; i < 2; ++i) {
                button(MouseButton::kLeft, true, p);
                button(MouseButton::kLeft, false, p);
            }
            break;
        case InputKind::kRightDown:
            button(MouseButton::kRight, true, p);
            break;
        case InputKind::kRightUp:
            button(MouseButton::kRight, false, p);
            break;
        case InputKind::kClick:
            button(MouseButton::kLeft, true, p);
            button(MouseButton::kLeft, false, p);
            break;
        case InputKind::kDrag: {
            button(MouseButton::kLeft, true, p);
            constexpr int kSteps = 8;
            for (int i = 1; i <= kSteps; ++i)
                win::DeliverMouseMove(
                    win::POINT{p.x + (q.x - p.x) * i / kSteps, p.y + (q.y - p.y) * i / kSteps}, t);
            button(MouseButton::kLeft, false, q);
            break;
        }
        case InputKind::kText:
            for (unsigned char c : a.text) win::DeliverChar(c, t);
            break;
        case InputKind::kKey:
            win::DeliverKey(a.key, true, t);
            win::DeliverKey(a.key, false, t);
            break;
        case InputKind::kClose:
            break;  // DeliverInputAction's
    }
    win::PumpPendingMessages();
}

}  // namespace

bool CaptureClientArea(win::HWND hwnd, ClientPicture* picture) {
    win::PixelView view;
    if (!ClientAreaView(hwnd, &view)) return false;
    picture->width = view.width;
    picture->height = view.height;
    picture->pixels.resize(static_cast<std::size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* row = view.row(y);
        for (int x = 0; x < view.width; ++x)
            picture->pixels[static_cast<std::size_t>(y) * view.width + x] = row[x] & 0xFFFFFFu;
    }
    return true;
}

bool SnapshotClientArea(win::HWND hwnd, const std::string& path) {
    win::PixelView view;
    return ClientAreaView(hwnd, &view) && win::WritePixelsPng(view, path);
}

bool InputKindFromName(const std::string& name, InputKind* kind) {
    for (const KindName& k : kKindNames)
        if (strcasecmp(name.c_str(), k.name) == 0) {
            *kind = k.kind;
            return true;
        }
    return false;
}

int KeyCodeFromName(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (strcasecmp(name.c_str(), k.name) == 0) return k.vk;
    return 0;
}

void DeliverInputAction(win::HWND hwnd, const InputAction& action) {
    if (action.kind == InputKind::kClose) return CloseTopLevel(hwnd);
    win::POINT p = ToScreen(hwnd, action.at), q = ToScreen(hwnd, action.end);
    if (win::HeadlessDisplay* headless = GetHeadlessDisplay())
        HeadlessInput(*headless, action, p, q);
    else
        DeliveredInput(action, p, q);
}
