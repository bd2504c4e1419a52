// Recording of a DC's calls as gdiscript lines that replay to the same pixels.
#include "platform/gdi/record.h"

#include <cstdarg>
#include <cstdio>

#include "platform/gdi/internal.h"
#include "platform/gdi/raster.h"

namespace win::gdi {

std::string Format(const char* fmt, ...) {
    char buffer[512];  // every formatted line is far shorter; longer ones are cut
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, ap);
    va_end(ap);
    if (n < 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1)));
}

namespace {

// Values per line of a `pixels` block.
constexpr int kPixelsPerLine = 16;

std::string PenLine(DcObject& dc) {
    PenObject* pen = Find<PenObject>(dc.state.pen, Kind::Pen, true);
    if (!pen || pen->pen.lopnStyle == PS_NULL) return "pen null 0 0x000000";
    const char* style = pen->pen.lopnStyle == PS_DOT ? "dot" : "solid";
    return Format("pen %s %d 0x%06X", style, pen->pen.lopnWidth.x,
                  ResolveColor(pen->pen.lopnColor));
}

std::string BrushLine(DcObject& dc) {
    BrushObject* b = Find<BrushObject>(dc.state.brush, Kind::Brush, true);
    if (!b || b->brush.lbStyle == BS_NULL) return "brush null";
    return Format("brush 0x%06X", ResolveColor(b->brush.lbColor));
}

std::string FontLine(DcObject& dc) {
    FontObject* f = Find<FontObject>(dc.state.font, Kind::Font, true);
    if (!f) return std::string();
    const LOGFONTA& lf = f->font;
    return Format("font %d %d %d %d %d %d %.31s", lf.lfHeight, lf.lfWeight, lf.lfItalic ? 1 : 0,
                  lf.lfUnderline ? 1 : 0, lf.lfStrikeOut ? 1 : 0, lf.lfEscapement, lf.lfFaceName);
}

}  // namespace

Recorder::Recorder(DcObject& dc, std::string* out) : out_(out) {
    PixelView v;
    int ox, oy;
    const Region& clip = EffectiveClip(dc);
    if (TargetOf(dc, &v, &ox, &oy)) {
        width_ =
            std::max(0, std::min(v.width - ox, clip.Empty() ? v.width - ox : clip.Box().right));
        height_ =
            std::max(0, std::min(v.height - oy, clip.Empty() ? v.height - oy : clip.Box().bottom));
    }
    if (width_ <= 0 || height_ <= 0) {
        width_ = height_ = 1;
    }
    // The surface as it is now: one colour, or its pixels.
    bool uniform = true;
    std::uint32_t first = 0;
    if (TargetOf(dc, &v, &ox, &oy)) {
        first = v.row(oy)[ox] & 0xFFFFFF;
        for (int y = 0; y < height_ && uniform; ++y)
            for (int x = 0; x < width_; ++x)
                if ((v.row(y + oy)[x + ox] & 0xFFFFFF) != first) {
                    uniform = false;
                    break;
                }
    }
    *out_ += Format("size %d %d 0x%06X\n", width_, height_, ColorFromPixel(first));
    pen_ = "pen solid 1 0x000000";
    brush_ = "brush 0xFFFFFF";
    if (!uniform) {
        // Drawn with the replay's defaults: no clip, no origin.
        POINT saved = dc.state.windowOrg;
        (void)saved;
        std::string block = Format("pixels 0 0 %d %d", width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if ((y * width_ + x) % kPixelsPerLine == 0) block += "\n ";
                block += Format(" 0x%06X", ColorFromPixel(v.row(y + oy)[x + ox] & 0xFFFFFF));
            }
        *out_ += block + "\n";
    }
}

void Recorder::SyncState(DcObject& dc, bool text) {
    std::string line = PenLine(dc);
    if (line != pen_) {
        *out_ += line + "\n";
        pen_ = line;
    }
    line = BrushLine(dc);
    if (line != brush_) {
        *out_ += line + "\n";
        brush_ = line;
    }
    const DcState& s = dc.state;
    if (s.bkMode != bkMode_) {
        *out_ += s.bkMode == TRANSPARENT ? "bkmode transparent\n" : "bkmode opaque\n";
        bkMode_ = s.bkMode;
    }
    if (ResolveColor(s.bkColor) != bkColor_) {
        bkColor_ = ResolveColor(s.bkColor);
        *out_ += Format("bkcolor 0x%06X\n", bkColor_);
    }
    if (s.polyFillMode != polyFillMode_) {
        polyFillMode_ = s.polyFillMode;
        *out_ += polyFillMode_ == WINDING ? "polyfillmode winding\n" : "polyfillmode alternate\n";
    }
    POINT org{s.windowOrg.x - s.viewportOrg.x, s.windowOrg.y - s.viewportOrg.y};
    if (org.x != windowOrg_.x || org.y != windowOrg_.y) {
        windowOrg_ = org;
        *out_ += Format("windoworg %d %d\n", org.x, org.y);
    }
    // The clip: the DC's effective clip, unless it is the whole surface.
    Region clip = EffectiveClip(dc);
    Region whole = Region::FromRect(0, 0, width_, height_);
    bool none = Region::Combine(whole, clip, RGN_DIFF).Empty();
    if (none) {
        if (clipSet_) {
            *out_ += "clip none\n";
            clipSet_ = false;
        }
    } else if (!clipSet_ || !(clip == clip_)) {
        const auto& rects = clip.Rects();
        if (rects.empty()) {
            *out_ += "clip rect 0 0 0 0\n";
        } else {
            for (std::size_t i = 0; i < rects.size(); ++i)
                *out_ += Format(i == 0 ? "clip rect %d %d %d %d\n" : "clipop or rect %d %d %d %d\n",
                                rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        }
        clip_ = clip;
        clipSet_ = true;
    }
    if (text) {
        if (ResolveColor(s.textColor) != textColor_) {
            textColor_ = ResolveColor(s.textColor);
            *out_ += Format("textcolor 0x%06X\n", textColor_);
        }
        UINT align = s.textAlign & TA_CENTER;
        if (align != textAlign_) {
            textAlign_ = align;
            *out_ += align == TA_CENTER  ? "textalign center\n"
                     : align == TA_RIGHT ? "textalign right\n"
                                         : "textalign left\n";
        }
        line = FontLine(dc);
        if (!line.empty() && line != font_) {
            *out_ += line + "\n";
            font_ = line;
        }
    }
}

void Recorder::Call(DcObject& dc, const std::string& line, bool text) {
    SyncState(dc, text);
    if (!line.empty()) *out_ += line + "\n";
}

void Recorder::Pixels(DcObject& dc, RECT r) {
    PixelView v;
    int ox, oy;
    if (!TargetOf(dc, &v, &ox, &oy)) return;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width_);
    r.bottom = std::min(r.bottom, height_);
    if (r.left >= r.right || r.top >= r.bottom) return;
    // The block goes through the replay's clip, which matches the DC's, so
    // only pixels the operation could change are taken over.
    SyncState(dc, false);
    int w = r.right - r.left, h = r.bottom - r.top;
    std::string block =
        Format("pixels %d %d %d %d", r.left + windowOrg_.x, r.top + windowOrg_.y, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((y * w + x) % kPixelsPerLine == 0) block += "\n ";
            block += Format(" 0x%06X",
                            ColorFromPixel(v.row(r.top + y + oy)[r.left + x + ox] & 0xFFFFFF));
        }
    *out_ += block + "\n";
}

bool IsRecording(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc && dc->recorder;
}

void RecordTextCall(HDC hdc, const std::string& line) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return;
    if (Recorder* r = ActiveRecorder(*dc)) r->Call(*dc, line, true);
}

RecordingPause::RecordingPause(HDC hdc) : hdc_(hdc), paused_(false) {
    if (DcObject* dc = FindDc(hdc)) {
        ++dc->recordPause;
        paused_ = true;
    }
}

RecordingPause::~RecordingPause() {
    if (!paused_) return;
    if (DcObject* dc = FindDc(hdc_)) --dc->recordPause;
}

}  // namespace win::gdi

namespace win {

bool StartRecording(HDC hdc, std::string* out) {
    gdi::DcObject* dc = gdi::FindDc(hdc);
    if (!dc || !out) return false;
    dc->recorder = std::make_unique<gdi::Recorder>(*dc, out);
    return true;
}

void StopRecording(HDC hdc) {
    if (gdi::DcObject* dc = gdi::FindDc(hdc)) dc->recorder.reset();
}

}  // namespace win
