// Kept pictures: which windows still show the picture of their last paint,
// and what makes that picture stale (a message to the window, another DC
// reaching its pixels, a change of geometry or of the system colours).
#include "platform/user/picture_retention.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/user/window_impl.h"

namespace win::detail {

namespace {

// A paint under way, and the kept pictures of the windows before it in
// their parent's refresh pass that it reached: they stay current if the
// paint turns out to cover its area opaquely, else they are stale.
struct Painting {
    Window* w;
    std::vector<Window*> covered;
};

// A parent's refresh pass as last given (SetRefreshOrder).
struct RefreshOrder {
    std::vector<int> ids;
    std::uint64_t epoch = 0;  // geometry epoch when the ranks were given
};

struct RetentionState {
    int enabled = -1;  // -1: not yet read from the environment
    std::uint64_t geometryEpoch = 1;
    std::vector<Window*> kept;       // windows whose pictureCurrent is set
    std::vector<Painting> painting;  // paints under way, innermost last
    std::unordered_map<HDC, Window*> dcOwner;
    std::unordered_map<Window*, RefreshOrder> orders;  // by parent
    bool hookInstalled = false;
};

RetentionState& R() {
    static RetentionState r;
    return r;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The paint under way of w, innermost, or null.
Painting* PaintOf(Window* w) {
    if (!w || w->paintDepth <= 0) return nullptr;
    auto& painting = R().painting;
    for (auto it = painting.rbegin(); it != painting.rend(); ++it)
        if (it->w == w) return &*it;
    return nullptr;
}

bool IsPaintDc(const Window* w, HDC hdc) {
    for (const DcRecord& rec : w->dcs)
        if (rec.hdc == hdc && rec.kind == DcKind::kPaint) return true;
    return false;
}

// hdc draws in w's client area (its paint DC, or a client DC drawn through
// during the paint): what a refresh paints again, unlike its frame.
bool IsClientDc(const Window* w, HDC hdc) {
    for (const DcRecord& rec : w->dcs)
        if (rec.hdc == hdc && rec.kind != DcKind::kWindow) return true;
    return false;
}

// w comes after k in their parent's refresh pass, as last given.
bool PaintsAfter(const Window* w, const Window* k) {
    return w->parent && w->parent == k->parent && k->refreshRank >= 0 &&
           w->refreshRank > k->refreshRank;
}

void Drop(Window* w) {
    if (!w->pictureCurrent) return;
    w->pictureCurrent = false;
    auto& kept = R().kept;
    auto it = std::find(kept.begin(), kept.end(), w);
    if (it != kept.end()) {
        *it = kept.back();
        kept.pop_back();
    }
}

// A surface DC reached pixels inside `box` of a framebuffer: every kept
// picture there is stale, except the painting window's own (its paint is
// what is being drawn), and a paint under way that another DC reaches does
// not keep its picture.
void OnSurfaceTouch(HDC hdc, const RECT& box) {
    RetentionState& r = R();
    auto found = r.dcOwner.find(hdc);
    Window* owner = found == r.dcOwner.end() ? nullptr : found->second;
    Window* top = owner ? TopOf(owner) : nullptr;
    if (!top) {
        // A DC of no window (a copy within a framebuffer, or the screen's
        // measuring DC): only one over a top-level window's framebuffer counts.
        const HBITMAP target = GetDCBitmap(hdc);
        for (Window* t : S().topLevels)
            if (t->framebuffer && t->framebuffer == target) top = t;
        if (!top) return;
    }
    Painting* ownerPaint = PaintOf(owner);
    for (std::size_t i = 0; i < r.kept.size();) {
        Window* k = r.kept[i];
        bool ownPaint = k == owner && k->paintDepth > 0;
        if (!ownPaint && Overlap(k->pictureBox, box) && TopOf(k) == top) {
            if (ownerPaint && PaintsAfter(owner, k) && IsClientDc(owner, hdc)) {
                // Decided when the paint ends (PictureAfterPaint).
                if (std::find(ownerPaint->covered.begin(), ownerPaint->covered.end(), k) ==
                    ownerPaint->covered.end())
                    ownerPaint->covered.push_back(k);
            } else {
                Drop(k);  // swaps the last one into place i
                continue;
            }
        }
        ++i;
    }
    for (Painting& p : r.painting) {
        if (p.w == owner) continue;
        if (Overlap(p.w->pictureBox, box) && TopOf(p.w) == top) p.w->paintOverdrawn = true;
    }
}

void InstallHook() {
    if (R().hookInstalled) return;
    R().hookInstalled = true;
    SetSurfaceTouchHook(&OnSurfaceTouch);
}

RECT VisibleClientBox(const Window* w) {
    HRGN vis = VisibleRegion(w, true);
    RECT box{0, 0, 0, 0};
    if (GetRgnBox(vis, &box) == NULLREGION) box = RECT{0, 0, 0, 0};
    DeleteObject(vis);
    return box;
}

}  // namespace

void BumpGeometryEpoch() {
    ++R().geometryEpoch;
}

void PictureBeforePaint(Window* w, bool) {
    Drop(w);
    w->paintCovered = false;
    w->paintOverdrawn = false;
    if (!PictureRetentionEnabled()) return;
    InstallHook();
    w->pictureBox = VisibleClientBox(w);
    w->pictureEpoch = R().geometryEpoch;
    R().painting.push_back(Painting{w, {}});
}

void PictureAfterPaint(Window* w, bool wholeClient) {
    RetentionState& r = R();
    auto it = std::find_if(r.painting.rbegin(), r.painting.rend(),
                           [w](const Painting& p) { return p.w == w; });
    if (it == r.painting.rend()) return;
    std::vector<Window*> covered = std::move(it->covered);
    r.painting.erase(std::next(it).base());
    // What it drew over the pictures before it in the pass is what the pass
    // would draw there again only if it drew an opaque picture.
    if (!w->paintCovered || w->dead)
        for (Window* k : covered) Drop(k);
    // A window none of whose client area shows drew nothing anywhere: what
    // shows is what its paint would show again.
    const RECT& b = w->pictureBox;
    const bool invisible = b.left >= b.right || b.top >= b.bottom;
    bool keep = wholeClient && (w->paintCovered || invisible) && !w->paintOverdrawn && !w->dead &&
                !w->update && w->pictureEpoch == r.geometryEpoch && PictureRetentionEnabled();
    if (!keep) return;
    w->pictureCurrent = true;
    w->pictureSerial = w->messageSerial;
    w->pictureColors = SysColorGeneration();
    r.kept.push_back(w);
    // DCs that reported an access before now report their next one again.
    NewSurfaceTouchEpoch();
}

void PictureOfNothing(Window* w) {
    if (!PictureRetentionEnabled() || w->dead || w->paintDepth > 0 || w->update) return;
    Drop(w);
    w->pictureBox = RECT{0, 0, 0, 0};
    w->pictureEpoch = R().geometryEpoch;
    w->pictureCurrent = true;
    w->pictureSerial = w->messageSerial;
    w->pictureColors = SysColorGeneration();
    R().kept.push_back(w);
}

void NoteWindowDc(HDC hdc, Window* owner) {
    if (hdc) R().dcOwner[hdc] = owner;
}

void DeleteWindowDc(HDC hdc) {
    R().dcOwner.erase(hdc);
    DeleteDC(hdc);
}

void ForgetPicture(Window* w) {
    Drop(w);
    auto& painting = R().painting;
    for (Painting& p : painting)
        p.covered.erase(std::remove(p.covered.begin(), p.covered.end(), w), p.covered.end());
    painting.erase(std::remove_if(painting.begin(), painting.end(),
                                  [w](const Painting& p) { return p.w == w; }),
                   painting.end());
    R().orders.erase(w);
    for (auto it = R().dcOwner.begin(); it != R().dcOwner.end();) {
        if (it->second == w)
            it = R().dcOwner.erase(it);
        else
            ++it;
    }
}

}  // namespace win::detail

namespace win {

using namespace detail;

bool PictureRetentionEnabled() {
    int& e = R().enabled;
    if (e < 0) {
        const char* v = std::getenv("VELMORA_RETENTION");
        e = v && std::strcmp(v, "0") == 0 ? 0 : 1;
    }
    return e == 1;
}

void SetPictureRetention(bool on) {
    R().enabled = on ? 1 : 0;
    if (!on)
        while (!R().kept.empty()) Drop(R().kept.back());
}

void SetRefreshOrder(HWND parent, const int* ids, int count) {
    if (!PictureRetentionEnabled()) return;
    Window* p = Lookup(parent);
    if (!p) return;
    RetentionState& r = R();
    RefreshOrder& order = r.orders[p];
    const std::size_t n = ids && count > 0 ? static_cast<std::size_t>(count) : 0;
    if (order.epoch == r.geometryEpoch && order.ids.size() == n &&
        (n == 0 || std::memcmp(order.ids.data(), ids, n * sizeof(int)) == 0))
        return;
    order.ids.assign(ids, ids + n);
    order.epoch = r.geometryEpoch;
    for (Window* c : p->children) c->refreshRank = -1;
    for (std::size_t i = 0; i < n; ++i) {
        Window* c = ChildWithId(p, ids[i]);
        if (c) c->refreshRank = c->refreshRank == -1 ? static_cast<int>(i) : -2;
    }
    for (Window* c : p->children) {
        if (c->refreshRank == -2) c->refreshRank = -1;  // reached twice
    }
    // Pictures kept under another order may rely on it.
    for (std::size_t i = 0; i < r.kept.size();) {
        if (r.kept[i]->parent == p) {
            Drop(r.kept[i]);
            continue;
        }
        ++i;
    }
}

void NotePaintCovered(HDC paintDc) {
    auto found = R().dcOwner.find(paintDc);
    if (found == R().dcOwner.end()) return;
    Window* w = found->second;
    if (w->paintDepth <= 0) return;
    if (!IsPaintDc(w, paintDc)) return;
    // An application clip region would have kept part of the area from the copy.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    bool clipped = GetClipRgn(paintDc, clip) != 0;
    DeleteObject(clip);
    if (clipped) return;
    w->paintCovered = true;
}

bool IsWindowPictureCurrent(HWND hwnd) {
    if (!PictureRetentionEnabled()) return false;
    Window* w = Lookup(hwnd);
    return w && w->pictureCurrent && !w->update && w->messageSerial == w->pictureSerial &&
           w->pictureEpoch == R().geometryEpoch && w->pictureColors == SysColorGeneration();
}

}  // namespace win
