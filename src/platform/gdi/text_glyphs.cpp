// The glyph part of ExtTextOutA: placing the characters along the (possibly
// turned) baseline by the DC's text alignment, the opaque text cell, the
// glyphs blended in the text colour, and the underline and strike-out lines.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/text_font.h"
#include "platform/gdi/text_layout.h"

namespace win::gdi {
namespace {

// Blending of grey glyph levels: level n covers the destination as much as
// an intensity ramp that is not linear, so that thin strokes stay visible.
constexpr std::uint8_t kRamp[kGlyphLevels + 1] = {0,    0x4d, 0x68, 0x7c, 0x8c, 0x9a,
                                                  0xa7, 0xb2, 0xbd, 0xc7, 0xd0, 0xd9,
                                                  0xe1, 0xe9, 0xf0, 0xf8, 0xff};

struct Range {
    std::uint8_t min[3];
    std::uint8_t max[3];
};

// Exact quotients n / d for n < 2^16 and 0 < d < 256, by a multiplication
// with the rounded-up reciprocal (the blend divides by per-call constants).
struct Divisor {
    std::uint64_t reciprocal = 0;
    explicit Divisor(unsigned d = 1) : reciprocal(((std::uint64_t{1} << 32) + d - 1) / d) {}
    unsigned Divide(unsigned n) const { return static_cast<unsigned>((n * reciprocal) >> 32); }
};

// The value a destination channel takes at one level: between the level's
// bounds, pulled towards the text channel.
struct ChannelBlend {
    unsigned text = 0;
    Divisor up;    // 0xFF - text
    Divisor down;  // text
    std::uint8_t Blend(unsigned dst, unsigned minimum, unsigned maximum) const {
        if (dst == text) return static_cast<std::uint8_t>(dst);
        if (dst > text)
            return static_cast<std::uint8_t>(text + up.Divide((dst - text) * (maximum - text)));
        return static_cast<std::uint8_t>(text - down.Divide((text - dst) * (text - minimum)));
    }
};

class GlyphPainter {
  public:
    explicit GlyphPainter(COLORREF colour) : pixel_(PixelFromColor(colour)) {
        const unsigned text[3] = {pixel_ & 0xFF, (pixel_ >> 8) & 0xFF, (pixel_ >> 16) & 0xFF};
        for (int c = 0; c < 3; ++c) {
            channels_[c].text = text[c];
            if (text[c] < 0xFF) channels_[c].up = Divisor(0xFF - text[c]);
            if (text[c] > 0) channels_[c].down = Divisor(text[c]);
        }
        for (int level = 0; level <= kGlyphLevels; ++level) {
            for (int c = 0; c < 3; ++c) {
                ranges_[level].min[c] = static_cast<std::uint8_t>(kRamp[level] * text[c] / 0xFF);
                ranges_[level].max[c] = static_cast<std::uint8_t>(
                    kRamp[kGlyphLevels - level] +
                    (0xFF - kRamp[kGlyphLevels - level]) * text[c] / 0xFF);
            }
        }
    }

    // Draws the part of a glyph whose top-left pixel is at device (gx, gy)
    // that lies in `clip` (device, already inside the target).
    void Paint(const DeviceTarget& target, const Glyph& g, int gx, int gy, const RECT& clip) const {
        const long long left = std::max<long long>(clip.left, gx);
        const long long top = std::max<long long>(clip.top, gy);
        const long long right =
            std::min<long long>(clip.right, static_cast<long long>(gx) + g.width);
        const long long bottom =
            std::min<long long>(clip.bottom, static_cast<long long>(gy) + g.height);
        if (left >= right || top >= bottom) return;
        for (long long y = top; y < bottom; ++y) {
            const std::uint8_t* src =
                g.levels.data() + static_cast<std::size_t>(y - gy) * g.width + (left - gx);
            std::uint32_t* dst =
                target.view.row(static_cast<int>(y) + target.originY) + target.originX + left;
            for (long long x = left; x < right; ++x, ++src, ++dst) {
                const int level = *src;
                if (level <= 1) continue;
                if (level >= kGlyphLevels) {
                    *dst = pixel_;
                    continue;
                }
                const Range& r = ranges_[level];
                const std::uint32_t d = *dst;
                *dst = channels_[0].Blend(d & 0xFF, r.min[0], r.max[0]) |
                       (channels_[1].Blend((d >> 8) & 0xFF, r.min[1], r.max[1]) << 8) |
                       (channels_[2].Blend((d >> 16) & 0xFF, r.min[2], r.max[2]) << 16);
            }
        }
    }

  private:
    std::uint32_t pixel_;
    Range ranges_[kGlyphLevels + 1];
    ChannelBlend channels_[3];
};

RECT DeviceRect(HDC hdc, const RECT& rc) {
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    LogicalToDevice(hdc, pts, 2);
    return RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
                std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)};
}

bool Intersect(RECT* a, const RECT& b) {
    a->left = std::max(a->left, b.left);
    a->top = std::max(a->top, b.top);
    a->right = std::min(a->right, b.right);
    a->bottom = std::min(a->bottom, b.bottom);
    return a->left < a->right && a->top < a->bottom;
}

LONG Clamped(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<LONG>(v);
}

// A line (underline or strike-out) along the baseline, `position` pixels
// above it and `size` pixels thick, filled in the text colour.
void DrawTextLine(HDC hdc, POINT origin, POINT width, int position, int size, double cosEsc,
                  double sinEsc, COLORREF colour) {
    const int offset = position + size / 2;
    POINT pts[5];
    pts[0] = {Clamped(origin.x - offset * sinEsc), Clamped(origin.y - offset * cosEsc)};
    pts[1] = {Clamped(static_cast<double>(origin.x) + width.x - offset * sinEsc),
              Clamped(static_cast<double>(origin.y) + width.y - offset * cosEsc)};
    pts[2] = {Clamped(pts[1].x + size * sinEsc), Clamped(pts[1].y + size * cosEsc)};
    pts[3] = {Clamped(pts[0].x + size * sinEsc), Clamped(pts[0].y + size * cosEsc)};
    pts[4] = pts[0];
    const int count = 5;
    const Region line = Region::FromPolygons(pts, &count, 1, ALTERNATE);
    for (const RECT& r : line.Rects()) FillDeviceRect(hdc, r, colour);
}

}  // namespace

BOOL DrawTextGlyphs(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                    const INT* dx) {
    if (!text || count == 0) return FALSE;
    if (count > kMaxTextCount) return FALSE;
    DcFont f;
    if (!GetDcFont(hdc, &f)) return FALSE;
    SizedFont& font = *f.font;
    const TEXTMETRICA& tm = font.Metrics();
    const UINT align = f.state.textAlign;

    POINT origin{x, y};
    if (align & TA_UPDATECP) origin = f.state.currentPosition;
    LogicalToDevice(hdc, &origin, 1);

    RECT clipRect{};
    const bool clipped = (options & ETO_CLIPPED) && rc;
    const bool hasRect = rc && (options & (ETO_OPAQUE | ETO_CLIPPED));
    if (hasRect) clipRect = DeviceRect(hdc, *rc);

    const LONG escapement = f.logFont.lfEscapement;
    double cosEsc = 1.0, sinEsc = 0.0;
    if (escapement != 0) {
        const double angle = escapement * std::numbers::pi / 1800.0;
        cosEsc = std::cos(angle);
        sinEsc = std::sin(angle);
    }

    // Pen positions of the characters relative to the origin, and the
    // whole run's advance.
    const TextRun run = LayOutRun(hdc, font, text, count, dx, cosEsc, sinEsc);
    const POINT width = run.width;
    long long ox = origin.x, oy = origin.y;

    switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_LEFT:
            if (align & TA_UPDATECP) {
                POINT cp{Clamped(static_cast<double>(ox) + width.x),
                         Clamped(static_cast<double>(oy) + width.y)};
                DeviceToLogical(hdc, &cp, 1);
                SetCurrentPosition(hdc, cp);
            }
            break;
        case TA_CENTER:
            ox -= width.x / 2;
            oy -= width.y / 2;
            break;
        case TA_RIGHT:
            ox -= width.x;
            oy -= width.y;
            if (align & TA_UPDATECP) {
                POINT cp{Clamped(static_cast<double>(ox)), Clamped(static_cast<double>(oy))};
                DeviceToLogical(hdc, &cp, 1);
                SetCurrentPosition(hdc, cp);
            }
            break;
        default:
            break;
    }
    switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
        case TA_TOP:
            ox = Clamped(static_cast<double>(ox) + tm.tmAscent * sinEsc);
            oy = Clamped(static_cast<double>(oy) + tm.tmAscent * cosEsc);
            break;
        case TA_BOTTOM:
            ox = Clamped(static_cast<double>(ox) - tm.tmDescent * sinEsc);
            oy = Clamped(static_cast<double>(oy) - tm.tmDescent * cosEsc);
            break;
        default:
            break;
    }
    const POINT pen{Clamped(static_cast<double>(ox)), Clamped(static_cast<double>(oy))};

    // An opaque background fills the text cell (the unturned box from the
    // pen position), unless ETO_OPAQUE has already covered it.
    if (f.state.bkMode != TRANSPARENT && !(clipped && (options & ETO_OPAQUE))) {
        const bool covered = (options & ETO_OPAQUE) && hasRect && pen.x >= clipRect.left &&
                             static_cast<long long>(pen.x) + width.x < clipRect.right &&
                             static_cast<long long>(pen.y) - tm.tmAscent >= clipRect.top &&
                             static_cast<long long>(pen.y) + tm.tmDescent < clipRect.bottom;
        if (!covered) {
            RECT box{pen.x, Clamped(static_cast<double>(pen.y) - tm.tmAscent),
                     Clamped(static_cast<double>(pen.x) + width.x),
                     Clamped(static_cast<double>(pen.y) + tm.tmDescent)};
            bool visible = box.left < box.right && box.top < box.bottom;
            if (visible && clipped) visible = Intersect(&box, clipRect);
            if (visible) FillDeviceRect(hdc, box, f.state.bkColor);
        }
    }

    // The glyphs, clipped to the DC's clip (and the rectangle with
    // ETO_CLIPPED).
    DeviceTarget target;
    if (GetDeviceTarget(hdc, &target)) {
        RECT bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        struct Placed {
            int x, y;
            int width = 0, height = 0;  // 0: nothing of the glyph can be seen
        };
        std::vector<Placed> placed(count);
        // A character whose whole cell (widened far beyond any overhang)
        // lies outside the clip is not rasterised at all: a long caption
        // at a large size, mostly cut away, costs what can be seen.
        Region effective;
        RECT seen{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        const bool cull = escapement == 0 && GetEffectiveClip(hdc, &effective);
        if (cull) seen = effective.Box();
        if (cull && clipped && !Intersect(&seen, clipRect)) seen = RECT{0, 0, 0, 0};
        const long long reach = tm.tmHeight / 2 + tm.tmOverhang + 1;
        for (UINT i = 0; i < count; ++i) {
            const long long cx = static_cast<long long>(pen.x) + run.positions[i].x;
            const long long cy = static_cast<long long>(pen.y) + run.positions[i].y;
            if (cull &&
                (cx + font.Advance(static_cast<unsigned char>(text[i])) + reach <= seen.left ||
                 cx - reach >= seen.right || cy + tm.tmDescent + reach <= seen.top ||
                 cy - tm.tmAscent - reach >= seen.bottom))
                continue;
            const Glyph& g = font.GlyphFor(static_cast<unsigned char>(text[i]));
            const long long gx = cx + g.left;
            const long long gy = cy - g.top;
            placed[i] = {static_cast<int>(std::clamp<long long>(gx, INT32_MIN / 2, INT32_MAX / 2)),
                         static_cast<int>(std::clamp<long long>(gy, INT32_MIN / 2, INT32_MAX / 2)),
                         g.width, g.height};
            if (g.width <= 0 || g.height <= 0) continue;
            bounds.left = std::min(bounds.left, placed[i].x);
            bounds.top = std::min(bounds.top, placed[i].y);
            bounds.right = std::max(bounds.right, placed[i].x + g.width);
            bounds.bottom = std::max(bounds.bottom, placed[i].y + g.height);
        }
        bool visible = bounds.left < bounds.right && bounds.top < bounds.bottom;
        if (visible && clipped) visible = Intersect(&bounds, clipRect);
        if (visible) {
            const GlyphPainter painter(f.state.textColor);
            ForEachClipRect(hdc, bounds, [&](const RECT& clip) {
                for (UINT i = 0; i < count; ++i) {
                    const Placed& p = placed[i];
                    if (p.width <= 0 || p.height <= 0 || p.x >= clip.right ||
                        p.x + p.width <= clip.left || p.y >= clip.bottom ||
                        p.y + p.height <= clip.top)
                        continue;  // nothing of it in this piece of the clip
                    const Glyph& g = font.GlyphFor(static_cast<unsigned char>(text[i]));
                    painter.Paint(target, g, p.x, p.y, clip);
                }
            });
        }
    }

    if (f.logFont.lfUnderline) {
        DrawTextLine(hdc, pen, width, font.Lines().underlinePosition, font.Lines().underlineSize,
                     cosEsc, sinEsc, f.state.textColor);
    }
    if (f.logFont.lfStrikeOut) {
        DrawTextLine(hdc, pen, width, font.Lines().strikeoutPosition, font.Lines().strikeoutSize,
                     cosEsc, sinEsc, f.state.textColor);
    }
    return TRUE;
}

}  // namespace win::gdi
