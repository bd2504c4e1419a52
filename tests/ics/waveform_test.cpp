// The WaveForm IC through a control: the rounded size and plot box, the
// trace in both modes, zoom and shift buttons, the cursor read-out in the
// tooltip, the copies to the clipboard (double-click and menu), the array
// methods and the pool slot.
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "container/array_pool.h"
#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_waveform.h"

using namespace win;

namespace {

constexpr int kId = 60;
constexpr COLORREF kGrid = 0x800000;   // palette 1
constexpr COLORREF kTrace = 0xFF0000;  // palette 9
constexpr COLORREF kBack = 0xFFFFFF;   // palette 15

// The example: 305 x 200 with L 40 gives t 25, v 42, a 250 x 168 plot whose
// bottom is y 175 (x 40 .. 290, y 7 .. 175).
void AddExample(ICPanel& panel, const char* p2 = "40,0,100,15,1,9", const char* p3 = "0,100",
                const char* p1 = "10,10,305,200") {
    panel.Add("WaveForm", kId, p1, p2, p3);
}

void SetArray(ICPanel& panel, const std::vector<double>& values, double dt = 0.01,
              double x0 = 0.0) {
    panel.host().SetRowVector("wave", values);
    panel.ctrl().setICArray(kId, 0, static_cast<int>(values.size()), "wave", dt, x0);
}

int SlotOf(ICPanel& panel) {
    SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_GETARRAY, 1);
    return static_cast<int>(g_commandBlock.values[0]);
}

int TraceYAt(const ICPanel::Picture& pic, int x) {
    for (int y = 0; y < pic.height; ++y)
        if (pic.at(x, y) == kTrace) return y;
    return -1;
}

TEST(WaveForm, SizeIsRoundedToWholeGridCells) {
    ICPanel panel;
    AddExample(panel, "40,0,100,15,1,9", "0,100", "10,10,300,203");
    RECT rc = panel.Rect(kId);
    // W = 40 + (300 - 45) / 10 * 10 + 5 = 295, H = (203 - 24) / 4 * 4 + 24 = 200.
    EXPECT_EQ(rc.right - rc.left, 295);
    EXPECT_EQ(rc.bottom - rc.top, 200);
}

TEST(WaveForm, ExamplePlotBoxHasItsFrameAndGrid) {
    ICPanel panel;
    AddExample(panel);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 305);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    // The solid frame of the grid.
    for (POINT p : {POINT{40, 7}, POINT{289, 7}, POINT{40, 175}, POINT{290, 175}, POINT{165, 7},
                    POINT{165, 175}, POINT{40, 100}, POINT{290, 100}, POINT{290, 8}})
        EXPECT_EQ(panel.Pixel(kId, p.x, p.y), kGrid) << p.x << "," << p.y;
    // Just outside and just inside: background.
    for (POINT p : {POINT{39, 100}, POINT{291, 100}, POINT{165, 6}, POINT{165, 176}, POINT{41, 8},
                    POINT{289, 174}})
        EXPECT_EQ(panel.Pixel(kId, p.x, p.y), kBack) << p.x << "," << p.y;
    // The panel frame: raised outside, face, sunken plot box.
    EXPECT_EQ(panel.Pixel(kId, 0, 0), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 304, 100), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 2, 100), PaletteColor(7));
    EXPECT_EQ(panel.Pixel(kId, 3, 100), PaletteColor(7));
    // No data, no trace.
    EXPECT_EQ(panel.Grab(kId).Count(kTrace), 0);
    EXPECT_EQ(panel.ctrl().getICArraySize(kId, 0), 0);
}

TEST(WaveForm, PerPixelTraceNeedsSixteenSamples) {
    ICPanel panel;
    AddExample(panel);
    SetArray(panel, std::vector<double>(12, 40.0));
    EXPECT_EQ(panel.Grab(kId).Count(kTrace), 0);
    SetArray(panel, std::vector<double>(100, 40.0));
    ICPanel::Picture pic = panel.Grab(kId);
    // Y(40) = trunc(175 - 168 * 0.4) = 107, one sample per pixel from x 40;
    // the last segment ends at the spare 0.0 (y 175) and nothing lies beyond.
    EXPECT_EQ(TraceYAt(pic, 40), 107);
    EXPECT_EQ(TraceYAt(pic, 138), 107);
    EXPECT_GT(pic.Count(kTrace, 139, 108, 141, 176), 0);
    EXPECT_EQ(pic.Count(kTrace, 141, 0, pic.width, pic.height), 0);
}

TEST(WaveForm, ZoomAndShiftButtonsChangeTheRangeAtTheRelease) {
    ICPanel panel;
    AddExample(panel);
    SetArray(panel, std::vector<double>(300, 40.0));
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 107);
    // Zoom in (up triangle at L - 24, H / 2 - 24): range 0 .. 80.
    panel.Click(kId, 24, 84);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 91);
    // Zoom out (L - 24, H / 2 - 8): back to 1.0.
    panel.Click(kId, 24, 100);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 107);
    // Shift down (Q - 48, H - 21) with Q = 172: range -5 .. 95.
    panel.Click(kId, 132, 187);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 99);
    // Shift up twice: +0.05 of the range, 5 .. 105.
    panel.Click(kId, 148, 187);
    panel.Click(kId, 148, 187);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 116);
    // Reset (Q - 12, H - 21).
    panel.Click(kId, 168, 187);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 107);
    // The press alone does not repaint.
    panel.Down(kId, 24, 84);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 107);
    panel.Up(kId, 24, 84);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 91);
}

TEST(WaveForm, StretchedTraceSpansThePlot) {
    ICPanel panel;
    AddExample(panel, "40,1,1000,15,1,9");
    std::vector<double> v(1000);
    for (int i = 0; i < 1000; ++i) v[i] = 50 + 40 * std::sin(i * 0.02);
    SetArray(panel, v);
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_GT(pic.Count(kTrace, 41, 7, 60, 176), 0);
    EXPECT_GT(pic.Count(kTrace, 270, 7, 291, 176), 0);
    EXPECT_EQ(pic.Count(kTrace, 0, 0, 41, pic.height), 0);
    EXPECT_EQ(pic.Count(kTrace, 292, 0, pic.width, pic.height), 0);
    // Mode 1 with only 10 samples still draws them across the plot.
    SetArray(panel, std::vector<double>(10, 40.0));
    pic = panel.Grab(kId);
    EXPECT_EQ(TraceYAt(pic, 100), 107);
}

TEST(WaveForm, DragShowsTheCursorReadOut) {
    ICPanel panel;
    AddExample(panel);
    std::vector<double> v(300);
    for (int i = 0; i < 300; ++i) v[i] = i * 0.5;
    SetArray(panel, v, 0.01, 0.0);
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, 45, 50);
    EXPECT_EQ(GetCapture(), panel.IC(kId));
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "Data:");
    POINT origin = panel.Screen(kId, 0, 0);
    EXPECT_EQ(tip.position.x, origin.x + 2);
    EXPECT_EQ(tip.position.y, origin.y - 18);
    panel.Move(kId, 50, 60);  // pixel 10 of the plot
    EXPECT_EQ(tip.text, "X:0.100000    Y:5.000000");
    // The cursor line is drawn in black at the pixel.
    EXPECT_EQ(panel.Pixel(kId, 50, 30), PaletteColor(0));
    panel.Move(kId, 20, 60);  // far left of the plot: the text stays
    EXPECT_EQ(tip.text, "X:0.100000    Y:5.000000");
    panel.Move(kId, 38, 60);  // just left of it: "Data:" again
    EXPECT_EQ(tip.text, "Data:");
    panel.Move(kId, 300, 60);  // right of the read-out's range
    EXPECT_EQ(tip.text, "Data:");
    panel.Up(kId, 20, 60);
    EXPECT_FALSE(tip.visible);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_NE(panel.Pixel(kId, 50, 30), PaletteColor(0));
}

TEST(WaveForm, StretchedReadOutNamesTheSampleUnderTheCursor) {
    ICPanel panel;
    AddExample(panel, "40,1,1000,15,1,9");
    std::vector<double> v(1000);
    for (int i = 0; i < 1000; ++i) v[i] = i;
    SetArray(panel, v, 0.5, 10.0);
    panel.Down(kId, 45, 50);
    panel.Move(kId, 65, 50);  // p = 25: k = trunc(1000 / 250 * 25) = 100
    EXPECT_EQ(panel.display().Tooltip().text, "X:60.000000    Y:100.000000");
    panel.Up(kId, 65, 50);
}

TEST(WaveForm, ReadOutPastTheStorageShowsZero) {
    // A plot of 1940 pixels over a slot of 16 samples (storage 1040).
    ICPanel panel(ICPanel::Size{2100, 300, 2200, 400});
    AddExample(panel, "40,0,100,15,1,9", "0,100", "10,10,2000,200");
    SetArray(panel, std::vector<double>(16, 7.0), 1.0, 0.0);
    panel.Down(kId, 45, 50);
    panel.Move(kId, 40 + 1500, 50);
    EXPECT_EQ(panel.display().Tooltip().text, "X:1500.000000    Y:0.000000");
    panel.Up(kId, 40 + 1500, 50);
}

TEST(WaveForm, ReadOutOfHugeValuesIsCut) {
    ICPanel panel;
    AddExample(panel);
    SetArray(panel, std::vector<double>(300, 1e300), 1e300, 0.0);
    panel.Down(kId, 45, 50);
    panel.Move(kId, 50, 50);
    const std::string& text = panel.display().Tooltip().text;
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kWaveReadoutTextSize - 1));
    EXPECT_EQ(text.rfind("X:1", 0), 0u);
    panel.Up(kId, 50, 50);
}

TEST(WaveForm, DoubleClickCopiesTheClientArea) {
    ICPanel panel;
    AddExample(panel);
    SetArray(panel, std::vector<double>(300, 40.0));
    POINT p = panel.Screen(kId, 100, 50);
    panel.display().DoubleClick(p.x, p.y);
    int w, h;
    std::vector<COLORREF> copy = ClipboardBitmapPixels(&w, &h);
    ASSERT_EQ(w, 305);
    ASSERT_EQ(h, 200);
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(copy, pic.pixels);
}

TEST(WaveForm, MenuCopiesColourMonoAndData) {
    ICPanel panel;
    AddExample(panel);
    std::vector<double> v(100);
    for (int i = 0; i < 100; ++i) v[i] = i;
    SetArray(panel, v, 0.01, 0.0);

    // 3: the data of the last paint, N = 250 (the plot width in mode 0).
    panel.display().QueueMenuAnswer(3);
    panel.Click(kId, 283, 20);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    std::string expected = "Data_Length,Data_interval,Data1,Dat2,...,DataN\r\n250\r\n0.010000\r\n";
    for (int i = 0; i < 250; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%f\r\n", i < 100 ? static_cast<double>(i) : 0.0);
        expected += line;
    }
    EXPECT_EQ(GetClipboardText().value_or("none"), expected);

    // 1: the client area in colour.
    panel.display().QueueMenuAnswer(1);
    panel.Click(kId, 283, 20);
    int w, h;
    std::vector<COLORREF> colour = ClipboardBitmapPixels(&w, &h);
    ASSERT_EQ(w, 305);
    EXPECT_EQ(colour, panel.Grab(kId).pixels);

    // 2: black on white; the face at (2, 2) and the background at (4, 4)
    // become white.
    panel.display().QueueMenuAnswer(2);
    panel.Click(kId, 283, 20);
    std::vector<COLORREF> mono = ClipboardBitmapPixels(&w, &h);
    ASSERT_EQ(w, 305);
    ASSERT_EQ(h, 200);
    auto at = [&](int x, int y) { return mono[static_cast<std::size_t>(y) * w + x]; };
    EXPECT_EQ(at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(at(100, 50), 0xFFFFFFu);  // background
    EXPECT_EQ(at(40, 100), 0u);         // grid frame
    EXPECT_EQ(at(60, 141), 0u);         // trace: Y(20) = trunc(175 - 33.6)
    int other = 0;
    for (COLORREF c : mono) other += c != 0 && c != 0xFFFFFFu;
    EXPECT_EQ(other, 0);

    // Dismissed: the clipboard keeps what it had.
    const DWORD before = GetClipboardSequence();
    panel.display().QueueMenuAnswer(0);
    panel.Click(kId, 283, 20);
    EXPECT_EQ(GetClipboardSequence(), before);
}

TEST(WaveForm, CopyDataWithoutDataPutsNothing) {
    ICPanel panel;
    AddExample(panel);
    const DWORD before = GetClipboardSequence();
    panel.display().QueueMenuAnswer(3);
    panel.Click(kId, 283, 20);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(GetClipboardSequence(), before);
}

TEST(WaveForm, CopyDataOfACountBeyondTheStorageListsTheStorage) {
    ICPanel panel;
    AddExample(panel, "40,1,5000,15,1,9");
    SetArray(panel, std::vector<double>(100, 2.5), 0.5, 0.0);
    panel.display().QueueMenuAnswer(3);
    panel.Click(kId, 283, 20);
    const std::string text = GetClipboardText().value_or("");
    ASSERT_EQ(
        text.rfind("Data_Length,Data_interval,Data1,Dat2,...,DataN\r\n5000\r\n0.500000\r\n", 0),
        0u);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 3 + 1040);  // max(100, 1024) + 16 values
}

TEST(WaveForm, ArrayMethodsReadBackWhatWasWritten) {
    ICPanel panel;
    AddExample(panel);
    std::vector<double> v(40);
    for (int i = 0; i < 40; ++i) v[i] = i * 1.5 - 3;
    SetArray(panel, v, 0.25, -2.0);
    EXPECT_EQ(panel.ctrl().getICArraySize(kId, 0), 40);
    EXPECT_EQ(panel.ctrl().getICArrayDT(kId, 0), 0.25);
    EXPECT_EQ(panel.ctrl().getICArrayX0(kId, 0), -2.0);
    panel.host().SetRowVector("back", std::vector<double>(40, 0.0));
    panel.ctrl().getICArray(kId, 7, 40, "back");  // any channel
    const EmbeddedMatrix* back = panel.host().FindVariable("back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->data, v);
}

TEST(WaveForm, SlotIsTakenOnceAndReturnedWithTheWindow) {
    int slot;
    {
        ICPanel panel;
        AddExample(panel);
        EXPECT_EQ(SlotOf(panel), -1);
        SetArray(panel, std::vector<double>(50, 1.0));
        slot = SlotOf(panel);
        ASSERT_GE(slot, kFirstHandedOutSlot);
        SetArray(panel, std::vector<double>(60, 1.0));
        EXPECT_EQ(SlotOf(panel), slot);
        EXPECT_EQ(ICArrayPool[slot].inUse, 1);
    }
    EXPECT_EQ(ICArrayPool[slot].inUse, 0);
    EXPECT_EQ(ICArrayPool[slot].data, nullptr);
}

TEST(WaveForm, ExhaustedPoolLeavesTheGridAndTheNextWriteTriesAgain) {
    ICPanel panel;
    AddExample(panel);
    std::vector<int> taken;
    for (int s = AllocArraySlot(); s != -1; s = AllocArraySlot()) taken.push_back(s);
    SetArray(panel, std::vector<double>(50, 40.0));
    EXPECT_EQ(SlotOf(panel), -1);
    EXPECT_EQ(panel.ctrl().getICArraySize(kId, 0), 0);
    EXPECT_EQ(panel.Grab(kId).Count(kTrace), 0);
    FreeArraySlot(taken.back());
    SetArray(panel, std::vector<double>(50, 40.0));
    EXPECT_EQ(SlotOf(panel), taken.back());
    EXPECT_EQ(panel.ctrl().getICArraySize(kId, 0), 50);
    taken.pop_back();
    for (int s : taken) FreeArraySlot(s);
}

TEST(WaveForm, RangeWithoutExtentDrawsTheTraceAcrossTheMiddle) {
    ICPanel panel;
    AddExample(panel, "40,0,100,15,1,9", "5,5");
    SetArray(panel, std::vector<double>(300, 9.0));
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 175 - 84);
    // Zoomed far out the range still plots.
    for (int i = 0; i < 40; ++i) panel.Click(kId, 24, 100);
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 175 - 84);
}

TEST(WaveForm, ReversedRangeClampsIntoIt) {
    ICPanel panel;
    AddExample(panel, "40,0,100,15,1,9", "100,0");
    SetArray(panel, std::vector<double>(300, 25.0));
    // bottom 100, top 0: 25 plots a quarter of the way from the bottom... of
    // a flipped axis, so three quarters up from y 175 is y 175 - 168 * 0.75.
    EXPECT_EQ(TraceYAt(panel.Grab(kId), 60), 175 - 126);
}

// ---- Button layout (no pixels) ------------------------------------------------------

// The buttons a press takes are the ones drawn: every drawn square's inside
// is taken, its top-left edge is not, and no two buttons share a point.
TEST(WaveFormButtons, PressesTakeTheDrawnSquaresAndNoTwoOverlap) {
    for (const auto& [W, H, L] :
         {std::tuple{305, 200, 40}, std::tuple{405, 200, 40}, std::tuple{200, 124, 60}}) {
        SCOPED_TRACE(::testing::Message() << W << "x" << H << " L " << L);
        WaveFormButtonPlace places[kWaveButtonCount];
        LayoutWaveFormButtons(W, H, L, places);
        for (int i = 0; i < kWaveButtonCount; ++i) {
            const WaveFormButtonPlace& b = places[i];
            EXPECT_FALSE(b.Takes(b.x, b.y)) << i;
            for (int d = 1; d < b.drawnSide; ++d) {
                EXPECT_TRUE(b.Takes(b.x + d, b.y + d)) << i;
                for (int j = 0; j < kWaveButtonCount; ++j) {
                    if (j == i) continue;
                    EXPECT_FALSE(places[j].Takes(b.x + d, b.y + d)) << i << " " << j;
                }
            }
        }
        // Zoom sits left of the plot, the table at the top right.
        EXPECT_LT(places[kWaveZoomIn].x + places[kWaveZoomIn].pressSide, L);
        EXPECT_EQ(places[kWaveTable].x + 30, W);
    }
}

}  // namespace
