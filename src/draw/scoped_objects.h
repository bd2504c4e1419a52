// Pens and brushes that a primitive creates, selects into g_drawDC, and on
// leaving selects out again and deletes, so no drawing attribute outlives
// the call.
#pragma once

#include "draw/draw_context.h"
#include "draw/palette.h"

class ScopedPen {
  public:
    ScopedPen(int style, int width, int colour)
        : m_pen(win::CreatePen(style, width, PaletteColor(colour))),
          m_previous(win::SelectObject(g_drawDC, m_pen)) {}
    ~ScopedPen() {
        if (m_previous) win::SelectObject(g_drawDC, m_previous);
        win::DeleteObject(m_pen);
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
        : m_brush(win::CreateSolidBrush(PaletteColor(colour))),
          m_previous(win::SelectObject(g_drawDC, m_brush)) {}
    ~ScopedBrush() {
        if (m_previous) win::SelectObject(g_drawDC, m_previous);
        win::DeleteObject(m_brush);
    }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

  private:
    win::HBRUSH m_brush;
    win::HGDIOBJ m_previous;
};
