#include "draw/clip_cache.h"

#include "draw/clip_regions.h"
#include "draw/draw_context.h"

using namespace win;

namespace {

struct Entry {
    ClipKey key;
    POINT offset{0, 0};
    HRGN rgn = nullptr;
};

// Filled in order, then replaced oldest first.
Entry g_entries[kClipCacheSize];
int g_next = 0;

bool Same(const Entry& e, const ClipKey& key, POINT offset) {
    return e.rgn && e.key.kind == key.kind && e.key.values == key.values &&
           e.offset.x == offset.x && e.offset.y == offset.y;
}

}  // namespace

HRGN FindClip(const ClipKey& key) {
    POINT offset = DrawDeviceOffset();
    for (const Entry& e : g_entries)
        if (Same(e, key, offset)) return e.rgn;
    return nullptr;
}

bool KeepClip(const ClipKey& key, HRGN rgn) {
    RECT box;
    if (!rgn || GetRgnBox(rgn, &box) == ERROR ||
        static_cast<long long>(box.bottom) - box.top > kMaxCachedClipRows)
        return false;
    Entry& slot = g_entries[g_next];
    if (slot.rgn) DeleteObject(slot.rgn);
    slot = Entry{key, DrawDeviceOffset(), rgn};
    g_next = (g_next + 1) % kClipCacheSize;
    return true;
}

void ReleaseClipCache() {
    for (Entry& e : g_entries) {
        if (e.rgn) DeleteObject(e.rgn);
        e = Entry{};
    }
    g_next = 0;
}

int CachedClipCount() {
    int n = 0;
    for (const Entry& e : g_entries) n += e.rgn != nullptr;
    return n;
}
