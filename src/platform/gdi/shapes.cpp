// The drawing calls: lines, pixels, rectangles, rounded rectangles,
// ellipses, arcs, pies, chords, polygons, rectangle and region fills.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/record.h"

namespace win::gdi {
namespace {

// Ellipses whose width plus height exceed this are refused: their outline
// would need an unbounded number of points.
constexpr long long kMaxEllipseExtent = 1 << 21;
// Polygons and polylines of up to this many points are mapped without a heap
// buffer.
constexpr int kSmallPolyPoints = 64;

std::uint32_t BrushPixel(DcObject& dc, bool* none) {
    BrushObject* b = Find<BrushObject>(dc.state.brush, Kind::Brush, true);
    *none = !b || b->brush.lbStyle == BS_NULL;
    return b ? DevicePixel(b->brush.lbColor) : 0;
}

RECT OrderedDeviceRect(const DcObject& dc, int l, int t, int r, int b) {
    POINT pts[2] = {{l, t}, {r, b}};
    LpToDp(dc, pts, 2);
    return {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
            std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)};
}

RECT Inflate(RECT r, int by) {
    auto sub = [](int v, int d) {
        return static_cast<int>(std::max<long long>(INT32_MIN, static_cast<long long>(v) - d));
    };
    auto add = [](int v, int d) {
        return static_cast<int>(std::min<long long>(INT32_MAX, static_cast<long long>(v) + d));
    };
    return {sub(r.left, by), sub(r.top, by), add(r.right, by), add(r.bottom, by)};
}

RECT BoundsOf(const POINT* pts, int n) {
    RECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < n; ++i) {
        r.left = std::min(r.left, pts[i].x);
        r.top = std::min(r.top, pts[i].y);
        r.right = std::max(r.right, pts[i].x);
        r.bottom = std::max(r.bottom, pts[i].y);
    }
    return r;
}

// Fills interior and outline as GDI orders them: a 1-pixel pen draws over
// the filled interior; a wide pen's outline region is cut out of it.
struct ShapePaint {
    DcObject& dc;
    Canvas canvas;
    PenInfo pen;
    bool ok = false;
    Region outline;

    explicit ShapePaint(DcObject& d) : dc(d) {
        ok = canvas.Begin(dc);
        pen = PenOf(dc);
    }
    void Paint(const Region* interior, const POINT* pts, int n, bool close) {
        bool noBrush = true;
        std::uint32_t brush = interior ? BrushPixel(dc, &noBrush) : 0;
        if (interior && !noBrush && !pen.usesRegion) canvas.FillRegion(*interior, brush);
        PenLines(dc, canvas, pen, pts, n, close, &outline);
        if (pen.usesRegion) {
            if (interior && !noBrush) {
                thread_local Region inside;
                Region::CombineInto(*interior, outline, RGN_DIFF, &inside);
                canvas.FillRegion(inside, brush);
            }
            canvas.FillRegion(outline, pen.colour);
        }
    }
};

// The device box of a shape; false when it is empty (nothing is drawn).
bool PenDeviceRect(DcObject& dc, const PenInfo& pen, int l, int t, int r, int b, RECT* out) {
    *out = OrderedDeviceRect(dc, l, t, r, b);
    if (out->left == out->right || out->top == out->bottom) return false;
    if (pen.style == PS_INSIDEFRAME) {
        out->left = Saturate(out->left + pen.width / 2LL);
        out->top = Saturate(out->top + pen.width / 2LL);
        out->right = Saturate(out->right - (pen.width - 1LL) / 2);
        out->bottom = Saturate(out->bottom - (pen.width - 1LL) / 2);
    }
    return true;
}

int FindIntersection(const std::vector<POINT>& points, int count, long long x, long long y) {
    int i;
    if (y >= 0) {
        if (x >= 0) {
            for (i = 0; i < count; i++)
                if (points[i].x * y <= points[i].y * x) break;
            return i;
        }
        for (i = 0; i < count; i++)
            if (points[i].x * y < points[i].y * -x) break;
        return 2 * count - i;
    }
    if (x >= 0) {
        for (i = 0; i < count; i++)
            if (points[i].x * -y <= points[i].y * x) break;
        return 4 * count - i;
    }
    for (i = 0; i < count; i++)
        if (points[i].x * -y < points[i].y * -x) break;
    return 2 * count + i;
}

// A radial from the ellipse's centre; 64 bits, since a radial end point may
// lie anywhere in int's range and the centre anywhere else.
struct Radial64 {
    long long x, y;
};

// The outline points of the arc of the ellipse in rect from the start radial
// to the end radial, in the DC's arc direction.
std::vector<POINT> ArcPoints(const DcObject& dc, const RECT& rect, Radial64 start, Radial64 end) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<POINT> quad(static_cast<std::size_t>(width) + height + 4);
    int count = EllipseFirstQuadrant(width, height, quad.data());
    for (int i = 0; i < count; i++) {
        quad[i].x -= width / 2;
        quad[i].y -= height / 2;
    }
    bool clockwise = dc.state.arcDirection == AD_CLOCKWISE;
    if (!clockwise) {
        start.y = -start.y;
        end.y = -end.y;
    }
    std::vector<POINT> out;
    if (count == 0) return out;
    int startPos = FindIntersection(quad, count, start.x, start.y);
    int endPos = FindIntersection(quad, count, end.x, end.y);
    if (endPos <= startPos) endPos += 4 * count;
    out.reserve(endPos - startPos);
    int cx = rect.left + width / 2, cy = rect.top + height / 2;
    int rx = rect.right - 1 - width / 2, by = rect.bottom - 1 - height / 2;
    for (int i = startPos; i < endPos; i++) {
        const POINT& p = quad[i % count];
        const POINT& q = quad[count - 1 - i % count];
        POINT o;
        switch ((i / count) % 4) {
            case 0:
                o = {cx + p.x, clockwise ? cy + p.y : by - p.y};
                break;
            case 1:
                o = {rx - q.x, clockwise ? cy + q.y : by - q.y};
                break;
            case 2:
                o = {rx - p.x, clockwise ? by - p.y : cy + p.y};
                break;
            default:
                o = {cx + q.x, clockwise ? by - q.y : cy + q.y};
                break;
        }
        out.push_back(o);
    }
    return out;
}

// Arc (0), chord (1) and pie (2).
BOOL DrawArc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, int extra,
             const char* name) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    ShapePaint paint(*dc);
    if (!paint.ok) return FALSE;
    RECT rect;
    if (!PenDeviceRect(*dc, paint.pen, l, t, r, b, &rect)) return TRUE;
    long long width = static_cast<long long>(rect.right) - rect.left;
    long long height = static_cast<long long>(rect.bottom) - rect.top;
    if (width + height > kMaxEllipseExtent) return FALSE;
    POINT pt[2] = {{xs, ys}, {xe, ye}};
    LpToDp(*dc, pt, 2);
    Radial64 radial[2];
    for (int i = 0; i < 2; ++i)
        radial[i] = {pt[i].x - (rect.left + width / 2), pt[i].y - (rect.top + height / 2)};
    std::vector<POINT> points = ArcPoints(*dc, rect, radial[0], radial[1]);
    if (extra == 2)
        points.push_back(
            {rect.left + static_cast<int>(width / 2), rect.top + static_cast<int>(height / 2)});
    if (points.size() >= 2) {
        std::optional<Region> interior;
        if (extra > 0) {
            int n = static_cast<int>(points.size());
            interior =
                Region::FromPolygons(points.data(), &n, 1, WINDING, &paint.canvas.clip->Box());
        }
        paint.Paint(interior ? &*interior : nullptr, points.data(), static_cast<int>(points.size()),
                    extra > 0);
    }
    if (name)
        RecordDraw(*dc, Format("%s %d %d %d %d %d %d %d %d", name, l, t, r, b, xs, ys, xe, ye),
                   Inflate(rect, paint.pen.width + 1), extra != 1);
    return TRUE;
}

BOOL PolyShape(DcObject& dc, const POINT* logical, int count, bool closed) {
    if (!logical || count < 2) return FALSE;
    // Small shapes (the usual ones) map their points on the stack.
    POINT small[kSmallPolyPoints];
    std::vector<POINT> large;
    POINT* pts = small;
    if (count > kSmallPolyPoints) {
        large.assign(logical, logical + count);
        pts = large.data();
    } else {
        std::copy(logical, logical + count, small);
    }
    LpToDp(dc, pts, count);
    ShapePaint paint(dc);
    if (!paint.ok) return FALSE;
    std::optional<Region> interior;
    bool noBrush;
    BrushPixel(dc, &noBrush);
    if (closed && !noBrush)
        interior =
            Region::FromPolygons(pts, &count, 1, dc.state.polyFillMode, &paint.canvas.clip->Box());
    paint.Paint(interior ? &*interior : nullptr, pts, count, closed);
    return TRUE;
}

std::string PointList(const POINT* pts, int count) {
    std::string s = Format("%d", count);
    for (int i = 0; i < count; ++i) s += Format(" %d %d", pts[i].x, pts[i].y);
    return s;
}

BOOL PatFill(DcObject& dc, RECT device, DWORD rop) {
    Canvas c;
    if (!c.Begin(dc)) return FALSE;
    bool noBrush;
    std::uint32_t brush = BrushPixel(dc, &noBrush);
    switch (rop) {
        case BLACKNESS:
            c.FillRect(device, 0);
            break;
        case WHITENESS:
            // All 32 bits, as BLACKNESS clears them all.
            c.FillRect(device, 0xFFFFFFFFu);
            break;
        case 0x00F00021:  // PATCOPY
            if (!noBrush) c.FillRect(device, brush);
            break;
        case 0x00550009:  // DSTINVERT
            c.ForEachPiece(device, [&](const RECT& r) {
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) *c.At(x, y) = ~*c.At(x, y);
            });
            break;
        case 0x005A0049:  // PATINVERT
            if (noBrush) break;
            c.ForEachPiece(device, [&](const RECT& r) {
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) *c.At(x, y) ^= brush;
            });
            break;
        case 0x00AA0029:
            break;  // NOP
        default:
            return FALSE;
    }
    return TRUE;
}

}  // namespace

void RecordDraw(DcObject& dc, const std::string& line, const RECT& deviceBounds, bool exact) {
    Recorder* r = ActiveRecorder(dc);
    if (!r) return;
    bool representable =
        exact && dc.state.mapMode == MM_TEXT && dc.state.arcDirection == AD_COUNTERCLOCKWISE;
    if (PenObject* pen = Find<PenObject>(dc.state.pen, Kind::Pen, true)) {
        UINT style = pen->pen.lopnStyle;
        if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) representable = false;
    }
    if (representable)
        r->Call(dc, line);
    else
        r->Pixels(dc, deviceBounds);
}

}  // namespace win::gdi

namespace win {
using namespace gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (prev) *prev = dc->state.currentPosition;
    dc->state.currentPosition = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->state.currentPosition;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    POINT pts[2] = {dc->state.currentPosition, {x, y}};
    LpToDp(*dc, pts, 2);
    ShapePaint paint(*dc);
    if (paint.ok) paint.Paint(nullptr, pts, 2, false);
    if (ActiveRecorder(*dc)) {
        RECT b = BoundsOf(pts, 2);
        b.right = std::min<long long>(INT32_MAX, b.right + 1LL);
        b.bottom = std::min<long long>(INT32_MAX, b.bottom + 1LL);
        RecordDraw(*dc,
                   Format("moveto %d %d\nlineto %d %d", dc->state.currentPosition.x,
                          dc->state.currentPosition.y, x, y),
                   Inflate(b, paint.pen.width + 1), true);
    }
    dc->state.currentPosition = {x, y};
    return paint.ok ? TRUE : FALSE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    BOOL ok = PolyShape(*dc, pts, count, false);
    if (ActiveRecorder(*dc)) {
        std::string line = Format("moveto %d %d", pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i) line += Format("\nlineto %d %d", pts[i].x, pts[i].y);
        // Polyline restarts its dot pattern only once; the replay's LineTo
        // restarts it at every vertex, so dotted polylines go as pixels.
        std::vector<POINT> dev(pts, pts + count);
        LpToDp(*dc, dev.data(), count);
        PenInfo pen = PenOf(*dc);
        RecordDraw(*dc, line, Inflate(BoundsOf(dev.data(), count), pen.width + 1), !pen.dashed);
    }
    return ok;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    BOOL ok = PolyShape(*dc, pts, count, true);
    if (ActiveRecorder(*dc)) {
        std::vector<POINT> dev(pts, pts + count);
        LpToDp(*dc, dev.data(), count);
        RecordDraw(*dc, "polygon " + PointList(pts, count),
                   Inflate(BoundsOf(dev.data(), count), PenOf(*dc).width + 1), true);
    }
    return ok;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    Canvas canvas;
    if (!canvas.Begin(*dc)) return CLR_INVALID;
    POINT p{x, y};
    LpToDp(*dc, &p, 1);
    c = ResolveColor(c);
    if (canvas.Visible(p.x, p.y)) *canvas.At(p.x, p.y) = PixelFromColor(c);
    if (ActiveRecorder(*dc))
        RecordDraw(*dc, Format("setpixel %d %d 0x%06X", x, y, c),
                   Inflate(RECT{p.x, p.y, p.x, p.y}, 1), true);
    return c;
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c) {
    return SetPixel(hdc, x, y, c) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    PixelView v;
    int ox, oy;
    if (!TargetOf(*dc, &v, &ox, &oy)) return CLR_INVALID;
    POINT p{x, y};
    LpToDp(*dc, &p, 1);
    long long px = static_cast<long long>(p.x) + ox, py = static_cast<long long>(p.y) + oy;
    if (px < 0 || py < 0 || px >= v.width || py >= v.height) return CLR_INVALID;
    // A surface DC sees only its visible part of the framebuffer.
    if (!dc->memory && dc->visible &&
        !dc->visible->Contains(static_cast<int>(px), static_cast<int>(py)))
        return CLR_INVALID;
    return ColorFromPixel(v.row(static_cast<int>(py))[px] & 0xFFFFFF);
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    ShapePaint paint(*dc);
    if (!paint.ok) return FALSE;
    RECT rect;
    if (PenDeviceRect(*dc, paint.pen, l, t, r, b, &rect)) {
        rect.right--;
        rect.bottom--;
        POINT pts[4];
        if (dc->state.arcDirection == AD_CLOCKWISE) {
            pts[0] = {rect.right, rect.bottom};
            pts[1] = {rect.left, rect.bottom};
            pts[2] = {rect.left, rect.top};
            pts[3] = {rect.right, rect.top};
        } else {
            pts[0] = {rect.right, rect.top};
            pts[1] = {rect.left, rect.top};
            pts[2] = {rect.left, rect.bottom};
            pts[3] = {rect.right, rect.bottom};
        }
        if (paint.pen.usesRegion) {
            Region interior = Region::FromRect(rect.left, rect.top, rect.right, rect.bottom);
            paint.Paint(&interior, pts, 4, true);
        } else {
            bool noBrush;
            std::uint32_t brush = BrushPixel(*dc, &noBrush);
            long long half = (paint.pen.width + 1LL) / 2, rest = paint.pen.width / 2;
            RECT inner{Saturate(rect.left + half), Saturate(rect.top + half),
                       Saturate(rect.right - rest), Saturate(rect.bottom - rest)};
            PenLines(*dc, paint.canvas, paint.pen, pts, 4, true, nullptr);
            if (!noBrush && inner.left < inner.right && inner.top < inner.bottom)
                paint.canvas.FillRect(inner, brush);
        }
        RecordDraw(*dc, Format("rectangle %d %d %d %d", l, t, r, b),
                   Inflate(rect, paint.pen.width + 1), true);
    }
    return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    ShapePaint paint(*dc);
    if (!paint.ok) return FALSE;
    RECT rect;
    if (!PenDeviceRect(*dc, paint.pen, l, t, r, b, &rect)) return TRUE;
    POINT ext[2] = {{0, 0}, {w, h}};
    LpToDp(*dc, ext, 2);
    long long boxW = static_cast<long long>(rect.right) - rect.left;
    long long boxH = static_cast<long long>(rect.bottom) - rect.top;
    long long ew = std::min(boxW, std::llabs(static_cast<long long>(ext[1].x) - ext[0].x));
    long long eh = std::min(boxH, std::llabs(static_cast<long long>(ext[1].y) - ext[0].y));
    {
        RecordingPause pause(hdc);
        if (ew <= 2 || eh <= 2) {
            Rectangle(hdc, l, t, r, b);
        } else if (ew + eh > kMaxEllipseExtent) {
            return FALSE;
        } else {
            std::vector<POINT> points(static_cast<std::size_t>(ew + eh) * 2 + 8);
            int count =
                EllipseFirstQuadrant(static_cast<int>(ew), static_cast<int>(eh), points.data());
            int ewi = static_cast<int>(ew), ehi = static_cast<int>(eh);
            for (int i = 0; i < count; i++) {
                if (dc->state.arcDirection == AD_CLOCKWISE) {
                    points[i].x = rect.right - ewi + points[i].x;
                    points[i].y = rect.bottom - ehi + points[i].y;
                } else {
                    points[i].x = rect.right - ewi + points[i].x;
                    points[i].y = rect.top + ehi - 1 - points[i].y;
                }
            }
            int end = 2 * count - 1;
            if (ewi % 2 && ew == boxW) end--;  // do not repeat the middle point
            for (int i = 0; i < count; i++) {
                // The mirror lies inside the box; only the sum could overflow.
                points[end - i].x = static_cast<int>(static_cast<long long>(rect.left) +
                                                     rect.right - 1 - points[i].x);
                points[end - i].y = points[i].y;
            }
            count = end + 1;
            end = 2 * count - 1;
            if (ehi % 2 && eh == boxH) end--;
            for (int i = 0; i < count; i++) {
                points[end - i].x = points[i].x;
                points[end - i].y = static_cast<int>(static_cast<long long>(rect.top) +
                                                     rect.bottom - 1 - points[i].y);
            }
            count = end + 1;
            Region interior = Region::FromRoundRect(rect.left, rect.top, Saturate(rect.right + 1LL),
                                                    Saturate(rect.bottom + 1LL), ewi, ehi);
            paint.Paint(&interior, points.data(), count, true);
        }
    }
    RecordDraw(*dc, Format("roundrect %d %d %d %d %d %d", l, t, r, b, w, h),
               Inflate(rect, paint.pen.width + 1), true);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    BOOL ok;
    {
        RecordingPause pause(hdc);
        long long w = static_cast<long long>(r) - l, h = static_cast<long long>(b) - t;
        ok = RoundRect(hdc, l, t, r, b,
                       static_cast<int>(std::clamp<long long>(w, INT32_MIN, INT32_MAX)),
                       static_cast<int>(std::clamp<long long>(h, INT32_MIN, INT32_MAX)));
    }
    RECT rect = OrderedDeviceRect(*dc, l, t, r, b);
    RecordDraw(*dc, Format("ellipse %d %d %d %d", l, t, r, b), Inflate(rect, PenOf(*dc).width + 1),
               true);
    return ok;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, l, t, r, b, xs, ys, xe, ye, 0, "arc");
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, l, t, r, b, xs, ys, xe, ye, 1, "chord");
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, l, t, r, b, xs, ys, xe, ye, 2, "pie");
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    long long r = static_cast<long long>(x) + w, b = static_cast<long long>(y) + h;
    POINT pts[2] = {{x, y},
                    {static_cast<int>(std::clamp<long long>(r, INT32_MIN, INT32_MAX)),
                     static_cast<int>(std::clamp<long long>(b, INT32_MIN, INT32_MAX))}};
    LpToDp(*dc, pts, 2);
    RECT device = BoundingRect(pts[0], pts[1]);
    BOOL ok = PatFill(*dc, device, rop);
    if (ok && ActiveRecorder(*dc)) {
        bool noBrush;
        std::uint32_t brush = BrushPixel(*dc, &noBrush);
        POINT lp[2] = {{device.left, device.top}, {device.right, device.bottom}};
        DpToLp(*dc, lp, 2);
        COLORREF c = rop == BLACKNESS ? 0 : rop == WHITENESS ? 0xFFFFFF : ColorFromPixel(brush);
        bool solid = rop == BLACKNESS || rop == WHITENESS || (rop == 0x00F00021 && !noBrush);
        if (rop == 0x00F00021 && noBrush) {
        } else if (solid && dc->state.mapMode == MM_TEXT) {
            Record(*dc,
                   Format("fillsolid %d %d %d %d 0x%06X", lp[0].x, lp[0].y, lp[1].x, lp[1].y, c));
        } else {
            ActiveRecorder(*dc)->Pixels(*dc, device);
        }
    }
    return ok;
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH br) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !rc) return 0;
    // A brush value of a system colour index + 1 means that colour's brush.
    auto v = reinterpret_cast<std::uintptr_t>(br);
    if (v > 0 && v <= 31) br = GetSysColorBrush(static_cast<int>(v - 1));
    if (!FindBrush(br)) return 0;
    HGDIOBJ old = SelectObject(hdc, br);
    BOOL ok =
        PatBlt(hdc, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, 0x00F00021);
    SelectObject(hdc, old);
    return ok;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH br) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !rc) return 0;
    auto v = reinterpret_cast<std::uintptr_t>(br);
    if (v > 0 && v <= 31) br = GetSysColorBrush(static_cast<int>(v - 1));
    if (!FindBrush(br)) return 0;
    if (rc->right <= rc->left || rc->bottom <= rc->top) return 0;
    HGDIOBJ old = SelectObject(hdc, br);
    PatBlt(hdc, rc->left, rc->top, 1, rc->bottom - rc->top, 0x00F00021);
    PatBlt(hdc, rc->right - 1, rc->top, 1, rc->bottom - rc->top, 0x00F00021);
    PatBlt(hdc, rc->left, rc->top, rc->right - rc->left, 1, 0x00F00021);
    PatBlt(hdc, rc->left, rc->bottom - 1, rc->right - rc->left, 1, 0x00F00021);
    SelectObject(hdc, old);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DcObject* dc = FindDc(hdc);
    RegionObject* r = FindRegion(rgn);
    if (!dc || !r) return FALSE;
    // Region rectangles are taken as logical coordinates here. Filling
    // cannot change the region (a region is never a DC's target), so its
    // rectangles are read in place.
    for (const RECT& rc : r->region.Rects()) {
        RECT device = OrderedDeviceRect(*dc, rc.left, rc.top, rc.right, rc.bottom);
        PatFill(*dc, device, 0x00F00021);
        if (ActiveRecorder(*dc)) {
            bool noBrush;
            std::uint32_t brush = BrushPixel(*dc, &noBrush);
            if (!noBrush && dc->state.mapMode == MM_TEXT)
                Record(*dc, Format("fillsolid %d %d %d %d 0x%06X", rc.left, rc.top, rc.right,
                                   rc.bottom, ColorFromPixel(brush)));
            else if (!noBrush)
                ActiveRecorder(*dc)->Pixels(*dc, device);
        }
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH br) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !FindRegion(rgn) || !FindBrush(br)) return FALSE;
    HGDIOBJ old = SelectObject(hdc, br);
    BOOL ok = PaintRgn(hdc, rgn);
    SelectObject(hdc, old);
    return ok;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                 const INT* dx) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    if (count > 0 && !text) return FALSE;
    if ((options & ETO_OPAQUE) && rc) {
        RECT device = OrderedDeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
        Canvas c;
        if (c.Begin(*dc)) c.FillRect(device, DevicePixel(dc->state.bkColor));
        if (Recorder* r = ActiveRecorder(*dc)) {
            if (dc->state.mapMode == MM_TEXT)
                r->Call(*dc, Format("fillsolid %d %d %d %d 0x%06X", rc->left, rc->top, rc->right,
                                    rc->bottom, ResolveColor(dc->state.bkColor)));
            else
                r->Pixels(*dc, device);
        }
    }
    if (count == 0) return TRUE;
    Recorder* rec = ActiveRecorder(*dc);
    BOOL ok;
    {
        RecordingPause pause(hdc);
        ok = DrawTextGlyphs(hdc, x, y, options, rc, text, count, dx);
    }
    if (rec) {
        // gdiscript's textout has no spacing, clipping or baseline alignment
        // and drops leading blanks; other text goes as the pixels it made.
        std::string s(text, count);
        bool plain = !dx && !(options & ETO_CLIPPED) && dc->state.mapMode == MM_TEXT &&
                     (dc->state.textAlign & ~static_cast<UINT>(TA_CENTER)) == 0 &&
                     s.find_first_of(std::string("\n\r\0", 3)) == std::string::npos &&
                     s.front() != ' ' && s.front() != '\t';
        if (plain)
            rec->Call(*dc, Format("textout %d %d ", x, y) + s, true);
        else
            rec->Pixels(*dc, EffectiveClip(*dc).Box());
    }
    return ok;
}

}  // namespace win
