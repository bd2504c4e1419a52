// velmora-gallery [out.png]: builds panels with every style and mode of the
// instruments on a headless display and writes their pictures: out.png
// (LED / Progress, Meter, Button, WaveForm), out-2.png (the other indicators,
// input controls, views and decorations) and out-3.png (the shaped buttons).
// It fails when a kind of the description is on no page.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "container/kind_description.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

using namespace win;

namespace {

constexpr int kPanelWidth = 1080;
constexpr int kPanelHeight = 800;
constexpr int kFace = 0x00A0A0;  // an olive face for the buttons

// The kinds the pages show: every kind of the description must be among
// them, or the gallery fails.
std::set<std::string>& Shown() {
    static std::set<std::string> shown;
    return shown;
}

int AddIC(CVelmoraCtrl& c, const char* key, int id, const char* p1, const char* p2, const char* p3,
          const char* p4, const char* p5, const char* p6, const char* p7, const char* p8) {
    if (const KindDescription* kind = FindKindDescription(key)) Shown().insert(kind->key);
    return c.addIC2Container(key, id, p1, p2, p3, p4, p5, p6, p7, p8);
}

void AddLeds(CVelmoraCtrl& c) {
    AddIC(c, "LED", 1, "10,10,204,64", "0,10,6,1", "3.5", "", "", "", "", "");
    AddIC(c, "LED", 2, "224,10,204,64", "1,14,6,0", "3.5", "", "", "", "", "");
    AddIC(c, "Progress", 3, "438,10,212,40", "1,12,0,15", "42.9", "", "", "", "", "");
    AddIC(c, "Progress", 4, "438,56,204,64", "0,0,11,6", "-12.5", "", "", "", "", "");
    AddIC(c, "Progress", 5, "660,10,160,70", "2,9,12,7", "65", "", "", "", "", "");
    AddIC(c, "Progress", 6, "830,10,70,150", "3,9,10,7", "65", "", "", "", "", "");
    AddIC(c, "LED", 7, "10,84,144,64", "3,14,4,1", "1234567.25", "", "", "", "", "");
}

void AddMeters(CVelmoraCtrl& c) {
    // R = 140 / 2 - 8 = 62 for every style; the windows differ by style.
    const int x[7] = {10, 160, 260, 360, 510, 660, 745};
    for (int s = 0; s < 7; ++s) {
        std::string p1 = std::to_string(x[s]) + ",170,140,140";
        std::string p2 =
            "8,8," + std::string(s == 3 ? "14" : "15") + ",1,12,1,1," + std::to_string(s);
        AddIC(c, "Meter", 20 + s, p1.c_str(), p2.c_str(), "0,100,65,10,12,6,1", "", "", "", "", "");
    }
    // Borders 2 and 3, and a scale without extent.
    AddIC(c, "Meter", 27, "830,170,110,110", "6,6,14,1,12,1,2,4", "0,1,0.25,11,13,4,2", "", "", "",
          "", "");
    AddIC(c, "Meter", 28, "830,250,110,110", "6,6,14,5,9,1,1,4", "-50,50,10,10,12,4,3", "", "", "",
          "", "");
    AddIC(c, "Meter", 29, "950,170,110,110", "6,6,15,1,12,1,1,4", "", "", "", "", "", "");
}

void AddButtons(CVelmoraCtrl& c) {
    struct B {
        int style;
        int w, h;
        const char* label;
    };
    const B buttons[7] = {{0, 90, 36, "Off/On"}, {1, 90, 36, "Push"}, {2, 36, 70, ""},
                          {3, 70, 36, ""},       {4, 80, 50, ""},     {5, 40, 80, ""},
                          {6, 80, 40, ""}};
    for (int state = 0; state < 2; ++state) {
        int x = 10;
        for (const B& b : buttons) {
            const int id = 40 + state * 10 + b.style;
            std::string p1 = std::to_string(x) + "," + std::to_string(330 + state * 95) + "," +
                             std::to_string(b.w) + "," + std::to_string(b.h);
            std::string p4 = std::to_string(b.style) + "," + std::to_string(kFace) + ",0,2";
            AddIC(c, "Button", id, p1.c_str(), "11,1,1", b.label, p4.c_str(), "", "", "", "");
            c.setICValue(id, 0, state);
            x += b.w + 12;
        }
    }
}

void AddWaveForms(CVelmoraCtrl& c, EmbeddedMatlabHost& host) {
    AddIC(c, "WaveForm", 60, "10,530,305,200", "40,0,100,15,1,9", "-100,100", "", "", "", "", "");
    AddIC(c, "WaveForm", 61, "330,530,405,200", "40,1,1000,0,10,11", "-1,1", "", "", "", "", "");
    AddIC(c, "WaveForm", 62, "750,530,305,200", "40,0,100,14,5,12", "0,10", "", "", "", "", "");
    std::vector<double> a(300), b(1000), d(40);
    for (int i = 0; i < 300; ++i) a[i] = 80 * std::sin(i * 0.05) * std::exp(-i * 0.004);
    for (int i = 0; i < 1000; ++i) b[i] = std::sin(i * 0.03) * std::cos(i * 0.002);
    for (int i = 0; i < 40; ++i) d[i] = 5 + 4 * std::sin(i * 0.3);
    host.SetRowVector("a", a);
    host.SetRowVector("b", b);
    host.SetRowVector("d", d);
    c.setICArray(60, 0, 300, "a", 0.01, 0);
    c.setICArray(61, 0, 1000, "b", 0.001, 2);
    c.setICArray(62, 0, 40, "d", 1, 0);  // 40 samples in mode 0: 40 pixels of trace
}

// A white-to-blue 64 x 48 picture with a red frame, for the Image IC.
std::string WritePicture(const std::string& path) {
    const int w = 64, h = 48, stride = w * 3;
    std::vector<unsigned char> b(54 + static_cast<std::size_t>(stride) * h);
    auto put32 = [&](std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<unsigned>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + static_cast<std::size_t>(y) * stride + 3 * x];
            const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            p[0] = frame ? 0 : 255;  // blue
            p[1] = frame ? 0 : static_cast<unsigned char>(255 - x * 3);
            p[2] = frame ? 255 : static_cast<unsigned char>(255 - x * 3);
        }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return path;
}

void AddEntries(CVelmoraCtrl& c, const std::string& picture) {
    AddIC(c, "COMBOX", 100, "10,10,90,24", "10,0,0,2", "10,20,50", "", "", "", "", "");
    AddIC(c, "COMBOX", 101, "110,10,120,24", "12,1,1,0", "Low,High", "", "", "", "", "");
    AddIC(c, "EDIT", 102, "10,44,120,24", "16,0,0", "12.5", "", "", "", "", "");
    AddIC(c, "EDIT", 103, "140,44,120,24", "18,0,1", "bold text", "", "", "", "", "");
    AddIC(c, "Image", 104, "10,80,96,72", "0", picture.c_str(), "", "", "", "", "");
    AddIC(c, "Image", 105, "116,80,48,72", "1", picture.c_str(), "", "", "", "", "");
    AddIC(c, "Image", 106, "174,80,64,48", "1", "", "", "", "", "", "");
}

void AddDecorations(CVelmoraCtrl& c) {
    AddIC(c, "Arrow", 110, "260,10,100,20", "12,1,1,0", "", "", "", "", "", "");
    AddIC(c, "Arrow", 111, "260,40,100,20", "12,2,0,0", "", "", "", "", "", "");
    AddIC(c, "Arrow", 112, "260,70,100,20", "12,1,1,1", "", "", "", "", "", "");
    const char* frames[4] = {"0,2", "1,2", "2,4", "3,4"};
    for (int i = 0; i < 4; ++i) {
        const std::string p1 = std::to_string(400 + 105 * i) + ",10,95,60";
        AddIC(c, "EdgeLine", 113 + i, p1.c_str(), frames[i], "", "", "", "", "", "");
    }
    AddIC(c, "Font", 117, "400,80,160,48", "12,1,0", "Voltage", "0,7,0,1", "", "", "", "");
    AddIC(c, "Font", 118, "570,80,160,48", "14,1,1", "Bold", "0,7,0,1", "", "", "", "");
    AddIC(c, "Font", 119, "830,10,48,140", "12,1,0", "Volts", "1,7,0,1", "", "", "", "");
    AddIC(c, "Font", 120, "890,10,48,140", "12,1,0", "Amps", "2,7,0,1", "", "", "", "");
}

void AddKnobsAndMeters(CVelmoraCtrl& c) {
    for (int s = 0; s < 4; ++s) {
        const std::string p1 = std::to_string(10 + 130 * s) + ",170,120,120";
        const std::string p3 = "0,100,35,1,1," + std::to_string(s);
        AddIC(c, "Knob", 130 + s, p1.c_str(), "4,6,9,1,12,10", p3.c_str(), "", "", "", "", "");
    }
    AddIC(c, "RSwitch", 134, "530,170,100,100", "4,6,9,1,12,4", "1,3", "", "", "", "", "");
    AddIC(c, "RMeter", 135, "650,170,160,160", "5,5,15,0,12,8", "0,100,40,60,80,1,0", "", "", "",
          "", "");
    AddIC(c, "LAMP", 136, "830,170,41,30", "12,10,9,8,1,0", "", "", "", "", "", "");
    AddIC(c, "LAMP", 137, "880,170,30,30", "12,10,9,8,2,1", "", "", "", "", "", "");
    AddIC(c, "LAMP", 138, "920,170,100,30", "12,10,9,8,1,2", "", "", "", "", "", "");
    AddIC(c, "LAMP", 139, "1030,170,30,100", "12,10,9,8,0,3", "", "", "", "", "", "");
}

void AddSlidersAndBars(CVelmoraCtrl& c) {
    auto style = [](int s) { return "0,7,12,1,0,15,10," + std::to_string(s); };
    AddIC(c, "ScrollBar", 150, "10,340,60,200", style(0).c_str(), "0,100,25,0,1,1", "", "", "", "",
          "");
    AddIC(c, "ScrollBar", 151, "80,340,200,50", style(1).c_str(), "0,100,25,0,1,1", "", "", "", "",
          "");
    AddIC(c, "ScrollBar", 152, "80,400,200,50", style(2).c_str(), "0,100,50,0,1,1", "", "", "", "",
          "");
    AddIC(c, "ScrollBar", 153, "80,460,200,50", style(3).c_str(), "0,100,20,70,1,1", "", "", "", "",
          "");
    AddIC(c, "ScrollBar", 154, "290,340,60,200", style(4).c_str(), "0,100,20,70,1,1", "", "", "",
          "", "");
    AddIC(c, "ScrollBar", 155, "80,520,200,20", "0,12,7,1,0,15,10,5", "0,100,25,0,1,1", "", "", "",
          "", "");
    AddIC(c, "ScrollBar", 156, "360,340,20,200", "0,12,7,1,0,15,10,6", "0,100,25,0,1,1", "", "", "",
          "", "");
    AddIC(c, "XButton", 157, "400,340,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0", "", "", "",
          "");
    AddIC(c, "XButton", 158, "400,380,80,90", "10,1,0", "a#b#c", "1,7,0,1,3,2", "", "", "", "");
    AddIC(c, "Select", 159, "500,380,200,60", "10,1,0", "one#two#three#four", "3,15,0,4,2", "", "",
          "", "");
    AddIC(c, "Select", 160, "500,450,240,30", "10,1,0", "a#b#c#d", "2,15,0,4,1", "", "", "", "");
    AddIC(c, "Digital", 161, "720,340,100,30", "12,1,0", "100,0,1,50", "", "", "", "", "");
    AddIC(c, "Digital", 162, "830,340,100,30", "12,0,0", "10,0,0.5,2.5", "", "", "", "", "");
}

void AddGrid(CVelmoraCtrl& c) {
    AddIC(c, "Gird", 170, "10,580,300,200", "1,3,40,22,18,4,9", "Time,Volt,Amp", "", "", "", "",
          "");
    c.setICString(170, 0, "1,1,SET,0.0");
    c.setICString(170, 0, "2,1,SET,1.25");
    c.setICString(170, 0, "1,2,SET,0.1");
    c.setICString(170, 0, "2,2,SET,1.50");
}

void AddScales(CVelmoraCtrl& c) {
    AddIC(c, "Tempature", 180, "330,580,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1",
          "", "", "", "");
    AddIC(c, "Tempature", 181, "400,580,60,200", "30,10,10,10", "15,7,12,0,10,0,2", "0,100,60,1",
          "", "", "", "");
    AddIC(c, "Tempature", 182, "470,580,220,60", "10,10,10,20", "15,7,12,0,10,0,3", "0,100,50,1",
          "", "", "", "");
    AddIC(c, "DigitalMeter", 183, "700,560,80,220", "0,0,0,0", "15,7,12,0,10,0,0", "0,100,40,1", "",
          "", "", "");
    AddIC(c, "DigitalMeter", 184, "470,660,221,60", "0,0,0,0", "15,7,12,0,10,0", "0,100,40,1", "",
          "", "", "");
}

void AddShapedButtons(CVelmoraCtrl& c) {
    // Shapes 0 .. 11 in both states, the glyph buttons of AppButton, the
    // direction pad and the keypad.
    const char* captions[12] = {"Box", "Oval", "Round", "", "", "", "", "", "", "", "", "Go"};
    for (int state = 0; state < 2; ++state) {
        for (int shape = 0; shape < 12; ++shape) {
            const int id = 200 + state * 20 + shape;
            const std::string p1 =
                std::to_string(10 + 88 * shape) + "," + std::to_string(10 + 70 * state) + ",80,60";
            const std::string p4 = std::to_string(shape) + ",6316128,15,2";
            AddIC(c, "GeoButton", id, p1.c_str(), "12,1,0", captions[shape], p4.c_str(), "", "", "",
                  "");
            c.setICValue(id, 0, state);
        }
    }
    for (int glyph = 0; glyph < 10; ++glyph) {
        const std::string p1 = std::to_string(10 + 70 * glyph) + ",160,60,40";
        AddIC(c, "AppButton", 250 + glyph, p1.c_str(), std::to_string(glyph).c_str(), "0,7,0,1", "",
              "", "", "", "");
    }
    AddIC(c, "GeoButton", 260, "10,220,120,120", "12,1,0", "1,2,3,4,5,6,7", "12,7,0,2", "", "", "",
          "");
    AddIC(c, "GeoButton", 261, "150,220,90,120", "10,0,0", "3,4,1,2,3,4,5,6,7,8,9,*,0,#",
          "13,7,12,1", "", "", "", "");
}

// One panel of `width` x `height` filled by `add`, written to `out`.
template <typename Add>
bool RenderPage(HeadlessDisplay& display, int width, int height, const std::string& out, Add add) {
    HWND frame = CreateWindowExA(0, "VelmoraGallery", "gallery", WS_CLIPCHILDREN, 0, 0, width,
                                 height, nullptr, nullptr, nullptr, nullptr);
    auto* ctrl = new CVelmoraCtrl;
    RECT rc{0, 0, width, height};
    ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, frame, &rc);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    auto finish = add(*ctrl);  // what to undo after the snapshot
    RedrawWindow(ctrl->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    display.Pump();
    const bool ok = display.Snapshot(ctrl->m_hWnd, out);
    finish();
    ctrl->Close();
    ctrl->Release();
    DestroyWindow(frame);
    if (!ok) std::fprintf(stderr, "velmora-gallery: cannot write %s\n", out.c_str());
    return ok;
}

// Page n of "x.png": "x-n.png".
std::string PagePath(const std::string& out, int n) {
    const std::string suffix = "-" + std::to_string(n);
    const std::size_t dot = out.rfind(".png");
    return dot == std::string::npos ? out + suffix : out.substr(0, dot) + suffix + ".png";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : std::string(VELMORA_BINARY_DIR) + "/gallery.png";
    static_cast<void>(DllCanUnloadNow());  // the module's start-up comes with its file
    HeadlessDisplay display(
        HeadlessDisplay::Options{kPanelWidth + 40, kPanelHeight + 40, RGB(0, 128, 128)});
    EmbeddedMatlabHost host;
    ScopedMatlabHost scoped(&host);

    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "VelmoraGallery";
    wc.hbrBackground = CreateSolidBrush(RGB(212, 208, 200));
    RegisterClassA(&wc);

    // Page 1: the indicators, buttons and plots.
    bool ok = RenderPage(display, kPanelWidth, kPanelHeight, out, [&](CVelmoraCtrl& ctrl) {
        AddLeds(ctrl);
        AddMeters(ctrl);
        AddButtons(ctrl);
        AddWaveForms(ctrl, host);
        // A cursor on the first plot: press and drag as a user would.
        POINT p{150, 80};
        ClientToScreen(GetDlgItem(ctrl.m_hWnd, 60), &p);
        display.MouseDown(p.x, p.y);
        display.MouseMove(p.x + 30, p.y);
        return [&display, p] { display.MouseUp(p.x + 30, p.y); };
    });
    // Page 2: the other instruments.
    const std::string second = PagePath(out, 2);
    const std::string picture = WritePicture(second + ".bmp");
    ok = RenderPage(display, kPanelWidth, kPanelHeight, second,
                    [&](CVelmoraCtrl& ctrl) {
                        AddEntries(ctrl, picture);
                        AddDecorations(ctrl);
                        AddKnobsAndMeters(ctrl);
                        AddSlidersAndBars(ctrl);
                        AddGrid(ctrl);
                        AddScales(ctrl);
                        return [] {};
                    }) &&
         ok;
    if (!picture.empty()) std::remove(picture.c_str());
    // Page 3: the shaped buttons.
    const std::string third = PagePath(out, 3);
    ok = RenderPage(display, kPanelWidth, 360, third,
                    [&](CVelmoraCtrl& ctrl) {
                        AddShapedButtons(ctrl);
                        return [] {};
                    }) &&
         ok;
    if (!ok) return 1;
    int missing = 0;
    for (const KindDescription& kind : KindDescriptions())
        if (!Shown().count(kind.key)) {
            std::fprintf(stderr, "velmora-gallery: no page shows the kind %s\n", kind.key);
            ++missing;
        }
    if (missing) return 1;
    std::printf("%s\n%s\n%s\n", out.c_str(), second.c_str(), third.c_str());
    return 0;
}
