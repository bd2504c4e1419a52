// The instruments in a window: a container window of the class library, the
// ICs created by the factory as its child windows, values set and read back
// through the command protocol, and the painted panel read back from the
// screen. The same source builds over our platform layer (a headless display)
// and over the real Win32 (under Wine), so the two pictures can be compared.
//   panel OUT.ppm    builds the panel, checks the values, writes its pixels
//                    (and the Image instruments' picture files beside them)
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "control_picture.h"
#include "host/embedded/embedded_host.h"
#include "panel_calls.h"
#include "panel_display.h"
#include "panel_pictures.h"
#include "platform/user/afx.h"

using namespace win;

namespace {

// The container: a plain window of the class library that, as the control's
// window does, asks every IC to refresh itself when it paints.
class PanelWindow : public CWnd, public ICContainerOps {
  public:
    int m_nICCount = 0;
    int m_ICIds[kMaxICCount] = {};

    void SendICCommand(int id, int code, int lParam) override {
        win::SendDlgItemMessageA(m_hWnd, id, WM_COMMAND, static_cast<WPARAM>(code), lParam);
    }
    void RepaintContainer() override { win::RedrawWindow(m_hWnd, nullptr, nullptr, kRepaintFlags); }
    HWND GetContainerWindow() const override { return m_hWnd; }

    void OnPaint() override {
        CPaintDC dc(this);
        DispatchRefreshICs(*this, m_nICCount, m_ICIds);
    }
    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect rc;
        GetClientRect(&rc);
        dc->FillSolidRect(&rc, RGB(255, 255, 255));
        return TRUE;
    }
};

void Pump() {
    PumpPanelDisplay();
    MSG msg;
    while (win::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
    }
}

// The folder part of a path, separator included ("" for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int g_failures = 0;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "panel: %s\n", what);
        ++g_failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: panel OUT.ppm\n");
        return 1;
    }
    StartPanelDisplay();
    EmbeddedMatlabHost host;
    SetMatlabHost(&host);
    PanelWindow panel;
    if (!panel.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                        kPanelWidth, kPanelHeight, nullptr, nullptr)) {
        std::fprintf(stderr, "panel: cannot create the container window\n");
        return 1;
    }
    const std::string folder = FolderOf(argv[1]);
    if (!WritePanelPictures(folder)) {
        std::fprintf(stderr, "panel: cannot write the picture files\n");
        return 1;
    }
    for (const PanelIC& ic : PanelICs()) {
        // An Image's picture is the file of that name in the output folder.
        const bool image = std::string(ic.key) == "Image";
        const std::string picture = image ? folder + ic.p[2] : std::string();
        DispatchAddIC2Container(panel, panel.m_nICCount, panel.m_ICIds, ic.key, ic.id, ic.p[0],
                                ic.p[1], image ? picture.c_str() : ic.p[2], ic.p[3], ic.p[4],
                                ic.p[5], ic.p[6], ic.p[7]);
    }
    Check(panel.m_nICCount == static_cast<int>(PanelICs().size()), "not every IC was added");
    for (const PanelIC& ic : PanelICs())
        Check(win::GetDlgItem(panel.m_hWnd, ic.id) != nullptr, "an IC has no child window");
    for (const PanelValue& v : kPanelValues) {
        DispatchSetICValue(panel, v.id, v.m, v.v);
        Check(DispatchGetICValue(panel, v.id, v.m) == v.v, "a value does not read back");
    }
    // An Image gives its picture's path back on channel 2.
    Check(DispatchGetICString(panel, 25, 2) == folder + "panel_picture.jpg",
          "an Image does not give its path back");
    // The Button's caption goes and comes back through the text block.
    DispatchSetICString(panel, 7, 0, "Run/Stop");
    Check(DispatchGetICString(panel, 7, 0) == "Run/Stop", "a string does not read back");
    DispatchSetICString(panel, 7, 0, "Off/On");
    // A click toggles the Button and runs its command through the host; a
    // second click toggles it back.
    HWND button = win::GetDlgItem(panel.m_hWnd, 7);
    for (double expected : {1.0, 0.0}) {
        win::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 18));
        win::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(45, 18));
        Pump();
        Check(DispatchGetICValue(panel, 7, 0) == expected, "a click does not toggle the Button");
    }
    Check(host.RecordedCommands() == std::vector<std::string>{"toggled", "toggled"},
          "the Button's command did not run once a click");
    win::RedrawWindow(panel.m_hWnd, nullptr, nullptr, kRepaintFlags | RDW_ALLCHILDREN);
    Pump();
    PumpPanelDisplay();
    // The picture and where each IC is, for the comparison.
    if (!WriteControlPicture(panel.m_hWnd, kPanelWidth, kPanelHeight, argv[1])) {
        std::fprintf(stderr, "panel: cannot write %s\n", argv[1]);
        return 1;
    }
    panel.DestroyWindow();
    SetMatlabHost(nullptr);
    return g_failures ? 1 : 0;
}
