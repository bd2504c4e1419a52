#include "ics/ic_geobutton.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/matlab_host.h"
#include "container/truncate.h"
#include "draw/toolkit.h"
#include "ics/button_caption.h"

using namespace win;

namespace {

ICClassRegistration<CICGeoButton, 5> registration("CICGeoButton");

constexpr int kBlack = 0;
constexpr int kGrey = 8;
constexpr int kWhite = 15;

// Shapes whose window is a polygon (diamond to star).
constexpr int kFirstPolygonShape = 3;
constexpr int kStarShape = 10;
constexpr int kGlyphShape = 11;
constexpr int kPadShape = 12;
constexpr int kKeypadShape = 13;

// The direction pad: zone half-widths and the radius of the centre button.
constexpr int kPadZoneReach = 28;
constexpr int kPadZoneHalfWidth = 14;
constexpr int kPadCentreRadius = 22;

// A name of the key table as a terminated text (a name of kNameSize bytes
// has no terminator of its own).
struct KeyName {
    char text[kNameSize + 1];
    explicit KeyName(const char (&name)[kNameSize]) {
        std::copy(name, name + kNameSize, text);
        text[kNameSize] = '\0';
    }
};

// A segment between two corner points, moved by (dx, dy).
void DrawSegment(const POINT& a, const POINT& b, int dx, int dy, COLORREF colour) {
    DrawLine(a.x + dx, a.y + dy, b.x + dx, b.y + dy, static_cast<int>(colour));
}

// Shapes 0..9, the glyph button and every negative code toggle.
bool IsToggleShape(int shape) {
    return shape <= 9 || shape == kGlyphShape;
}

}  // namespace

int CICGeoButton::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                           const char* p5, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_fontSize, &m_textAlign, &m_textStyle, &m_glyph);
    // The shape decides how the caption string is read, so p4 comes first.
    ParseIntList(p4, &m_shape, &m_faceColor, &m_textColor, &m_depth);
    if (m_shape == kStarShape) m_height = m_width;  // the star is square, its height unused
    CopyBoundedText(m_caption, sizeof m_caption, p3);
    if (m_shape == kPadShape) {
        int* g = m_padGlyphs;
        ParseIntList(p3, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6]);
    } else if (m_shape == kKeypadShape) {
        int count = 0;
        SplitNameList(p3, m_keyNames, &count);
    }
    KeepICCommand(m_command, sizeof m_command, p5);
    m_state = 0;
    CreateICWindow();
    return 1;
}

BOOL CICGeoButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIntValue(this, wParam, lParam, &m_state);
}

// ---- Keypad layout ----------------------------------------------------------------------

KeypadLayout LayoutKeypad(int W, int H, std::int64_t E, std::int64_t F) {
    KeypadLayout k;
    k.pressRowPitch = (H - 30) / 4 + 6;
    k.pressColumnPitch = (W - 24) / 3 + 6;
    // A grid without columns or rows has no keys, only its face and frame.
    if (E < 1 || F < 1) return k;
    // With W, H and the grid bounded every coordinate has an int value.
    k.keyWidth = static_cast<int>((W - 5 * E - 5) / E);
    k.keyHeight = static_cast<int>((H - 5 * F - 5) / F);
    k.columns = static_cast<int>(std::min<std::int64_t>(E, kMaxKeypadGrid));
    k.rows = static_cast<int>(std::min<std::int64_t>(F, kMaxKeypadGrid));
    return k;
}

int KeypadLayout::KeyAt(int x, int y, int none) const {
    if (pressRowPitch <= 0 || pressColumnPitch <= 0) return none;
    const int s = (y / pressRowPitch) * 3 + x / pressColumnPitch + 1;
    if (s == 11) return 0;  // the bottom row reads 10 0 11
    if (s == 12) return 11;
    return s;
}

// ---- Press ------------------------------------------------------------------------------

int CICGeoButton::NewStateForPress(int x, int y) const {
    const int W = m_width, H = m_height;
    if (IsToggleShape(m_shape)) return m_state == 0 ? 1 : 0;

    if (m_shape == kStarShape) {
        // Each true test overwrites the one before: a corner takes the
        // vertical zone.
        int s = 0;
        if (3 * x < W) s = 1;
        if (3 * x > 2 * W) s = 2;
        if (3 * y < W) s = 3;
        if (3 * y > 2 * W) s = 4;
        return s;
    }

    if (m_shape == kPadShape) {
        const int u = H / 2 - y;  // up positive
        const int v = x - W / 2;
        const bool column = -kPadZoneHalfWidth < v && v < kPadZoneHalfWidth;
        const bool upper = 0 < u && u < kPadZoneReach;
        const bool lower = -kPadZoneReach < u && u < 0;
        int s = m_state;  // a press in no zone changes nothing
        if (u > kPadZoneReach && column) s = 1;
        if (u < -kPadZoneReach && column) s = 2;
        if (upper && v < -kPadZoneReach) s = 3;
        if (upper && v > kPadZoneReach) s = 4;
        if (lower && v < -kPadZoneReach) s = 5;
        if (lower && v > kPadZoneReach) s = 6;
        const double d = std::sqrt(static_cast<double>(u) * u + static_cast<double>(v) * v);
        if (TruncateToInt(d) < kPadCentreRadius) s = 0;
        return s;
    }

    if (m_shape == kKeypadShape) return LayoutKeypad(W, H, 0, 0).KeyAt(x, y, m_state);

    return m_state;  // codes above 13 have no press of their own
}

void CICGeoButton::OnLButtonDown(UINT, CPoint pt) {
    m_state = NewStateForPress(pt.x, pt.y);
    if (!NotifyThenRun(m_command)) return;
    Repaint();
    Default();
}

// ---- Shape ------------------------------------------------------------------------------

namespace {

// A corner coordinate as a part of the side s it lies along.
enum CornerAt { kStart, kQuarter, kHalf, kThreeQuarters, kEnd, kThird, kTwoThirds, kStarShoulder };

int CornerCoordinate(CornerAt at, int s) {
    switch (at) {
        case kStart:
            return 0;
        case kQuarter:
            return s / 4;
        case kHalf:
            return s / 2;
        case kThreeQuarters:
            return (3 * s) / 4;
        case kEnd:
            return s - 1;
        // trunc(2sd), trunc(4sd) and s/2 + trunc(sd) for the double d nearest
        // to 1/6 (which lies just below it).
        case kThird:
            return (s - 1) / 3;
        case kTwoThirds:
            return (2 * s - 1) / 3;
        case kStarShoulder:
            return s / 2 + (s - 1) / 6;
    }
    return 0;
}

// The polygons of shapes 3 (diamond) to 10 (star), corner by corner.
struct PolygonShape {
    int count;
    CornerAt corners[kGeoPointCount][2];  // x of W, y of H
};
const PolygonShape kPolygons[] = {
    {4, {{kHalf, kStart}, {kEnd, kHalf}, {kHalf, kEnd}, {kStart, kHalf}}},              // diamond
    {4, {{kQuarter, kStart}, {kEnd, kStart}, {kThreeQuarters, kEnd}, {kStart, kEnd}}},  // slanted
    {3, {{kHalf, kStart}, {kEnd, kEnd}, {kStart, kEnd}}},                               // up
    {3, {{kStart, kStart}, {kEnd, kStart}, {kHalf, kEnd}}},                             // down
    {3, {{kStart, kStart}, {kEnd, kHalf}, {kStart, kEnd}}},                             // right
    {3, {{kStart, kHalf}, {kEnd, kStart}, {kEnd, kEnd}}},                               // left
    {6,
     {{kQuarter, kStart},
      {kThreeQuarters, kStart},
      {kEnd, kHalf},
      {kThreeQuarters, kEnd},
      {kQuarter, kEnd},
      {kStart, kHalf}}},  // hexagon
    {8,
     {{kHalf, kStart},
      {kStarShoulder, kThird},
      {kEnd, kHalf},
      {kStarShoulder, kTwoThirds},
      {kHalf, kEnd},
      {kThird, kTwoThirds},
      {kStart, kHalf},
      {kThird, kThird}}},  // star (square: H is W)
};
static_assert(std::size(kPolygons) == kStarShape - kFirstPolygonShape + 1);

}  // namespace

int GeoShapeCorners(int shape, int W, int H, POINT (&points)[kGeoPointCount]) {
    if (shape < kFirstPolygonShape || shape > kStarShape) return 0;
    const PolygonShape& polygon = kPolygons[shape - kFirstPolygonShape];
    for (int i = 0; i < polygon.count; ++i)
        points[i] = {CornerCoordinate(polygon.corners[i][0], W),
                     CornerCoordinate(polygon.corners[i][1], H)};
    return polygon.count;
}

void CICGeoButton::SetShape() {
    const int W = m_width, H = m_height;
    POINT* P = m_points;
    const int count = GeoShapeCorners(m_shape, W, H, m_points);

    m_region.DeleteObject();
    if (count > 0) {
        m_region.CreatePolygonRgn(P, count, ALTERNATE);
    } else if (m_shape == 0 || m_shape == kGlyphShape || m_shape == kKeypadShape) {
        m_region.CreateRectRgn(0, 0, W - 1, H - 1);
    } else if (m_shape == 1 || m_shape == kPadShape) {
        m_region.CreateEllipticRgn(0, 0, W - 1, H - 1);
    } else if (m_shape == 2) {
        const int r = std::min((2 * W) / 5, (2 * H) / 5);
        m_region.CreateRoundRectRgn(0, 0, W - 1, H - 1, r, r);
    } else {
        return;  // any other code keeps the full rectangle
    }
    // The window owns the region from here on and deletes it when it takes
    // the next one, so the handle must not stay here to be deleted again.
    SetWindowRgn(static_cast<HRGN>(m_region.Detach()), TRUE);
}

// ---- Paint ------------------------------------------------------------------------------

void CICGeoButton::PaintIC(CDC&) {
    const int W = m_width, H = m_height;
    const COLORREF light = LightenColor(m_faceColor, 80), dark = DarkenColor(m_faceColor, 80);
    // The shading depth is 50 per step, reduced to a byte.
    const int amount = static_cast<int>((50u * static_cast<unsigned>(m_depth)) & 0xFFu);
    const int lightShade = static_cast<int>(LightenColor(m_faceColor, amount));
    const int darkShade = static_cast<int>(DarkenColor(m_faceColor, amount));

    // Background.
    if (IsToggleShape(m_shape)) {
        if (m_state == 0) {
            GradientBoxMirrored(1, 0, 0, W, H, lightShade, darkShade);
        } else if (m_state > 0) {
            GradientBoxMirrored(1, 0, 0, W, H, darkShade, lightShade);
        }
    } else if (m_shape == kStarShape || m_shape == kPadShape) {
        GradientBoxMirrored(1, 0, 0, W, H, lightShade, darkShade);
    }

    // Caption: the part of "off/on" that belongs to the state.
    if (m_shape <= kStarShape) {
        char shown[kGeoCaptionSize];
        SplitAtLastSlash(m_state, m_caption, shown);
        DrawButtonCaption(W, H, m_textAlign, m_textColor, m_fontSize, m_textStyle, shown);
    }

    SetShape();

    PaintEdges(light, dark);
    if (m_shape == kGlyphShape) DrawGlyph(m_glyph, W / 2 - 8, H / 2 - 8, 16, kBlack);
    if (m_shape == kPadShape) PaintDirectionPad(light, dark);
    if (m_shape == kKeypadShape) PaintKeypad(light, dark, amount);
}

void CICGeoButton::PaintEdges(COLORREF light, COLORREF dark) {
    const int W = m_width, H = m_height;
    const POINT* P = m_points;
    if (m_shape == kStarShape) {
        PaintStarEdges(light, dark);
        return;
    }
    if (m_shape == 0 || m_shape == kGlyphShape) {
        // Raised at 0, sunken for every state above.
        if (m_state < 0) return;
        const int l = static_cast<int>(m_state == 0 ? light : dark);
        const int d = static_cast<int>(m_state == 0 ? dark : light);
        DrawBevel(0, 0, W, H, l, d);
        DrawBevel(1, 1, W - 2, H - 2, l, d);
        return;
    }
    // The other shapes have edges in states 0 and 1 only; 1 swaps them.
    if (m_state != 0 && m_state != 1) return;
    const COLORREF L = m_state == 0 ? light : dark, D = m_state == 0 ? dark : light;
    switch (m_shape) {
        case 1:
            GradientCrescent(1, W / 2 + 1, H / 2 + 1, W / 2, H / 2, 4, static_cast<int>(L),
                             static_cast<int>(D));
            break;
        case 3:
        case 4:
            for (int i = 0; i <= 2; ++i) {
                DrawSegment(P[0], P[1], 0, i, L);
                DrawSegment(P[0], P[3], 0, i, L);
                DrawSegment(P[2], P[1], 0, -i, D);
                DrawSegment(P[2], P[3], 0, -i, D);
            }
            break;
        case 5:
        case 7:
            for (int i = 0; i <= 2; ++i) {
                DrawSegment(P[0], P[1], 0, i, L);
                DrawSegment(P[0], P[2], 0, i, L);
                DrawSegment(P[2], P[1], 0, -i, D);
            }
            break;
        case 6:
        case 8:
            for (int i = 0; i <= 2; ++i) {
                DrawSegment(P[0], P[1], 0, i, L);
                DrawSegment(P[0], P[2], 0, i, D);
                DrawSegment(P[2], P[1], 0, -i, D);
            }
            break;
        default:  // 2 and 9 have no edges
            break;
    }
}

// The star's edges look the same in every state: lit from the upper left,
// with a sunken square inside.
void CICGeoButton::PaintStarEdges(COLORREF L, COLORREF D) {
    const POINT* P = m_points;
    for (int i = 0; i <= 2; ++i) {
        DrawSegment(P[0], P[1], 0, i, D);
        DrawSegment(P[0], P[7], 0, i, L);
        DrawSegment(P[2], P[1], 0, i, L);
        DrawSegment(P[7], P[6], 0, i, L);
        DrawSegment(P[2], P[3], 0, -i, D);
        DrawSegment(P[4], P[3], 0, -i, D);
        DrawSegment(P[4], P[5], 0, -i, L);
        DrawSegment(P[6], P[5], 0, -i, D);
    }
    for (int j = 0; j <= 1; ++j) {
        DrawSegment(P[1], P[7], 0, j, D);
        DrawSegment(P[5], P[7], j, 0, D);
        DrawSegment(P[3], P[5], 0, -j, L);
        DrawSegment(P[3], P[1], -j, 0, L);
        DrawSegment(P[1], P[7], 0, j + 2, L);
        DrawSegment(P[5], P[7], j + 2, 0, L);
        DrawSegment(P[3], P[5], 0, -(j + 2), D);
        DrawSegment(P[3], P[1], -(j + 2), 0, D);
    }
}

void CICGeoButton::PaintDirectionPad(COLORREF light, COLORREF dark) {
    const int W = m_width, H = m_height;
    const int L = static_cast<int>(light), D = static_cast<int>(dark);
    const int cx = W / 2, cy = H / 2;
    const double q = W * 0.25, n = H * 0.433;
    // Three grooves, across and at +-60 degrees, cut the disc into six zones.
    const int top = TruncateToInt(cy - n), bottom = TruncateToInt(cy + n);
    for (int i = 0; i <= 1; ++i) {
        DrawLine(0, cy - i, W, cy - i, kGrey);
        DrawLine(0, cy + i + 1, W, cy + i + 1, kWhite);
        const int leftDark = TruncateToInt(cx - q - i), rightDark = TruncateToInt(cx + q - i);
        const int leftLight = TruncateToInt(cx - q + i + 1);
        const int rightLight = TruncateToInt(cx + q + i + 1);
        DrawLine(leftDark, bottom, rightDark, top, kGrey);
        DrawLine(leftLight, bottom, rightLight, top, kWhite);
        DrawLine(leftDark, top, rightDark, bottom, kGrey);
        DrawLine(leftLight, top, rightLight, bottom, kWhite);
    }
    GradientCrescent(1, cx + 1, cy + 1, W / 2, H / 2, 4, L, D);
    FillEllipse(cx, cy, 28, 28, m_faceColor, m_faceColor);
    GradientCircle(0, cx, cy, 22, D, L);
    GradientRing(0, cx + 1, cy + 1, 24, 3, L, D);
    GradientRing(0, cx + 1, cy + 1, 29, 2, D, L);

    const int e = (cy - 28) / 2, f = (cx - 28) / 2;
    const int* g = m_padGlyphs;
    DrawGlyph(g[0], cx - 7, cy - 8, 16, kBlack);
    DrawGlyph(g[0], cx - 7, cy - 8, 14, kBlack);
    DrawGlyph(g[1], cx - 7, e - 6, 14, kBlack);
    DrawGlyph(g[2], cx - 7, H - e - 10, 14, kBlack);
    DrawGlyph(g[3], f - 4, cy - 24, 14, kBlack);
    DrawGlyph(g[4], W - f - 12, cy - 24, 14, kBlack);
    DrawGlyph(g[5], f - 4, cy + 8, 14, kBlack);
    DrawGlyph(g[6], W - f - 12, cy + 8, 14, kBlack);
}

void CICGeoButton::PaintKeypad(COLORREF light, COLORREF dark, int amount) {
    const int W = m_width, H = m_height;
    FillBox(0, 0, W, H, m_faceColor, m_faceColor);
    const std::int64_t E = ClassicAtoi(KeyName(m_keyNames[0]).text);
    const std::int64_t F = ClassicAtoi(KeyName(m_keyNames[1]).text);
    const KeypadLayout k = LayoutKeypad(W, H, E, F);
    const int keyLight = static_cast<int>(LightenColor(m_textColor, amount));
    const int keyDark = static_cast<int>(DarkenColor(m_textColor, amount));
    const int kw = k.keyWidth, kh = k.keyHeight;
    for (int r = 0; r < k.rows; ++r) {
        for (int c = 0; c < k.columns; ++c) {
            ShadeRoundBox(1, k.KeyLeft(c), k.KeyTop(r), kw, kh, 14, keyLight, keyDark);
            // Keys beyond the label table have no label.
            const std::int64_t label = 2 + r * E + c;
            if (label >= kNameListCount) continue;
            const KeyName name(m_keyNames[label]);
            DrawTextAt(kw / 2 + 1 + c * (kw + 5), kh / 2 + r * (kh + 5) - 1, kBlack, 0, m_fontSize,
                       0, name.text);
        }
    }
    DrawBevel(0, 0, W, H, static_cast<int>(light), static_cast<int>(dark));
    DrawBevel(1, 1, W - 2, H - 2, static_cast<int>(light), static_cast<int>(dark));
}
