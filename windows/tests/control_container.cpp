// The control in a real OLE container under Win32: Wine's (or Windows') ATL
// host window class AtlAxWin, from atl.dll loaded at run time, creates the
// registered control by ProgID, sites it and activates it in place. The
// program then calls the ten methods by name through IDispatch with the
// calls of control_script.h (and a few of automation's conversions and
// errors), clicks the Button so that its command runs through the embedded
// host, opens and dismisses a Grid's table menu and the About box, and
// writes the record of the results and the panel's picture, for the Linux
// side's to be compared with.
//   control_container OUT.ppm
//   control_container --inside-matlab   the module's host beside MATLAB's
//                                       libraries (their test double)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atl_host.h"
#include "control/instrument_requests.h"
#include "control_picture.h"
#include "control_script.h"
#include "panel_pictures.h"

namespace {

// An export of a loaded module as the function type it has.
template <class F>
F Export(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                  : nullptr;
}

int g_failures = 0;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "control_container: %s\n", what);
        ++g_failures;
    }
}

std::vector<std::string> g_commands;
void __stdcall OnCommand(const char* text) {
    g_commands.emplace_back(text);
}

std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

std::string Narrow(BSTR s) {
    std::string out;
    for (UINT i = 0; i < SysStringLen(s); ++i) out += static_cast<char>(s[i] < 256 ? s[i] : '?');
    return out;
}

struct Call {
    HRESULT hr;
    VARIANT result;
    UINT argErr;
};

// Calls a method by name: its id from GetIDsOfNames, then Invoke with the
// arguments last first, as automation passes them.
Call Invoke(IDispatch* control, const char* method, std::vector<VARIANT> args) {
    Call call{};
    VariantInit(&call.result);
    std::wstring name = Wide(method);
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    call.hr = control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (SUCCEEDED(call.hr)) {
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        call.argErr = ~0u;
        call.hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                  &call.result, nullptr, &call.argErr);
    }
    for (VARIANT& a : args) VariantClear(&a);
    return call;
}

VARIANT FromArg(const ScriptArg& a) {
    VARIANT v;
    VariantInit(&v);
    if (a.kind == ScriptArg::kI4) {
        v.vt = VT_I4;
        v.lVal = a.i;
    } else if (a.kind == ScriptArg::kR8) {
        v.vt = VT_R8;
        v.dblVal = a.r;
    } else {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(Wide(a.s).c_str());
    }
    return v;
}

VARIANT I4V(int i) {
    return FromArg(I4(i));
}
VARIANT R8V(double r) {
    return FromArg(R8(r));
}
VARIANT TextV(const char* s) {
    return FromArg(Text(s));
}

std::string ResultText(Call& c) {
    char text[64];
    std::string out;
    if (FAILED(c.hr)) {
        std::snprintf(text, sizeof text, "error %08X", static_cast<unsigned>(c.hr));
        out = text;
    } else if (c.result.vt == VT_I4) {
        out = "I4 " + std::to_string(c.result.lVal);
    } else if (c.result.vt == VT_R8) {
        std::snprintf(text, sizeof text, "R8 %.17g", c.result.dblVal);
        out = text;
    } else if (c.result.vt == VT_BSTR) {
        out = "BSTR '" + Narrow(c.result.bstrVal) + "'";
    } else {
        out = "type " + std::to_string(c.result.vt);
    }
    VariantClear(&c.result);
    return out;
}

double NumberOf(Call c) {
    double v = c.result.vt == VT_R8 ? c.result.dblVal : -12345;
    VariantClear(&c.result);
    return SUCCEEDED(c.hr) ? v : -12345;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A modal loop (the About box's, the menu's) dispatches this thread's timer:
// it notes what came up and dismisses it as a user would.
bool g_aboutSeen = false, g_menuSeen = false;
int g_ticks = 0;
constexpr int kMaxTicks = 100;  // 5 s at 50 ms

// The property frame: a dialog of this thread that shows the control's page
// (its text) inside; it is cancelled once seen.
bool g_pageSeen = false;
BOOL CALLBACK FindPageText(HWND hwnd, LPARAM found) {
    char text[64] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::string(text).rfind("TODO: Place controls", 0) == 0 && IsWindowVisible(hwnd)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}
// lParam true: cancels any dialog (the frame did not show the page in time).
BOOL CALLBACK CancelFrame(HWND hwnd, LPARAM anyDialog) {
    char cls[16] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    bool page = false;
    if (std::string(cls) == "#32770" && IsWindowVisible(hwnd)) {
        EnumChildWindows(hwnd, FindPageText, reinterpret_cast<LPARAM>(&page));
        if (page || anyDialog) {
            g_pageSeen = page;
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return FALSE;
        }
    }
    return TRUE;
}
void CALLBACK DismissAbout(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowA(nullptr, "About Korvane");
    if (dialog && IsWindowVisible(dialog)) {
        g_aboutSeen = GetDlgItem(dialog, IDOK) != nullptr;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        KillTimer(nullptr, id);
    } else if (++g_ticks > kMaxTicks) {
        EnumThreadWindows(GetCurrentThreadId(), CancelFrame, TRUE);  // whatever came up
        KillTimer(nullptr, id);
    }
}

void CALLBACK DismissMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        g_menuSeen = true;
        EndMenu();
        KillTimer(nullptr, id);
    } else if (++g_ticks > kMaxTicks) {
        KillTimer(nullptr, id);
        EndMenu();
    }
}

void CALLBACK DismissProperties(HWND, UINT, UINT_PTR id, DWORD) {
    bool late = ++g_ticks > kMaxTicks;
    EnumThreadWindows(GetCurrentThreadId(), CancelFrame, late);
    if (g_pageSeen || late) KillTimer(nullptr, id);
}

// Posts a click at a client point of a window and runs the messages it
// brings, modal loops included.
void Click(HWND hwnd, int x, int y) {
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump();
}

void CheckTypeInfo(IDispatch* control) {
    const char* names[] = {"addIC2Container", "getICValue",     "setICValue",   "getICString",
                           "setICString",     "getICArraySize", "getICArrayX0", "getICArrayDT",
                           "getICArray",      "setICArray"};
    ITypeInfo* info = nullptr;
    UINT count = 0;
    Check(SUCCEEDED(control->GetTypeInfoCount(&count)) && count == 1, "no type information");
    Check(SUCCEEDED(control->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) && info,
          "the registered type library does not describe the dispatch interface");
    for (DISPID expected = 1; expected <= 10; ++expected) {
        std::wstring name = Wide(names[expected - 1]);
        LPOLESTR list[] = {name.data()};
        DISPID id = 0, typed = 0;
        Check(SUCCEEDED(control->GetIDsOfNames(IID_NULL, list, 1, 0, &id)) && id == expected,
              "a method has the wrong dispatch id");
        if (info)
            Check(SUCCEEDED(info->GetIDsOfNames(list, 1, &typed)) && typed == expected,
                  "the type library gives a method another dispatch id");
    }
    if (info) info->Release();
    IProvideClassInfo* classInfo = nullptr;
    ITypeInfo* coclass = nullptr;
    Check(SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo,
                                            reinterpret_cast<void**>(&classInfo))) &&
              SUCCEEDED(classInfo->GetClassInfo(&coclass)) && coclass,
          "no class information");
    if (coclass) coclass->Release();
    if (classInfo) classInfo->Release();
}

// Automation's side of a call: names ignore case, arguments convert as
// VariantChangeType converts them, and wrong calls are refused with the
// argument at fault.
void CheckConversions(IDispatch* control) {
    Call c = Invoke(control, "GETICVALUE", {I4V(5), I4V(0)});
    Check(NumberOf(c) == 40, "a name in other case does not reach the method");
    Check(NumberOf(Invoke(control, "getICValue", {TextV("5"), I4V(0)})) == 40,
          "a number as text does not convert to I4");
    Check(NumberOf(Invoke(control, "getICValue", {R8V(2.5), I4V(0)})) == 70,
          "2.5 does not round to the even 2");
    Check(NumberOf(Invoke(control, "getICValue", {R8V(4.5), R8V(0.4)})) == 1,
          "4.5 does not round to the even 4");
    c = Invoke(control, "setICValue", {I4V(5), I4V(0), TextV("forty")});
    Check(c.hr == DISP_E_TYPEMISMATCH && c.argErr == 0, "a text for v is not refused at v");
    c = Invoke(control, "getICValue", {R8V(1e12), I4V(0)});
    Check(c.hr == DISP_E_OVERFLOW && c.argErr == 1, "an id out of range is not an overflow");
    c = Invoke(control, "setICArray", {I4V(5), I4V(0), I4V(16777217), TextV("y"), R8V(1), R8V(0)});
    Check(c.hr == E_INVALIDARG && c.argErr == 3, "a len above 2^24 is not refused at len");
    c = Invoke(control, "getICArray", {I4V(5), I4V(0), R8V(2147483647), TextV("y")});
    Check(c.hr == E_INVALIDARG && c.argErr == 1, "a len above 2^24 is not refused at len");
    c = Invoke(control, "getICValue", {I4V(5)});
    Check(c.hr == DISP_E_BADPARAMCOUNT, "a missing argument is not refused");
    c = Invoke(control, "noSuchMethod", {});
    Check(c.hr == DISP_E_UNKNOWNNAME, "an unknown name is not refused");
    Check(NumberOf(Invoke(control, "getICValue", {I4V(5), I4V(0)})) == 40,
          "a refused call changed the value");
}

// The picture the control draws for a container (IViewObject::Draw) is the
// one on the screen.
// The control's instrument operations, beyond the ten methods, through its
// window as the hosts reach them: the Button moved, hidden, shown, removed.
int Request(HWND hwnd, InstrumentOperation operation, int id, int x = 0, int y = 0,
            bool visible = true) {
    VelmoraInstrumentRequest r;
    r.operation = operation;
    r.id = id;
    r.x = x;
    r.y = y;
    r.visible = visible;
    if (SendMessageA(hwnd, WM_VELMORA_INSTRUMENT, 0, reinterpret_cast<LPARAM>(&r)) !=
        kInstrumentRequestServed)
        return -1;
    return r.result;
}

void CheckInstrumentOperations(HWND hwnd) {
    const int id = kScriptButtonId;
    HWND button = GetDlgItem(hwnd, id);
    RECT before{};
    GetWindowRect(button, &before);
    Check(Request(hwnd, InstrumentOperation::kStands, id) == 1, "the Button does not stand");
    Check(Request(hwnd, InstrumentOperation::kMove, id, 7, 9) == 1, "the Button does not move");
    RECT after{};
    GetWindowRect(button, &after);
    POINT topLeft{after.left, after.top};
    ScreenToClient(hwnd, &topLeft);
    Check(
        topLeft.x == 7 && topLeft.y == 9 && after.right - after.left == before.right - before.left,
        "the moved Button is not at (7, 9) with its size");
    // Its own paint keeps the new place.
    RECT painted{};
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GetWindowRect(button, &painted);
    Check(painted.left == after.left && painted.top == after.top,
          "the Button's paint moved it back");
    Check(
        Request(hwnd, InstrumentOperation::kShow, id, 0, 0, false) == 1 && !IsWindowVisible(button),
        "the Button does not hide");
    Check(Request(hwnd, InstrumentOperation::kVisible, id) == 0, "the hidden Button reads visible");
    Check(Request(hwnd, InstrumentOperation::kShow, id, 0, 0, true) == 1 && IsWindowVisible(button),
          "the Button does not show again");
    Check(Request(hwnd, InstrumentOperation::kRemove, id) == 1 && !GetDlgItem(hwnd, id),
          "the Button is not removed");
    Check(Request(hwnd, InstrumentOperation::kRemove, id) == 0, "a removed id is removed again");
}

void CheckViewDraw(IDispatch* control, HWND hwnd, const std::string& screenPpm) {
    IViewObject2* view = nullptr;
    if (FAILED(control->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)))) {
        Check(false, "no IViewObject2");
        return;
    }
    SIZEL extent{};
    Check(SUCCEEDED(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent)) && extent.cx > 0 &&
              extent.cy > 0,
          "no extent");
    HDC screen = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kPanelWidth;
    bi.bmiHeader.biHeight = -kPanelHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    RECTL bounds{0, 0, kPanelWidth, kPanelHeight};
    Check(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, mem, &bounds, nullptr,
                     nullptr, 0) == S_OK,
          "IViewObject::Draw failed");
    SelectObject(mem, old);
    std::ifstream in(screenPpm, std::ios::binary);
    std::string header;
    std::getline(in, header);
    std::getline(in, header);
    std::getline(in, header);
    std::string rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* drawn = static_cast<const std::uint32_t*>(bits);
    // The box where the Grid's two scroll bars meet is Wine's visual style's
    // own drawing, which the control's picture gives as a flat box.
    RECT sizeBox{};
    SCROLLBARINFO v{}, h{};
    v.cbSize = h.cbSize = sizeof v;
    HWND grid = GetDlgItem(hwnd, kScriptGridId);
    if (GetScrollBarInfo(grid, OBJID_VSCROLL, &v) && GetScrollBarInfo(grid, OBJID_HSCROLL, &h)) {
        POINT tl{v.rcScrollBar.left, h.rcScrollBar.top};
        POINT br{v.rcScrollBar.right, h.rcScrollBar.bottom};
        ScreenToClient(hwnd, &tl);
        ScreenToClient(hwnd, &br);
        sizeBox = RECT{tl.x, tl.y, br.x, br.y};
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPanelWidth) * kPanelHeight; ++i) {
        const POINT p{static_cast<LONG>(i % kPanelWidth), static_cast<LONG>(i / kPanelWidth)};
        if (PtInRect(&sizeBox, p)) continue;
        std::uint32_t expected = i * 3 + 2 < rgb.size()
                                     ? static_cast<std::uint8_t>(rgb[i * 3]) << 16 |
                                           static_cast<std::uint8_t>(rgb[i * 3 + 1]) << 8 |
                                           static_cast<std::uint8_t>(rgb[i * 3 + 2])
                                     : ~0u;
        if ((drawn[i] & 0xFFFFFF) != expected) ++differing;
    }
    if (differing) std::fprintf(stderr, "control_container: %zu pixels differ\n", differing);
    Check(differing == 0, "the control draws another picture than the screen shows");
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(hwnd, screen);
    view->Release();
}

// The control's saved state goes into a stream and comes back; a stream of
// something else is refused.
void CheckPersistence(IDispatch* control) {
    IPersistStreamInit* persist = nullptr;
    IStream* stream = nullptr;
    if (FAILED(
            control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist))) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        Check(false, "no IPersistStreamInit");
        if (persist) persist->Release();
        return;
    }
    CLSID clsid{};
    Check(
        SUCCEEDED(persist->GetClassID(&clsid)) &&
            clsid ==
                CLSID{0x712749E5, 0x5EE1, 0x40FE, {0xAF, 0xAE, 0x77, 0xFB, 0xFD, 0xE7, 0x00, 0x10}},
        "the saved state names another class");
    LARGE_INTEGER start{};
    Check(SUCCEEDED(persist->Save(stream, TRUE)), "the state cannot be saved");
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    Check(persist->Load(stream) == S_OK, "the saved state does not load");
    IStream* other = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &other))) {
        other->Write("not a state", 11, nullptr);
        other->Seek(start, STREAM_SEEK_SET, nullptr);
        Check(FAILED(persist->Load(other)), "a stream of something else loads");
        other->Release();
    }
    stream->Release();
    persist->Release();
}

// The folder of this program, separator included.
std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return ScriptFolderOf(std::string(path, n < MAX_PATH ? n : 0));
}

// In a process that has MATLAB's libraries loaded (the test double of them),
// the module takes MATLAB's host, not its embedded one.
int CheckInsideMatlab() {
    const std::string doubles = ProgramFolder() + "matlab-double-R2018a\\";
    Check(LoadLibraryA((doubles + "libmx.dll").c_str()) &&
              LoadLibraryA((doubles + "libmex.dll").c_str()),
          "the test double of MATLAB's libraries does not load");
    using HookFn = HRESULT(__stdcall*)(void(__stdcall*)(const char*));
    HMODULE module = LoadLibraryA((ProgramFolder() + "Velmora.ocx").c_str());
    auto setHook = Export<HookFn>(module, "VelmoraSetCommandHook");
    Check(setHook && setHook(&OnCommand) == S_FALSE,
          "inside MATLAB the module does not take MATLAB's host");
    return g_failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--inside-matlab") return CheckInsideMatlab();
    if (argc != 2) {
        std::fprintf(stderr, "usage: control_container OUT.ppm | --inside-matlab\n");
        return 1;
    }
    const std::string out = argv[1];
    if (FAILED(OleInitialize(nullptr))) return 1;
    AtlHosted hosted;
    if (!HostInAtl("VELMORA.VelmoraCtrl.1", kPanelWidth, kPanelHeight, &hosted,
                   "control_container"))
        return 1;
    HWND host = hosted.host, hwnd = hosted.window;
    IDispatch* control = hosted.control;
    Check(hwnd && GetParent(hwnd) == host, "the control is not in place in the host window");
    RECT rc{};
    GetClientRect(hwnd, &rc);
    Check(rc.right == kPanelWidth && rc.bottom == kPanelHeight,
          "the control does not fill the host window");
    using HookFn = HRESULT(__stdcall*)(void(__stdcall*)(const char*));
    HMODULE module = GetModuleHandleA("Velmora.ocx");
    auto setHook = Export<HookFn>(module, "VelmoraSetCommandHook");
    Check(setHook && setHook(&OnCommand) == S_OK, "the embedded host does not answer");
    CheckTypeInfo(control);

    if (!WritePanelPictures(ScriptFolderOf(out))) {
        std::fprintf(stderr, "control_container: cannot write the picture files\n");
        return 1;
    }
    std::ofstream record(out + ".calls", std::ios::binary);
    for (const ScriptCall& c : ControlScript(ScriptFolderOf(out))) {
        std::vector<VARIANT> args;
        for (const ScriptArg& a : c.args) args.push_back(FromArg(a));
        Call call = Invoke(control, c.method, args);
        record << ScriptLine(c, ResultText(call));
    }
    CheckConversions(control);
    CheckPersistence(control);

    // The Button, clicked twice: toggled and back, its command run each time.
    HWND button = GetDlgItem(hwnd, kScriptButtonId);
    Check(button != nullptr, "the Button has no window");
    for (int click = 0; click < 2; ++click) {
        Click(button, kScriptButtonX, kScriptButtonY);
        ScriptCall c{"getICValue", {I4(kScriptButtonId), I4(0)}};
        Call call = Invoke(control, c.method, {I4V(kScriptButtonId), I4V(0)});
        record << "click: " << ScriptLine(c, ResultText(call));
    }
    for (const std::string& command : g_commands) record << "command: " << command << "\n";

    // The Grid's table menu, and the About box from the control's corner.
    g_ticks = 0;
    SetTimer(nullptr, 0, 50, DismissMenu);
    Click(GetDlgItem(hwnd, kScriptGridId), kScriptGridTableX, kScriptGridTableY);
    Check(g_menuSeen, "the Grid's table menu did not open");
    g_ticks = 0;
    SetTimer(nullptr, 0, 50, DismissAbout);
    Click(hwnd, 5, kPanelHeight - 5);
    Check(g_aboutSeen, "the About box did not open from the control's corner");
    Check(!FindWindowA(nullptr, "About Korvane"), "the About box is still up");

    // The Properties verb: the system's property frame with the control's page.
    IOleObject* ole = nullptr;
    Check(SUCCEEDED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))),
          "no IOleObject");
    if (ole) {
        g_ticks = 0;
        SetTimer(nullptr, 0, 50, DismissProperties);
        Check(SUCCEEDED(ole->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, hwnd, nullptr)),
              "the Properties verb failed");
        Check(g_pageSeen, "the property frame did not show the control's page");
        ole->Release();
    }

    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    Check(WriteControlPicture(hwnd, kPanelWidth, kPanelHeight, out), "cannot write the picture");
    CheckViewDraw(control, hwnd, out);
    CheckInstrumentOperations(hwnd);
    Check(static_cast<bool>(record), "cannot write the record");

    // With the host gone and the last reference released, the module may go.
    control->Release();
    DestroyWindow(host);
    Pump();
    using CanUnloadFn = HRESULT(__stdcall*)();
    using GetClassFn = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);
    auto canUnload = Export<CanUnloadFn>(module, "DllCanUnloadNow");
    auto getClass = Export<GetClassFn>(module, "DllGetClassObject");
    Check(canUnload && canUnload() == S_OK, "the module is still in use after its last object");
    void* factory = nullptr;
    Check(getClass &&
              getClass(IID_IDispatch, IID_IClassFactory, &factory) == CLASS_E_CLASSNOTAVAILABLE,
          "the module offers a class that is not its own");
    CoFreeUnusedLibraries();
    OleUninitialize();
    return g_failures ? 1 : 0;
}
