// The instruments in a window: a container window of the class library, the
// ICs created by the factory as its child windows, values set and read back
// through the command protocol, and the painted panel read back from the
// screen. The same source builds over our platform layer (a headless display)
// and over the real Win32 (under Wine), so the two pictures can be compared.
//   panel OUT.ppm    builds the panel, checks the values, writes its pixels
//                    (and the Image instruments' picture files beside them)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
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

bool WritePpm(const std::vector<std::uint32_t>& pixels, int w, int h, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (std::uint32_t p : pixels) {
        const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF),
                             static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p & 0xFF)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

// The client area as it is on the screen, top-down 0x00RRGGBB.
std::vector<std::uint32_t> ReadClient(HWND hwnd, int w, int h) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    HDC screen = win::GetDC(hwnd);
    HDC mem = win::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = win::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = win::SelectObject(mem, dib);
    win::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // Deselecting the bitmap also completes any drawing GDI still holds.
    win::SelectObject(mem, old);
    auto* src = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = src[i] & 0xFFFFFF;
    win::DeleteObject(dib);
    win::DeleteDC(mem);
    win::ReleaseDC(hwnd, screen);
    return pixels;
}

void Pump() {
    PumpPanelDisplay();
    MSG msg;
    while (win::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
    }
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A bottom-up BMP of w x h at 24 or 1 bits a pixel with a 40-byte header;
// `colour` gives each pixel of the 24-bit one (x, y from the top left).
template <typename Colour>
std::vector<std::uint8_t> MakeBmp(int w, int h, int bits, Colour colour) {
    const int stride = (w * bits + 31) / 32 * 4;
    const int palette = bits == 1 ? 8 : 0;
    const std::size_t offset = 54 + palette;
    std::vector<std::uint8_t> b(offset + static_cast<std::size_t>(stride) * h, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, static_cast<std::uint32_t>(offset));
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    if (bits == 1) put32(58, 0xFFFFFF);  // black, white
    if (bits == 24) {
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = colour(x, h - 1 - row);
                std::uint8_t* p = &b[offset + static_cast<std::size_t>(row) * stride + 3 * x];
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
            }
        }
    }
    return b;
}

// The Image instruments' files in folder (ending with a separator, or empty).
bool WritePanelPictures(const std::string& folder) {
    // 21 x 15 pixels, each of its own colour, stretched to 84 x 58.
    auto shown = MakeBmp(21, 15, 24, [](int x, int y) -> std::uint32_t {
        return static_cast<std::uint32_t>(x * 12) << 16 | static_cast<std::uint32_t>(y * 17) << 8 |
               static_cast<std::uint32_t>((x ^ y) * 8);
    });
    // 4100 x 4100 is 16 810 000 pixels, more than the 2^24 a decoder takes:
    // a whole, valid file (2 MB at one bit a pixel) that only the size
    // check refuses.
    auto huge = MakeBmp(4100, 4100, 1, [](int, int) { return 0u; });
    return WriteFile(folder + "panel_picture.bmp", shown) &&
           WriteFile(folder + "panel_picture.jpg",
                     std::vector<std::uint8_t>(std::begin(kPanelJpeg), std::end(kPanelJpeg))) &&
           WriteFile(folder + "panel_huge.bmp", huge);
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
    for (const PanelIC& ic : kPanelICs) {
        // An Image's picture is the file of that name in the output folder.
        const bool image = std::string(ic.key) == "Image";
        const std::string picture = image ? folder + ic.p[2] : std::string();
        DispatchAddIC2Container(panel, panel.m_nICCount, panel.m_ICIds, ic.key, ic.id, ic.p[0],
                                ic.p[1], image ? picture.c_str() : ic.p[2], ic.p[3], ic.p[4],
                                ic.p[5], ic.p[6], ic.p[7]);
    }
    Check(panel.m_nICCount == static_cast<int>(std::size(kPanelICs)), "not every IC was added");
    for (const PanelIC& ic : kPanelICs)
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
    std::vector<std::uint32_t> pixels = ReadClient(panel.m_hWnd, kPanelWidth, kPanelHeight);
    if (!WritePpm(pixels, kPanelWidth, kPanelHeight, argv[1])) {
        std::fprintf(stderr, "panel: cannot write %s\n", argv[1]);
        return 1;
    }
    // Where each IC is, for the comparison: "id x y width height hasText" of
    // its window, then "x y width height" of its client area.
    std::ofstream places(std::string(argv[1]) + ".ics", std::ios::binary);
    for (const PanelIC& ic : kPanelICs) {
        HWND hwnd = win::GetDlgItem(panel.m_hWnd, ic.id);
        RECT rc{}, client{};
        win::GetWindowRect(hwnd, &rc);
        win::GetClientRect(hwnd, &client);
        POINT origin{rc.left, rc.top}, clientOrigin{0, 0};
        win::ScreenToClient(panel.m_hWnd, &origin);
        win::ClientToScreen(hwnd, &clientOrigin);
        win::ScreenToClient(panel.m_hWnd, &clientOrigin);
        places << ic.id << " " << origin.x << " " << origin.y << " " << (rc.right - rc.left) << " "
               << (rc.bottom - rc.top) << " " << (ic.hasText ? 1 : 0) << " " << clientOrigin.x
               << " " << clientOrigin.y << " " << client.right << " " << client.bottom << "\n";
    }
    Check(static_cast<bool>(places), "cannot write the places of the ICs");
    panel.DestroyWindow();
    SetMatlabHost(nullptr);
    return g_failures ? 1 : 0;
}
