// Pens and brushes that a primitive selects into g_drawDC and on leaving
// selects out again, so no drawing attribute outlives the call. The objects
// themselves are the kept ones (kept_objects.h).
#pragma once

#include "draw/draw_context.h"
#include "draw/kept_objects.h"
#include "draw/palette.h"

class ScopedPen {
  public:
    ScopedPen(int style, int width, int colour)
        : m_pen(KeptPen(style, width, PaletteColor(colour))),
          m_previous(win::SelectObject(g_drawDC, m_pen)) {}
    ~ScopedPen() {
        if (m_previous) win::SelectObject(g_drawDC, m_previous);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

  private:
    win::HPEN m_pen;
    win::HGDIOBJ m_previous;
};

class ScopedBrush {
  public:
    explicit ScopedBrush(int colour)
        : m_brush(KeptBrush(PaletteColor(colour))),
          m_previous(win::SelectObject(g_drawDC, m_brush)) {}
    ~ScopedBrush() {
        if (m_previous) win::SelectObject(g_drawDC, m_previous);
    }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

  private:
    win::HBRUSH m_brush;
    win::HGDIOBJ m_previous;
};
