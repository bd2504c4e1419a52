// The control in the containers beside ATL's: registered for the current
// user only (regsvr32 /n /i:user), created by ProgID in AtlAxWin, it must
//  - draw itself into any DC it is handed (PrintWindow, WM_PRINTCLIENT,
//    IViewObject::Draw at its size, scaled, and into a metafile) while a
//    window covers it or it is off the screen: the picture it showed;
//  - take the focus where it is clicked, so that an EDIT left runs its
//    command; move between EDITs with Tab and hand Enter to the EDIT
//    through TranslateAccelerator, leaving other keys to the container;
//  - list its verbs, save and load through a property bag and a storage,
//    name its event interface, quick-activate, and answer IObjectSafety;
//  - hold an EDIT's huge font size to its bound.
// The per-user registration must write the machine-wide keys and values
// under the user's classes, and unregistering must leave none. Prints the time of an EDIT
// repaint at font size 65535.
//   control_hosting FOLDER
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "atl_host.h"
#include "control_picture.h"
#include "panel_calls.h"
#include "panel_pictures.h"
#include "platform/user/afx.h"

// After the platform's headers, which include the system's once and lean.
#include <objsafe.h>

namespace {

// Failed checks are counted, not acted on: a run goes on to its end, and both modes turn a count
// above 0 into exit code 1.
int g_failures = 0;
// Returns even when the condition is false, so a pointer that was just checked still has to be
// tested before it is used.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "control_hosting: %s\n", what);
        ++g_failures;
    }
}

// A null module or an unknown name gives a null function pointer, which the callers test before
// they call. The step through void (*)() avoids the warning some compilers give for a direct cast
// between unlike function types.
template <class F>
F Export(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                  : nullptr;
}

// Widens char by char without a code page, so the text has to be ASCII to arrive unchanged.
// StringOf narrows the same way on the way back.
std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// What the hook received, in order. A check clears it, acts, and compares the whole vector, so a
// command too many fails as well as one missing.
std::vector<std::string> g_commands;
void __stdcall OnCommand(const char* text) {
    // Makes a std::string from the text, so nothing here depends on how long the caller's buffer
    // lives.
    g_commands.emplace_back(text);
}

// Empties the thread's queue and returns without waiting. Press relies on it to deliver the input
// it posts, and the focus checks to let follow-up messages arrive before they look.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Calls a method by name with text and number arguments (given first to
// last); the result as a double (or the HRESULT's failure as NaN).
HRESULT Call(IDispatch* control, const char* method, std::vector<VARIANT> args,
             VARIANT* result = nullptr) {
    // The lookup takes a non-const LPOLESTR, so the name is held in a local string whose buffer
    // can be handed out.
    std::wstring name = Wide(method);
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    HRESULT hr = control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (SUCCEEDED(hr)) {
        // IDispatch wants the arguments last first: {id, 0} for getICString becomes rgvarg[0] = 0,
        // rgvarg[1] = id. The copies share their BSTRs with args, so only args is cleared below.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        // Takes the result when the caller passes no place for one. Otherwise it stays VT_EMPTY
        // and clearing it does nothing; a result the caller asked for is the caller's to clear.
        VARIANT ignored;
        VariantInit(&ignored);
        hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                             result ? result : &ignored, nullptr, nullptr);
        VariantClear(&ignored);
    }
    // The arguments are used up here even when the name was not found, so callers can build them
    // in place and must not clear them again.
    for (VARIANT& a : args) VariantClear(&a);
    return hr;
}
VARIANT I4V(int i) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = i;
    return v;
}
// The BSTR belongs to whoever clears the VARIANT: Call and CallNamed do so for their arguments,
// while CheckPersistence clears its own.
VARIANT TextV(const std::string& s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(Wide(s).c_str());
    return v;
}
HRESULT Add(IDispatch* control, const char* key, int id, std::vector<std::string> p) {
    // The method is given ten arguments whatever the caller wrote: key, id and eight texts. Three
    // texts, as in CheckHugeEditFont, are followed by five empty ones; a ninth would be cut off.
    p.resize(8);
    std::vector<VARIANT> args{TextV(key), I4V(id)};
    for (const std::string& s : p) args.push_back(TextV(s));
    return Call(control, "addIC2Container", args);
}
// A failed call and an empty text both give "", so a comparison with a non-empty expected text
// also catches the failure.
std::string StringOf(IDispatch* control, int id) {
    VARIANT r;
    VariantInit(&r);
    std::string out;
    if (SUCCEEDED(Call(control, "getICString", {I4V(id), I4V(0)}, &r)) && r.vt == VT_BSTR)
        for (UINT i = 0; i < SysStringLen(r.bstrVal); ++i) out += static_cast<char>(r.bstrVal[i]);
    VariantClear(&r);
    return out;
}

// ---- Registration for the user ------------------------------------------------------

constexpr const char* kProgId = "VELMORA.VelmoraCtrl.1";
// Every key the module writes below the classes root.
constexpr const char* kKeys[] = {"VELMORA.VelmoraCtrl.1",
                                 "VELMORA.VelmoraPropPage.1",
                                 "CLSID\\{712749E5-5EE1-40FE-AFAE-77FBFDE70010}",
                                 "CLSID\\{B870A983-522F-4CF6-A563-384873A2DCEB}",
                                 "TypeLib\\{ECFF3716-81EA-46B8-BBFC-DE3FA6085520}",
                                 "Interface\\{497B65CB-8810-47FA-8AF7-A2737D7499EC}",
                                 "Interface\\{6E524C80-0410-4FDE-97C6-ED53DA4F9C18}"};

// Every value of a key and its subkeys, as "path\\name=data" lines.
void ReadTree(HKEY root, const std::string& path, std::map<std::string, std::string>* out) {
    HKEY h = nullptr;
    // A missing key adds nothing to the map. The checks after unregistering rely on this: no keys
    // means an empty map.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    (*out)[path] = "(key)";
    // Value names must fit 255 characters and data 1023 bytes, since a failed read ends the loop
    // just as the end of the list does.
    char name[256], data[1024];
    for (DWORD i = 0;; ++i) {
        // The enumeration overwrites both sizes with the lengths it found, so they are set anew
        // each time round. One byte of data is held back for the terminator, which the registry
        // does not guarantee to store.
        DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
        if (RegEnumValueA(h, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data),
                          &dataSize) != ERROR_SUCCESS)
            break;
        // The data is kept as text up to its first zero byte, with the type number in front: a
        // REG_SZ (type 1) holding "abc" becomes "1:abc". Equal text under another type therefore
        // still counts as a difference.
        data[dataSize] = '\0';
        (*out)[path + "\\" + name] = std::to_string(type) + ":" + data;
    }
    // The names are collected first so that the key can be closed before the recursion opens the
    // subkeys by their full path.
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(h, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name);
    }
    RegCloseKey(h);
    for (const std::string& k : subkeys) ReadTree(root, path + "\\" + k, out);
}

// Reads one hive's own classes instead of HKEY_CLASSES_ROOT, which can show both hives merged. The
// paths are relative to Software\Classes, so the maps of the two hives can be compared directly.
std::map<std::string, std::string> Registered(HKEY root) {
    std::map<std::string, std::string> tree;
    HKEY classes = nullptr;
    if (RegOpenKeyExA(root, "Software\\Classes", 0, KEY_READ, &classes) != ERROR_SUCCESS)
        return tree;
    for (const char* k : kKeys) ReadTree(classes, k, &tree);
    RegCloseKey(classes);
    return tree;
}

// regsvr32 with the given switches on the module; its exit code.
DWORD Regsvr32(const std::string& switches, const std::string& module) {
    // /s keeps regsvr32 from showing a message box that would hold up the run. The quotes keep a
    // module path with spaces one argument.
    std::string line = "regsvr32.exe /s " + switches + " \"" + module + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The command line is passed as a writable buffer, as the parameter's type demands. A process
    // that does not start is reported as ~0u, which is no success code.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return ~0u;
    // Waits a minute at most. If regsvr32 still runs then, the exit code read is STILL_ACTIVE
    // (259), so callers that expect 0 fail instead of hanging.
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = ~0u;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// regsvr32 /n /i:user writes under HKCU\Software\Classes exactly the keys and
// values that the machine-wide registration writes under HKLM, and nothing
// under HKLM; /u /n /i:user removes them all. (Wine does not merge the
// user's classes into HKEY_CLASSES_ROOT as Windows does, so the control is
// created from the machine-wide registration that follows.)
void CheckUserRegistration(const std::string& ocx) {
    // A run stopped half-way may have left keys: removed first.
    Regsvr32("/u /n /i:user", ocx);
    // The exit codes of these two calls are not looked at; the check that follows, on the keys
    // themselves, decides whether the start is empty.
    Regsvr32("/u", ocx);
    Check(Registered(HKEY_CURRENT_USER).empty() && Registered(HKEY_LOCAL_MACHINE).empty(),
          "keys of the control are left before registration");
    // /n leaves out DllRegisterServer and /i:user calls DllInstall with the text "user", so this
    // reaches the module's per-user path alone.
    Check(Regsvr32("/n /i:user", ocx) == 0, "regsvr32 /n /i:user fails");
    const auto user = Registered(HKEY_CURRENT_USER);
    // Without a lower bound, two registrations that both wrote nothing would compare equal further
    // down. The count includes one line for a key itself besides its values.
    Check(user.size() > 20, "the user's registration wrote too few keys and values");
    // Has to come before the machine-wide registration, after which HKLM is expected to hold the
    // same keys.
    Check(Registered(HKEY_LOCAL_MACHINE).empty(), "the user's registration wrote under HKLM");
    Check(Regsvr32("/u /n /i:user", ocx) == 0, "regsvr32 /u /n /i:user fails");
    Check(Registered(HKEY_CURRENT_USER).empty(), "regsvr32 /u /n /i:user leaves keys");
    // This registration stays in place: the control is created from it by kProgId later in the
    // run, and main removes it at the end.
    Check(Regsvr32("", ocx) == 0, "regsvr32 fails");
    const auto machine = Registered(HKEY_LOCAL_MACHINE);
    Check(machine == user, "the user's keys are not the machine-wide ones");
    // Printed for diagnosis. This loop names entries that are missing or have another value on the
    // user's side; the next one therefore needs to look only for missing names.
    for (const auto& [key, value] : machine)
        if (!user.count(key) || user.at(key) != value)
            std::fprintf(stderr, "control_hosting: only machine-wide: %s = %s\n", key.c_str(),
                         value.c_str());
    for (const auto& [key, value] : user)
        if (!machine.count(key))
            std::fprintf(stderr, "control_hosting: only the user's: %s = %s\n", key.c_str(),
                         value.c_str());
}

// ---- Pictures -----------------------------------------------------------------------

// A 32-bit top-down DIB with a memory DC.
struct Canvas {
    int w = 0, h = 0;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    // The callers fill with 0x123456, so a drawing call that leaves pixels untouched shows up as a
    // difference instead of passing on leftover contents.
    Canvas(int width, int height, std::uint32_t fill) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        // A negative height puts row 0 at the top, so that at(x, y) uses window coordinates.
        // FindPicture expects the same sign in the recorded bitmap.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, which lets the code index with y * w + x
        // and copy a picture in one block.
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<std::uint32_t*>(p);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i) bits[i] = fill;
    }
    ~Canvas() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would release the same DC and bitmap a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    std::uint32_t at(int x, int y) const {
        // GDI may batch its drawing, so it is flushed before the bits are read directly. The mask
        // drops the top byte, which is no part of the colour: 0xFF123456 and 0x00123456 count as
        // equal.
        GdiFlush();
        return bits[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
    }
};

// The box where a window's two scroll bars meet, in the control's client
// coordinates: Wine's visual style draws it with more than the style's
// public parts give (a flat box here), so the comparisons leave it out.
RECT g_sizeBox{};
// Takes the columns from the vertical bar and the rows from the horizontal one: bars over x 300 to
// 317 and y 200 to 217 meet in (300,200)-(317,217). Without a window or its bars the rectangle is
// empty; it contains no point, so nothing is left out of a comparison.
RECT SizeBoxOf(HWND control, HWND w) {
    SCROLLBARINFO v{}, h{};
    // GetScrollBarInfo requires the size to be filled in before the call. It answers in screen
    // coordinates, hence the conversion below.
    v.cbSize = h.cbSize = sizeof v;
    if (!w || !GetScrollBarInfo(w, OBJID_VSCROLL, &v) || !GetScrollBarInfo(w, OBJID_HSCROLL, &h))
        return RECT{};
    POINT tl{v.rcScrollBar.left, h.rcScrollBar.top}, br{v.rcScrollBar.right, h.rcScrollBar.bottom};
    ScreenToClient(control, &tl);
    ScreenToClient(control, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

// Pixels of drawn that differ from reference (drawn scale times larger).
int Differing(const Canvas& reference, const Canvas& drawn, int scale = 1) {
    int n = 0;
    // The bounds start inside out, so the first differing pixel sets all four. They are inclusive
    // and in the coordinates of drawn.
    int x0 = drawn.w, y0 = drawn.h, x1 = -1, y1 = -1;
    // Integer division maps a drawn pixel to its source: at scale 2, (5,3) is compared with (2,1).
    // The drawn canvas must not be larger than scale times the reference. The left-out box is
    // tested in reference coordinates and so holds at both scales.
    for (int y = 0; y < drawn.h; ++y)
        for (int x = 0; x < drawn.w; ++x)
            if (POINT p{x / scale, y / scale};
                !PtInRect(&g_sizeBox, p) && drawn.at(x, y) != reference.at(p.x, p.y)) {
                ++n;
                x0 = x < x0 ? x : x0;
                y0 = y < y0 ? y : y0;
                x1 = x > x1 ? x : x1;
                y1 = y > y1 ? y : y1;
            }
    if (n)
        std::fprintf(stderr, "control_hosting: differing pixels within (%d,%d)-(%d,%d)\n", x0, y0,
                     x1, y1);
    return n;
}

constexpr int kGridId = 21;  // the Grid of kPanelICs, with both scroll bars
std::string g_folder;        // where a picture that differs is written, for a look

void WritePpm(const Canvas& c, const std::string& path) {
    // Binary mode matters: text mode would put a carriage return before any colour byte that
    // equals a newline. A file that cannot be opened is passed over, as the picture is just an aid
    // and the check fails without it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", c.w, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // The pixel is 0x00RRGGBB and the file wants red, green, blue: 0x123456 is written as
            // the bytes 12 34 56.
            const std::uint32_t p = c.at(x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                          static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

void Report(const char* what, const Canvas& reference, const Canvas& drawn, int scale = 1) {
    const int differing = Differing(reference, drawn, scale);
    if (differing) {
        std::fprintf(stderr, "control_hosting: %s: %d pixels differ\n", what, differing);
        // Counts on across calls, so the failing pictures of a run become drawn1.ppm, drawn2.ppm
        // and so on, while screen.ppm is rewritten each time.
        static int n = 0;
        WritePpm(reference, g_folder + "screen.ppm");
        WritePpm(drawn, g_folder + "drawn" + std::to_string(++n) + ".ppm");
    }
    Check(differing == 0, what);
}

// The picture a metafile records (a device-independent bitmap stretched
// into the bounds), copied out of its record.
struct MetafilePicture {
    // Not owned. Its size is what the record is measured against, and its bits receive the
    // recorded picture.
    Canvas* canvas;
    // seen: a stretched bitmap was recorded; placed: its destination is exactly the canvas. With
    // several such records the last one decides placed.
    bool seen, placed;
};
// Returns 1 for every record, since 0 would stop the enumeration and make EnumEnhMetaFile report
// failure.
int CALLBACK FindPicture(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM found) {
    auto* picture = reinterpret_cast<MetafilePicture*>(found);
    if (record->iType != EMR_STRETCHDIBITS) return 1;
    const auto* r = reinterpret_cast<const EMRSTRETCHDIBITS*>(record);
    const auto* bytes = reinterpret_cast<const BYTE*>(record);
    // The offsets in the record count from its own start, not from the header or from the file.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes + r->offBmiSrc);
    Canvas& c = *picture->canvas;
    picture->seen = true;
    picture->placed = r->xDest == 0 && r->yDest == 0 && r->cxDest == c.w && r->cyDest == c.h;
    // Copies only when the recorded bitmap has the canvas's own layout and enough bytes: 100 by 50
    // pixels need 20000. Otherwise the canvas keeps its fill colour and the comparison in
    // CheckDrawing fails.
    if (info->bmiHeader.biBitCount == 32 && info->bmiHeader.biWidth == c.w &&
        info->bmiHeader.biHeight == -c.h && r->cbBitsSrc >= static_cast<DWORD>(c.w * c.h * 4))
        std::memcpy(c.bits, bytes + r->offBitsSrc, static_cast<std::size_t>(c.w) * c.h * 4);
    return 1;
}

// Takes one copy of the uncovered control from the screen and holds the other ways of drawing
// against it, first covered, then off the screen. The control must not change in between, as the
// reference is not taken again.
void CheckDrawing(IDispatch* control, HWND hwnd, HWND host) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const int w = rc.right, h = rc.bottom;
    // Must be set before the first Report, because Differing reads it. It needs the Grid to be
    // there, which main adds beforehand.
    g_sizeBox = SizeBoxOf(hwnd, GetDlgItem(hwnd, kGridId));
    Check(g_sizeBox.right - g_sizeBox.left > 0 && g_sizeBox.right - g_sizeBox.left < 30 &&
              g_sizeBox.bottom - g_sizeBox.top < 30,
          "the Grid has no box where its scroll bars meet");
    // RDW_UPDATENOW paints the control and its children before the call returns, so the copy below
    // does not catch a half-drawn panel.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    // The picture on the screen, while nothing covers the control.
    Canvas screen(w, h, 0x123456);
    // This copies what the screen shows at that place, so it has to happen before the cover is
    // created.
    HDC windowDC = GetDC(hwnd);
    BitBlt(screen.dc, 0, 0, w, h, windowDC, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, windowDC);

    // A black window over all of it.
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT,
                                 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    // Lets the cover paint itself black. A control that answered by copying from the screen would
    // now deliver black and fail.
    Pump();
    {
        // A fresh canvas for each way of drawing keeps an earlier result from hiding a call that
        // drew nothing.
        Canvas printed(w, h, 0x123456);
        Check(PrintWindow(hwnd, printed.dc, 0) != FALSE, "PrintWindow failed");
        Report("PrintWindow of a covered control is not its picture", screen, printed);
    }
    {
        Canvas printed(w, h, 0x123456);
        // PRF_CHILDREN is not passed, yet the result is compared with the whole reference. The
        // control therefore has to draw its child windows' part itself.
        SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.dc), PRF_CLIENT);
        Report("WM_PRINTCLIENT does not draw the control's picture", screen, printed);
    }
    IViewObject2* view = nullptr;
    Check(SUCCEEDED(control->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view))),
          "no IViewObject2");
    if (view) {
        Canvas drawn(w, h, 0x123456);
        // The bounds are in the DC's logical units, which in a new memory DC are pixels.
        RECTL bounds{0, 0, w, h};
        Check(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, drawn.dc, &bounds,
                         nullptr, nullptr, 0) == S_OK,
              "IViewObject::Draw failed");
        Report("IViewObject::Draw of a covered control is not its picture", screen, drawn);
        // Twice the size: every pixel doubled.
        Canvas scaled(2 * w, 2 * h, 0x123456);
        // Each pixel of the reference has to fill an exact 2 by 2 block, so a smoothing stretch
        // would fail the comparison.
        RECTL twice{0, 0, 2 * w, 2 * h};
        view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, scaled.dc, &twice, nullptr,
                   nullptr, 0);
        Report("IViewObject::Draw at twice the extent is not the picture scaled", screen, scaled,
               2);
        // Into an enhanced metafile, played back at the size.
        HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        Check(meta && view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, meta, &bounds,
                                 nullptr, nullptr, 0) == S_OK,
              "IViewObject::Draw into a metafile failed");
        // Closing ends the recording and gives up the DC; only the handle it returns can be
        // enumerated.
        HENHMETAFILE emf = meta ? CloseEnhMetaFile(meta) : nullptr;
        Canvas recorded(w, h, 0x123456);
        MetafilePicture found{&recorded, false, false};
        // With no DC the records are merely handed to FindPicture, not played. The picture
        // compared is thus the recorded one, free of whatever playback would do to it.
        Check(emf && EnumEnhMetaFile(nullptr, emf, FindPicture, &found, nullptr) && found.seen,
              "the metafile holds no picture");
        Check(found.placed, "the metafile's picture is not placed at the bounds");
        Report("the metafile does not hold the control's picture", screen, recorded);
        if (emf) DeleteEnhMetaFile(emf);
    }
    // The cover goes first, so that the position off the screen is the one thing the next
    // comparisons test.
    DestroyWindow(cover);
    // Off the screen, with its host.
    SetWindowPos(host, nullptr, -3 * w, -3 * h, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    {
        // The PrintWindow result is not tested separately here: if it drew nothing, the fill
        // colour makes the comparison fail.
        Canvas printed(w, h, 0x123456);
        PrintWindow(hwnd, printed.dc, 0);
        Report("PrintWindow of a control off the screen is not its picture", screen, printed);
        Canvas drawn(w, h, 0x123456);
        RECTL bounds{0, 0, w, h};
        if (view)
            view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, drawn.dc, &bounds, nullptr,
                       nullptr, 0);
        Report("IViewObject::Draw of a control off the screen is not its picture", screen, drawn);
    }
    // Brings the host back, since later checks go on using and repainting the control.
    SetWindowPos(host, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    if (view) view->Release();
}

// ---- Focus and keys -----------------------------------------------------------------

constexpr int kEditA = 40, kEditB = 41, kButton = 42;
constexpr int kPanelEdit = 23;  // the EDIT of kPanelICs
int g_notices = 0;
WNDPROC g_controlProc = nullptr;
// Stands in front of the control's window procedure during CheckFocusAndKeys. It counts WM_COMMAND
// messages whose lParam is 1000 and passes everything on unchanged, so the control behaves as it
// would without it.
LRESULT CALLBACK CountNotices(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && l == 1000) ++g_notices;
    return CallWindowProcA(g_controlProc, h, m, w, l);
}

// The messages are posted and then pumped, so they take the way of real input through the queue.
// The mouse pointer does not move; x and y are client coordinates of hwnd.
void Press(HWND hwnd, UINT down, UINT up, int x, int y) {
    PostMessageA(hwnd, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(x, y));
    PostMessageA(hwnd, up, 0, MAKELPARAM(x, y));
    Pump();
}

// A key as the container's message loop hands it to the active object.
HRESULT Key(IOleInPlaceActiveObject* active, UINT message, WPARAM key) {
    // Built for the window that has the focus, with a repeat count of 1. No TranslateMessage
    // follows, so a key's character has to be sent by a call of its own. S_OK means the control
    // took the key, S_FALSE that it is left to the container.
    MSG msg{GetFocus(), message, key, 1, static_cast<DWORD>(GetMessageTime()), {}};
    HRESULT hr = active->TranslateAccelerator(&msg);
    Pump();
    return hr;
}

void SetShift(bool down) {
    // Changes the calling thread's key table, where GetKeyState looks; 0x80 is the bit for a key
    // held down. No key message is sent, and the state lasts until it is set back.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

void CheckFocusAndKeys(IDispatch* control, HWND hwnd) {
    // The third text is what StringOf reads back and the fifth the command the hook receives. The
    // order of adding matters: the panel's EDIT is already there, so Tab goes panel, A, B and
    // round again.
    Check(SUCCEEDED(Add(control, "EDIT", kEditA, {"20,500,120,24", "16,0,0", "a", "", "leftA"})) &&
              SUCCEEDED(
                  Add(control, "EDIT", kEditB, {"160,500,120,24", "16,0,0", "b", "", "leftB"})) &&
              SUCCEEDED(Add(control, "Button", kButton,
                            {"300,500,90,36", "12,1,0", "Off/On", "0,6316128,0,2", ""})),
          "the instruments were not added");
    HWND a = GetDlgItem(hwnd, kEditA), b = GetDlgItem(hwnd, kEditB),
         button = GetDlgItem(hwnd, kButton);
    // No messages are handled between the swap and the assignment, as both happen on the window's
    // own thread. CountNotices therefore does not run with g_controlProc still null.
    g_controlProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountNotices)));
    g_commands.clear();

    // Clicks: into an EDIT, then the control's empty area, a Button, with
    // either button of the mouse.
    struct Away {
        HWND where;
        UINT down, up;
        int x, y;
        const char* what;
    } aways[] = {{hwnd, WM_LBUTTONDOWN, WM_LBUTTONUP, 500, 560, "the control's empty area"},
                 {button, WM_LBUTTONDOWN, WM_LBUTTONUP, 10, 10, "a Button"}};
    // Each round first puts the focus into A, so that there is an EDIT to leave, then clicks away
    // and expects exactly one "leftA".
    for (const Away& away : aways) {
        Press(a, WM_LBUTTONDOWN, WM_LBUTTONUP, 5, 5);
        Check(GetFocus() == a, "a click into an EDIT does not give it the focus");
        // Cleared after the click into A, so that only what the click away causes is compared.
        g_commands.clear();
        g_notices = 0;
        Press(away.where, away.down, away.up, away.x, away.y);
        // The messages of the two checks below are the same for both places; this line tells which
        // one failed.
        if (GetFocus() != away.where || g_commands != std::vector<std::string>{"leftA"})
            std::fprintf(stderr, "control_hosting: a click on %s\n", away.what);
        Check(GetFocus() == away.where, "a click elsewhere in the control does not take the focus");
        Check(g_commands == std::vector<std::string>{"leftA"},
              "an EDIT left by a click does not run its command");
    }

    IOleInPlaceActiveObject* active = nullptr;
    Check(SUCCEEDED(control->QueryInterface(IID_IOleInPlaceActiveObject,
                                            reinterpret_cast<void**>(&active))),
          "no IOleInPlaceActiveObject");
    if (!active) return;
    // Tab and Shift+Tab move between the EDITs, running the command of the
    // one left; the Tab's character types nothing.
    SetFocus(a);
    Pump();
    // Clears what setting the focus may have caused, so that the comparison below sees the Tab's
    // command alone.
    g_commands.clear();
    Check(Key(active, WM_KEYDOWN, VK_TAB) == S_OK && GetFocus() == b,
          "Tab does not move from one EDIT to the next");
    // This is the WM_CHAR that a message loop with TranslateMessage would produce after the key.
    // It must be taken too, or it would go on to the EDIT that now has the focus.
    Check(Key(active, WM_CHAR, '\t') == S_OK, "the Tab's character is not taken");
    Check(g_commands == std::vector<std::string>{"leftA"}, "the EDIT left by Tab runs no command");
    // The panel's EDIT came first.
    Check(Key(active, WM_KEYDOWN, VK_TAB) == S_OK && GetFocus() == GetDlgItem(hwnd, kPanelEdit),
          "Tab from the last EDIT does not come round to the first");
    // The same ring backwards: from the panel's EDIT to B, then to A.
    SetShift(true);
    Check(Key(active, WM_KEYDOWN, VK_TAB) == S_OK && GetFocus() == b,
          "Shift+Tab does not move back round to the last");
    Check(Key(active, WM_KEYDOWN, VK_TAB) == S_OK && GetFocus() == a,
          "Shift+Tab does not move back");
    // Shift must be up again before the keys that follow, which are meant as plain ones.
    SetShift(false);
    Check(StringOf(control, kEditA) == "a" && StringOf(control, kEditB) == "b",
          "Tab typed into an EDIT");
    // Enter reaches the EDIT (a notice, no command), not the container.
    g_commands.clear();
    g_notices = 0;
    // The notice is seen by CountNotices as it passes to the control, while g_commands shows that
    // no command was run.
    Check(Key(active, WM_KEYDOWN, VK_RETURN) == S_OK, "Enter is left to the container");
    Check(g_notices == 1 && g_commands.empty(), "Enter in an EDIT does not only notify");
    // Other keys, and keys while the focus is elsewhere, are the container's.
    Check(Key(active, WM_KEYDOWN, 'A') == S_FALSE, "a letter key is taken from the container");
    // With no focus in the thread, Key builds its message for a null window. The Tab that was
    // taken before must now be refused.
    SetFocus(nullptr);
    Pump();
    Check(Key(active, WM_KEYDOWN, VK_TAB) == S_FALSE,
          "a Tab outside the control is taken from the container");
    active->Release();
    // The control gets its own procedure back before the instruments go, so their destruction runs
    // without the counter.
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_controlProc));
    // Removes what this check added; CheckDrawing then sees the panel alone, and CheckHugeEditFont
    // can use the same area.
    DestroyWindow(a);
    DestroyWindow(b);
    DestroyWindow(button);
    Pump();
}

// ---- The interfaces containers ask for ----------------------------------------------

void CheckVerbs(IDispatch* control) {
    IOleObject* ole = nullptr;
    IEnumOLEVERB* verbs = nullptr;
    Check(SUCCEEDED(control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) &&
              ole->EnumVerbs(&verbs) == S_OK && verbs,
          "IOleObject::EnumVerbs fails");
    if (verbs) {
        OLEVERB got[4]{};
        ULONG n = 0;
        // Asks for more verbs than there are: the enumerator has to deliver two, say so in n and
        // answer S_FALSE because four were wanted.
        Check(verbs->Next(4, got, &n) == S_FALSE && n == 2, "not two verbs");
        Check(n == 2 && got[0].lVerb == OLEIVERB_PRIMARY && got[1].lVerb == OLEIVERB_PROPERTIES &&
                  std::wstring(got[0].lpszVerbName) == L"&Edit" &&
                  std::wstring(got[1].lpszVerbName) == L"&Properties..." &&
                  (got[0].grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU),
              "the verbs are not Edit and Properties on the container's menu");
        // The enumerator allocates the names with the COM task allocator and leaves freeing them
        // to the caller.
        for (ULONG i = 0; i < n; ++i) CoTaskMemFree(got[i].lpszVerbName);
        IEnumOLEVERB* copy = nullptr;
        verbs->Reset();
        // The clone has to start where the original stands, after the first verb, and so deliver
        // Properties. A null count is allowed because one element is asked for.
        Check(verbs->Skip(1) == S_OK && verbs->Clone(&copy) == S_OK && copy &&
                  copy->Next(1, got, nullptr) == S_OK && got[0].lVerb == OLEIVERB_PROPERTIES,
              "Skip and Clone do not keep the place");
        if (copy) {
            CoTaskMemFree(got[0].lpszVerbName);
            // The clone has delivered the second of two verbs, so nothing can be left.
            Check(copy->Next(1, got, nullptr) == S_FALSE, "the list does not end");
            copy->Release();
        }
        verbs->Release();
    }
    if (ole) ole->Release();
}

// A property bag of a form: names to values.
class Bag final : public IPropertyBag {
  public:
    // The bag owns these values: Write stores deep copies, and the destructor frees them.
    std::map<std::wstring, VARIANT> values;
    ~Bag() {
        for (auto& [name, v] : values) VariantClear(&v);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = iid == IID_IUnknown || iid == IID_IPropertyBag ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    // The counts are constant because the bag lives on the stack of CheckPersistence. Nothing may
    // keep a pointer to it beyond that scope.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* v, IErrorLog*) override {
        auto it = values.find(name);
        // The answer for a property the bag does not hold. Loading from an empty bag meets it and
        // still has to succeed.
        if (it == values.end()) return E_INVALIDARG;
        // VariantCopy clears its target first, so the caller must pass an initialised VARIANT. The
        // type is delivered as stored, without conversion.
        return VariantCopy(v, &it->second);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* v) override {
        // A new name creates a zeroed slot, which is VT_EMPTY and harmless to clear; an existing
        // one has its old value freed before the copy.
        VARIANT& slot = values[name];
        VariantClear(&slot);
        return VariantCopy(&slot, v);
    }
};

void CheckPersistence(IDispatch* control) {
    IPersistPropertyBag* bagged = nullptr;
    Check(SUCCEEDED(
              control->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&bagged))),
          "no IPersistPropertyBag");
    if (bagged) {
        Bag bag;
        Check(bagged->InitNew() == S_OK, "IPersistPropertyBag::InitNew fails");
        // The size is compared as well, so a further property written to the bag would fail here.
        Check(bagged->Save(&bag, TRUE, TRUE) == S_OK && bag.values.size() == 1 &&
                  bag.values.count(L"_Version") && bag.values[L"_Version"].vt == VT_I4,
              "the bag does not get the state's version");
        Check(bagged->Load(&bag, nullptr) == S_OK, "the saved bag does not load");
        Bag empty;
        Check(bagged->Load(&empty, nullptr) == S_OK, "an empty bag (a new control) does not load");
        // The name is right but the value is text that is no number: Load must refuse it instead
        // of treating it as a missing version.
        Bag other;
        VARIANT text = TextV("not a version");
        other.Write(L"_Version", &text);
        VariantClear(&text);
        Check(FAILED(bagged->Load(&other, nullptr)), "a bag of something else loads");
        bagged->Release();
    }
    IPersistStorage* stored = nullptr;
    Check(
        SUCCEEDED(control->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&stored))),
        "no IPersistStorage");
    IStorage* storage = nullptr;
    // With no name the system makes a temporary file, and STGM_DELETEONRELEASE removes it with the
    // last release.
    if (stored &&
        SUCCEEDED(StgCreateDocfile(
            nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
            &storage))) {
        Check(stored->InitNew(storage) == S_OK, "IPersistStorage::InitNew fails");
        // Save is followed by SaveCompleted, as the storage protocol asks before the object may go
        // back to normal use.
        Check(stored->Save(storage, TRUE) == S_OK && stored->SaveCompleted(nullptr) == S_OK,
              "the state cannot be saved in a storage");
        IStream* contents = nullptr;
        Check(SUCCEEDED(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                            0, &contents)),
              "the storage has no stream Contents");
        // Released before Load, because a stream opened for exclusive use cannot be opened a
        // second time meanwhile.
        if (contents) contents->Release();
        Check(stored->Load(storage) == S_OK, "the saved storage does not load");
        IStorage* bare = nullptr;
        if (SUCCEEDED(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &bare))) {
            // Unlike an empty bag, a storage without the stream is an error.
            Check(FAILED(stored->Load(bare)), "a storage without the state loads");
            bare->Release();
        }
        storage->Release();
    } else {
        Check(false, "no storage to save into");
    }
    if (stored) stored->Release();
}

void CheckClassInfoAndQuickActivate(IDispatch* control) {
    IProvideClassInfo2* info = nullptr;
    GUID events{};
    // The GUID is the second Interface entry of kKeys, so the event interface named here has to be
    // the one that is registered.
    Check(
        SUCCEEDED(
            control->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info))) &&
            info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events) == S_OK &&
            events ==
                GUID{0x6E524C80, 0x0410, 0x4FDE, {0x97, 0xC6, 0xED, 0x53, 0xDA, 0x4F, 0x9C, 0x18}},
        "IProvideClassInfo2 does not name the event interface");
    if (info) {
        Check(info->GetGUID(0x12345, &events) == E_INVALIDARG, "an unknown GUID kind is answered");
        info->Release();
    }
    // A second control, quick-activated as VB-style containers do.
    IOleObject* other = nullptr;
    // The first CLSID of kKeys. This instance is made from the class directly, not through
    // AtlAxWin as the hosted one is.
    const CLSID clsid{0x712749E5, 0x5EE1, 0x40FE, {0xAF, 0xAE, 0x77, 0xFB, 0xFD, 0xE7, 0x00, 0x10}};
    Check(SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                     reinterpret_cast<void**>(&other))),
          "the control is not created by CoCreateInstance");
    if (!other) return;
    IQuickActivate* quick = nullptr;
    Check(SUCCEEDED(other->QueryInterface(IID_IQuickActivate, reinterpret_cast<void**>(&quick))),
          "no IQuickActivate");
    if (quick) {
        // Zeroed apart from its size: the container offers no site and no sinks, and the call must
        // still succeed.
        QACONTAINER container{};
        container.cbSize = sizeof container;
        QACONTROL result{};
        result.cbSize = sizeof result;
        DWORD misc = 0;
        other->GetMiscStatus(DVASPECT_CONTENT, &misc);
        // The status is compared with what GetMiscStatus gives; misc != 0 keeps two unset values
        // from passing as equal.
        Check(quick->QuickActivate(&container, &result) == S_OK && result.dwMiscStatus == misc &&
                  misc != 0,
              "IQuickActivate does not answer the misc status");
        // Extents are in hundredths of a millimetre: 5080 by 2540 is 2 inches by 1.
        SIZEL extent{5080, 2540}, back{};
        Check(quick->SetContentExtent(&extent) == S_OK && quick->GetContentExtent(&back) == S_OK &&
                  back.cx == 5080 && back.cy == 2540,
              "the content extent does not hold");
        QACONTAINER small{};
        // Four bytes cover no more than the size member itself, so the structure has to be refused
        // by its stated size.
        small.cbSize = 4;
        Check(quick->QuickActivate(&small, &result) == E_INVALIDARG,
              "a container structure too small is taken");
        quick->Release();
    }
    other->Close(OLECLOSE_NOSAVE);
    other->Release();
}

void CheckSafety(IDispatch* control) {
    IObjectSafety* safety = nullptr;
    Check(SUCCEEDED(control->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety))),
          "no IObjectSafety");
    if (!safety) return;
    // Starting from all bits set, a call that returns S_OK without writing its outputs fails the
    // comparison with 0.
    DWORD supported = ~0u, enabled = ~0u;
    Check(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled) == S_OK &&
              supported == 0 && enabled == 0,
          "scripting is offered as safe");
    // The second argument says which options are meant, the third what they should be: here the
    // bit is asked to be on.
    Check(safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                            INTERFACESAFE_FOR_UNTRUSTED_CALLER) == E_FAIL,
          "safety for untrusted callers is granted");
    // The same bit asked to be off, which is already so and must be accepted.
    Check(safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER, 0) ==
              S_OK,
          "asking for no safety is refused");
    for (const IID& iid : {IID_IPersistStreamInit, IID_IPersistPropertyBag, IID_IPersistStorage}) {
        Check(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled) == S_OK &&
                  supported == INTERFACESAFE_FOR_UNTRUSTED_DATA && enabled == 0,
              "initialisation is not offered as safe");
        Check(safety->SetInterfaceSafetyOptions(iid, INTERFACESAFE_FOR_UNTRUSTED_DATA,
                                                INTERFACESAFE_FOR_UNTRUSTED_DATA) == S_OK &&
                  safety->GetInterfaceSafetyOptions(iid, &supported, &enabled) == S_OK &&
                  enabled == INTERFACESAFE_FOR_UNTRUSTED_DATA,
              "safety for untrusted data is not granted");
        // Names both options and wants just the caller one on. The data option alone could be
        // changed, but the request as a whole has to fail.
        Check(safety->SetInterfaceSafetyOptions(
                  iid, INTERFACESAFE_FOR_UNTRUSTED_DATA | INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                  INTERFACESAFE_FOR_UNTRUSTED_CALLER) == E_FAIL,
              "safety for untrusted callers is granted on a persistence interface");
        // Turns the option off again. The next interface is expected to start with nothing
        // enabled, even if the control kept one state for them together.
        safety->SetInterfaceSafetyOptions(iid, INTERFACESAFE_FOR_UNTRUSTED_DATA, 0);
    }
    Check(
        safety->GetInterfaceSafetyOptions(IID_IClassFactory, &supported, &enabled) == E_NOINTERFACE,
        "an interface the control does not have is answered");
    safety->Release();
}

// Each method's help string in the type library tells every argument by
// name; a client may call the methods with named arguments, in any order
// and after positional ones.
VARIANT R8V(double r) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = r;
    return v;
}

HRESULT CallNamed(IDispatch* control, std::vector<std::wstring> names, std::vector<VARIANT> args,
                  UINT positional, VARIANT* result, std::vector<DISPID>* ids = nullptr) {
    // args: positional ones first to last, then the named ones in the order
    // of names[1 ..].
    std::vector<LPOLESTR> list;
    // The pointers lead into the strings of names, which must stay unchanged until the lookup has
    // returned.
    for (std::wstring& n : names) list.push_back(n.data());
    std::vector<DISPID> got(names.size(), 0);
    // names[0] is the method and the rest its parameters; one lookup resolves them together, and
    // the parameter ids then serve as the named ids of the call.
    HRESULT hr = control->GetIDsOfNames(IID_NULL, list.data(), static_cast<UINT>(list.size()),
                                        LOCALE_USER_DEFAULT, got.data());
    // Handed out on failure too, so a caller can see which name was not resolved.
    if (ids) *ids = got;
    if (SUCCEEDED(hr)) {
        // Named arguments come first in rgvarg, then the positional ones last
        // first.
        std::vector<VARIANT> rg(args.begin() + positional, args.end());
        // Skips the named ones from the back, then takes the positional ones last first. For {5,
        // 0} with one positional argument and the name m, rg becomes {0, 5}: m = 0 in front, the
        // id 5 behind it.
        rg.insert(rg.end(), args.rbegin() + static_cast<long>(args.size() - positional),
                  args.rend());
        std::vector<DISPID> named(got.begin() + 1, got.end());
        DISPPARAMS params{rg.data(), named.data(), static_cast<UINT>(rg.size()),
                          static_cast<UINT>(named.size())};
        hr = control->Invoke(got[0], IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                             result, nullptr, nullptr);
    }
    // rg holds shallow copies, so clearing args frees each value once, also when the lookup failed
    // and nothing was called.
    for (VARIANT& a : args) VariantClear(&a);
    return hr;
}

void CheckNamesAndHelp(IDispatch* control) {
    ITypeInfo* info = nullptr;
    Check(SUCCEEDED(control->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) && info,
          "no type information");
    if (!info) return;
    const char* methods[] = {"addIC2Container", "getICValue",     "setICValue",   "getICString",
                             "setICString",     "getICArraySize", "getICArrayX0", "getICArrayDT",
                             "getICArray",      "setICArray"};
    for (const char* m : methods) {
        std::wstring name = Wide(m);
        LPOLESTR list[] = {name.data()};
        MEMBERID id = 0;
        BSTR doc = nullptr;
        Check(SUCCEEDED(info->GetIDsOfNames(list, 1, &id)) &&
                  SUCCEEDED(info->GetDocumentation(id, nullptr, &doc, nullptr, nullptr)) && doc &&
                  SysStringLen(doc) > 20,
              "a method has no help string");
        // The first name is the method's own, the parameters follow. Twelve places are enough for
        // addIC2Container, which has ten arguments and so gives eleven names.
        BSTR params[12] = {};
        UINT n = 0;
        info->GetNames(id, params, 12, &n);
        for (UINT i = 1; i < n; ++i) {
            // The spaces at both ends let the test below look at the character before and after a
            // match without leaving the text.
            const std::wstring text = doc ? std::wstring(L" ") + doc + L" " : std::wstring();
            const std::wstring word = params[i];
            bool told = false;
            // Looks for the name as a word of its own: the parameter m is not told by the m in
            // "number". One such place is enough.
            for (std::size_t at = text.find(word); at != std::wstring::npos;
                 at = text.find(word, at + 1))
                told = told || (!iswalnum(text[at - 1]) && !iswalnum(text[at + word.size()]));
            if (!told) std::fprintf(stderr, "control_hosting: %s: %ls\n", m, word.c_str());
            Check(told, "a method's help string does not tell one of its arguments");
            SysFreeString(params[i]);
        }
        SysFreeString(params[0]);
        SysFreeString(doc);
    }
    info->Release();

    constexpr int kMeter = 5;  // of kPanelICs
    VARIANT r;
    VariantInit(&r);
    // All named, out of order; then positional and named.
    Check(SUCCEEDED(CallNamed(control, {L"setICValue", L"v", L"m", L"ID"},
                              {R8V(55), I4V(0), I4V(kMeter)}, 0, &r)),
          "a call with named arguments fails");
    VariantClear(&r);
    // Reading 55 back shows that the shuffled arguments of the call before landed where their
    // names say.
    Check(SUCCEEDED(CallNamed(control, {L"getICValue", L"m"}, {I4V(kMeter), I4V(0)}, 1, &r)) &&
              r.vt == VT_R8 && r.dblVal == 55,
          "named arguments do not reach their parameters");
    VariantClear(&r);
    std::vector<DISPID> ids;
    // getICValue itself has the DISPID 2, and a parameter's id is its position, so m is 1. The
    // unknown name yields DISPID_UNKNOWN without spoiling the ids before it.
    Check(CallNamed(control, {L"getICValue", L"m", L"channel"}, {I4V(kMeter), I4V(0), I4V(0)}, 1,
                    &r, &ids) == DISP_E_UNKNOWNNAME &&
              ids.size() == 3 && ids[0] == 2 && ids[1] == 1 && ids[2] == DISPID_UNKNOWN,
          "an argument name the method does not have is not refused");
    // m is the one left out; id and v alone must not be filled up with a default.
    Check(CallNamed(control, {L"setICValue", L"id", L"v"}, {I4V(kMeter), R8V(1)}, 0, &r) ==
              DISP_E_PARAMNOTOPTIONAL,
          "a call without one of its arguments is not refused");
    Check(CallNamed(control, {L"getICValue", L"id", L"id"}, {I4V(kMeter), I4V(kMeter)}, 0, &r) ==
              DISP_E_PARAMNOTFOUND,
          "an argument given twice is not refused");
    // Two positional arguments already fill id and m, so the named m is a third for two
    // parameters.
    Check(CallNamed(control, {L"getICValue", L"m"}, {I4V(kMeter), I4V(0), I4V(0)}, 2, &r) ==
              DISP_E_BADPARAMCOUNT,
          "too many arguments are not refused");
}

// An EDIT with the largest font size a script can give: held to the bound.
void CheckHugeEditFont(IDispatch* control, HWND hwnd) {
    constexpr int kId = 50;
    Check(SUCCEEDED(Add(control, "EDIT", kId, {"20,500,200,30", "65535,0,0", "0123456789abcd"})),
          "the EDIT was not added");
    HWND edit = GetDlgItem(hwnd, kId);
    LOGFONTA lf{};
    // Asks the window for the font it really uses. If there were none, lf would stay zero and the
    // check below would fail.
    GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    // A negative lfHeight gives the height of the characters in pixels, without the leading, so
    // the bound of 1024 reads as -1024.
    Check(lf.lfHeight == -1024, "the EDIT's font size 65535 is not held to 1024 pixels");
    Check(StringOf(control, kId) == "0123456789abcd", "the EDIT lost its text");
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    constexpr int kRepaints = 5;
    for (int i = 0; i < kRepaints; ++i)
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&t1);
    // The mean of the repaints, printed without a limit to pass: 2,500,000 ticks at 10,000,000 a
    // second are 250 ms, shown as 50.0 for one of five.
    std::printf("control_hosting: a repaint with an EDIT at font size 65535: %.1f ms\n",
                1000.0 * static_cast<double>(t1.QuadPart - t0.QuadPart) /
                    static_cast<double>(f.QuadPart) / kRepaints);
    DestroyWindow(edit);
    Pump();
}

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return of MAX_PATH means the path was cut off; it is dropped. The search for a separator
    // then finds none, npos + 1 wraps to 0, and the result is an empty folder.
    std::string s(path, n < MAX_PATH ? n : 0);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

}  // namespace

// The panel of every kind in the control, as this prefix's resolution shows
// it: FOLDER\\panel.ppm (and .ics), FOLDER\\dpi.txt the resolution. The
// process declares itself aware of the resolution: the system does not
// scale its windows, and the panel keeps its pixels (kPanelDotsPerInch).
int PanelAtThisResolution(const std::string& folder, const std::string& ocx) {
    // Must run before the process creates a window, as the setting can no longer be relied on
    // afterwards.
    SetProcessDPIAware();
    // CheckUserRegistration is not run in this mode, so the control has to be registered here
    // before it can be created by its ProgID.
    Check(Regsvr32("", ocx) == 0, "regsvr32 fails");
    if (FAILED(OleInitialize(nullptr))) return 1;
    AtlHosted hosted;
    if (!HostInAtl(kProgId, kPanelWidth, kPanelHeight, &hosted, "control_hosting")) return 1;
    HWND host = hosted.host, hwnd = hosted.window;
    IDispatch* control = hosted.control;
    // The picture files must exist before the loop adds the Image instruments that name them.
    if (!hwnd || !WritePanelPictures(folder)) return 1;
    for (const PanelIC& ic : kPanelICs) {
        std::vector<std::string> p;
        // Unused places in the table are null and become empty texts, since a std::string cannot
        // be made from a null pointer.
        for (const char* s : ic.p) p.emplace_back(s ? s : "");
        // For an Image the second text is a file name, which the table gives relative to the
        // folder.
        if (std::string(ic.key) == "Image") p[1] = folder + p[1];
        Check(SUCCEEDED(Add(control, ic.key, ic.id, p)), "an instrument was not added");
    }
    // Has the panel painted completely before its picture is written to the file.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    Check(WriteControlPicture(hwnd, kPanelWidth, kPanelHeight, folder + "panel.ppm"),
          "cannot write the picture");
    HDC screen = GetDC(nullptr);
    if (std::FILE* f = std::fopen((folder + "dpi.txt").c_str(), "w")) {
        std::fprintf(f, "%d\n", GetDeviceCaps(screen, LOGPIXELSY));
        std::fclose(f);
    }
    ReleaseDC(nullptr, screen);
    // The interface is given up before the host window goes, and both before OLE is closed, since
    // the control must not be called after that.
    control->Release();
    DestroyWindow(host);
    Pump();
    OleUninitialize();
    Regsvr32("/u", ocx);
    return g_failures ? 1 : 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) == "--panel")
        return PanelAtThisResolution(std::string(argv[1]) + "\\", ProgramFolder() + "Velmora.ocx");
    if (argc != 2) {
        std::fprintf(stderr, "usage: control_hosting FOLDER [--panel]\n");
        return 1;
    }
    // The separator is added here because file names are appended directly from now on.
    const std::string folder = std::string(argv[1]) + "\\";
    g_folder = folder;
    const std::string ocx = ProgramFolder() + "Velmora.ocx";
    // Comes first because it needs a registry without the control's keys, and it leaves behind the
    // registration that HostInAtl needs.
    CheckUserRegistration(ocx);
    // If the module does not load, Export returns null and the check below reports it without a
    // call.
    HMODULE module = LoadLibraryA(ocx.c_str());
    using InstallFn = HRESULT(__stdcall*)(BOOL, LPCWSTR);
    auto install = Export<InstallFn>(module, "DllInstall");
    Check(install && install(TRUE, L"machine-or-so") == E_INVALIDARG,
          "DllInstall takes a command line it does not know");

    // The early returns from here on leave the control registered; the next run starts by removing
    // such keys.
    if (FAILED(OleInitialize(nullptr))) return 1;
    AtlHosted hosted;
    if (!HostInAtl(kProgId, kPanelWidth, kPanelHeight, &hosted, "control_hosting")) return 1;
    HWND host = hosted.host, hwnd = hosted.window;
    IDispatch* control = hosted.control;
    // Looks up the module already loaded in the process without loading it anew. The hook has to
    // be in place before CheckFocusAndKeys, which compares the commands it receives.
    auto setHook = Export<HRESULT(__stdcall*)(void(__stdcall*)(const char*))>(
        GetModuleHandleA("Velmora.ocx"), "VelmoraSetCommandHook");
    Check(hwnd && setHook && setHook(&OnCommand) == S_OK, "the control has no window or host");
    if (!WritePanelPictures(folder)) {
        std::fprintf(stderr, "control_hosting: cannot write the picture files\n");
        return 1;
    }
    for (const PanelIC& ic : kPanelICs) {
        std::vector<std::string> p;
        for (const char* s : ic.p) p.emplace_back(s ? s : "");
        if (std::string(ic.key) == "Image") p[1] = folder + p[1];
        Check(SUCCEEDED(Add(control, ic.key, ic.id, p)), "an instrument was not added");
    }
    // Needs the panel's own EDIT as the first in the Tab order, hence after the loop that adds the
    // instruments.
    CheckFocusAndKeys(control, hwnd);
    CheckDrawing(control, hwnd, host);
    CheckVerbs(control);
    CheckPersistence(control);
    CheckClassInfoAndQuickActivate(control);
    CheckSafety(control);
    // Leaves the meter at 55. This does not disturb CheckDrawing, which has already run and takes
    // its own reference.
    CheckNamesAndHelp(control);
    CheckHugeEditFont(control, hwnd);

    control->Release();
    DestroyWindow(host);
    Pump();
    OleUninitialize();
    // Checked here, unlike in the panel mode: unregistering has to succeed, and the registry is
    // read once more to see that it left nothing.
    Check(Regsvr32("/u", ocx) == 0, "regsvr32 /u fails");
    Check(Registered(HKEY_LOCAL_MACHINE).empty(), "regsvr32 /u leaves keys");
    return g_failures ? 1 : 0;
}
