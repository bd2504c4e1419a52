#include "host/octave/automation.h"

#include <cstring>
#include <string>

#include "host/common/event_pump.h"
#include "host/common/panel_automation.h"
#include "host/octave/mex_arguments.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_port.h"
#include "platform/user/tooltip_state.h"
#include "platform/user/user.h"

namespace {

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

// The end point [x2 y2] of a drag, in client coordinates.
win::POINT DragEnd(const mxArray* extra) {
    if (!extra || !mxIsDouble(extra) || mxIsComplex(extra) || mxGetNumberOfElements(extra) != 2)
        throw GatewayError("Velmora:badArgument",
                           "velmora_input: 'drag' needs the end point [x2 y2]");
    const double* e = mxGetPr(extra);
    const double limit = kMaxScriptCoordinate;
    if (!(e[0] >= -limit && e[0] <= limit && e[1] >= -limit && e[1] <= limit))
        throw GatewayError("Velmora:badArgument",
                           "velmora_input: 'drag' needs an end point [x2 y2] " + CoordinateRange());
    return win::POINT{static_cast<int>(e[0]), static_cast<int>(e[1])};
}

std::string RequiredText(const mxArray* extra, const char* missing, const char* what) {
    if (!extra)
        throw GatewayError("Velmora:argumentCount", std::string("velmora_input: ") + missing);
    return ReadText(extra, "velmora_input", what);
}

int KeyCode(const mxArray* extra) {
    std::string name = RequiredText(extra, "'key' needs a key name", "the key name");
    if (int vk = KeyCodeFromName(name)) return vk;
    throw GatewayError("Velmora:badArgument", "velmora_input: unknown key " + Quote(name));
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
    InputAction action;
    if (!InputKindFromName(kind, &action.kind))
        throw GatewayError("Velmora:badArgument", "velmora_input: unknown kind " + Quote(kind));
    action.at = win::POINT{x, y};
    if (action.kind == InputKind::kDrag) action.end = DragEnd(extra);
    if (action.kind == InputKind::kText)
        action.text = RequiredText(extra, "'text' needs the text", "the text");
    if (action.kind == InputKind::kKey) action.key = KeyCode(extra);
    DeliverInputAction(hwnd, action);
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
        throw GatewayError("Velmora:badArgument", "velmora_respond: unknown kind " + Quote(kind) +
                                                      " (menu, file or dialog)");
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
                       "velmora_clipboard: unknown kind " + Quote(kind) + " (text or bitmap)");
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
        // A file name cannot hold a NUL: cut there, it would name another file.
        if (path.size() != mxGetNumberOfElements(prhs[2]))
            throw GatewayError("Velmora:badArgument",
                               "velmora_snapshot: the file name holds a NUL character");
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
