#include "draw/offscreen_dc.h"

#include "platform/user/picture_retention.h"

using namespace win;

namespace {

// Buffers of recent paints, kept for the next paint of the same size: a
// panel repaints the same few sizes over and over, and a new bitmap costs
// an allocation and a clearing that the background fill does again anyway.
struct KeptBuffer {
    HBITMAP bitmap = nullptr;
    LONG width = 0, height = 0;
};
constexpr int kKeptBuffers = 4;
constexpr long long kMaxKeptPixels = 1 << 20;  // 4 MiB a buffer
KeptBuffer g_kept[kKeptBuffers];
int g_nextKept = 0;

HBITMAP TakeKeptBuffer(LONG width, LONG height) {
    for (KeptBuffer& k : g_kept) {
        if (k.bitmap && k.width == width && k.height == height) {
            HBITMAP b = k.bitmap;
            k = KeptBuffer{};
            return b;
        }
    }
    return nullptr;
}

// Keeps the bitmap (replacing the oldest kept one) or deletes it.
void ReturnBuffer(HBITMAP bitmap, LONG width, LONG height) {
    if (!bitmap) return;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxKeptPixels) {
        DeleteObject(bitmap);
        return;
    }
    KeptBuffer& slot = g_kept[g_nextKept];
    if (slot.bitmap) DeleteObject(slot.bitmap);
    slot = KeptBuffer{bitmap, width, height};
    g_nextKept = (g_nextKept + 1) % kKeptBuffers;
}

}  // namespace

COffscreenDC::COffscreenDC(CDC* target) : m_target(target) {
    m_previousBitmap = nullptr;
    if (!target) return;
    target->GetClipBox(&m_clipRect);
    CreateCompatibleDC(target);
    target->LPtoDP(&m_clipRect);
    const LONG width = m_clipRect.right - m_clipRect.left;
    const LONG height = m_clipRect.bottom - m_clipRect.top;
    // A kept buffer only where the background fill below covers all of it.
    m_keepable = target->GetMapMode() == MM_TEXT;
    HBITMAP kept = m_keepable ? TakeKeptBuffer(width, height) : nullptr;
    if (kept)
        m_bitmap.Attach(kept);
    else
        m_bitmap.CreateCompatibleBitmap(target, width, height);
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
        const LONG width = m_clipRect.right - m_clipRect.left;
        const LONG height = m_clipRect.bottom - m_clipRect.top;
        const BOOL copied = m_target->BitBlt(m_clipRect.left, m_clipRect.top, width, height, this,
                                             m_clipRect.left, m_clipRect.top, SRCCOPY);
        // The copy covered the paint's whole area with an opaque picture: the
        // window can keep it (a buffer of another size would not have covered it).
        BITMAP bm{};
        HBITMAP bitmap = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
        if (copied && m_keepable && bitmap && GetObjectA(bitmap, sizeof bm, &bm) &&
            bm.bmWidth == width && bm.bmHeight == height)
            NotePaintCovered(m_target->GetSafeHdc());
        if (m_previousBitmap) SelectObject(m_previousBitmap);
    }
    if (m_keepable && m_previousBitmap) {
        BITMAP bm{};
        HBITMAP bitmap = static_cast<HBITMAP>(m_bitmap.GetSafeHandle());
        if (bitmap && GetObjectA(bitmap, sizeof bm, &bm))
            ReturnBuffer(static_cast<HBITMAP>(m_bitmap.Detach()), bm.bmWidth, bm.bmHeight);
    }
    m_bitmap.DeleteObject();
    DeleteDC();
}
