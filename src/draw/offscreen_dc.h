// A double-buffer DC: paints into a memory bitmap the size of the target's
// clip box and copies the result to the target when destroyed, so a paint
// shows at once and only inside the area being repainted. The bitmaps of the
// last few paints are kept for later paints of the same size.
#pragma once

#include "platform/user/afx.h"

class COffscreenDC : public win::CDC {
  public:
    // target is the paint DC; the memory DC's handle is what the paint
    // handler passes to SetDrawDC.
    explicit COffscreenDC(win::CDC* target);
    // Copies the buffer to the target and releases the bitmap and the DC.
    ~COffscreenDC() override;

  protected:
    win::CBitmap m_bitmap;
    win::CBitmap* m_previousBitmap = nullptr;
    win::CDC* m_target = nullptr;
    win::RECT m_clipRect{0, 0, 0, 0};
    // The bitmap may go back to the kept buffers (plain mapping only).
    bool m_keepable = false;
};
