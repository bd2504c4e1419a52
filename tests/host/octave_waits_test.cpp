// The panel of a control made by an Octave script, on a real X server, while
// the script waits in each of the ways a bench script waits. A real client
// (xdotool) clicks a toggle button; the server's pixels and the button's
// command (which counts clicks in the base workspace and prints the count)
// show what the panel did and when.
//
// Octave runs in a pseudo-terminal, as for a person at a terminal, so the
// prompt, input and keyboard wait in its line editor.
#include <gtest/gtest.h>
// Xlib after GoogleTest: Xlib's macros (Bool, None, Status) clash with its names.
#include <spawn.h>

#include <ostream>

#include "octave_session.h"

extern char** environ;

namespace {

using octavetest::OctaveSession;
using octavetest::Screen;
using octavetest::ScreenPixels;

// The control's window at (100, 100) on a server without a window manager;
// the toggle button at (20, 20) inside it, 100 x 40.
constexpr int kButtonX = 120, kButtonY = 120, kButtonW = 100, kButtonH = 40;
constexpr int kMeterX = 240, kMeterY = 120, kMeterSide = 140;
constexpr int kSlowMs = 5000;  // a generous bound for what takes milliseconds

const char* const kSetUp =
    "clicks = 0; h = actxcontrol('VELMORA.VelmoraCtrl.1', [100 100 400 300]); "
    "h.addIC2Container('Button', 3, '20,20,100,40', '12,1,0', 'Off/On', '0,7,0,2', "
    "'clicks = clicks + 1; printf(''CLICK%d\\n'', clicks)'); disp(['RE' 'ADY'])\n";

int RunClient(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ClickButton() {
    ASSERT_EQ(RunClient({"xdotool", "mousemove", std::to_string(kButtonX + kButtonW / 2),
                         std::to_string(kButtonY + kButtonH / 2), "click", "1"}),
              0);
}

class OctaveWaits : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_screen.ok()) << "no X server at $DISPLAY";
        ASSERT_TRUE(m_octave.Start(VELMORA_OCTAVE_DIR, VELMORA_BINARY_DIR "/octave-config"))
            << m_octave.output();
        m_octave.Type(kSetUp);
        ASSERT_TRUE(m_octave.WaitFor("READY", kSlowMs)) << m_octave.output();
        m_off = ReadButtonUntil([](const ScreenPixels& p) { return p.Varied(); });
        ASSERT_TRUE(m_off.Varied()) << "the button is not on the screen";
    }

    // Octave ends cleanly with the control still alive (the wait hook's
    // request may still be queued then).
    void TearDown() override { EXPECT_EQ(m_octave.Stop(), 0) << m_octave.output(); }

    template <typename Cond>
    ScreenPixels ReadButtonUntil(Cond cond, int timeoutMs = kSlowMs) {
        return m_screen.ReadUntil(kButtonX, kButtonY, kButtonW, kButtonH, cond, timeoutMs);
    }
    ScreenPixels ReadButton() { return m_screen.Read(kButtonX, kButtonY, kButtonW, kButtonH); }

    // The button's picture when switched on, set by the script and then
    // switched off again.
    void LearnOnPicture() {
        m_octave.Type("h.setICValue(3, 0, 1); disp(['S' 'ET'])\n");
        ASSERT_TRUE(m_octave.WaitFor("SET", kSlowMs)) << m_octave.output();
        const ScreenPixels off = m_off;
        m_on = ReadButtonUntil([&](const ScreenPixels& p) { return !(p == off); });
        ASSERT_FALSE(m_on == m_off) << "the button looks the same when on";
        m_octave.Type("h.setICValue(3, 0, 0); disp(['UN' 'SET'])\n");
        ASSERT_TRUE(m_octave.WaitFor("UNSET", kSlowMs)) << m_octave.output();
        ASSERT_EQ(ReadButtonUntil([&](const ScreenPixels& p) { return p == off; }), m_off);
    }

    // The click reached the script's workspace exactly once.
    void ExpectClicksInWorkspace(int n) {
        m_octave.Type("printf('CLICKS=%d\\n', clicks)\n");
        EXPECT_TRUE(m_octave.WaitFor("CLICKS=" + std::to_string(n) + "\r", kSlowMs))
            << m_octave.output();
    }

    Screen m_screen;
    OctaveSession m_octave;
    ScreenPixels m_off, m_on;
};

// ---- Waits that keep the panel fully live --------------------------------------

struct LiveWait {
    const char* name;
    const char* statement;  // empty: the prompt itself
    const char* ending;     // typed to end the wait after the click (empty: it ends itself)
};

void PrintTo(const LiveWait& w, std::ostream* os) {
    *os << w.name;
}

class LiveWaits : public OctaveWaits, public ::testing::WithParamInterface<LiveWait> {};

TEST_P(LiveWaits, ClickIsPaintedAndItsCommandRunsDuringTheWait) {
    const LiveWait& w = GetParam();
    LearnOnPicture();
    const bool atPrompt = w.statement[0] == '\0';
    if (!atPrompt) m_octave.Type(std::string(w.statement) + "; disp(['WAIT' 'END'])\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the wait has begun
    ASSERT_FALSE(m_octave.Printed("WAITEND")) << m_octave.output();

    ClickButton();
    const ScreenPixels on = m_on;
    EXPECT_EQ(ReadButtonUntil([&](const ScreenPixels& p) { return p == on; }), m_on)
        << "the click did not show while the script waited";
    // The command ran in the workspace during the wait: its print comes
    // before the wait's end.
    EXPECT_TRUE(m_octave.WaitFor("CLICK1", kSlowMs)) << m_octave.output();
    m_octave.Type(atPrompt ? "disp(['WAIT' 'END'])\n" : w.ending);
    EXPECT_TRUE(m_octave.WaitFor("WAITEND", kSlowMs)) << m_octave.output();
    ExpectClicksInWorkspace(1);
}

INSTANTIATE_TEST_SUITE_P(
    Octave, LiveWaits,
    ::testing::Values(LiveWait{"Prompt", "", ""}, LiveWait{"PauseSeconds", "pause(2)", ""},
                      LiveWait{"PauseUntilKey", "pause()", "x"},
                      // What waitforbuttonpress and ginput do between events.
                      LiveWait{"ShortPauses", "while clicks == 0, pause(0.01); end", ""},
                      LiveWait{"DrawnowLoop", "while clicks == 0, drawnow(); end", ""},
                      LiveWait{"Waitfor",
                               "f = figure('visible', 'off'); "
                               "waitfor(f, 'userdata', 'timeout', 2)",
                               ""},
                      LiveWait{"Input", "answer = input('', 's');", "go\n"},
                      LiveWait{"Keyboard", "keyboard", "dbcont\n"},
                      LiveWait{"VelmoraRun", "velmora_run(h, 2)", ""}),
    [](const ::testing::TestParamInfo<LiveWait>& info) { return std::string(info.param.name); });

// ---- Waits in which the interpreter gives no chance ------------------------------

// A long statement (or a blocking read of one key) runs nothing of ours: the
// screen keeps the last picture, no command runs in the middle of the
// statement, and the click is handled as soon as the script waits again.
struct BusyWait {
    const char* name;
    const char* statement;
    const char* ending;
};

void PrintTo(const BusyWait& w, std::ostream* os) {
    *os << w.name;
}

class BusyWaits : public OctaveWaits, public ::testing::WithParamInterface<BusyWait> {};

TEST_P(BusyWaits, PictureStaysAndTheClickIsHandledWhenTheStatementEnds) {
    const BusyWait& w = GetParam();
    LearnOnPicture();
    m_octave.Type(std::string(w.statement) + "; disp(['WAIT' 'END'])\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ClickButton();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadButton(), m_off) << "the picture changed during the statement";
    EXPECT_FALSE(m_octave.Printed("CLICK1")) << "a command ran inside a statement";
    // kbhit () discards what was typed before it began to read: the key is
    // typed again until the statement ends (an empty line at the prompt
    // does nothing).
    bool ended = false;
    for (int i = 0; i < 10 && !ended; ++i) {
        m_octave.Type(w.ending);
        ended = m_octave.WaitFor("WAITEND", kSlowMs / 10);
    }
    EXPECT_TRUE(ended) << m_octave.output();
    EXPECT_TRUE(m_octave.WaitFor("CLICK1", kSlowMs)) << m_octave.output();
    const ScreenPixels on = m_on;
    EXPECT_EQ(ReadButtonUntil([&](const ScreenPixels& p) { return p == on; }), m_on);
    ExpectClicksInWorkspace(1);
}

INSTANTIATE_TEST_SUITE_P(
    Octave, BusyWaits,
    ::testing::Values(BusyWait{"LongComputation", "t = tic; while toc(t) < 1, end", ""},
                      BusyWait{"KbhitBlocking", "key = kbhit();", "\n"}),
    [](const ::testing::TestParamInfo<BusyWait>& info) { return std::string(info.param.name); });

// Another window covers the panel and goes away while the script computes:
// the panel shows again as it was, without the script's help (the server
// keeps the covered pixels).
TEST_F(OctaveWaits, CoveredPanelShowsAgainDuringALongComputation) {
    m_octave.Type("t = tic; while toc(t) < 1.5, end; disp(['WAIT' 'END'])\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::Display* dpy = m_screen.display();
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
    const Window cover = XCreateWindow(dpy, DefaultRootWindow(dpy), kButtonX - 10, kButtonY - 10,
                                       kButtonW + 20, kButtonH + 20, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ReadButton() == m_off) << "the cover did not show";
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadButton(), m_off) << "the uncovered panel was not shown again";
    EXPECT_FALSE(m_octave.Printed("WAITEND")) << "the computation ended too early";
    EXPECT_TRUE(m_octave.WaitFor("WAITEND", kSlowMs)) << m_octave.output();
}

// ---- Ctrl-C ------------------------------------------------------------------------

class InterruptedWaits : public OctaveWaits, public ::testing::WithParamInterface<const char*> {};

TEST_P(InterruptedWaits, CtrlCEndsTheWaitAndTheControlStaysUsable) {
    LearnOnPicture();
    m_octave.Type(std::string(GetParam()) + "; disp(['NOT' 'REACHED'])\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m_octave.Interrupt();
    m_octave.Type("disp(['AFTER' 'INTERRUPT'])\n");
    ASSERT_TRUE(m_octave.WaitFor("AFTERINTERRUPT", kSlowMs)) << m_octave.output();
    EXPECT_EQ(m_octave.output().find("NOTREACHED"), std::string::npos);
    // At the prompt the panel answers again, and the methods work.
    ClickButton();
    const ScreenPixels on = m_on;
    EXPECT_EQ(ReadButtonUntil([&](const ScreenPixels& p) { return p == on; }), m_on);
    EXPECT_TRUE(m_octave.WaitFor("CLICK1", kSlowMs)) << m_octave.output();
    m_octave.Type("printf('VALUE=%d\\n', h.getICValue(3, 0))\n");
    EXPECT_TRUE(m_octave.WaitFor("VALUE=1", kSlowMs)) << m_octave.output();
}

INSTANTIATE_TEST_SUITE_P(Octave, InterruptedWaits,
                         ::testing::Values("pause(60)", "velmora_run(h)",
                                           "while true, drawnow(); end"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string s = info.param;
                             return s[0] == 'p' ? "Pause" : s[0] == 'v' ? "VelmoraRun" : "Drawnow";
                         });

// ---- Tooltips during a wait --------------------------------------------------------

// Pressing on a meter shows its value in a tooltip above it; releasing takes
// the tip away, and the panel under it is painted again, all during pause.
TEST_F(OctaveWaits, TooltipShowsAndGoesDuringPause) {
    m_octave.Type(
        "h.addIC2Container('Meter', 12, '140,20,140,140', '8,4,15,0,12,1,1,0', "
        "'0,100,25,10,12,6,1'); disp(['ADD' 'ED'])\n");
    ASSERT_TRUE(m_octave.WaitFor("ADDED", kSlowMs)) << m_octave.output();
    // Where the tip shows: from 18 pixels above the meter's top left corner.
    const int tipX = kMeterX + 4, tipY = kMeterY - 14, tipW = 60, tipH = 8;
    const ScreenPixels before = m_screen.Read(tipX, tipY, tipW, tipH);
    m_octave.Type("pause(1.5); disp(['WAIT' 'END'])\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(RunClient({"xdotool", "mousemove", std::to_string(kMeterX + kMeterSide / 2),
                         std::to_string(kMeterY + kMeterSide / 2), "mousedown", "1"}),
              0);
    const ScreenPixels shown = m_screen.ReadUntil(
        tipX, tipY, tipW, tipH, [&](const ScreenPixels& p) { return !(p == before); }, kSlowMs);
    EXPECT_FALSE(shown == before) << "no tooltip during the pause";
    ASSERT_EQ(RunClient({"xdotool", "mouseup", "1"}), 0);
    EXPECT_EQ(
        m_screen.ReadUntil(
            tipX, tipY, tipW, tipH, [&](const ScreenPixels& p) { return p == before; }, kSlowMs),
        before)
        << "the closed tip's picture stayed on the screen";
    EXPECT_FALSE(m_octave.Printed("WAITEND")) << "the pause ended before the tip had gone";
    EXPECT_TRUE(m_octave.WaitFor("WAITEND", kSlowMs)) << m_octave.output();
}

// Ctrl-C while a click's command computes during a pause ends the command
// and the pause; the next click runs its command again.
TEST_F(OctaveWaits, CtrlCDuringACommandThatRunsInAWaitEndsBoth) {
    m_octave.Type(
        "h.addIC2Container('Button', 4, '140,20,100,40', '12,1,0', 'Slow', '0,7,0,2', "
        "'t = tic; while toc(t) < 5, end; disp([''NOT'' ''REACHED''])'); "
        "disp(['ADD' 'ED'])\n");
    ASSERT_TRUE(m_octave.WaitFor("ADDED", kSlowMs)) << m_octave.output();
    m_octave.Type("pause(10); disp(['NOT' 'REACHED'])\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(RunClient({"xdotool", "mousemove", std::to_string(kMeterX + kButtonW / 2),
                         std::to_string(kButtonY + kButtonH / 2), "click", "1"}),
              0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the command computes
    m_octave.Interrupt();
    m_octave.Type("disp(['AFTER' 'INTERRUPT'])\n");
    ASSERT_TRUE(m_octave.WaitFor("AFTERINTERRUPT", kSlowMs)) << m_octave.output();
    EXPECT_EQ(m_octave.output().find("NOTREACHED"), std::string::npos) << m_octave.output();
    ClickButton();
    EXPECT_TRUE(m_octave.WaitFor("CLICK1", kSlowMs)) << m_octave.output();
}

// ---- A call's effect is on the server when the call returns -----------------------

// Nothing pumps during the busy loop that follows each call: what the server
// shows then was put there before the call returned.
TEST_F(OctaveWaits, LastCallsEffectIsOnTheServerWhenItReturns) {
    m_octave.Type(
        "h.addIC2Container('Meter', 12, '140,20,140,140', '8,4,15,0,12,1,1,0', "
        "'0,100,25,10,12,6,1'); disp(['ADD' 'ED']); t = tic; while toc(t) < 0.5, end; "
        "h.setICValue(3, 0, 1); disp(['S' 'ET']); t = tic; while toc(t) < 0.5, end; "
        "disp(['BUSY' 'END'])\n");
    ASSERT_TRUE(m_octave.WaitFor("ADDED", kSlowMs)) << m_octave.output();
    const ScreenPixels meter = m_screen.Read(kMeterX, kMeterY, kMeterSide, kMeterSide);
    const ScreenPixels beforeSet = ReadButton();
    ASSERT_FALSE(m_octave.Printed("SET")) << "the busy loop ended before the pixels were read";
    EXPECT_TRUE(meter.Varied()) << "the meter added by the last call is not on the server";
    EXPECT_EQ(beforeSet, m_off);

    ASSERT_TRUE(m_octave.WaitFor("SET", kSlowMs)) << m_octave.output();
    const ScreenPixels atReturn = ReadButton();
    ASSERT_FALSE(m_octave.Printed("BUSYEND")) << "the busy loop ended before the pixels were read";
    ASSERT_TRUE(m_octave.WaitFor("BUSYEND", kSlowMs)) << m_octave.output();
    // At the prompt everything pending has been handled: the same picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(atReturn == m_off) << "the value set by the last call is not on the server";
    EXPECT_EQ(ReadButton(), atReturn);
}

}  // namespace
