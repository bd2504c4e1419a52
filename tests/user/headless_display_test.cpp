// The headless display: composition of top-level windows, snapshots, modal
// loops that end without input, queued answers, deferred input.
#include <cstdio>
#include <fstream>

#include "core_fixture.h"
#include "platform/user/modal.h"

namespace win::testing {
namespace {

// Checks the display through what it hands back: composed pixels, PNG files, queued answers and
// the results of modal loops. Tests that feed a modal loop defer input, click or press a key, then
// stop deferring, so the messages wait in a queue until the loop takes them. A loop that runs out
// of input with its condition unmet returns false instead of blocking, so conditions that stay
// false are usable here.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempPath(const char* name) {
    return std::string(VELMORA_BINARY_DIR) + "/headless_" + name + ".png";
}

// No Pump() stands between creating a window and reading the screen, so the colours match only if
// reading a pixel paints what is pending.
TEST_F(CoreTest, ScreenComposesTopLevelWindowsWithTopmostAbove) {
    EXPECT_EQ(display.ScreenPixel(5, 5), RGB(0, 128, 128));  // no window there
    EXPECT_EQ(display.ScreenPixel(150, 100), RGB(0, 0, 255));
    HWND tip = CreateWindowExA(WS_EX_TOPMOST, kRecordingClass, "", WS_POPUP | WS_VISIBLE, 140, 90,
                               30, 20, nullptr, nullptr, nullptr, nullptr);
    Handlers()[tip] = FillOnPaint(RGB(255, 255, 0));
    HWND later = CreateWindowExA(0, kRecordingClass, "", WS_POPUP | WS_VISIBLE, 120, 80, 60, 60,
                                 nullptr, nullptr, nullptr, nullptr);
    Handlers()[later] = FillOnPaint(RGB(0, 255, 0));
    // (150, 100) lies in both popups, tip spanning x 140 to 169 and later 120 to 179, so z-order
    // alone decides its colour.
    EXPECT_EQ(display.ScreenPixel(150, 100), RGB(255, 255, 0));  // topmost stays above
    EXPECT_EQ(display.ScreenPixel(125, 85), RGB(0, 255, 0));     // newer above older
    EXPECT_EQ(display.TopLevelAt(150, 100), tip);
    // A shaped top-level shows the screen outside its shape.
    SetWindowRgn(later, CreateEllipticRgn(0, 0, 60, 60), TRUE);
    // (121, 81) is (1, 1) inside later, a corner that the 60 x 60 ellipse leaves out, so top's
    // blue shows.
    EXPECT_EQ(display.ScreenPixel(121, 81), RGB(0, 0, 255));
    EXPECT_EQ(display.ScreenPixel(-1, 0), CLR_INVALID);
    ShowWindow(tip, SW_HIDE);
    EXPECT_EQ(display.ScreenPixel(150, 100), RGB(0, 255, 0));
}

TEST_F(CoreTest, SnapshotsWritePngsOfWindowsAndTheScreen) {
    HWND c = Child(1, 10, 10, 30, 20);
    Handlers()[c] = FillOnPaint(RGB(255, 0, 0));
    std::string path = TempPath("child");
    std::remove(path.c_str());
    ASSERT_TRUE(display.Snapshot(c, path));
    std::string png = ReadFile(path);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height in the header: 30 x 20.
    auto be32 = [&](std::size_t at) {
        // PNG stores these sizes high byte first. The casts stop a byte of 0x80 or more from being
        // sign-extended where char is signed; 1024 arrives as 0, 0, 4, 0 and gives 4 << 8.
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 30);
    EXPECT_EQ(be32(20), 20);
    ASSERT_TRUE(display.Snapshot(top, TempPath("top"), HeadlessDisplay::Area::kWindow));
    ASSERT_TRUE(display.SnapshotScreen(TempPath("screen")));
    png = ReadFile(TempPath("screen"));
    // be32 captured png by reference, so it now reads the screen's file.
    EXPECT_EQ(be32(16), 1024);
    EXPECT_FALSE(display.Snapshot(reinterpret_cast<HWND>(0x77), TempPath("none")));
    EXPECT_FALSE(display.Snapshot(c, "/nonexistent-dir/x.png"));
}

TEST_F(CoreTest, ModalLoopWithoutInputEndsAsDismissed) {
    bool done = false;
    EXPECT_FALSE(RunModalLoop([&] { return done; }));
    EXPECT_EQ(GetModalDepth(), 0);
    // Deferred input is taken by the modal loop as it would take real input.
    HWND c = Child(1, 0, 0, 50, 50);
    Handlers()[c] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONUP) done = true;
        return false;
    };
    display.SetDeferInput(true);
    // (110, 60) is (10, 10) in c, as top's client area starts at (100, 50) on the screen.
    display.Click(110, 60);
    display.SetDeferInput(false);
    EXPECT_EQ(display.PendingInput(), 3u);
    EXPECT_TRUE(RunModalLoop([&] { return done; }));
    EXPECT_EQ(display.PendingInput(), 0u);
    // The filter sees messages first and may keep them.
    done = false;
    int seen = 0;
    display.SetDeferInput(true);
    display.Click(110, 60);
    display.SetDeferInput(false);
    // Returning true keeps the release from c's handler, so done stays false and the loop ends as
    // dismissed once the queue is empty.
    EXPECT_FALSE(RunModalLoop([&] { return done; },
                              [&](MSG& m) {
                                  if (m.message == WM_LBUTTONUP) ++seen;
                                  return m.message == WM_LBUTTONUP;
                              }));
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(done);
}

TEST_F(CoreTest, AnInterruptEndsAModalLoopAsDismissedBeforeItsInput) {
    // The user's click would end the loop; Ctrl-C came first: the loop ends
    // as dismissed and leaves the click for later.
    bool done = false;
    HWND c = Child(1, 0, 0, 50, 50);
    Handlers()[c] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONUP) done = true;
        return false;
    };
    display.SetDeferInput(true);
    display.Click(110, 60);
    display.SetDeferInput(false);
    // Static storage lets the captureless lambda below reach the counter; the separate reset
    // matters when the test runs more than once in a process.
    static int asked = 0;
    asked = 0;
    const InterruptCheck previous = SetInterruptCheck([] { return ++asked > 0; });
    EXPECT_FALSE(RunModalLoop([&] { return done; }));
    // The first question is already answered yes, so a count of 1 shows that the loop stopped
    // there.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(GetModalDepth(), 0);
    EXPECT_EQ(display.PendingInput(), 3u);
    // Without the request the same loop takes the click.
    SetInterruptCheck(previous);
    EXPECT_TRUE(RunModalLoop([&] { return done; }));
}

TEST_F(CoreTest, ModalLoopsKeepTheApplicationPainting) {
    HWND c = Child(1, 0, 0, 50, 50);
    int paints = 0;
    Handlers()[c] = FillOnPaint(RGB(9, 9, 9), &paints);
    display.Pump();
    InvalidateRect(c, nullptr, TRUE);
    RunModalLoop([] { return false; });
    // One paint came from Pump() and the second from the loop itself, as nothing pumps after the
    // invalidation.
    EXPECT_EQ(paints, 2);
}

TEST_F(CoreTest, QueuedAnswersAreConsumedInOrderPerKind) {
    display.QueueMenuAnswer(2);
    display.QueueMenuDismiss();
    display.QueueFileAnswer("/tmp/picture.bmp");
    display.QueueDialogAnswer(IDCANCEL);
    EXPECT_EQ(display.PendingAnswers(), 4u);
    EXPECT_EQ(TakeModalAnswer(ModalKind::kMenu)->result, 2);
    auto file = TakeModalAnswer(ModalKind::kFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->result, IDOK);
    EXPECT_EQ(file->path, "/tmp/picture.bmp");
    // A queued dismissal is an answer with result 0, unlike the empty optional on the next call,
    // which means no menu answer is left.
    EXPECT_EQ(TakeModalAnswer(ModalKind::kMenu)->result, 0);
    EXPECT_FALSE(TakeModalAnswer(ModalKind::kMenu).has_value());
    // A message box takes the dialog answer at once.
    EXPECT_EQ(MessageBoxA(top, "text", "caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(display.PendingAnswers(), 0u);
}

TEST_F(CoreTest, MessageBoxAnswersEnterAndEndsWithoutInput) {
    HWND edit = Child(1, 0, 0, 20, 20);
    SetFocus(edit);
    EXPECT_EQ(MessageBoxA(top, "no input", "box", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(GetFocus(), edit);  // the focus comes back where it was
    // With OK as the sole button, running out of input yields IDOK rather than IDCANCEL.
    EXPECT_EQ(MessageBoxA(top, "no input", "box", MB_OK), IDOK);
    display.SetDeferInput(true);
    display.Key(VK_RETURN);
    display.SetDeferInput(false);
    EXPECT_EQ(MessageBoxA(top, "enter", "box", MB_YESNO), IDYES);
    EXPECT_TRUE(IsWindowEnabled(top));  // the owner is enabled again
    EXPECT_EQ(GetTopLevelWindows().size(), 1u);
}

// Uses no fixture, so each display here is the test's own; the inner braces destroy the small one
// before the next is made.
TEST(HeadlessScreen, SizeIsChosenAtStartAndBounded) {
    {
        HeadlessDisplay small(HeadlessDisplay::Options{320, 200});
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
    }
    HeadlessDisplay huge(HeadlessDisplay::Options{HeadlessDisplay::kMaxScreenSide + 1, 10});
    // A side one past the limit is not clamped to it: the width falls back to 1024.
    EXPECT_EQ(huge.ScreenSize().cx, 1024);
    EXPECT_EQ(GetDisplayPort(), &huge);
}

}  // namespace
}  // namespace win::testing
