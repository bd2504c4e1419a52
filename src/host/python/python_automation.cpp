/*
 * Carries out the module functions that work on a control's window, the clipboard, the tooltip,
 * the queued answers and the event loop. Those given a control check the argument count, then the
 * control, then the thread, before they touch the display. Work that may run a script's commands
 * happens inside a CallScope, and Finish afterwards raises an interrupt kept from such a command
 * in place of the result. The waiting functions handle events first and then wait with the GIL
 * released, for a bounded time, so that events, signals and other Python threads get their turn.
 */
#include "host/python/python_automation.h"

#include <poll.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <string>

#include "host/common/event_pump.h"
#include "host/common/panel_automation.h"
#include "host/python/control_object.h"
#include "host/python/python_arguments.h"
#include "host/python/python_session.h"
#include "host/python/python_text.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/clipboard.h"
#include "platform/user/tooltip_state.h"
#include "platform/user/user.h"

namespace {

// Far inside the range of int, so the cast in ReadCoordinate is defined for every value that
// passes the check.
constexpr double kLargestCoordinate = 1e6;
// The longest the module waits without looking at the display and at
// Python's signals (Ctrl-C).
constexpr int kWaitSliceMilliseconds = 50;

// Both bounds are inclusive. Callers run this before they index args, which holds no more than
// nargs entries.
bool RequireCount(Py_ssize_t nargs, Py_ssize_t low, Py_ssize_t high, const char* usage) {
    if (nargs >= low && nargs <= high) return true;
    PyErr_Format(PyExc_TypeError, "usage: %s", usage);
    return false;
}

// Reads one coordinate and drops its fraction toward zero: 12.9 gives 12 and -0.5 gives 0. On
// false an exception is set: the object's own if its conversion raised one, otherwise the
// TypeError or ValueError made here.
bool ReadCoordinate(PyObject* o, const char* function, const char* what, int* out) {
    double v = 0;
    if (!ReadRealNumber(o, &v)) {
        if (PyErr_Occurred()) return false;
        PyErr_Format(PyExc_TypeError, "%s: %s must be a real number, not %s", function, what,
                     TypeName(o));
        return false;
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. An int such as 10**400 arrives as infinity and is refused here as well.
    if (!(v >= -kLargestCoordinate && v <= kLargestCoordinate)) {
        PyErr_Format(PyExc_ValueError, "%s: %s must be a finite coordinate", function, what);
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

// Unlike ReadRealNumber, this has always set an exception when it returns false, so callers return
// null without a further check.
bool ReadText(PyObject* o, const char* function, const char* what, std::string* out) {
    if (TextFromPython(o, out)) return true;
    PyErr_Format(PyExc_TypeError, "%s: %s must be a str, not %s", function, what, TypeName(o));
    return false;
}

// A file name: a str or an os.PathLike, in the file system's encoding.
bool ReadPath(PyObject* o, const char* function, std::string* out) {
    // The converter hands back a new bytes object, which this function owns and must release.
    PyObject* bytes = nullptr;
    if (!PyUnicode_FSConverter(o, &bytes)) {
        // A str or path with a NUL in it fails with ValueError.
        const bool nul =
            PyErr_ExceptionMatches(PyExc_ValueError) &&
            (PyUnicode_Check(o) || PyBytes_Check(o) || PyObject_HasAttrString(o, "__fspath__"));
        // The error can be examined only while it is set, so the NUL case is decided before this
        // clear.
        PyErr_Clear();
        if (nul) {
            PyErr_Format(PyExc_ValueError, "%s: the file name holds a NUL character", function);
            return false;
        }
        PyErr_Format(PyExc_TypeError, "%s: the file must be a str or a path, not %s", function,
                     TypeName(o));
        return false;
    }
    // Copied with its length before the bytes object that holds the characters is released.
    out->assign(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    // The converter accepts an empty str, so that case needs a check of its own.
    if (out->empty()) {
        PyErr_Format(PyExc_ValueError, "%s: the file name is empty", function);
        return false;
    }
    return true;
}

// Ends a call that may have run commands: the kept interrupt, if any, is
// raised; otherwise result is returned.
PyObject* Finish(PyObject* result) {
    // Finish owns the reference it is given. A pending interrupt wins over a result that is
    // already built, which is then released; a null result passes through with its own exception.
    if (SessionHost().RestorePending()) {
        Py_XDECREF(result);
        return nullptr;
    }
    return result;
}

// Returns the number of events handled, 0 when no control is open. The flush sends on whatever the
// handlers drew, which could otherwise sit in a buffer during the wait that often follows.
int PumpOpenControls() {
    if (OpenControlCount() == 0) return 0;
    CallScope scope;
    const int n = PumpSessionEvents();
    FlushDisplay();
    return n;
}

// Waits up to milliseconds for the X server with the GIL released (other
// Python threads run meanwhile); false at once where no event can come.
bool WaitForDisplay(int milliseconds) {
    win::X11Display* x11 = GetX11Display();
    if (!x11) return false;
    {
        // The poll below watches the socket alone, so an event that Xlib has already moved to its
        // own queue would not wake it. The scope ends before the GIL is released.
        CallScope scope;
        WaitForEvents(0);  // what Xlib has read already is handled first
    }
    const int fd = x11->ConnectionFd();
    Py_BEGIN_ALLOW_THREADS;
    pollfd pfd{fd, POLLIN, 0};
    // The result is not needed: after input, a timeout or a signal the callers go on in the same
    // way, by looking at the events and the time again.
    poll(&pfd, 1, milliseconds);
    Py_END_ALLOW_THREADS;
    return true;
}

// A signal ends nanosleep early and the rest is not slept here; Sleep works out the remaining time
// on its next round.
void SleepReleasingGil(int milliseconds) {
    Py_BEGIN_ALLOW_THREADS;
    // The nanoseconds field must stay below one second, hence the split: 1500 ms becomes 1 s and
    // 500000000 ns.
    timespec t{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&t, nullptr);
    Py_END_ALLOW_THREADS;
}

// Reads the fifth argument of input() according to action->kind, which must be set before. Kinds
// that need no extra ignore it.
bool ReadInputExtra(InputAction* action, PyObject* extra) {
    const char* function = "velmora.input";
    // A str is a sequence too, and one of two characters would pass for a pair, so it is excluded
    // by name.
    if (action->kind == InputKind::kDrag) {
        PyObject* items =
            extra && extra != Py_None && PySequence_Check(extra) && !PyUnicode_Check(extra)
                ? PySequence_Fast(extra, "")
                : nullptr;
        const bool pair = items && PySequence_Fast_GET_SIZE(items) == 2;
        // The item macros do not check bounds, so the items are read only once pair holds. They
        // are borrowed from the sequence, which is released after both have been read.
        bool ok =
            pair &&
            ReadCoordinate(PySequence_Fast_GET_ITEM(items, 0), function, "x2", &action->end.x) &&
            ReadCoordinate(PySequence_Fast_GET_ITEM(items, 1), function, "y2", &action->end.y);
        Py_XDECREF(items);
        // Only a wrong shape gets this message, replacing any error from PySequence_Fast. For a
        // true pair with a bad coordinate, ReadCoordinate's own message stays.
        if (!pair) {
            PyErr_Clear();
            PyErr_SetString(PyExc_TypeError, "velmora.input: 'drag' needs the end point (x2, y2)");
        }
        return ok;
    }
    if (action->kind == InputKind::kText || action->kind == InputKind::kKey) {
        const bool text = action->kind == InputKind::kText;
        if (!extra || extra == Py_None) {
            PyErr_SetString(PyExc_TypeError, text ? "velmora.input: 'text' needs the text"
                                                  : "velmora.input: 'key' needs a key name");
            return false;
        }
        std::string value;
        if (!ReadText(extra, function, text ? "the text" : "the key name", &value)) return false;
        if (text) {
            action->text = value;
            return true;
        }
        // Zero stands for a name that KeyCodeFromName does not know.
        action->key = KeyCodeFromName(value);
        if (!action->key) {
            PyErr_Format(PyExc_ValueError, "velmora.input: unknown key '%s'", value.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

PyObject* Snapshot(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (!RequireCount(nargs, 2, 2, "velmora.snapshot(h, file)")) return nullptr;
    win::HWND hwnd = ControlWindow(args[0], "velmora.snapshot");
    // A null return needs an exception, and both checks count on the function they call to have
    // set it.
    if (!hwnd || !OnOwnerThread("velmora.snapshot")) return nullptr;
    std::string path;
    if (!ReadPath(args[1], "velmora.snapshot", &path)) return nullptr;
    bool ok;
    {
        // The inner block ends the scope before any Python error is raised or the result is built.
        CallScope scope;
        ok = SnapshotClientArea(hwnd, path);
    }
    if (!ok)
        return PyErr_Format(PyExc_OSError, "velmora.snapshot: cannot write '%s'", path.c_str());
    // Finish releases its argument when an interrupt is pending, so it is given a reference of its
    // own to None.
    return Finish(Py_NewRef(Py_None));
}

PyObject* Capture(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (!RequireCount(nargs, 1, 1, "velmora.snapshot(h)")) return nullptr;
    win::HWND hwnd = ControlWindow(args[0], "velmora.snapshot");
    if (!hwnd || !OnOwnerThread("velmora.snapshot")) return nullptr;
    ClientPicture picture;
    bool ok;
    {
        CallScope scope;
        ok = CaptureClientArea(hwnd, &picture);
    }
    if (!ok) return PyErr_Format(g_velmoraError, "velmora.snapshot: the panel has no picture");
    // Three bytes a pixel: 307200 pixels make 921600 bytes.
    std::string rgb(picture.pixels.size() * 3, '\0');
    std::size_t i = 0;
    // Bits 16 to 23 go out first and the top byte is dropped, so 0x00FF8040 becomes the bytes FF
    // 80 40.
    for (std::uint32_t p : picture.pixels) {
        rgb[i++] = static_cast<char>((p >> 16) & 0xFF);
        rgb[i++] = static_cast<char>((p >> 8) & 0xFF);
        rgb[i++] = static_cast<char>(p & 0xFF);
    }
    PyObject* data = PyBytes_FromStringAndSize(rgb.data(), static_cast<Py_ssize_t>(rgb.size()));
    if (!data) return nullptr;
    // The format N hands over the reference to data, so it is not released here.
    return Finish(Py_BuildValue("iiN", picture.width, picture.height, data));
}

PyObject* Input(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (!RequireCount(nargs, 4, 5, "velmora.input(h, kind, x, y, extra=None)")) return nullptr;
    win::HWND hwnd = ControlWindow(args[0], "velmora.input");
    if (!hwnd || !OnOwnerThread("velmora.input")) return nullptr;
    std::string kind;
    if (!ReadText(args[1], "velmora.input", "the kind", &kind)) return nullptr;
    InputAction action;
    if (!InputKindFromName(kind, &action.kind))
        return PyErr_Format(PyExc_ValueError, "velmora.input: unknown kind '%s'", kind.c_str());
    // The kind is known by now, as ReadInputExtra requires. The chain stops at the first bad
    // argument, and nothing has been sent to the window yet.
    if (!ReadCoordinate(args[2], "velmora.input", "x", &action.at.x) ||
        !ReadCoordinate(args[3], "velmora.input", "y", &action.at.y) ||
        !ReadInputExtra(&action, nargs > 4 ? args[4] : nullptr))
        return nullptr;
    {
        // Handlers and the commands they start run within this scope, and their drawing is flushed
        // before the script goes on. Finish is called once the scope has ended.
        CallScope scope;
        DeliverInputAction(hwnd, action);
        FlushDisplay();
    }
    return Finish(Py_NewRef(Py_None));
}

PyObject* Respond(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (!RequireCount(nargs, 2, 2, "velmora.respond(kind, value)")) return nullptr;
    std::string kind;
    if (!ReadText(args[0], "velmora.respond", "the kind", &kind)) return nullptr;
    // Tested before EnsureDisplay, so that a call after the shutdown does not set up a display.
    if (SessionShutDown("velmora.respond") || !OnOwnerThread("velmora.respond")) return nullptr;
    // No control is needed here: a script may queue answers before it creates its first one, so
    // the display has to be chosen now.
    EnsureDisplay();
    win::HeadlessDisplay* d = GetHeadlessDisplay();
    if (!d)
        return PyErr_Format(g_velmoraError,
                            "velmora.respond: answers are queued on the headless display only");
    // The kinds and the dialog answers are compared exactly, so 'Menu' or 'OK' is refused.
    if (kind == "menu") {
        double v = 0;
        if (!ReadRealNumber(args[1], &v))
            return PyErr_Occurred()
                       ? nullptr
                       : PyErr_Format(PyExc_TypeError,
                                      "velmora.respond: the menu command must be a real number");
        // The range is that of a 16-bit command number. NaN and -0.5 are refused; 3.7 passes and
        // is queued as 3.
        if (!(v >= 0 && v <= 65535))
            return PyErr_Format(PyExc_ValueError,
                                "velmora.respond: the menu command must be 0 .. 65535");
        d->QueueMenuAnswer(static_cast<int>(v));
    } else if (kind == "file") {
        std::string path;
        if (!ReadText(args[1], "velmora.respond", "the path", &path)) return nullptr;
        // An empty path cannot name a file, so it serves as the sign for cancelling.
        if (path.empty())
            d->QueueFileCancel();
        else
            d->QueueFileAnswer(path);
    } else if (kind == "dialog") {
        std::string answer;
        if (!ReadText(args[1], "velmora.respond", "the answer", &answer)) return nullptr;
        if (answer == "ok")
            d->QueueDialogAnswer(win::IDOK);
        else if (answer == "cancel")
            d->QueueDialogAnswer(win::IDCANCEL);
        else
            return PyErr_Format(PyExc_ValueError,
                                "velmora.respond: a dialog is answered 'ok' or 'cancel'");
    } else {
        return PyErr_Format(PyExc_ValueError,
                            "velmora.respond: unknown kind '%s' (menu, file or dialog)",
                            kind.c_str());
    }
    Py_RETURN_NONE;
}

PyObject* Tooltip(PyObject*, PyObject*) {
    const win::TrackingTooltipState& tip = win::TrackingTooltip();
    PyObject* text = TextToPython(tip.text);
    if (!text) return nullptr;
    // O takes a new reference to True or False, while N gives the tuple the reference to text.
    return Py_BuildValue("ONii", tip.visible ? Py_True : Py_False, text, tip.position.x,
                         tip.position.y);
}

PyObject* Clipboard(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    // Admits one or two arguments, as the kinds differ; each branch below then insists on its own
    // count.
    if (!RequireCount(nargs, 1, 2,
                      "velmora.clipboard('text') or velmora.clipboard('bitmap', file)"))
        return nullptr;
    std::string kind;
    if (!ReadText(args[0], "velmora.clipboard", "the kind", &kind) ||
        !OnOwnerThread("velmora.clipboard"))
        return nullptr;
    if (kind == "text") {
        if (nargs != 1) return PyErr_Format(PyExc_TypeError, "usage: velmora.clipboard('text')");
        // A clipboard without text and one with an empty text both give ''.
        auto text = win::GetClipboardText();
        return TextToPython(text ? *text : std::string());
    }
    if (kind == "bitmap") {
        if (nargs != 2)
            return PyErr_Format(PyExc_TypeError, "usage: velmora.clipboard('bitmap', file)");
        std::string path;
        if (!ReadPath(args[1], "velmora.clipboard", &path)) return nullptr;
        win::HBITMAP bm = win::GetClipboardBitmap();
        // The test of bm keeps a clipboard without a picture from reaching the PNG writer.
        return PyBool_FromLong(bm && win::WriteBitmapPng(bm, path));
    }
    return PyErr_Format(PyExc_ValueError, "velmora.clipboard: unknown kind '%s' (text or bitmap)",
                        kind.c_str());
}

PyObject* Pump(PyObject*, PyObject*) {
    if (!OnOwnerThread("velmora.pump")) return nullptr;
    const int n = PumpOpenControls();
    return Finish(PyLong_FromLong(n));
}

// One round of velmora.run, whose name the messages carry. True means that the window is open and
// another round may bring something; False ends the waiting.
PyObject* Wait(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (!RequireCount(nargs, 2, 2, "velmora._wait(h, seconds)")) return nullptr;
    if (!IsControl(args[0]))
        return PyErr_Format(PyExc_TypeError, "velmora.run: not a Velmora control (%s)",
                            TypeName(args[0]));
    double seconds = 0;
    // The negated comparison refuses NaN along with negative numbers. Infinity is allowed, since
    // the wait is capped below.
    if (!ReadRealNumber(args[1], &seconds) || !(seconds >= 0))
        return PyErr_Occurred()
                   ? nullptr
                   : PyErr_Format(PyExc_ValueError, "velmora.run: the wait must be a number >= 0");
    // A window that the user has closed is an ordinary end, answered without an error and before
    // the thread is checked.
    if (!ControlWindowOpen(args[0])) Py_RETURN_FALSE;
    if (!OnOwnerThread("velmora.run")) return nullptr;
    bool more = PumpOpenControls() > 0;
    // Waits only if the first pump handled nothing and no interrupt is kept; otherwise the script
    // hears of it at once.
    if (!SessionHost().HasPending() && !more) {
        // A round lasts one second at most, and the cap also keeps infinity away from lround. 0.25
        // gives 250 ms.
        const int ms = seconds > 1 ? 1000 : static_cast<int>(std::lround(seconds * 1000.0));
        // With an X server the answer stays True even after a quiet wait, as input may still come.
        // On a headless display nothing will arrive by itself, so more stays false and the call
        // returns False.
        if (WaitForDisplay(ms)) {
            PumpOpenControls();
            more = true;
        }
    }
    // Asked again, because the events just handled may have closed the window.
    const bool going = more && ControlWindowOpen(args[0]);
    return Finish(PyBool_FromLong(going));
}

PyObject* Sleep(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (!RequireCount(nargs, 1, 1, "velmora.sleep(seconds)")) return nullptr;
    double seconds = 0;
    if (!ReadRealNumber(args[0], &seconds))
        return PyErr_Occurred()
                   ? nullptr
                   : PyErr_Format(PyExc_TypeError,
                                  "velmora.sleep: seconds must be a real number, not %s",
                                  TypeName(args[0]));
    // NaN fails the first test. Infinity is refused here, unlike in Wait, because the end time is
    // computed from the full duration.
    if (!(seconds >= 0) || std::isinf(seconds))
        return PyErr_Format(PyExc_ValueError,
                            "velmora.sleep: seconds must be a finite number >= 0");
    if (!OnOwnerThread("velmora.sleep")) return nullptr;
    using Clock = std::chrono::steady_clock;
    // The end is fixed once, so time spent in handlers and commands counts toward the sleep. The
    // steady clock is not moved by changes to the system time.
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    // Events are handled before the time is checked, so sleep(0) still pumps once. With quick
    // handlers, 120 ms is waited in slices of about 50, 50 and 20 ms.
    for (;;) {
        PumpOpenControls();
        // An interrupt kept from a command ends the sleep early, and Finish raises it.
        if (SessionHost().HasPending()) break;
        // Rounded down to whole milliseconds, so a remainder below one ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) break;
        const int slice =
            static_cast<int>(std::min<long long>(left.count(), kWaitSliceMilliseconds));
        // Exactly one of the two waits takes place: the plain sleep when no control is open or
        // there is no X server, otherwise the wait for the display, which input cuts short.
        if (OpenControlCount() == 0 || !WaitForDisplay(slice)) SleepReleasingGil(slice);
        // Runs Python's signal handlers, which C code that loops must ask for itself. If one
        // raises, as Ctrl-C does by default, that exception leaves the call directly.
        if (PyErr_CheckSignals() < 0) return nullptr;
    }
    return Finish(Py_NewRef(Py_None));
}

PyObject* DisplayKind(PyObject*, PyObject*) {
    if (!OnOwnerThread("velmora.display_kind")) return nullptr;
    // The display must have been chosen before the question makes sense; after that, a null X11
    // display means headless.
    EnsureDisplay();
    return PyUnicode_FromString(GetX11Display() ? "x11" : "headless");
}
