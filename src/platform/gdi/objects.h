// The GDI object table and the objects behind the handles: pens, brushes,
// fonts, bitmaps, regions and device contexts. Handles are an index and a
// generation, so a stale or invented handle is found missing, not followed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace win::gdi {

enum class Kind : std::uint8_t { Pen, Brush, Font, Bitmap, Region, DC };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selectCount = 0;         // DCs and saved DC states holding it
    bool deletePending = false;  // DeleteObject while selected: freed when released
};

struct PenObject : Object {
    PenObject() : Object(Kind::Pen) {}
    LOGPEN pen{};
};

struct BrushObject : Object {
    BrushObject() : Object(Kind::Brush) {}
    LOGBRUSH brush{};
};

struct FontObject : Object {
    FontObject() : Object(Kind::Font) {}
    LOGFONTA font{};
};

struct BitmapObject : Object {
    BitmapObject() : Object(Kind::Bitmap) {}
    int width = 0;
    int height = 0;
    int bitsPixel = 32;
    bool dibSection = false;
    bool bottomUp = false;  // DIB rows stored bottom row first
    std::vector<std::uint32_t> storage;
    HDC selectedInto = nullptr;
    PixelView View();  // rows from the top
};

struct RegionObject : Object {
    RegionObject() : Object(Kind::Region) {}
    Region region;
};

class Recorder;

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int stretchMode = 1;  // BLACKONWHITE
    POINT currentPosition{0, 0};
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    std::optional<Region> clip;  // device coordinates
};

struct DcObject : Object {
    DcObject();
    ~DcObject() override;
    bool memory = true;  // memory DC (bitmap selectable) or surface DC
    DcState state;
    std::vector<DcState> saved;
    // Surface DCs: device (0, 0) is pixel `origin` of the target; `visible` is
    // in target coordinates (none: the whole target).
    HBITMAP target = nullptr;
    POINT origin{0, 0};
    std::optional<Region> visible;
    // Cached effective clip (device coordinates).
    bool clipValid = false;
    Region effectiveClip;
    std::unique_ptr<Recorder> recorder;
    int recordPause = 0;
    // Surface DCs: the touch epoch in which the window layer last heard of
    // this DC reaching its pixels.
    std::uint32_t touchEpoch = 0;
    bool touched = false;  // reached its pixels at least once
    HDC handle = nullptr;  // this DC's own handle

    HBITMAP Bitmap() const { return memory ? state.bitmap : target; }
    void InvalidateClip() { clipValid = false; }
};

// ---- The table --------------------------------------------------------------

HGDIOBJ AddObject(std::unique_ptr<Object> obj);  // null when the table is full

// The table itself, read by the inline lookup below (every drawing call looks
// up several handles, so the lookup is a few instructions: decode, bounds
// check, generation check).
namespace handles {
// Handle layout: generation in the high bits, slot index + 1 in the low bits.
constexpr int kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = 0xFFF;
struct Slot {
    Object* object = nullptr;  // owned by the table; null when free
    std::uint32_t generation = 1;
};
struct View {
    const Slot* slots = nullptr;
    std::uint32_t count = 0;
    bool stockReady = false;  // the stock objects exist
};
extern constinit View g_view;
void InitStock();
}  // namespace handles

inline Object* FindObject(HGDIOBJ h) {
    if (!handles::g_view.stockReady) handles::InitStock();
    auto v = reinterpret_cast<std::uintptr_t>(h);
    std::uint32_t index = static_cast<std::uint32_t>(v & handles::kIndexMask);
    std::uintptr_t generation = v >> handles::kIndexBits;
    if (index == 0 || generation > handles::kGenerationMask) return nullptr;
    if (index - 1 >= handles::g_view.count) return nullptr;
    const handles::Slot& s = handles::g_view.slots[index - 1];
    return s.generation == generation ? s.object : nullptr;
}
// Objects whose deletion waits for a DC to let go are found only with
// `selected` (the DC that still uses them).
template <class T>
T* Find(HGDIOBJ h, Kind kind, bool selected = false) {
    Object* o = FindObject(h);
    return o && o->kind == kind && (selected || !o->deletePending) ? static_cast<T*>(o) : nullptr;
}
inline PenObject* FindPen(HGDIOBJ h) {
    return Find<PenObject>(h, Kind::Pen);
}
inline BrushObject* FindBrush(HGDIOBJ h) {
    return Find<BrushObject>(h, Kind::Brush);
}
inline FontObject* FindFont(HGDIOBJ h) {
    return Find<FontObject>(h, Kind::Font);
}
inline BitmapObject* FindBitmap(HGDIOBJ h) {
    return Find<BitmapObject>(h, Kind::Bitmap);
}
inline RegionObject* FindRegion(HGDIOBJ h) {
    return Find<RegionObject>(h, Kind::Region);
}
inline DcObject* FindDc(HDC h) {
    return Find<DcObject>(h, Kind::DC);
}

// References held by DCs and saved states; releasing the last reference of a
// deleted object frees it.
void Retain(HGDIOBJ h);
void Release(HGDIOBJ h);
void FreeObject(HGDIOBJ h);  // removes from the table unconditionally

HBITMAP DefaultBitmap();  // the 1 x 1 bitmap a new memory DC starts with

// ---- DC helpers shared by the drawing code ----------------------------------

// Effective clip of a DC in device coordinates.
const Region& EffectiveClip(DcObject& dc);
// Target pixels of a DC: device (x, y) is view.row(y + oy)[x + ox]. Every
// access to a surface DC's pixels goes through here and is reported to the
// surface touch hook.
bool TargetOf(DcObject& dc, PixelView* view, int* ox, int* oy);
void LpToDp(const DcObject& dc, POINT* pts, int count);
void DpToLp(const DcObject& dc, POINT* pts, int count);
// Device width of a logical pen width (at least 1).
int DevicePenWidth(const DcObject& dc, int width);

}  // namespace win::gdi
