// A trace: many line segments in one colour, drawn pixel for pixel as one
// DrawLine call per segment would draw them, but with one pen for all of them
// and with the segments that stay inside one pixel column gathered into the
// one vertical span of pixels they cover.
//
// That is exact because every segment is drawn in the same colour, with the
// copy mix mode (R2_COPYPEN) and a 1-pixel solid pen, on a DC in the plain
// mapping mode: the pixels are then the union of the segments' pixels, drawn
// in any order, and segments inside one column that touch or overlap cover
// one unbroken span. Under any other condition (merging turned off with the
// process-wide retention switch, a wider pen, another mapping mode) each segment is drawn by
// DrawLine as it comes.
#pragma once

#include "platform/user/user.h"

class CTrace {
  public:
    explicit CTrace(int colour);
    // Draws the span still gathered and selects the previous pen back.
    ~CTrace();
    CTrace(const CTrace&) = delete;
    CTrace& operator=(const CTrace&) = delete;

    // Whether segments are merged (the conditions above hold); when false,
    // Span must not be used: a caller draws every segment with Segment.
    bool Merging() const { return m_merging; }
    // The pixels of DrawLine(x1, y1, x2, y2, colour).
    void Segment(int x1, int y1, int x2, int y2);
    // The pixels (x, y) for y from min(y1, y2) to max(y1, y2), both included:
    // what a run of segments inside column x covers. Only while Merging().
    void Span(int x, int y1, int y2);

  private:
    void Flush();

    int m_colour;
    win::COLORREF m_rgb = 0;
    bool m_merging = false;
    win::HGDIOBJ m_previousPen = nullptr;
    // The column span gathered so far (m_pending false: none).
    bool m_pending = false;
    int m_x = 0, m_top = 0, m_bottom = 0;
};
