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

struct RetentionState {
    int enabled = -1;  // -1: not yet read from the environment
    std::uint64_t geometryEpoch = 1;
    std::vector<Window*> kept;      // windows whose pictureCurrent is set
    std::vector<Window*> painting;  // paints under way, innermost last
    std::unordered_map<HDC, Window*> dcOwner;
    bool hookInstalled = false;
};

RetentionState& R() {
    static RetentionState r;
    return r;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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
    for (std::size_t i = 0; i < r.kept.size();) {
        Window* k = r.kept[i];
        bool sameSurface = TopOf(k) == top;
        bool ownPaint = k == owner && k->paintDepth > 0;
        if (sameSurface && !ownPaint && Overlap(k->pictureBox, box)) {
            Drop(k);  // swaps the last one into place i
            continue;
        }
        ++i;
    }
    for (Window* p : r.painting) {
        if (p == owner) continue;
        if (TopOf(p) == top && Overlap(p->pictureBox, box)) p->paintOverdrawn = true;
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
    R().painting.push_back(w);
}

void PictureAfterPaint(Window* w, bool wholeClient) {
    RetentionState& r = R();
    auto it = std::find(r.painting.rbegin(), r.painting.rend(), w);
    if (it == r.painting.rend()) return;
    r.painting.erase(std::next(it).base());
    bool keep = wholeClient && w->paintCovered && !w->paintOverdrawn && !w->dead && !w->update &&
                w->pictureEpoch == r.geometryEpoch && PictureRetentionEnabled();
    if (!keep) return;
    w->pictureCurrent = true;
    w->pictureSerial = w->messageSerial;
    w->pictureColors = SysColorGeneration();
    r.kept.push_back(w);
    // DCs that reported an access before now report their next one again.
    NewSurfaceTouchEpoch();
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
    painting.erase(std::remove(painting.begin(), painting.end(), w), painting.end());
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

void NotePaintCovered(HDC paintDc) {
    auto found = R().dcOwner.find(paintDc);
    if (found == R().dcOwner.end()) return;
    Window* w = found->second;
    if (w->paintDepth <= 0) return;
    bool isPaintDc = false;
    for (const DcRecord& rec : w->dcs)
        if (rec.hdc == paintDc && rec.kind == DcKind::kPaint) isPaintDc = true;
    if (!isPaintDc) return;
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
