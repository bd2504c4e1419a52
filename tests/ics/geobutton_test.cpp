// The GeoButton and AppButton ICs through a control: window shapes and the
// presses they let through, toggles, star zones, direction-pad zones and
// keypad keys; raised and sunken edges, shading depth, captions, glyphs and
// keys; the order of state change, notice, command and repaint; bounded
// texts and key tables.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_geobutton.h"

using namespace win;

namespace {

constexpr int kId = 60;
constexpr int kFace = 0x606060;
constexpr COLORREF kLight = 0xB0B0B0;  // LightenColor(kFace, 80)
constexpr COLORREF kDark = 0x101010;   // DarkenColor(kFace, 80)
constexpr COLORREF kBlack = 0;

std::string Fields(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : ",") + std::to_string(v);
    return s;
}

// A GeoButton of the given shape, face kFace, black text.
void AddGeo(ICPanel& panel, int shape, const char* p1 = "10,10,80,60", const char* caption = "",
            int depth = 0, const char* command = "pressed", int id = kId,
            const char* p2 = "12,1,0") {
    const std::string p4 = Fields({shape, kFace, 0, depth});
    panel.Add("GeoButton", id, p1, p2, caption, p4.c_str(), command);
}

double Value(ICPanel& panel, int id = kId) {
    return panel.ctrl().getICValue(id, 0);
}

std::vector<std::string> Commands(ICPanel& panel) {
    return panel.host().RecordedCommands();
}

// Records what the container receives from its ICs, in order, next to the
// commands the host runs.
class ContainerSpy {
  public:
    explicit ContainerSpy(ICPanel& panel) : m_panel(panel) {
        s_active = this;
        m_previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(panel.container(), GWLP_WNDPROC));
        SetWindowLongPtrA(panel.container(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
        panel.host().SetCommandHook([this](const std::string& text) {
            events.push_back("run " + text + " at " + std::to_string(Value(m_panel)) + " edge " +
                             std::to_string(m_panel.Pixel(kId, 1, 1)));
        });
    }
    ~ContainerSpy() {
        SetWindowLongPtrA(m_panel.container(), GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(m_previous));
        m_panel.host().SetCommandHook(nullptr);
        s_active = nullptr;
    }
    std::vector<std::string> events;

  private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        ContainerSpy* spy = s_active;
        if (msg == WM_COMMAND && lParam == ICNOTIFY_OPERATED)
            spy->events.push_back("notify " + std::to_string(wParam) + " at " +
                                  std::to_string(Value(spy->m_panel)));
        if (msg == WM_SIZE) spy->events.push_back("size " + std::to_string(lParam));
        return CallWindowProcA(spy->m_previous, hwnd, msg, wParam, lParam);
    }
    static inline ContainerSpy* s_active = nullptr;
    ICPanel& m_panel;
    WNDPROC m_previous = nullptr;
};

// ---- The rectangle of the usual push button --------------------------------------------

TEST(GeoButton, StartStopRectangleTogglesSunkenWithTheSecondHalfOfItsCaption) {
    ICPanel panel;
    // Face 7, bold 12-point black caption centred, depth 2 (amount 100).
    panel.Add("GeoButton", kId, "10,10,100,40", "12,1,1", "Start/Stop", "0,7,0,2", "");
    panel.Add("GeoButton", kId + 1, "10,60,100,40", "12,1,1", "Start", "0,7,0,2", "");
    panel.Add("GeoButton", kId + 2, "10,110,100,40", "12,1,1", "Stop", "0,7,0,2", "");
    const COLORREF light = LightenColor(7, 80), dark = DarkenColor(7, 80);
    auto expectEdges = [&](COLORREF top, COLORREF bottom) {
        EXPECT_EQ(panel.Pixel(kId, 0, 0), top);
        EXPECT_EQ(panel.Pixel(kId, 1, 20), top);
        EXPECT_EQ(panel.Pixel(kId, 98, 20), bottom);  // the last column of the shape
        EXPECT_EQ(panel.Pixel(kId, 50, 38), bottom);
    };
    EXPECT_EQ(Value(panel), 0.0);
    expectEdges(light, dark);
    EXPECT_EQ(panel.Pixel(kId, 3, 20), LightenColor(7, 100));  // light band across the middle
    EXPECT_EQ(panel.Grab(kId).pixels, panel.Grab(kId + 1).pixels);
    EXPECT_NE(panel.Grab(kId).pixels, panel.Grab(kId + 2).pixels);

    panel.Click(kId, 50, 20);
    EXPECT_EQ(Value(panel), 1.0);
    expectEdges(dark, light);
    EXPECT_EQ(panel.Pixel(kId, 3, 20), DarkenColor(7, 100));
    panel.ctrl().setICValue(kId + 2, 0, 1);
    EXPECT_EQ(panel.Grab(kId).pixels, panel.Grab(kId + 2).pixels);  // shows "Stop"

    panel.Click(kId, 50, 20);
    EXPECT_EQ(Value(panel), 0.0);
    expectEdges(light, dark);
    EXPECT_TRUE(Commands(panel).empty());  // no command text, none run
}

TEST(GeoButton, DepthIsFiftyPerStepReducedToAByte) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,100,40", "", 6, "", kId);  // 300 mod 256 = 44
    // -50 mod 256 = 206, on a dark face that can take it.
    panel.Add("GeoButton", kId + 1, "10,60,100,40", "12,1,0", "", "0,2105376,0,-1", "");
    EXPECT_EQ(panel.Pixel(kId, 3, 20), LightenColor(kFace, 44));
    EXPECT_NE(panel.Pixel(kId, 3, 3), LightenColor(kFace, 44));
    EXPECT_EQ(panel.Pixel(kId + 1, 3, 20), static_cast<COLORREF>(0xEEEEEE));
}

TEST(GeoButton, BevelIsRaisedAtZeroSunkenAboveAndAbsentBelow) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,100,40");
    panel.ctrl().setICValue(kId, 0, 7.9);  // any positive state is sunken
    EXPECT_EQ(Value(panel), 7.0);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), kDark);
    EXPECT_EQ(panel.Pixel(kId, 98, 20), kLight);
    panel.ctrl().setICValue(kId, 0, -2);
    // Neither edge nor background: the whole shape is the DC's background.
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(kLight) + pic.Count(kDark), 0);
    EXPECT_EQ(pic.Count(pic.at(0, 0), 0, 0, 99, 39), 99 * 39);
    panel.Click(kId, 50, 20);  // any state but 0 goes to 0
    EXPECT_EQ(Value(panel), 0.0);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), kLight);
}

TEST(GeoButton, CaptionAlignmentPlacesTheTextAndAnUnknownOneHidesIt) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,120,40", "Go", 0, "", 61, "12,0,0");
    AddGeo(panel, 0, "10,60,120,40", "Go", 0, "", 62, "12,1,0");
    AddGeo(panel, 0, "10,110,120,40", "Go", 0, "", 63, "12,2,0");
    AddGeo(panel, 0, "10,160,120,40", "Go", 0, "", 64, "12,3,0");
    AddGeo(panel, 0, "10,210,120,40", "", 0, "", 65, "12,1,0");
    // Black text in the left, middle or right third only.
    auto inThird = [&](int id, int third) {
        ICPanel::Picture pic = panel.Grab(id);
        return pic.Count(kBlack, third * 40, 0, third * 40 + 40, 40);
    };
    EXPECT_GT(inThird(61, 0), 0);
    EXPECT_EQ(inThird(61, 1) + inThird(61, 2), 0);
    EXPECT_GT(inThird(62, 1), 0);
    EXPECT_EQ(inThird(62, 0) + inThird(62, 2), 0);
    EXPECT_GT(inThird(63, 2), 0);
    EXPECT_EQ(inThird(63, 0) + inThird(63, 1), 0);
    EXPECT_EQ(panel.Grab(64).pixels, panel.Grab(65).pixels);
}

// ---- The order of a press -----------------------------------------------------------------

TEST(GeoButton, PressChangesStateThenNotifiesThenRunsTheCommandThenRepaints) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,100,40");
    ContainerSpy spy(panel);
    panel.Click(kId, 50, 20);
    // The command sees the new state but the old (raised) picture.
    EXPECT_EQ(spy.events, (std::vector<std::string>{
                              "notify " + std::to_string(kId) + " at 1.000000", "size 400",
                              "run pressed at 1.000000 edge " + std::to_string(kLight)}));
    EXPECT_EQ(panel.Pixel(kId, 1, 1), kDark);
}

TEST(GeoButton, ReleaseAndDoubleClickChangeNothing) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,100,40");
    panel.Down(kId, 50, 20);
    panel.Up(kId, 50, 20);
    EXPECT_EQ(Value(panel), 1.0);
    POINT p = panel.Screen(kId, 50, 20);
    panel.display().AdvanceTime(GetDoubleClickTime() + 1);
    panel.display().DoubleClick(p.x, p.y);  // the second press is a double-click
    EXPECT_EQ(Value(panel), 0.0);
    EXPECT_EQ(Commands(panel).size(), 2u);
}

TEST(GeoButton, OverlongCommandIsCutAndEmptyOneRunsNothing) {
    ICPanel panel;
    const std::string command(200, 'c');
    AddGeo(panel, 0, "10,10,100,40", "", 0, command.c_str(), 61);
    AddGeo(panel, 0, "10,60,100,40", "", 0, "", 62);
    panel.Click(61, 50, 20);
    panel.Click(62, 50, 20);
    EXPECT_EQ(Commands(panel), (std::vector<std::string>{std::string(63, 'c')}));
    EXPECT_EQ(Value(panel, 62), 1.0);
}

// ---- Values and commands -------------------------------------------------------------------

TEST(GeoButton, ValueAnswersEveryChannelAndSetValueTruncates) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,100,40", "a/b");
    panel.ctrl().setICValue(kId, 5, 1.99);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 3), 1.0);
    panel.ctrl().setICValue(kId, 0, -4.7);
    EXPECT_EQ(Value(panel), -4.0);
    panel.ctrl().setICValue(kId, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Value(panel), 0.0);
    panel.ctrl().setICValue(kId, 0, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Value(panel), -2147483648.0);
    EXPECT_TRUE(Commands(panel).empty());  // setting never runs the command
}

TEST(GeoButton, StringCommandsAreNotServed) {
    ICPanel panel;
    AddGeo(panel, 0, "10,10,100,40", "a/b");
    panel.ctrl().setICString(kId, 0, "left alone");
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), "left alone");
    EXPECT_EQ(Value(panel), 0.0);
}

TEST(GeoButton, RightButtonOpensTheAboutBoxAndLeavesTheState) {
    ICPanel panel;
    AddGeo(panel, 12, "10,10,80,80");
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 40, 8);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);  // a dialog took the answer
    EXPECT_EQ(Value(panel), 0.0);
    EXPECT_TRUE(Commands(panel).empty());
}

// ---- Window shapes and the presses they let through ---------------------------------------

struct ShapeCase {
    int shape;
    POINT inside;   // in the shape: the press toggles (or picks a zone)
    POINT outside;  // in the rectangle, outside the shape: the press goes past
};

class GeoButtonShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeoButtonShape, PressesFollowTheWindowShape) {
    const ShapeCase& c = GetParam();
    ICPanel panel;
    AddGeo(panel, c.shape, "10,10,80,60");
    const COLORREF container = panel.display().WindowPixel(panel.container(), 630, 470);
    EXPECT_EQ(panel.Pixel(kId, c.outside.x, c.outside.y), container);
    EXPECT_NE(panel.Pixel(kId, c.inside.x, c.inside.y), container);
    panel.Click(kId, c.outside.x, c.outside.y);
    EXPECT_EQ(Value(panel), 0.0);
    EXPECT_TRUE(Commands(panel).empty());
    panel.Click(kId, c.inside.x, c.inside.y);
    EXPECT_EQ(Commands(panel), (std::vector<std::string>{"pressed"}));
    EXPECT_NE(Value(panel), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeoButtonShape,
    ::testing::Values(ShapeCase{0, {78, 58}, {79, 30}},  // the last column is cut off
                      ShapeCase{0, {40, 30}, {40, 59}},  // and so is the last row
                      ShapeCase{1, {40, 30}, {3, 3}},    // ellipse
                      ShapeCase{2, {40, 1}, {1, 1}},     // rounded corners of 24
                      ShapeCase{2, {5, 12}, {2, 3}}, ShapeCase{3, {40, 30}, {12, 12}},  // diamond
                      ShapeCase{4, {40, 30}, {5, 5}},  // slanted box
                      ShapeCase{4, {55, 55}, {75, 55}},
                      ShapeCase{5, {40, 50}, {5, 5}},   // triangle up
                      ShapeCase{6, {40, 10}, {5, 55}},  // triangle down
                      ShapeCase{7, {10, 30}, {75, 5}},  // triangle right
                      ShapeCase{8, {70, 30}, {5, 5}},   // triangle left
                      ShapeCase{9, {40, 30}, {2, 2}},   // hexagon
                      ShapeCase{9, {78, 30}, {75, 55}},
                      ShapeCase{11, {78, 58}, {79, 59}},  // glyph button: a rectangle
                      ShapeCase{13, {78, 58}, {79, 59}}   // keypad: a rectangle
                      ));

TEST(GeoButton, ExactRegionsOfTheRoundedRectangleAndTheHexagon) {
    ICPanel panel;
    AddGeo(panel, 2, "10,10,80,60", "", 0, "", 61);
    AddGeo(panel, 9, "10,80,80,60", "", 0, "", 62);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    HRGN expected = CreateRoundRectRgn(0, 0, 79, 59, 24, 24);  // min(160 / 5, 120 / 5)
    ASSERT_NE(GetWindowRgn(panel.IC(61), rgn), ERROR);
    EXPECT_TRUE(EqualRgn(rgn, expected));
    DeleteObject(expected);
    const POINT hexagon[] = {{20, 0}, {60, 0}, {79, 30}, {60, 59}, {20, 59}, {0, 30}};
    expected = CreatePolygonRgn(hexagon, 6, ALTERNATE);
    ASSERT_NE(GetWindowRgn(panel.IC(62), rgn), ERROR);
    EXPECT_TRUE(EqualRgn(rgn, expected));
    DeleteObject(expected);
    DeleteObject(rgn);
}

TEST(GeoButton, UnknownShapesKeepTheirRectangleAndOnlyNegativeOnesToggle) {
    ICPanel panel;
    AddGeo(panel, 14, "10,10,80,60", "x/y", 2, "pressed", 61);
    AddGeo(panel, -1, "10,80,80,60", "x/y", 0, "pressed", 62);
    AddGeo(panel, 0, "10,150,80,60", "x/y", 0, "pressed", 63);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(panel.IC(61), rgn), ERROR);
    EXPECT_EQ(GetWindowRgn(panel.IC(62), rgn), ERROR);
    DeleteObject(rgn);
    // Code 14 draws nothing of its own; -1 is the plain button without edges.
    ICPanel::Picture none = panel.Grab(61);
    EXPECT_EQ(none.Count(none.at(0, 0)), 80 * 60);
    ICPanel::Picture flat = panel.Grab(62), plain = panel.Grab(63);
    EXPECT_EQ(flat.at(10, 10), plain.at(10, 10));
    EXPECT_GT(plain.Count(kLight) + plain.Count(kDark), 0);
    EXPECT_EQ(flat.Count(kLight) + flat.Count(kDark), 0);
    EXPECT_GT(flat.Count(kBlack), 0);  // the caption

    panel.Click(61, 79, 59);  // the corner is part of the window
    panel.Click(62, 79, 59);
    EXPECT_EQ(Value(panel, 61), 0.0);
    EXPECT_EQ(Value(panel, 62), 1.0);
    EXPECT_EQ(Commands(panel), (std::vector<std::string>{"pressed", "pressed"}));
}

// Each paint gives the window a fresh region of its shape; two buttons
// repainted in turn keep their own shapes.
TEST(GeoButton, RepaintsKeepEveryWindowsOwnShape) {
    ICPanel panel;
    AddGeo(panel, 1, "10,10,80,60", "", 0, "", 61);
    AddGeo(panel, 3, "10,80,80,60", "", 0, "", 62);
    for (int i = 0; i < 6; ++i) {
        panel.ctrl().setICValue(61, 0, i % 2);
        panel.ctrl().setICValue(62, 0, i % 2);
    }
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    HRGN ellipse = CreateEllipticRgn(0, 0, 79, 59);
    const POINT diamond[] = {{40, 0}, {79, 30}, {40, 59}, {0, 30}};
    HRGN polygon = CreatePolygonRgn(diamond, 4, ALTERNATE);
    ASSERT_NE(GetWindowRgn(panel.IC(61), rgn), ERROR);
    EXPECT_TRUE(EqualRgn(rgn, ellipse));
    ASSERT_NE(GetWindowRgn(panel.IC(62), rgn), ERROR);
    EXPECT_TRUE(EqualRgn(rgn, polygon));
    for (HRGN r : {rgn, ellipse, polygon}) DeleteObject(r);
}

// ---- Edges of the polygon shapes ----------------------------------------------------------

class GeoButtonEdges : public ::testing::TestWithParam<int> {};

// Light edges above, dark below; state 1 draws the same segments with the
// colours exchanged; other states draw none. Depth 0 keeps the face flat.
TEST_P(GeoButtonEdges, LitFromAboveSwappedWhenPressedAndAbsentOtherwise) {
    const int shape = GetParam();
    ICPanel panel;
    AddGeo(panel, shape, "10,10,80,60");
    ICPanel::Picture up = panel.Grab(kId);
    panel.ctrl().setICValue(kId, 0, 1);
    ICPanel::Picture down = panel.Grab(kId);
    panel.ctrl().setICValue(kId, 0, 2);
    ICPanel::Picture other = panel.Grab(kId);

    double lightY = 0, darkY = 0;
    int light = 0, dark = 0;
    for (int y = 0; y < up.height; ++y)
        for (int x = 0; x < up.width; ++x) {
            const COLORREF a = up.at(x, y), b = down.at(x, y);
            if (a == kLight) {
                EXPECT_EQ(b, kDark) << x << "," << y;
                lightY += y, ++light;
            } else if (a == kDark) {
                EXPECT_EQ(b, kLight) << x << "," << y;
                darkY += y, ++dark;
            } else {
                EXPECT_EQ(b, a) << x << "," << y;
            }
        }
    ASSERT_GT(light, 0);
    ASSERT_GT(dark, 0);
    EXPECT_LT(lightY / light, darkY / dark);
    EXPECT_EQ(other.Count(kLight) + other.Count(kDark), 0);
}

INSTANTIATE_TEST_SUITE_P(Polygons, GeoButtonEdges, ::testing::Values(3, 4, 5, 6, 7, 8));

TEST(GeoButton, EdgesAreThreePixelsThick) {
    ICPanel panel;
    AddGeo(panel, 5, "10,10,80,60");  // triangle up: the base is the dark edge
    EXPECT_EQ(panel.Pixel(kId, 40, 58), kDark);
    EXPECT_EQ(panel.Pixel(kId, 40, 57), kDark);
    EXPECT_EQ(panel.Pixel(kId, 40, 56), static_cast<COLORREF>(kFace));
    EXPECT_EQ(panel.Pixel(kId, 40, 1), kLight);  // the apex, moved down
    EXPECT_EQ(panel.Pixel(kId, 40, 2), kLight);
    EXPECT_EQ(panel.Pixel(kId, 40, 3), static_cast<COLORREF>(kFace));
}

TEST(GeoButton, RoundedRectangleAndHexagonHaveNoEdges) {
    ICPanel panel;
    AddGeo(panel, 2, "10,10,80,60", "", 0, "", 61);
    AddGeo(panel, 9, "10,80,80,60", "", 0, "", 62);
    for (int id : {61, 62}) {
        for (int state : {0, 1}) {
            panel.ctrl().setICValue(id, 0, state);
            ICPanel::Picture pic = panel.Grab(id);
            EXPECT_EQ(pic.Count(kLight) + pic.Count(kDark), 0) << id << " " << state;
            EXPECT_EQ(pic.at(40, 30), static_cast<COLORREF>(kFace));
        }
    }
}

// The crescent's pixels in one quarter of the ellipse: how many, and their
// mean red level.
struct Crescent {
    int count = 0;
    double level = 0;
};
Crescent CrescentIn(const ICPanel::Picture& pic, COLORREF container, int x0, int y0, int x1,
                    int y1) {
    Crescent c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const COLORREF p = pic.at(x, y);
            if (p == container || p == static_cast<COLORREF>(kFace)) continue;
            ++c.count;
            c.level += GetRValue(p);
        }
    if (c.count) c.level /= c.count;
    return c;
}

TEST(GeoButton, EllipseHasACrescentThatTurnsOverWhenPressed) {
    ICPanel panel;
    AddGeo(panel, 1, "10,10,80,60");
    const COLORREF container = panel.display().WindowPixel(panel.container(), 630, 470);
    auto quarters = [&](Crescent* upperLeft, Crescent* lowerRight) {
        ICPanel::Picture pic = panel.Grab(kId);
        EXPECT_EQ(pic.at(40, 30), static_cast<COLORREF>(kFace));
        *upperLeft = CrescentIn(pic, container, 0, 0, 40, 30);
        *lowerRight = CrescentIn(pic, container, 40, 30, 80, 60);
    };
    // Along the upper left and the lower right of the rim, light above and
    // dark below in state 0, the other way round in state 1.
    Crescent ul, lr;
    quarters(&ul, &lr);
    EXPECT_GT(ul.count, 0);
    EXPECT_GT(lr.count, 0);
    EXPECT_GT(ul.level, lr.level);
    panel.ctrl().setICValue(kId, 0, 1);
    Crescent ul1, lr1;
    quarters(&ul1, &lr1);
    EXPECT_LT(ul1.level, lr1.level);
    panel.ctrl().setICValue(kId, 0, 2);
    quarters(&ul, &lr);
    EXPECT_EQ(ul.count + lr.count, 0);
}

// ---- The star ---------------------------------------------------------------------------------

TEST(GeoButton, StarIsSquareWithItsEightCorners) {
    ICPanel panel;
    AddGeo(panel, 10, "10,10,60,25");
    const RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 60);
    EXPECT_EQ(rc.bottom - rc.top, 60);
    const POINT corners[] = {{30, 0},  {39, 19}, {59, 30}, {39, 39},
                             {30, 59}, {19, 39}, {0, 30},  {19, 19}};
    HRGN expected = CreatePolygonRgn(corners, 8, ALTERNATE);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(panel.IC(kId), rgn), ERROR);
    EXPECT_TRUE(EqualRgn(rgn, expected));
    DeleteObject(rgn);
    DeleteObject(expected);
}

TEST(GeoButton, StarEdgesAreTheSameInEveryState) {
    ICPanel panel;
    AddGeo(panel, 10, "10,10,90,90", "", 0, "");
    const std::vector<COLORREF> first = panel.Grab(kId).pixels;
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_GT(pic.Count(kLight), 0);
    EXPECT_GT(pic.Count(kDark), 0);
    // The inner square: its top edge dark, two pixels below it light.
    const int b = 89 / 3;  // 29
    EXPECT_EQ(pic.at(45, b), kDark);
    EXPECT_EQ(pic.at(45, b + 1), kDark);
    EXPECT_EQ(pic.at(45, b + 2), kLight);
    EXPECT_EQ(pic.at(45, b + 3), kLight);
    for (int state : {3, -1, 1}) {
        panel.ctrl().setICValue(kId, 0, state);
        EXPECT_EQ(panel.Grab(kId).pixels, first) << state;
    }
}

struct ZoneCase {
    int x, y, zone;
};

class GeoButtonStarZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(GeoButtonStarZone, PressPicksTheZone) {
    const ZoneCase& c = GetParam();
    ICPanel panel;
    AddGeo(panel, 10, "10,10,60,60");
    panel.ctrl().setICValue(kId, 0, 7);
    panel.Click(kId, c.x, c.y);
    EXPECT_EQ(Value(panel), c.zone);
}

// Thirds of 60: a zone begins strictly beyond 20 and 40.
INSTANTIATE_TEST_SUITE_P(Zones, GeoButtonStarZone,
                         ::testing::Values(ZoneCase{30, 30, 0}, ZoneCase{10, 30, 1},
                                           ZoneCase{50, 30, 2}, ZoneCase{30, 10, 3},
                                           ZoneCase{30, 50, 4}, ZoneCase{19, 30, 1},
                                           ZoneCase{20, 30, 0}, ZoneCase{40, 30, 0},
                                           ZoneCase{41, 30, 2}, ZoneCase{30, 41, 4}));

// ---- The direction pad --------------------------------------------------------------------

class GeoButtonPadZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(GeoButtonPadZone, PressPicksTheZoneOrLeavesTheState) {
    const ZoneCase& c = GetParam();
    ICPanel panel;
    AddGeo(panel, 12, "10,10,80,80");
    panel.ctrl().setICValue(kId, 0, 9);
    panel.Click(kId, c.x, c.y);
    EXPECT_EQ(Value(panel), c.zone);
    EXPECT_EQ(Commands(panel).size(), 1u);  // a press in no zone runs the command too
}

INSTANTIATE_TEST_SUITE_P(Zones, GeoButtonPadZone,
                         ::testing::Values(ZoneCase{40, 8, 1}, ZoneCase{40, 72, 2},
                                           ZoneCase{40, 40, 0}, ZoneCase{75, 30, 4},
                                           ZoneCase{5, 30, 3}, ZoneCase{5, 50, 5},
                                           ZoneCase{75, 50, 6},
                                           ZoneCase{52, 52, 0},        // trunc(16.97) < 22
                                           ZoneCase{60, 60, 9},        // between the zones
                                           ZoneCase{40, 40 - 28, 9},   // u = 28 is no zone
                                           ZoneCase{40 + 14, 8, 9}));  // v = 14 neither

TEST(GeoButton, PadCornerOutsideTheDiscIsNotPressed) {
    ICPanel panel;
    AddGeo(panel, 12, "10,10,80,80");
    panel.Click(kId, 72, 72);
    EXPECT_EQ(Value(panel), 0.0);
    EXPECT_TRUE(Commands(panel).empty());
}

struct GlyphBox {
    int index;  // into the seven pad glyphs
    int x, y, size;
};

class GeoButtonPadGlyph : public ::testing::TestWithParam<GlyphBox> {};

// On a 120 x 120 pad: cx = cy = 60, e = f = 16. Each glyph is black and
// stays in its own box; code 99 draws nothing.
TEST_P(GeoButtonPadGlyph, EachGlyphInItsPlace) {
    const GlyphBox& g = GetParam();
    std::string codes;
    for (int i = 0; i < 7; ++i) codes += std::string(i ? "," : "") + (i == g.index ? "3" : "99");
    ICPanel panel;
    panel.Add("GeoButton", kId, "10,10,120,120", "12,1,0", codes.c_str(), "12,7,0,2", "");
    ICPanel::Picture pic = panel.Grab(kId);
    const int inBox = pic.Count(kBlack, g.x, g.y, g.x + g.size + 1, g.y + g.size + 1);
    EXPECT_GT(inBox, 0);
    EXPECT_EQ(pic.Count(kBlack), inBox);
}

INSTANTIATE_TEST_SUITE_P(Places, GeoButtonPadGlyph,
                         ::testing::Values(GlyphBox{0, 53, 52, 16}, GlyphBox{1, 53, 10, 14},
                                           GlyphBox{2, 53, 94, 14}, GlyphBox{3, 12, 36, 14},
                                           GlyphBox{4, 92, 36, 14}, GlyphBox{5, 12, 68, 14},
                                           GlyphBox{6, 92, 68, 14}));

TEST(GeoButton, PadGlyphsMissingReadAsOne) {
    ICPanel panel;
    panel.Add("GeoButton", 61, "10,10,120,120", "12,1,0", "99", "12,7,0,2", "");
    panel.Add("GeoButton", 62, "140,10,120,120", "12,1,0", "99,1,1,1,1,1,1", "12,7,0,2", "");
    EXPECT_GT(panel.Grab(61).Count(kBlack), 0);
    EXPECT_EQ(panel.Grab(61).pixels, panel.Grab(62).pixels);
}

TEST(GeoButton, PadLooksTheSameInEveryState) {
    ICPanel panel;
    panel.Add("GeoButton", kId, "10,10,120,120", "12,1,0", "1,2,3,4,5,6,7", "12,7,0,2", "");
    const std::vector<COLORREF> first = panel.Grab(kId).pixels;
    panel.Click(kId, 60, 12);
    EXPECT_EQ(Value(panel), 1.0);
    EXPECT_EQ(panel.Grab(kId).pixels, first);
}

// ---- The keypad ---------------------------------------------------------------------------------

constexpr const char* kPhoneKeys = "3,4,1,2,3,4,5,6,7,8,9,*,0,#";

class GeoButtonKey : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(GeoButtonKey, PressIsReadAsATelephoneKeypad) {
    const ZoneCase& c = GetParam();
    ICPanel panel;
    panel.Add("GeoButton", kId, "10,10,90,120", "10,0,0", kPhoneKeys, "13,7,12,1", "key");
    panel.Click(kId, c.x, c.y);
    EXPECT_EQ(Value(panel), c.zone);
}

// Row pitch (120 - 30) / 4 + 6 = 28, column pitch (90 - 24) / 3 + 6 = 28.
INSTANTIATE_TEST_SUITE_P(Keys, GeoButtonKey,
                         ::testing::Values(ZoneCase{10, 10, 1}, ZoneCase{80, 110, 11},
                                           ZoneCase{40, 110, 0}, ZoneCase{10, 110, 10},
                                           ZoneCase{60, 30, 6}, ZoneCase{27, 27, 1},
                                           ZoneCase{28, 28, 5}));

TEST(GeoButton, KeypadDrawsItsGridOfLabelledKeys) {
    ICPanel panel;
    panel.Add("GeoButton", kId, "10,10,90,120", "10,0,0", kPhoneKeys, "13,7,12,1", "");
    ICPanel::Picture pic = panel.Grab(kId);
    // Keys 23 x 23 at 5 + 28c, 6 + 28r, on the face, in frame.
    const COLORREF face = PaletteColor(7);
    EXPECT_EQ(pic.at(0, 0), LightenColor(7, 80));
    EXPECT_EQ(pic.at(30, 40), face);  // between two columns
    EXPECT_EQ(pic.at(15, 31), face);  // between two rows
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const int x = 5 + 28 * c, y = 6 + 28 * r;
            EXPECT_NE(pic.at(x + 11, y + 3), face) << r << "," << c;  // the key
            EXPECT_GT(pic.Count(kBlack, x, y - 6, x + 28, y + 22), 0) << r << "," << c;
        }
    EXPECT_EQ(Value(panel), 0.0);
}

TEST(GeoButton, KeypadWithoutColumnsOrRowsIsJustItsFace) {
    for (const char* keys : {"0,3,a,b,c", "3,0,a,b,c", "-2,2,a", "", "x"}) {
        ICPanel panel;
        panel.Add("GeoButton", kId, "10,10,90,120", "10,0,0", keys, "13,7,12,1", "key");
        ICPanel::Picture pic = panel.Grab(kId);
        EXPECT_EQ(pic.Count(PaletteColor(7), 2, 2, 87, 117), 85 * 115) << keys;
        panel.Click(kId, 10, 10);  // the press still reads the telephone grid
        EXPECT_EQ(Value(panel), 1.0) << keys;
    }
}

TEST(GeoButton, KeysBeyondTheLabelTableHaveNoLabel) {
    // 6 x 6 keys, 40 labels given: the table keeps 30 of them.
    std::string keys = "6,6";
    for (int i = 0; i < 40; ++i) keys += ",W";
    ICPanel panel;
    panel.Add("GeoButton", kId, "10,10,300,300", "10,0,0", keys.c_str(), "13,7,12,1", "");
    ICPanel::Picture pic = panel.Grab(kId);
    // kw = kh = (300 - 35) / 6 = 44; pitch 49.
    auto labelInk = [&](int r, int c) {
        return pic.Count(kBlack, 5 + 49 * c, 49 * r, 5 + 49 * c + 44, 49 * r + 50);
    };
    EXPECT_GT(labelInk(0, 0), 0);
    EXPECT_GT(labelInk(4, 5), 0);  // label 30, the last one kept
    EXPECT_EQ(labelInk(5, 0), 0);
    EXPECT_EQ(labelInk(5, 5), 0);
    EXPECT_NE(pic.at(5 + 49 * 5 + 22, 6 + 49 * 5 + 3), PaletteColor(7));  // the key itself
}

TEST(GeoButton, HugeKeypadGridPaintsPromptly) {
    ICPanel panel;
    panel.Add("GeoButton", kId, "10,10,90,120", "10,0,0", "2147483647,2147483647,a,b", "13,7,12,1",
              "");
    panel.ctrl().setICValue(kId, 0, 1);
    EXPECT_EQ(Value(panel), 1.0);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), LightenColor(7, 80));  // the frame is drawn
}

TEST(GeoButton, FullLengthKeyLabelsAreCutAtThirtyTwo) {
    const std::string full(32, 'i'), longer(40, 'i');
    const std::string a = "1,1," + full, b = "1,1," + longer;
    ICPanel panel;
    panel.Add("GeoButton", 61, "10,10,500,40", "10,0,0", a.c_str(), "13,7,12,1", "");
    panel.Add("GeoButton", 62, "10,60,500,40", "10,0,0", b.c_str(), "13,7,12,1", "");
    const std::string shorter = "1,1," + std::string(31, 'i');
    panel.Add("GeoButton", 63, "10,110,500,40", "10,0,0", shorter.c_str(), "13,7,12,1", "");
    EXPECT_EQ(panel.Grab(61).pixels, panel.Grab(62).pixels);
    EXPECT_NE(panel.Grab(61).pixels, panel.Grab(63).pixels);
}

TEST(GeoButton, KeypadTooSmallToDivideHasNoKeyToPress) {
    ICPanel panel;
    // Width 5: the column pitch (5 - 24) / 3 + 6 is 0.
    panel.Add("GeoButton", kId, "10,10,5,100", "10,0,0", kPhoneKeys, "13,7,12,1", "key");
    panel.ctrl().setICValue(kId, 0, 4);
    panel.Click(kId, 1, 50);
    EXPECT_EQ(Value(panel), 4.0);
    EXPECT_EQ(Commands(panel), (std::vector<std::string>{"key"}));
}

// The layout both grids come from (no pixels): on a telephone keypad of 3
// columns and 4 rows a press at the middle of each drawn key reads that key.
TEST(KeypadLayout, PressAtTheMiddleOfADrawnPhoneKeyReadsThatKey) {
    const int phone[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 0, 11}};
    for (const auto& [W, H] : {std::pair{90, 120}, std::pair{240, 160}, std::pair{61, 85}}) {
        const KeypadLayout k = LayoutKeypad(W, H, 3, 4);
        ASSERT_EQ(k.columns, 3);
        ASSERT_EQ(k.rows, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(k.KeyAt(k.KeyLeft(c) + k.keyWidth / 2, k.KeyTop(r) + k.keyHeight / 2, -1),
                          phone[r][c])
                    << W << "x" << H << " key " << r << "," << c;
    }
}

TEST(KeypadLayout, OtherGridsAreDrawnAsGivenAndPressedAsAPhone) {
    const KeypadLayout k = LayoutKeypad(300, 300, 6, 6);
    EXPECT_EQ(k.keyWidth, 44);  // (300 - 35) / 6
    EXPECT_EQ(k.KeyLeft(5), 5 + 5 * 49);
    EXPECT_EQ(k.KeyAt(k.KeyLeft(5) + 22, k.KeyTop(0) + 22, -1), 3);  // the phone's top right
    const KeypadLayout none = LayoutKeypad(90, 120, 0, 3);
    EXPECT_EQ(none.columns * none.rows, 0);
    EXPECT_EQ(none.KeyAt(10, 10, -1), 1);
    EXPECT_EQ(LayoutKeypad(5, 100, 3, 4).KeyAt(1, 50, -1), -1);  // too narrow for a column
}

// The polygon shapes' corners (no pixels): each shape its count of corners,
// every one inside the window, and every side of the window touched.
TEST(GeoShapeCorners, EachPolygonSpansItsWindow) {
    const int counts[] = {4, 4, 3, 3, 3, 3, 6, 8};  // shapes 3 .. 10
    for (const auto& [W, H] : {std::pair{80, 50}, std::pair{61, 61}, std::pair{7, 3}}) {
        for (int shape = 3; shape <= 10; ++shape) {
            SCOPED_TRACE(::testing::Message() << "shape " << shape << " " << W << "x" << H);
            const int h = shape == 10 ? W : H;  // the star is square
            POINT p[kGeoPointCount];
            const int n = GeoShapeCorners(shape, W, h, p);
            ASSERT_EQ(n, counts[shape - 3]);
            int left = W, top = h, right = -1, bottom = -1;
            for (int i = 0; i < n; ++i) {
                left = std::min<int>(left, p[i].x);
                right = std::max<int>(right, p[i].x);
                top = std::min<int>(top, p[i].y);
                bottom = std::max<int>(bottom, p[i].y);
            }
            EXPECT_EQ(left, 0);
            EXPECT_EQ(top, 0);
            EXPECT_EQ(right, W - 1);
            EXPECT_EQ(bottom, h - 1);
        }
    }
    POINT p[kGeoPointCount];
    for (int shape : {-1, 0, 1, 2, 11, 12, 13, 14}) EXPECT_EQ(GeoShapeCorners(shape, 80, 50, p), 0);
}

// ---- AppButton ----------------------------------------------------------------------------------

TEST(AppButton, KindZeroIsARaisedButtonWithItsGlyph) {
    ICPanel panel;
    panel.Add("AppButton", 61, "10,10,60,40", "9", "0,7,0,1", "", "app");
    panel.Add("AppButton", 62, "10,60,60,40", "4", "0,7,0,1", "", "app");
    ICPanel::Picture pic = panel.Grab(61);
    EXPECT_EQ(pic.at(0, 0), LightenColor(7, 80));
    // 16 x 16 at (W/2 - 8, H/2 - 8); a glyph's lines may end one pixel beyond.
    const int ink = pic.Count(kBlack, 22, 12, 39, 29);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(pic.Count(kBlack), ink);
    EXPECT_NE(panel.Grab(62).pixels, pic.pixels);
    panel.Click(61, 30, 20);
    EXPECT_EQ(Value(panel, 61), 1.0);
    EXPECT_EQ(panel.Pixel(61, 0, 0), DarkenColor(7, 80));
    panel.Click(61, 30, 20);
    EXPECT_EQ(Value(panel, 61), 0.0);
    EXPECT_EQ(Commands(panel), (std::vector<std::string>{"app", "app"}));
}

TEST(AppButton, GeoButtonOfShapeElevenAlwaysShowsGlyphZero) {
    ICPanel panel;
    panel.Add("AppButton", 61, "10,10,60,40", "0", "0,7,0,1", "", "");
    panel.Add("GeoButton", 62, "10,60,60,40", "12,1,0,9", "", "11,7,0,1", "");
    EXPECT_EQ(panel.Grab(61).pixels, panel.Grab(62).pixels);
}

TEST(AppButton, KindOneIsTheDirectionPadWithItsFourthStringAsGlyphs) {
    ICPanel panel;
    panel.Add("AppButton", 61, "10,10,120,120", "0", "1,7,0,2", "1,2,3,4,5,6,7", "");
    panel.Add("GeoButton", 62, "140,10,120,120", "12,1,0", "1,2,3,4,5,6,7", "12,7,0,2", "");
    EXPECT_EQ(panel.Grab(61).pixels, panel.Grab(62).pixels);
    panel.Click(61, 60, 112);
    EXPECT_EQ(Value(panel, 61), 2.0);
}

TEST(AppButton, KindTwoIsTheKeypadWithTenPointLabels) {
    ICPanel panel;
    panel.Add("AppButton", 61, "10,10,90,120", "0", "2,7,12,1", kPhoneKeys, "");
    panel.Add("GeoButton", 62, "110,10,90,120", "10,0,0", kPhoneKeys, "13,7,12,1", "");
    EXPECT_EQ(panel.Grab(61).pixels, panel.Grab(62).pixels);
    panel.Click(61, 80, 110);
    EXPECT_EQ(Value(panel, 61), 11.0);
}

// ---- Sizes --------------------------------------------------------------------------------------

TEST(GeoButton, ZeroNegativeAndHugeSizesAreHarmless) {
    ICPanel panel;
    int id = 100;
    for (int shape : {0, 1, 2, 3, 9, 10, 12, 13}) {
        const std::string p4 = Fields({shape, kFace, 0, 1});
        panel.Add("GeoButton", id, "10,10,0,0", "12,1,0", "3,4,a", p4.c_str(), "");
        panel.Add("GeoButton", id + 1, "10,10,-40,-40", "12,1,0", "3,4,a", p4.c_str(), "");
        panel.Add("GeoButton", id + 2, "2147483000,10,2147483647,2147483647", "-2147483648,1,0",
                  "3,4,a", p4.c_str(), "");
        panel.Add("GeoButton", id + 3, "10,10,2147483647,2147483647", "2147483647,2,0", "3,4,a",
                  p4.c_str(), "");
        for (int i = id; i < id + 4; ++i) {
            panel.ctrl().setICValue(i, 0, 1);
            EXPECT_EQ(Value(panel, i), 1.0) << shape;
        }
        id += 4;
    }
}

}  // namespace
