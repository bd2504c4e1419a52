// The Image instrument's file dialog on Win32: a click on an Image of mode 2
// opens the system's common file-open dialog with the instrument's filter;
// a confirmed file is loaded and shown, a cancel changes nothing, and the
// process's working folder stays where it was. The "user" is a timer that
// runs inside the dialog's own message loop, reads its filter list and
// answers it through its controls.
//   image_dialog FOLDER    (a folder the program may write its pictures to)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "host/embedded/embedded_host.h"
#include "platform/user/afx.h"

namespace {

// The dialog's controls (the system's explorer-style template).
constexpr int kFileTypeList = 0x470;  // cmb1
constexpr int kFileNameBox = 0x47C;   // cmb13
constexpr int kFileNameEdit = 0x480;  // edt1, in older layouts

class Container : public win::CWnd, public ICContainerOps {
  public:
    int m_nICCount = 0;
    int m_ICIds[kMaxICCount] = {};
    void SendICCommand(int id, int code, int lParam) override {
        ::SendDlgItemMessageA(m_hWnd, id, WM_COMMAND, static_cast<WPARAM>(code), lParam);
    }
    void RepaintContainer() override { ::RedrawWindow(m_hWnd, nullptr, nullptr, kRepaintFlags); }
    HWND GetContainerWindow() const override { return m_hWnd; }
    void OnPaint() override {
        win::CPaintDC dc(this);
        DispatchRefreshICs(*this, m_nICCount, m_ICIds);
    }
};

int g_failures = 0;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "image_dialog: %s\n", what);
        ++g_failures;
    }
}

// What the timer does when it finds the dialog.
struct Answer {
    std::string path;  // typed into the file name; empty: Cancel
    bool found = false;
    std::vector<std::string> fileTypes;
} g_answer;

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM out) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (std::string(name) == "#32770" && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindEdit(HWND hwnd, LPARAM out) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (lstrcmpiA(name, "Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(out) = hwnd;
    return FALSE;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    KillTimer(nullptr, timer);
    g_answer.found = true;
    HWND types = GetDlgItem(dialog, kFileTypeList);
    const LRESULT count = types ? SendMessageA(types, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count && i < 16; ++i) {
        char text[256] = {};
        if (SendMessageA(types, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        g_answer.fileTypes.push_back(text);
    }
    if (g_answer.path.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The file name box holds its edit field some levels down.
    HWND edit = nullptr;
    if (HWND box = GetDlgItem(dialog, kFileNameBox))
        EnumChildWindows(box, FindEdit, reinterpret_cast<LPARAM>(&edit));
    if (!edit) edit = GetDlgItem(dialog, kFileNameEdit);
    if (edit) SetWindowTextA(edit, g_answer.path.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Clicks the instrument, as the user does; the timer answers the dialog.
void ClickWithAnswer(HWND ic, const std::string& path) {
    g_answer = Answer{};
    g_answer.path = path;
    SetTimer(nullptr, 0, 50, AnswerDialog);
    SendMessageA(ic, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(ic, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
}

// A 24-bit BMP of one colour (0x00RRGGBB).
bool WriteBmp(const std::string& path, int w, int h, std::uint32_t colour) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(stride) * h, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &b[54 + static_cast<std::size_t>(y) * stride + 3 * x];
            p[0] = colour & 0xFF;
            p[1] = (colour >> 8) & 0xFF;
            p[2] = (colour >> 16) & 0xFF;
        }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

// The colour at (x, y) of a window's client area as it shows, 0x00BBGGRR.
COLORREF PixelOf(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

std::string WorkingFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

}  // namespace

// Ends the process when a dialog that no answer closes would hang the run
// (a thread routine: WINAPI, __stdcall on 32-bit Windows).
DWORD WINAPI Watchdog(LPVOID) {
    Sleep(60000);
    std::fprintf(stderr, "image_dialog: a dialog did not close within 60 s\n");
    ExitProcess(2);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: image_dialog FOLDER\n");
        return 1;
    }
    // The dialog takes a typed path in the system's own form only.
    std::string folder = std::string(argv[1]) + "\\";
    for (char& c : folder)
        if (c == '/') c = '\\';
    // A dialog that no answer closes must not hang the test run.
    CreateThread(nullptr, 0, &Watchdog, nullptr, 0, nullptr);
    const std::string picture = folder + "chosen.bmp";
    if (!WriteBmp(picture, 8, 8, 0x2080C0)) {
        std::fprintf(stderr, "image_dialog: cannot write %s\n", picture.c_str());
        return 1;
    }
    EmbeddedMatlabHost host;
    SetMatlabHost(&host);
    Container panel;
    if (!panel.CreateEx(0, nullptr, "images", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300,
                        200, nullptr, nullptr)) {
        std::fprintf(stderr, "image_dialog: cannot create the container window\n");
        return 1;
    }
    // Mode 2 (p2 left empty) with a path that names no file: the outline.
    DispatchAddIC2Container(panel, panel.m_nICCount, panel.m_ICIds, "Image", 5, "20,20,80,60", "",
                            "no-such-picture.bmp", "", "", "", "", "");
    // Mode 1: a click opens nothing.
    DispatchAddIC2Container(panel, panel.m_nICCount, panel.m_ICIds, "Image", 6, "120,20,80,60", "0",
                            "no-such-picture.bmp", "", "", "", "", "");
    HWND image = GetDlgItem(panel.m_hWnd, 5);
    Check(image != nullptr, "the Image has no window");
    const std::string before = WorkingFolder();

    // Cancel: the dialog offered the two file types; nothing changes.
    ClickWithAnswer(image, "");
    Check(g_answer.found, "a click on a mode-2 Image opened no dialog");
    Check(g_answer.fileTypes == std::vector<std::string>{"BMP Files (*.bmp)", "JPEG Files (*.jpg)"},
          "the dialog does not offer the BMP and JPEG file types");
    Check(DispatchGetICString(panel, 5, 2) == "no-such-picture.bmp", "a cancel changed the path");
    Check(PixelOf(image, 40, 30) != RGB(0x20, 0x80, 0xC0), "a cancel loaded a picture");

    // A chosen file is loaded and shown.
    ClickWithAnswer(image, picture);
    Check(g_answer.found, "the second click opened no dialog");
    const std::string chosen = DispatchGetICString(panel, 5, 2);
    Check(lstrcmpiA(chosen.c_str(), picture.c_str()) == 0,
          "the chosen path is not the Image's path");
    Check(PixelOf(image, 40, 30) == RGB(0x20, 0x80, 0xC0), "the chosen picture is not shown");
    Check(WorkingFolder() == before, "the dialog changed the working folder");

    // Mode 1 opens no dialog: the timer finds none.
    g_answer = Answer{};
    SendMessageA(GetDlgItem(panel.m_hWnd, 6), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    Check(!g_answer.found, "a click on a mode-1 Image opened a dialog");

    panel.DestroyWindow();
    SetMatlabHost(nullptr);
    DeleteFileA(picture.c_str());
    if (!g_failures) std::printf("image_dialog: the file dialog chose, cancelled and loaded\n");
    return g_failures ? 1 : 0;
}
