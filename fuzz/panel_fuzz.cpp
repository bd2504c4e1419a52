// A whole panel driven by the fuzzer's bytes, as a script and a user would
// drive it: instruments of any kind with any strings, the ten methods with
// any arguments, arrays exchanged with the workspace, clicks, drags, keys and
// the wheel, answers for the menus and dialogs an instrument opens, and
// instrument commands that call the control again (adding, setting,
// repainting, destroying instruments) from inside the instrument's own
// handler. The control must survive all of it and still answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "container/kind_description.h"
#include "container/tooltip.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "fuzz_input.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

using namespace win;

namespace {

constexpr const char* kHostClass = "VelmoraFuzzHost";
constexpr int kPanelWidth = 640, kPanelHeight = 480;
// Ids the operations choose from: few, so that operations meet their ICs.
constexpr int kIds = 8;
// Operations a run performs at most, and commands nested in commands.
constexpr int kMaxOperations = 64;
constexpr int kMaxCommandDepth = 3;

void RegisterHostClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(nullptr, kHostClass, &wc)) return;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
}

class Panel {
  public:
    Panel() : m_display(HeadlessDisplay::Options{1024, 768, RGB(0, 128, 128)}), m_scoped(&m_host) {
        static_cast<void>(DllCanUnloadNow());  // the module's start-up
        RegisterHostClass();
        m_frame = CreateWindowExA(0, kHostClass, "fuzz", WS_CLIPCHILDREN, 10, 10, kPanelWidth,
                                  kPanelHeight, nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        RECT rc{0, 0, kPanelWidth, kPanelHeight};
        m_ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        ShowWindow(m_frame, SW_SHOW);
        UpdateWindow(m_frame);
        m_display.Pump();
    }
    ~Panel() {
        m_host.SetCommandHook(nullptr);
        m_ctrl->Close();
        m_ctrl->Release();
        if (IsWindow(m_frame)) DestroyWindow(m_frame);
        // As a host does when it lets the module go: the shared tip goes too.
        DestroyTrackingTip();
        m_display.Pump();
    }
    CVelmoraCtrl& ctrl() { return *m_ctrl; }
    HeadlessDisplay& display() { return m_display; }
    EmbeddedMatlabHost& host() { return m_host; }
    HWND container() const { return m_ctrl->m_hWnd; }

  private:
    HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scoped;
    HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
};

int PickId(FuzzInput& in) {
    return in.Pick(8) == 0 ? in.Int16() : 1 + in.Pick(kIds);
}

int PickChannel(FuzzInput& in) {
    return in.Pick(4) == 0 ? 1000 * (1 + in.Pick(16)) + in.Pick(17) : in.Pick(4);
}

// A point of the panel (or now and then far outside it), in screen pixels.
POINT PickPoint(Panel& panel, FuzzInput& in) {
    POINT p{in.Pick(kPanelWidth), in.Pick(kPanelHeight)};
    if (in.Pick(16) == 0) p = POINT{in.Int16(), in.Int16()};
    ClientToScreen(panel.container(), &p);
    return p;
}

void Operate(Panel& panel, FuzzInput& in, int depth);

// Commands carry the operations they stand for in their text: "op" and the
// bytes of a nested run (each instrument's command is a fuzzed string, so
// the fuzzer writes these too).
void RunCommand(Panel& panel, const std::string& text, int depth) {
    if (depth >= kMaxCommandDepth || text.size() < 2 || text.compare(0, 2, "op") != 0) return;
    FuzzInput nested(reinterpret_cast<const std::uint8_t*>(text.data()) + 2, text.size() - 2);
    for (int i = 0; i < 4 && !nested.Done(); ++i) Operate(panel, nested, depth + 1);
}

void Operate(Panel& panel, FuzzInput& in, int depth) {
    CVelmoraCtrl& c = panel.ctrl();
    HeadlessDisplay& d = panel.display();
    switch (in.Pick(14)) {
        case 0: {
            // The kinds in the description's order: the committed inputs rely on it.
            const char* key = KindDescriptions()[in.Pick(kKindCount)].key;
            const int id = PickId(in);
            std::string p[8];
            for (std::string& s : p) s = in.Text();
            // A sound rectangle most of the time, so that the IC is seen.
            if (in.Pick(3))
                p[0] = std::to_string(in.Pick(500)) + "," + std::to_string(in.Pick(400)) + "," +
                       std::to_string(1 + in.Pick(300)) + "," + std::to_string(1 + in.Pick(200));
            c.addIC2Container(key, id, p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str(),
                              p[4].c_str(), p[5].c_str(), p[6].c_str(), p[7].c_str());
            break;
        }
        case 1:
            c.setICValue(PickId(in), PickChannel(in), in.Value());
            break;
        case 2:
            static_cast<void>(c.getICValue(PickId(in), PickChannel(in)));
            break;
        case 3:
            c.setICString(PickId(in), PickChannel(in), in.Text().c_str());
            break;
        case 4:
            static_cast<void>(c.getICString(PickId(in), PickChannel(in)));
            break;
        case 5: {
            std::vector<double> values(static_cast<std::size_t>(in.Pick(200)));
            for (double& v : values) v = in.Value();
            panel.host().SetRowVector("a", values);
            const int len = in.Pick(8) == 0 ? in.Int16() * 1000 : in.Pick(300);
            c.setICArray(PickId(in), PickChannel(in), len, in.Pick(4) ? "a" : "missing", in.Value(),
                         in.Value());
            break;
        }
        case 6: {
            panel.host().SetVariable("b", 1, in.Pick(300));
            const int id = PickId(in), m = PickChannel(in);
            c.getICArray(id, m, in.Pick(8) == 0 ? in.Int16() : in.Pick(300), "b");
            static_cast<void>(c.getICArraySize(id, m));
            static_cast<void>(c.getICArrayX0(id, m));
            static_cast<void>(c.getICArrayDT(id, m));
            break;
        }
        case 7: {
            const POINT p = PickPoint(panel, in);
            d.AdvanceTime(in.Pick(2) ? GetDoubleClickTime() + 1 : 10);
            if (in.Pick(4) == 0)
                d.RightClick(p.x, p.y);
            else
                d.Click(p.x, p.y);
            break;
        }
        case 8: {
            const POINT a = PickPoint(panel, in), b = PickPoint(panel, in);
            d.Drag(a.x, a.y, b.x, b.y, 1 + in.Pick(6));
            break;
        }
        case 9: {
            static const int kKeysPressed[] = {VK_RETURN, VK_TAB,   VK_ESCAPE, VK_BACK, VK_DELETE,
                                               VK_LEFT,   VK_RIGHT, VK_UP,     VK_DOWN, VK_HOME,
                                               VK_END,    'A',      '0',       VK_SPACE};
            if (in.Pick(2))
                d.Key(kKeysPressed[in.Pick(static_cast<int>(std::size(kKeysPressed)))]);
            else
                d.Text(in.Text().substr(0, 40));
            break;
        }
        case 10: {
            const POINT p = PickPoint(panel, in);
            d.Wheel(p.x, p.y, in.Int16());
            break;
        }
        case 11:
            // Answers for what the next operations open: a menu item or
            // none, a file or none, a dialog's button.
            switch (in.Pick(4)) {
                case 0:
                    d.QueueMenuAnswer(in.Pick(6));
                    break;
                case 1:
                    d.QueueFileAnswer(in.Text());
                    break;
                case 2:
                    d.QueueFileCancel();
                    break;
                default:
                    d.QueueDialogAnswer(1 + in.Pick(7));
                    break;
            }
            break;
        case 12:
            if (HWND ic = GetDlgItem(panel.container(), PickId(in))) DestroyWindow(ic);
            break;
        default:
            RedrawWindow(panel.container(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            break;
    }
    d.Pump();
    static_cast<void>(depth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    Panel panel;
    int depth = 0;
    panel.host().SetCommandHook([&](const std::string& text) {
        ++depth;
        RunCommand(panel, text, depth);
        --depth;
    });
    for (int i = 0; i < kMaxOperations && !in.Done(); ++i) Operate(panel, in, 0);
    panel.display().ClearAnswers();
    // The control still answers.
    panel.ctrl().addIC2Container("LED", 99, "0,0,100,40", "0,10,4,1", "0", "", "", "", "", "");
    panel.ctrl().setICValue(99, 0, 7);
    if (panel.ctrl().getICValue(99, 0) != 7.0) std::abort();
    return 0;
}
