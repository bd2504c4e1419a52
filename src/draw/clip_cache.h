// Clip regions of the clipped shapes, kept from one call to the next. A
// gauge repaints the same ring sectors at every new value, and building a
// disc XOR disc AND wedge row by row costs more than the rest of its paint;
// so each shape's region is built once per device position and then only
// selected.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/gdi.h"

// The shapes whose regions are kept.
enum ClipKind { kCircleClip = 1, kRingClip, kRingSectorClip, kCrescentClip };

// Everything that decides a shape's clip region besides the device offset
// of g_drawDC's logical space, which the lookup adds itself.
struct ClipKey {
    int kind = 0;
    std::array<std::int64_t, 7> values{};
};

// A clip region for one call: the cache's own (left alone) or, when the
// cache would not keep it, one of the call's own (deleted on leaving).
class ClipLease {
  public:
    ClipLease(win::HRGN rgn, bool owned) : m_rgn(rgn), m_owned(owned) {}
    ~ClipLease() {
        if (m_owned && m_rgn) win::DeleteObject(m_rgn);
    }
    ClipLease(const ClipLease&) = delete;
    ClipLease& operator=(const ClipLease&) = delete;
    win::HRGN get() const { return m_rgn; }

  private:
    win::HRGN m_rgn;
    bool m_owned;
};

// The region kept for the key at g_drawDC's current device offset, else
// null.
win::HRGN FindClip(const ClipKey& key);
// Keeps a newly built region for the key, evicting the oldest kept one when
// the cache is full; regions taller than kMaxCachedClipRows are not kept.
// Returns whether the cache took it (and so owns it now).
bool KeepClip(const ClipKey& key, win::HRGN rgn);
// Deletes every kept region.
void ReleaseClipCache();
// How many regions are kept (at most kClipCacheSize).
int CachedClipCount();

constexpr int kClipCacheSize = 32;
constexpr int kMaxCachedClipRows = 2048;

// The key's region, built by `build` (a new region, or null when the shape
// has none) when none is kept.
template <typename Build>
ClipLease CachedClip(const ClipKey& key, Build build) {
    if (win::HRGN kept = FindClip(key)) return ClipLease(kept, false);
    win::HRGN made = build();
    if (!made) return ClipLease(nullptr, false);
    return ClipLease(made, !KeepClip(key, made));
}
