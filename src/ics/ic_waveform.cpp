/*
 * Draws one pool array as an oscilloscope trace and lets the mouse zoom, shift, read and copy it.
 * PrepareToPaint takes the samples and time axis from the slot; PaintIC then plots one sample a
 * pixel (mode 0) or stretches the samples across the grid (mode 1). Both plots get their geometry
 * and vertical range from MakePlot, which is where m_zoom and m_offset take effect. A paint leaves
 * m_plotLeft and, in mode 1, m_gridCell behind, and the mouse handlers use them to turn pixels
 * into sample indices, so those handlers rely on an earlier paint. In return they set the cursor
 * fields that the next paint reads.
 */
#include "ics/ic_waveform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "container/array_pool.h"
#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/tooltip.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICWaveForm, 3> registration("CICWaveForm");

bool IsReadableSlot(int slot) {
    return slot >= 0 && slot <= kLastReadableSlot;
}

}  // namespace

// A slot of -1 means that none is held, so there is nothing to return to the pool.
CICWaveForm::~CICWaveForm() {
    if (m_slot != -1) {
        FreeArraySlot(m_slot);
        m_slot = -1;
    }
}

int CICWaveForm::CreateIC(const char* p1, const char* p2, const char* p3, HWND hParent, int id) {
    SetPlacement(hParent, id);
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height);
    ClampICPlacement(&m_x, &m_y, &m_width, &m_height);
    ParseIntList(p2, &m_margin, &m_mode, &m_sampleCount, &m_backColor, &m_gridColor, &m_traceColor,
                 &m_slot);
    ParseDoubleList(p3, &m_yMin, &m_yMax);
    // Sides beyond the largest window side (or below 0), and margins beyond
    // it either way, are cut to the range: every plot sum stays in int.
    m_width = std::clamp(m_width, 0, kMaxWaveFormSide);
    m_height = std::clamp(m_height, 0, kMaxWaveFormSide);
    m_margin = std::clamp(m_margin, -kMaxWaveFormSide, kMaxWaveFormSide);
    // Whole grid cells: 4 rows, 10 columns.
    m_height = static_cast<int>((static_cast<long long>(m_height) - 24) / 4 * 4 + 24);
    // With a margin of 40, a width of 400 becomes 40 + 35 * 10 + 5 = 395; a height of 203 has
    // become 176 + 24 = 200 above. The margin has to be clamped before this, as it enters the sum.
    m_width =
        static_cast<int>(m_margin + (static_cast<long long>(m_width) - m_margin - 5) / 10 * 10 + 5);
    m_dt = 0.0;
    m_tracking = 0;
    m_cursorX = -1;
    CreateICWindow();
    return 1;
}

// The script's side of the array exchange: it learns the slot number here, fills the slot
// elsewhere and then asks for the repaint. The slot number is reported in all four command values.
BOOL CICWaveForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ICCMD_GETARRAY) {
        const double s = m_slot;
        SetCommandValues(s, s, s, s);
    } else if (wParam == ICCMD_SETARRAY_BEGIN) {
        // The slot is allocated on the first transfer and reused by later ones. If the pool has
        // none left, m_slot stays -1, the script reads -1, and the next BEGIN tries again.
        if (m_slot == -1) {
            m_slot = AllocArraySlot();
            if (m_slot != -1) MarkArraySlotUsed(m_slot);
        }
        const double s = m_slot;
        SetCommandValues(s, s, s, s);
    } else if (wParam == ICCMD_SETARRAY_END ||
               (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH)) {
        Repaint();
    }
    return CStatic::OnCommand(wParam, 0);
}

// ---- Samples ------------------------------------------------------------------

void CICWaveForm::RefreshData() {
    // Updates the pointer alone; m_dt and m_x0 change in PrepareToPaint. Callers fetch it anew
    // before using samples rather than rely on the pointer of an earlier paint.
    m_data = IsReadableSlot(m_slot) ? GetArraySlotData(m_slot) : nullptr;
}

// The number of doubles that may be read through m_data, which is more than the slot's sample
// count: a short array still counts as kMinArrayCapacity, and the spare tail is added.
int CICWaveForm::StorageSize() const {
    if (!m_data) return 0;
    return std::max(GetArraySlotCount(m_slot), kMinArrayCapacity) + kArraySpare;
}

// The read-out past the storage shows 0.0, the value of the storage's spare
// tail, rather than memory that is not the slot's.
double CICWaveForm::SampleAt(int i) const {
    return i >= 0 && i < StorageSize() ? m_data[i] : 0.0;
}

// Matches the count PaintIC hands to PlotStretched, so that the read-out in OnMouseMove maps
// pixels to the same samples the trace shows.
int CICWaveForm::StretchedCount() const {
    const int count = IsReadableSlot(m_slot) ? GetArraySlotCount(m_slot) : m_sampleCount;
    return std::min(m_sampleCount, count);
}

namespace {

// The least and greatest of n values, NaN left out (and noted). Four
// running pairs, returned by value, keep the loop in registers and free of
// one long chain of dependent comparisons.
struct ValueSpan {
    // Starts inverted, low above high, so a span that took in no value can be told from a real one
    // by low <= high being false.
    double low = HUGE_VAL, high = -HUGE_VAL;
    bool nan = false;
};
ValueSpan RangeOf(const double* v, int n) {
    double lo[4] = {HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[4] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int nans = 0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) {
            const double u = v[i + k];
            // Every comparison with NaN is false, so a NaN leaves both extremes as they were. The
            // operand order matters: with the test turned round, a NaN would replace the running
            // value.
            lo[k] = u < lo[k] ? u : lo[k];
            hi[k] = u > hi[k] ? u : hi[k];
            nans += u != u;
        }
    }
    for (; i < n; ++i) {
        const double u = v[i];
        lo[0] = u < lo[0] ? u : lo[0];
        hi[0] = u > hi[0] ? u : hi[0];
        nans += u != u;
    }
    ValueSpan r;
    for (int k = 0; k < 4; ++k) {
        r.low = lo[k] < r.low ? lo[k] : r.low;
        r.high = hi[k] > r.high ? hi[k] : r.high;
    }
    r.nan = nans > 0;
    return r;
}

}  // namespace

// ---- Geometry -------------------------------------------------------------------

CICWaveForm::Plot CICWaveForm::MakePlot() const {
    // For a 395 x 200 window with margin 40: c = 389, d = 194, t = (389 - 40 - 5) / 10 = 34, v =
    // (194 - 24) / 4 = 42 and B = 3 + 168 + 4 = 175. The grid then spans 340 pixels by 168.
    Plot p;
    p.a = 3;
    p.b = 3;
    p.c = m_width - 6;
    p.d = m_height - 6;
    p.L = m_margin;
    p.t = (p.c - p.L - 5) / 10;
    p.v = (p.d - 24) / 4;
    p.B = p.b + 4 * p.v + 4;

    // The quantum is 2% of the unzoomed range, and the zoomed limits are cut toward zero to
    // multiples of it, which keeps the labels on round steps. For 0 .. 100 and a zoom of 0.8, q is
    // 2 and the top 125 becomes 62 * 2 = 124. The limits are divided by the zoom, so the view
    // closes in on the value 0, not on the middle of the range.
    const double q = (m_yMax - m_yMin) * 0.02;
    double lo, hi;
    if (q != 0.0 && std::isfinite(q)) {
        lo = q * std::trunc(m_yMin / m_zoom / q);
        hi = q * std::trunc(m_yMax / m_zoom / q);
    } else {
        // A range without extent has no quantum: it is shown as it is.
        lo = m_yMin / m_zoom;
        hi = m_yMax / m_zoom;
    }
    // The offset is a fraction of the visible span: 0.05 on a span of 100 moves both limits up by
    // 5, and the span itself is unchanged.
    const double s = (hi - lo) * m_offset;
    p.bottom = lo + s;
    p.top = hi + s;
    p.span = p.top - p.bottom;
    return p;
}

// Maps bottom to row B and top to row B - 4 * v. With B = 175, v = 42 and a range of 0 .. 100, the
// value 25 lands on 175 - 168 * 0.25 = 133. The cursor uses this form, so its mark may leave the
// plot when the sample is out of range.
int CICWaveForm::Plot::YUnclamped(double u) const {
    const double y = B - 4.0 * v * (u - bottom) / span;
    // A range without extent draws every sample across the middle.
    return std::isfinite(y) ? TruncateToInt(y) : B - 2 * v;
}

int CICWaveForm::Plot::Y(double u) const {
    // The limits may come in either order, since a script can give a minimum above the maximum;
    // the plot is then drawn upside down.
    const double lower = std::min(bottom, top), upper = std::max(bottom, top);
    if (u > upper) u = upper;
    if (u < lower) u = lower;
    // NaN passes both comparisons above unchanged, so it needs its own test; it is drawn on the
    // bottom line.
    if (std::isnan(u)) u = bottom;
    return YUnclamped(u);
}

// ---- Paint ------------------------------------------------------------------------

void CICWaveForm::DrawRangeLabels(const Plot& plot) {
    char text[kNumberTextSize];
    FormatNumber(text, plot.top);
    DrawLabel(plot.L - 2, plot.b + 2, m_gridColor, 2, text);
    FormatNumber(text, plot.bottom);
    DrawLabel(plot.L - 2, plot.B - 12, m_gridColor, 2, text);
}

void CICWaveForm::DrawAbscissaLabels(const Plot& plot, double x0, double end) {
    char text[kNumberTextSize];
    FormatNumber(text, x0);
    DrawLabel(plot.L, plot.B, m_gridColor, 0, text);
    FormatNumber(text, end);
    DrawLabel(plot.c - 8, plot.B, m_gridColor, 2, text);
}

int CICWaveForm::PlotPerPixel(int count, double dt, double x0) {
    const Plot plot = MakePlot();
    const int width = 10 * plot.t;
    // Mode 0 replaces the script's N by the plot width in pixels, and CopyDataText later lists
    // that many samples.
    m_sampleCount = width;
    FillBox(plot.a, plot.b, plot.c, plot.d, m_backColor, m_backColor);
    DrawBevel(plot.a, plot.b, plot.c, plot.d, kShadowCode, kHighlightCode);
    if (!m_data || count < 16) {
        DrawDotGrid(plot.L, plot.B, 10, plot.t, 4, plot.v, m_gridColor, m_backColor);
        DrawRangeLabels(plot);
        return 0;
    }
    DrawRangeLabels(plot);
    DrawAbscissaLabels(plot, x0, width * dt + x0);
    DrawDotGrid(plot.L, plot.B, 10, plot.t, 4, plot.v, m_gridColor, m_backColor);
    // The loop draws n segments and so reads n + 1 points; SampleAt bounds the last one if it
    // falls outside the storage.
    const int n = std::min(width, count);
    CTrace trace(m_traceColor);
    int y = plot.Y(SampleAt(0));
    for (int i = 0; i < n; ++i) {
        const int next = plot.Y(SampleAt(i + 1));
        trace.Segment(plot.L + i, y, plot.L + i + 1, next);
        y = next;
    }
    // With one sample a pixel, the cursor's pixel offset is also its sample index.
    if (m_cursorX >= 0) m_cursorY = plot.YUnclamped(SampleAt(m_cursorX));
    return plot.L;
}

int CICWaveForm::PlotStretched(int count, double dt, double x0) {
    const Plot plot = MakePlot();
    FillBox(plot.a, plot.b, plot.c, plot.d - 2, m_backColor, m_backColor);
    DrawBevel(plot.a, plot.b, plot.c, plot.d - 2, kShadowCode, kHighlightCode);
    if (!m_data) {
        DrawDotGrid(plot.L, plot.B, 10, plot.t, 4, plot.v, m_gridColor, m_backColor);
        DrawRangeLabels(plot);
        return 0;
    }
    DrawRangeLabels(plot);
    DrawAbscissaLabels(plot, x0, count * dt + x0);
    DrawDotGrid(plot.L, plot.B, 10, plot.t, 4, plot.v, m_gridColor, m_backColor);
    // Kept as a double so that OnMouseMove divides by it without integer truncation.
    m_gridCell = plot.t;
    // Pixels per sample. With t = 34 and 1000 samples f is 0.34, so samples 0, 1 and 2 share the
    // first column and sample 3 begins the next. A count of 0 makes f non-finite, which leads to
    // the plain loop below, and that draws nothing.
    const double f = 10.0 * plot.t / count;
    auto X = [&](int i) { return TruncateToInt(i * f + plot.L + 1); };
    CTrace trace(m_traceColor);
    // Merging column by column needs x that never goes back and y that is
    // monotone in the sample (the raw y finite over the whole range, so that
    // no sample takes the middle line of a range without extent): then the
    // samples of a column reach their extreme rows at their extreme values.
    const double lower = std::min(plot.bottom, plot.top), upper = std::max(plot.bottom, plot.top);
    auto raw = [&](double u) { return plot.B - 4.0 * plot.v * (u - plot.bottom) / plot.span; };
    const bool monotone = trace.Merging() && f > 0 && std::isfinite(f) &&
                          std::isfinite(raw(lower)) && std::isfinite(raw(upper));
    if (!monotone) {
        for (int i = 0; i < count; ++i)
            trace.Segment(X(i), plot.Y(SampleAt(i)), X(i + 1), plot.Y(SampleAt(i + 1)));
    } else {
        const int stored = StorageSize();
        // Each round handles one pixel column: j0 is its first point and j1 its last. There are
        // count + 1 points, as the last segment ends at point count.
        for (int j0 = 0; j0 <= count;) {
            const int x = X(j0);
            // j1: the last point in column x (x grows with the index).
            int lo = j0, hi = count + 1;
            // Doubling steps, then bisection, find j1 in logarithmic time instead of testing each
            // sample. With f = 0.34 and j0 = 0, probe 1 stays in the column, probe 3 leaves it,
            // and the bisection settles on 2.
            for (int step = 1;; step *= 2) {
                const int probe = lo + step;
                if (probe > count || X(probe) != x) {
                    hi = std::min(probe, count + 1);
                    break;
                }
                lo = probe;
            }
            // Throughout, point lo lies in column x, while hi lies beyond it or is count + 1.
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (X(mid) == x ? lo : hi) = mid;
            }
            const int j1 = lo;
            if (j1 > j0) {
                // Segments j0 .. j1 - 1 stay in column x: their starting
                // points' rows, and the last one's rows up to before its end.
                // NaN takes part in no comparison: it is only noted.
                const int inStore = std::min(j1, std::max(stored, j0));
                const ValueSpan range =
                    inStore > j0 ? RangeOf(m_data + j0, inStore - j0) : ValueSpan{};
                double low = range.low, high = range.high;
                const bool nan = range.nan;
                if (inStore < j1) {  // the rest lies past the storage: 0.0
                    low = std::min(low, 0.0);
                    high = std::max(high, 0.0);
                }
                // False when the run held nothing but NaN; the infinite start values must not be
                // turned into rows then.
                const bool values = low <= high;
                int top = plot.Y(SampleAt(j1 - 1)), bottom = top;
                auto take = [&](int row) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                };
                if (values) {
                    take(plot.Y(low));
                    take(plot.Y(high));
                }
                if (nan) take(plot.Y(std::nan("")));
                const int last = plot.Y(SampleAt(j1 - 1)), end = plot.Y(SampleAt(j1));
                // The end row itself is left out: from row 100 to row 104 the span reaches 103.
                // The end point's row is left to the segment that starts there.
                if (last < end) take(end - 1);
                if (last > end) take(end + 1);
                trace.Span(x, top, bottom);
            }
            // The segment that leaves the column is drawn by itself. It is missing for the last
            // point, which starts no segment.
            if (j1 < count)
                trace.Segment(x, plot.Y(SampleAt(j1)), X(j1 + 1), plot.Y(SampleAt(j1 + 1)));
            j0 = j1 + 1;
        }
    }
    // Here pixel and sample index differ, so the index stored by OnMouseMove is used rather than
    // m_cursorX.
    m_cursorY = plot.YUnclamped(SampleAt(m_cursorIndex));
    return plot.L;
}

void CICWaveForm::PrepareToPaint() {
    m_paintDT = 1.0;
    m_paintX0 = 1.0;
    if (IsReadableSlot(m_slot)) {
        RefreshData();
        m_dt = GetArraySlotDT(m_slot);
        m_x0 = GetArraySlotX0(m_slot);
        m_paintCount = GetArraySlotCount(m_slot);
        m_paintDT = m_dt;
        m_paintX0 = m_x0;
    } else {
        m_data = nullptr;
        m_paintCount = m_sampleCount;
    }
}

void CICWaveForm::PaintIC(CDC&) {
    const int count = m_paintCount;
    const double dt = m_paintDT, x0 = m_paintX0;
    const int W = m_width, H = m_height, L = m_margin;
    // The plot comes first because it fills the box in which the buttons and the cursor lie; drawn
    // later, it would cover them. In any other mode only the frame and the buttons appear.
    if (m_mode == 0) {
        m_plotLeft = PlotPerPixel(count, dt, x0);
    } else if (m_mode == 1) {
        m_plotLeft = PlotStretched(std::min(m_sampleCount, count), dt, x0);
    }

    DrawBevel(0, 0, W, H, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, W - 2, H - 2, kHighlightCode, kShadowCode);
    DrawBevel(2, 2, W - 4, H - 4, kFaceCode, kFaceCode);
    DrawBevel(3, 3, W - 6, H - 6, kFaceCode, kFaceCode);

    WaveFormButtonPlace buttons[kWaveButtonCount];
    LayoutWaveFormButtons(W, H, L, buttons);
    for (const WaveFormButtonPlace& b : buttons)
        DrawGlyphButton(b.glyph, b.x, b.y, b.drawnSide, b.drawnSide);

    if (m_tracking == 1) {
        // m_cursorX is a pixel offset from the plot's left edge in both modes.
        const int X = m_plotLeft + m_cursorX;
        DrawLine(X, 6, X, H - 22, 0);
        DrawLine(X - 5, m_cursorY, X + 5, m_cursorY, 0);
    }
}

// ---- Buttons -------------------------------------------------------------------------

bool WaveFormButtonPlace::Takes(int px, int py) const {
    return PointInRectStrict(px, py, x, y, pressSide, pressSide);
}

// Neighbouring press squares share an edge: zoom in ends at H / 2 - 8, where zoom out begins, and
// the shift buttons meet at Q - 32. As Takes is strict, a press on such an edge belongs to neither
// button, and no press triggers both.
void LayoutWaveFormButtons(int W, int H, int L, WaveFormButtonPlace (&places)[kWaveButtonCount]) {
    // Drawn a pixel or two smaller than the square a press takes.
    constexpr int kDrawn = 14, kPress = 16;
    const int Q = (W - L) / 2 + L;  // the middle of the plot
    places[kWaveZoomIn] = {kGlyphUp, L - 24, H / 2 - 24, kDrawn, kPress};
    places[kWaveZoomOut] = {kGlyphDown, L - 24, H / 2 - 8, kDrawn, kPress};
    places[kWaveShiftLeft] = {kGlyphUp, Q - 48, H - 21, kDrawn, kPress};
    places[kWaveShiftRight] = {kGlyphDown, Q - 32, H - 21, kDrawn, kPress};
    places[kWaveReset] = {kGlyphReturn, Q - 12, H - 21, kDrawn, kPress};
    places[kWaveTable] = {kGlyphTable, W - 30, 12, kPress, kPress};
}

// ---- Mouse ---------------------------------------------------------------------------

void CICWaveForm::OnLButtonDown(UINT, CPoint pt) {
    const int H = m_height;
    const int x = pt.x, y = pt.y;
    WaveFormButtonPlace buttons[kWaveButtonCount];
    LayoutWaveFormButtons(m_width, H, m_margin, buttons);
    // The factors 1.25 and 0.8 are reciprocal, so one press of each restores the zoom up to
    // rounding. Nothing is repainted here; the new range shows with the repaint in OnLButtonUp.
    if (buttons[kWaveZoomIn].Takes(x, y)) m_zoom *= 1.25;
    if (buttons[kWaveZoomOut].Takes(x, y)) m_zoom *= 0.8;
    if (buttons[kWaveShiftLeft].Takes(x, y)) m_offset -= 0.05;
    if (buttons[kWaveShiftRight].Takes(x, y)) m_offset += 0.05;
    if (buttons[kWaveReset].Takes(x, y)) {
        m_zoom = 1.0;
        m_offset = 0.0;
    }
    if (buttons[kWaveTable].Takes(x, y)) {
        // Tracking starts above the bottom button row, whose press squares begin below H - 21. The
        // capture keeps the moves coming when the drag leaves the window.
        ShowTableMenu();
    } else if (x >= m_plotLeft - 2 && y <= H - 21) {
        CaptureMouse(m_hWnd);
        m_tracking = 1;
        ShowTipAtCorner("Data:");
    }
    Default();
}

void CICWaveForm::OnMouseMove(UINT, CPoint pt) {
    char text[kWaveReadoutTextSize] = "Data:";
    const int x = pt.x;
    RefreshData();
    // Within the few pixels left of the plot, and beyond its right limit, the tip falls back to
    // the bare "Data:" and the cursor stays at its last place.
    if (x >= m_plotLeft - 4 && m_tracking == 1 && m_data) {
        const int P = m_plotLeft;
        if (m_mode == 0 && P <= x && x < m_width - 11) {
            const int i = x - P;
            m_cursorX = i;
            std::snprintf(text, sizeof text, "X:%f    Y:%f", i * m_dt + m_x0, SampleAt(i));
        } else if (m_mode == 1 && P <= x && x < m_width - 11) {
            const int p = x - P;
            // Samples per pixel times the pixel offset: 680 samples over 10 cells of 34 pixels
            // make 2 a pixel, so offset 170 reads sample 340.
            const int k = TruncateToInt(StretchedCount() / (m_gridCell * 10) * p);
            std::snprintf(text, sizeof text, "X:%f    Y:%f", k * m_dt + m_x0, SampleAt(k));
            m_cursorX = p;
            m_cursorIndex = k;
        }
        UpdateTrackingTipText(text);
        // The plotting code recomputes m_cursorY during this repaint, so the cross follows the
        // sample just chosen.
        Repaint();
    }
    Default();
}

void CICWaveForm::OnLButtonUp(UINT, CPoint) {
    ReleaseCapture();
    m_tracking = 0;
    HideTrackingTip();
    Repaint();
    Default();
}

void CICWaveForm::OnLButtonDblClk(UINT, CPoint) {
    CopyWindowToClipboard(m_hWnd, 1);
    Default();
}

// ---- Table menu --------------------------------------------------------------------

void CICWaveForm::ShowTableMenu() {
    POINT at{0, 0};
    GetCursorPos(&at);
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kWaveMenuCopyColor, "Copy Screen(Color)");
    AppendMenu(menu, MF_STRING, kWaveMenuCopyMono, "Copy Screen(Mono)");
    AppendMenu(menu, MF_STRING, kWaveMenuCopyData, "Copy Data");
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it to the window;
    // a menu closed without a choice returns 0 and ends in the default case.
    const int choice =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
    switch (choice) {
        case kWaveMenuCopyColor:
            CopyWindowToClipboard(m_hWnd, 1);
            break;
        case kWaveMenuCopyMono:
            CopyWindowToClipboardMono(m_hWnd, 1, 2, 2, 4, 4);
            break;
        case kWaveMenuCopyData:
            // CopyDataText reads through m_data, so the pointer is renewed first, and nothing is
            // copied if the slot has no data.
            RefreshData();
            if (m_data) CopyTextToClipboard(m_hWnd, CopyDataText());
            break;
        default:
            break;
    }
}

std::string CICWaveForm::CopyDataText() const {
    std::string text = "Data_Length,Data_interval,Data1,Dat2,...,DataN\r\n";
    char line[kWaveDataLineSize];
    std::snprintf(line, sizeof line, "%d\r\n", m_sampleCount);
    text += line;
    std::snprintf(line, sizeof line, "%f\r\n", m_dt);
    text += line;
    // The length line above still gives m_sampleCount, even when the storage limits the list to
    // fewer lines.
    const int n = std::min(m_sampleCount, StorageSize());
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%f\r\n", SampleAt(i));
        text += line;
    }
    return text;
}
