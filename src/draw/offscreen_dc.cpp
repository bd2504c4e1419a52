#include "draw/offscreen_dc.h"

using namespace win;

COffscreenDC::COffscreenDC(CDC* target) : m_target(target) {
    m_previousBitmap = nullptr;
    if (!target) return;
    target->GetClipBox(&m_clipRect);
    CreateCompatibleDC(target);
    target->LPtoDP(&m_clipRect);
    m_bitmap.CreateCompatibleBitmap(target, m_clipRect.right - m_clipRect.left,
                                    m_clipRect.bottom - m_clipRect.top);
    m_previousBitmap = SelectObject(&m_bitmap);
    SetMapMode(target->GetMapMode());
    SetWindowExt(target->GetWindowExt());
    SetViewportExt(target->GetViewportExt());
    target->DPtoLP(&m_clipRect);
    SetWindowOrg(m_clipRect.left, m_clipRect.top);
    FillSolidRect(&m_clipRect, target->GetBkColor());
}

COffscreenDC::~COffscreenDC() {
    if (m_target) {
        m_target->BitBlt(m_clipRect.left, m_clipRect.top, m_clipRect.right - m_clipRect.left,
                         m_clipRect.bottom - m_clipRect.top, this, m_clipRect.left, m_clipRect.top,
                         SRCCOPY);
        if (m_previousBitmap) SelectObject(m_previousBitmap);
    }
    m_bitmap.DeleteObject();
    DeleteDC();
}
