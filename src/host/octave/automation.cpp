#include "host/octave/automation.h"

#include <cstring>
#include <string>

#include "host/octave/event_pump.h"
#include "host/octave/mex_arguments.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_port.h"
#include "platform/user/tooltip_state.h"
#include "platform/user/user.h"

namespace {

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

void RequireCount(int nrhs, int low, int high, const char* usage) {
    if (nrhs < low || nrhs > high)
        throw GatewayError("Velmora:argumentCount", std::string("usage: ") + usage);
}

double ReadHandleArgument(const mxArray* a, const char* function) {
    if (!a || !mxIsDouble(a) || mxGetNumberOfElements(a) != 1)
        throw GatewayError("Velmora:badHandle", std::string(function) + ": not a Velmora control");
    return *mxGetPr(a);
}

// A coordinate: a finite number well inside the int range.
int ReadCoordinate(const mxArray* a, const char* function, const char* what) {
    double v = ReadRealScalar(a, function, what);
    if (!(v >= -kMaxScriptCoordinate && v <= kMaxScriptCoordinate))
        throw GatewayError("Velmora:badArgument", std::string(function) + ": " + what +
                                                      " must be a coordinate " + CoordinateRange());
    return static_cast<int>(v);
}

// Paints what is pending, then writes the window's client area as it is in
// its top-level window's framebuffer (the IC windows composed in place).
bool SnapshotClientArea(win::HWND hwnd, const std::string& path) {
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
    // Clip to the framebuffer: a child may reach beyond its top-level window.
    int x0 = left < 0 ? 0 : left, y0 = top_ < 0 ? 0 : top_;
    int x1 = left + width > frame.width ? frame.width : left + width;
    int y1 = top_ + height > frame.height ? frame.height : top_ + height;
    if (x1 <= x0 || y1 <= y0) return false;
    win::PixelView part;
    part.pixels = frame.row(y0) + x0;
    part.width = x1 - x0;
    part.height = y1 - y0;
    part.stride = frame.stride;
    return win::WritePixelsPng(part, path);
}

win::POINT ToScreen(win::HWND hwnd, int x, int y) {
    win::POINT p{x, y};
    win::ClientToScreen(hwnd, &p);
    return p;
}

// The end point [x2 y2] of a drag, in screen coordinates.
win::POINT DragEnd(const mxArray* extra, win::HWND hwnd) {
    if (!extra || !mxIsDouble(extra) || mxIsComplex(extra) || mxGetNumberOfElements(extra) != 2)
        throw GatewayError("Velmora:badArgument",
                           "velmora_input: 'drag' needs the end point [x2 y2]");
    const double* e = mxGetPr(extra);
    const double limit = kMaxScriptCoordinate;
    if (!(e[0] >= -limit && e[0] <= limit && e[1] >= -limit && e[1] <= limit))
        throw GatewayError("Velmora:badArgument",
                           "velmora_input: 'drag' needs an end point [x2 y2] " + CoordinateRange());
    return ToScreen(hwnd, static_cast<int>(e[0]), static_cast<int>(e[1]));
}

std::string RequiredText(const mxArray* extra, const char* missing, const char* what) {
    if (!extra)
        throw GatewayError("Velmora:argumentCount", std::string("velmora_input: ") + missing);
    return ReadText(extra, "velmora_input", what);
}

int KeyCode(const mxArray* extra) {
    std::string name = RequiredText(extra, "'key' needs a key name", "the key name");
    for (const KeyName& k : kKeyNames)
        if (name == k.name) return k.vk;
    throw GatewayError("Velmora:badArgument", "velmora_input: unknown key " + Quote(name));
}

// Input on the headless display, whose clock moves only with its input:
// each call is a separate action of the user, so the clock first moves past
// the double-click time (two clicks from two calls never make a double click).
void HeadlessInput(win::HeadlessDisplay& d, const std::string& kind, win::POINT p,
                   const mxArray* extra, win::HWND hwnd) {
    d.AdvanceTime(win::GetDoubleClickTime() + 1);
    if (kind == "lbuttondown") return d.MouseDown(p.x, p.y);
    if (kind == "lbuttonup") return d.MouseUp(p.x, p.y);
    if (kind == "mousemove") return d.MouseMove(p.x, p.y);
    if (kind == "lbuttondblclk") return d.DoubleClick(p.x, p.y);
    if (kind == "rbuttondown") return d.MouseDown(p.x, p.y, win::MouseButton::kRight);
    if (kind == "rbuttonup") return d.MouseUp(p.x, p.y, win::MouseButton::kRight);
    if (kind == "click") return d.Click(p.x, p.y);
    if (kind == "drag") {
        win::POINT q = DragEnd(extra, hwnd);
        return d.Drag(p.x, p.y, q.x, q.y, 8);
    }
    if (kind == "text") return d.Text(RequiredText(extra, "'text' needs the text", "the text"));
    if (kind == "key") return d.Key(KeyCode(extra));
    throw GatewayError("Velmora:badArgument", "velmora_input: unknown kind " + Quote(kind));
}

// Input on a live display: delivered as the display delivers device input,
// on its clock, then handled.
void DeliveredInput(const std::string& kind, win::POINT p, const mxArray* extra, win::HWND hwnd) {
    using win::MouseButton;
    win::DWORD t = win::GetDisplayPort()->TickCount();
    auto button = [&](MouseButton b, bool down, win::POINT at) {
        win::DeliverMouseMove(at, t);
        win::DeliverMouseButton(b, down, at, t);
    };
    if (kind == "lbuttondown") {
        button(MouseButton::kLeft, true, p);
    } else if (kind == "lbuttonup") {
        button(MouseButton::kLeft, false, p);
    } else if (kind == "mousemove") {
        win::DeliverMouseMove(p, t);
    } else if (kind == "lbuttondblclk") {
        for (int i = 0; i < 2; ++i) {
            button(MouseButton::kLeft, true, p);
            button(MouseButton::kLeft, false, p);
        }
    } else if (kind == "rbuttondown") {
        button(MouseButton::kRight, true, p);
    } else if (kind == "rbuttonup") {
        button(MouseButton::kRight, false, p);
    } else if (kind == "click") {
        button(MouseButton::kLeft, true, p);
        button(MouseButton::kLeft, false, p);
    } else if (kind == "drag") {
        win::POINT q = DragEnd(extra, hwnd);
        button(MouseButton::kLeft, true, p);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i)
            win::DeliverMouseMove(
                win::POINT{p.x + (q.x - p.x) * i / kSteps, p.y + (q.y - p.y) * i / kSteps}, t);
        button(MouseButton::kLeft, false, q);
    } else if (kind == "text") {
        for (unsigned char c : RequiredText(extra, "'text' needs the text", "the text"))
            win::DeliverChar(c, t);
    } else if (kind == "key") {
        int vk = KeyCode(extra);
        win::DeliverKey(vk, true, t);
        win::DeliverKey(vk, false, t);
    } else {
        throw GatewayError("Velmora:badArgument", "velmora_input: unknown kind " + Quote(kind));
    }
    win::PumpPendingMessages();
}

void Input(int nrhs, const mxArray* prhs[], const ControlWindowFinder& find) {
    RequireCount(nrhs, 5, 6, "velmora_input (h, kind, x, y[, extra])");
    win::HWND hwnd = find(ReadHandleArgument(prhs[1], "velmora_input"), "velmora_input");
    std::string kind = ReadText(prhs[2], "velmora_input", "the kind");
    int x = ReadCoordinate(prhs[3], "velmora_input", "x");
    int y = ReadCoordinate(prhs[4], "velmora_input", "y");
    if (!hwnd || !win::IsWindow(hwnd))
        throw GatewayError("Velmora:closed", "velmora_input: the control's window is closed");
    const mxArray* extra = nrhs > 5 ? prhs[5] : nullptr;
    if (win::HeadlessDisplay* headless = GetHeadlessDisplay())
        HeadlessInput(*headless, kind, ToScreen(hwnd, x, y), extra, hwnd);
    else
        DeliveredInput(kind, ToScreen(hwnd, x, y), extra, hwnd);
}

void Respond(int nrhs, const mxArray* prhs[]) {
    RequireCount(nrhs, 3, 3, "velmora_respond (kind, value)");
    std::string kind = ReadText(prhs[1], "velmora_respond", "the kind");
    EnsureDisplay();
    win::HeadlessDisplay* d = GetHeadlessDisplay();
    if (!d)
        throw GatewayError("Velmora:notHeadless",
                           "velmora_respond: answers are queued on the headless display only");
    if (kind == "menu") {
        double v = ReadRealScalar(prhs[2], "velmora_respond", "the menu command");
        if (!(v >= 0 && v <= 65535))
            throw GatewayError("Velmora:badArgument",
                               "velmora_respond: the menu command must be 0 .. 65535");
        d->QueueMenuAnswer(static_cast<int>(v));
    } else if (kind == "file") {
        std::string path = ReadText(prhs[2], "velmora_respond", "the path");
        if (path.empty())
            d->QueueFileCancel();
        else
            d->QueueFileAnswer(path);
    } else if (kind == "dialog") {
        std::string answer = ReadText(prhs[2], "velmora_respond", "the answer");
        if (answer == "ok")
            d->QueueDialogAnswer(win::IDOK);
        else if (answer == "cancel")
            d->QueueDialogAnswer(win::IDCANCEL);
        else
            throw GatewayError("Velmora:badArgument",
                               "velmora_respond: a dialog is answered 'ok' or 'cancel'");
    } else {
        throw GatewayError("Velmora:badArgument",
                           "velmora_respond: unknown kind '" + kind + "' (menu, file or dialog)");
    }
}

mxArray* Tooltip() {
    const win::TrackingTooltipState& tip = win::TrackingTooltip();
    const char* fields[] = {"visible", "text", "x", "y"};
    mxArray* s = mxCreateStructMatrix(1, 1, 4, fields);
    mxSetField(s, 0, "visible", mxCreateLogicalScalar(tip.visible));
    mxSetField(s, 0, "text", mxCreateString(tip.text.c_str()));
    mxSetField(s, 0, "x", mxCreateDoubleScalar(tip.position.x));
    mxSetField(s, 0, "y", mxCreateDoubleScalar(tip.position.y));
    return s;
}

mxArray* Clipboard(int nrhs, const mxArray* prhs[]) {
    RequireCount(nrhs, 2, 3, "velmora_clipboard ('text') or velmora_clipboard ('bitmap', file)");
    std::string kind = ReadText(prhs[1], "velmora_clipboard", "the kind");
    if (kind == "text") {
        if (nrhs != 2)
            throw GatewayError("Velmora:argumentCount", "usage: velmora_clipboard ('text')");
        auto text = win::GetClipboardText();
        return mxCreateString(text ? text->c_str() : "");
    }
    if (kind == "bitmap") {
        if (nrhs != 3)
            throw GatewayError("Velmora:argumentCount",
                               "usage: velmora_clipboard ('bitmap', file)");
        std::string path = ReadText(prhs[2], "velmora_clipboard", "the file");
        win::HBITMAP bm = win::GetClipboardBitmap();
        bool ok = bm && win::WriteBitmapPng(bm, path);
        return mxCreateLogicalScalar(ok);
    }
    throw GatewayError("Velmora:badArgument",
                       "velmora_clipboard: unknown kind '" + kind + "' (text or bitmap)");
}

}  // namespace

bool RunAutomation(const char* op, int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[],
                   const ControlWindowFinder& findWindow) {
    if (!std::strcmp(op, "snapshot")) {
        RequireCount(nrhs, 3, 3, "velmora_snapshot (h, file)");
        win::HWND hwnd =
            findWindow(ReadHandleArgument(prhs[1], "velmora_snapshot"), "velmora_snapshot");
        std::string path = ReadText(prhs[2], "velmora_snapshot", "the file");
        if (path.empty())
            throw GatewayError("Velmora:badArgument", "velmora_snapshot: the file name is empty");
        if (!hwnd || !win::IsWindow(hwnd))
            throw GatewayError("Velmora:closed",
                               "velmora_snapshot: the control's window is closed");
        if (!SnapshotClientArea(hwnd, path))
            throw GatewayError("Velmora:snapshot", "velmora_snapshot: cannot write " + Quote(path));
        return true;
    }
    if (!std::strcmp(op, "input")) {
        Input(nrhs, prhs, findWindow);
        return true;
    }
    if (!std::strcmp(op, "respond")) {
        Respond(nrhs, prhs);
        return true;
    }
    if (!std::strcmp(op, "tooltip")) {
        plhs[0] = Tooltip();
        return true;
    }
    if (!std::strcmp(op, "clipboard")) {
        plhs[0] = Clipboard(nrhs, prhs);
        return true;
    }
    return false;
}
