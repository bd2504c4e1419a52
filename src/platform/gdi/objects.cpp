// The handle table, the stock objects and the object calls: creation,
// selection, deletion and description of pens, brushes, fonts, bitmaps and
// regions.
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/gdi/internal.h"
#include "platform/gdi/record.h"

namespace win::gdi {
namespace {

using handles::kGenerationMask;
using handles::kIndexBits;
using handles::kIndexMask;
using handles::Slot;
constexpr std::uint32_t kMaxSlots = kIndexMask - 1;
// Freed pens and brushes kept for reuse (every primitive of the drawing
// toolkit creates and deletes one of each).
constexpr std::size_t kPoolSize = 64;

struct Table {
    std::vector<Slot> slots;
    std::deque<std::uint32_t> freeSlots;  // reused oldest first, so stale handles stay stale longer
    std::vector<PenObject*> pens;
    std::vector<BrushObject*> brushes;
};

Table& table() {
    static Table* t = new Table();  // never destroyed: handles may be used during exit
    return *t;
}

std::uintptr_t Encode(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(generation) << kIndexBits) | (index + 1);
}

// A pen or brush from the pool (as new) or freshly allocated.
template <class T>
std::unique_ptr<T> Recycled(std::vector<T*>& pool) {
    if (pool.empty()) return std::make_unique<T>();
    std::unique_ptr<T> o(pool.back());
    pool.pop_back();
    return o;
}

// Takes a freed object into its pool; false when it is not poolable.
bool Pool(Object* o) {
    Table& t = table();
    if (o->kind == Kind::Pen && t.pens.size() < kPoolSize) {
        auto* p = static_cast<PenObject*>(o);
        *p = PenObject();
        t.pens.push_back(p);
        return true;
    }
    if (o->kind == Kind::Brush && t.brushes.size() < kPoolSize) {
        auto* b = static_cast<BrushObject*>(o);
        *b = BrushObject();
        t.brushes.push_back(b);
        return true;
    }
    return false;
}

constexpr int kStockCount = 20;
HGDIOBJ g_stock[kStockCount];
HBITMAP g_defaultBitmap;

HGDIOBJ AddStock(std::unique_ptr<Object> obj) {
    obj->stock = true;
    return AddObject(std::move(obj));
}

HGDIOBJ MakeStockBrush(UINT style, COLORREF c) {
    auto b = std::make_unique<BrushObject>();
    b->brush = {style, c, 0};
    return AddStock(std::move(b));
}

HGDIOBJ MakeStockPen(UINT style, COLORREF c, LONG width = 0) {
    auto p = std::make_unique<PenObject>();
    p->pen = {style, {width, 0}, c};
    return AddStock(std::move(p));
}

HGDIOBJ MakeStockFont(LONG height, LONG weight, BYTE pitch, const char* face) {
    auto f = std::make_unique<FontObject>();
    f->font.lfHeight = height;
    f->font.lfWeight = weight;
    f->font.lfCharSet = ANSI_CHARSET;
    f->font.lfPitchAndFamily = pitch;
    std::strncpy(f->font.lfFaceName, face, LF_FACESIZE - 1);
    return AddStock(std::move(f));
}

}  // namespace

namespace handles {
constinit View g_view;

void InitStock() {
    if (g_view.stockReady) return;
    g_view.stockReady = true;
    g_stock[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, 0xFFFFFF);
    g_stock[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, 0xC0C0C0);
    g_stock[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, 0x808080);
    g_stock[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, 0x404040);
    g_stock[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, 0x000000);
    g_stock[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
    g_stock[WHITE_PEN] = MakeStockPen(PS_SOLID, 0xFFFFFF);
    g_stock[BLACK_PEN] = MakeStockPen(PS_SOLID, 0x000000);
    g_stock[NULL_PEN] = MakeStockPen(PS_NULL, 0, 1);  // GDI reports the null pen 1 wide
    g_stock[10] = MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");  // OEM_FIXED
    g_stock[11] = MakeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");   // ANSI_FIXED
    g_stock[12] = MakeStockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    g_stock[SYSTEM_FONT] = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    g_stock[14] = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    g_stock[16] = MakeStockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    g_stock[DEFAULT_GUI_FONT] =
        MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    g_stock[18] = MakeStockBrush(BS_SOLID, 0xFFFFFF);  // DC_BRUSH
    g_stock[19] = MakeStockPen(PS_SOLID, 0x000000);    // DC_PEN
    auto bm = std::make_unique<BitmapObject>();
    bm->width = bm->height = 1;
    bm->bitsPixel = 1;
    bm->storage.assign(1, 0);
    g_defaultBitmap = static_cast<HBITMAP>(AddStock(std::move(bm)));
}
}  // namespace handles

namespace {
using handles::InitStock;

HBITMAP NewBitmap(int w, int h, int bitsPixel, bool dib, bool bottomUp) {
    if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) return nullptr;
    auto bm = std::make_unique<BitmapObject>();
    bm->width = w;
    bm->height = h;
    bm->bitsPixel = bitsPixel;
    bm->dibSection = dib;
    bm->bottomUp = bottomUp;
    try {
        bm->storage.assign(static_cast<std::size_t>(w) * h, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return static_cast<HBITMAP>(AddObject(std::move(bm)));
}

}  // namespace

PixelView BitmapObject::View() {
    PixelView v;
    v.width = width;
    v.height = height;
    if (bottomUp) {
        v.pixels = storage.data() + static_cast<std::ptrdiff_t>(height - 1) * width;
        v.stride = -width;
    } else {
        v.pixels = storage.data();
        v.stride = width;
    }
    return v;
}

DcObject::DcObject() : Object(Kind::DC) {}
DcObject::~DcObject() = default;

HGDIOBJ AddObject(std::unique_ptr<Object> obj) {
    if (!obj) return nullptr;
    Table& t = table();
    std::uint32_t index;
    if (!t.freeSlots.empty() && (t.slots.size() >= kMaxSlots || t.freeSlots.size() > 1024)) {
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else if (t.slots.size() < kMaxSlots) {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        handles::g_view.slots = t.slots.data();
        handles::g_view.count = static_cast<std::uint32_t>(t.slots.size());
    } else {
        return nullptr;
    }
    Slot& s = t.slots[index];
    s.object = obj.release();
    return reinterpret_cast<HGDIOBJ>(Encode(index, s.generation));
}

void FreeObject(HGDIOBJ h) {
    if (!FindObject(h)) return;
    auto v = reinterpret_cast<std::uintptr_t>(h);
    std::uint32_t index = static_cast<std::uint32_t>(v & kIndexMask) - 1;
    Table& t = table();
    Slot& s = t.slots[index];
    std::unique_ptr<Object> dying(s.object);
    s.object = nullptr;
    s.generation = s.generation % kGenerationMask + 1;
    t.freeSlots.push_back(index);
    // After the slot is free: a DC's destructor may release objects.
    if (Pool(dying.get())) static_cast<void>(dying.release());  // the pool holds it now
}

void Retain(HGDIOBJ h) {
    if (Object* o = FindObject(h)) ++o->selectCount;
}

void Release(HGDIOBJ h) {
    Object* o = FindObject(h);
    if (!o) return;
    if (o->selectCount > 0) --o->selectCount;
    if (o->selectCount == 0 && o->deletePending) FreeObject(h);
}

HBITMAP DefaultBitmap() {
    InitStock();
    return g_defaultBitmap;
}

// ---- Creation -----------------------------------------------------------------

}  // namespace win::gdi

namespace win {
using namespace gdi;

HGDIOBJ GetStockObject(int i) {
    InitStock();
    if (i < 0 || i >= kStockCount) return nullptr;
    return g_stock[i];
}

HPEN CreatePen(int style, int width, COLORREF c) {
    LOGPEN lp{static_cast<UINT>(style), {width, 0}, c};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return nullptr;
    // A null pen is the stock one; a style that is none of the seven is solid.
    if (lp->lopnStyle == PS_NULL) return static_cast<HPEN>(GetStockObject(NULL_PEN));
    auto p = Recycled(table().pens);
    p->pen = *lp;
    if (p->pen.lopnStyle > PS_INSIDEFRAME) p->pen.lopnStyle = PS_SOLID;
    p->pen.lopnWidth.x = std::abs(static_cast<long long>(lp->lopnWidth.x)) > INT32_MAX
                             ? INT32_MAX
                             : std::abs(lp->lopnWidth.x);
    p->pen.lopnWidth.y = 0;
    return static_cast<HPEN>(AddObject(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF c) {
    LOGBRUSH lb{BS_SOLID, c, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    if (lb->lbStyle == BS_NULL) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (lb->lbStyle != BS_SOLID) return nullptr;
    auto b = Recycled(table().brushes);
    b->brush = *lb;
    return static_cast<HBRUSH>(AddObject(std::move(b)));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    auto f = std::make_unique<FontObject>();
    f->font = *lf;
    f->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddObject(std::move(f)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
    if (hdc && !FindDc(hdc)) return nullptr;
    // A zero-sized request gives GDI's 1 x 1 stock bitmap.
    if (w == 0 || h == 0) return DefaultBitmap();
    return NewBitmap(w, h, 32, false, false);
}

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitCount, LPCVOID bits) {
    if (planes != 1 || (bitCount != 32 && bitCount != 1)) return nullptr;
    if (w == 0 || h == 0) return DefaultBitmap();
    HBITMAP bm = NewBitmap(w, h, static_cast<int>(bitCount), false, false);
    if (!bm || !bits) return bm;
    BitmapObject* b = FindBitmap(bm);
    if (bitCount == 32) {
        std::memcpy(b->storage.data(), bits, b->storage.size() * 4);
    } else {
        // Monochrome rows are padded to 16 bits; set bits are white.
        const BYTE* src = static_cast<const BYTE*>(bits);
        int rowBytes = ((w + 15) / 16) * 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b->storage[static_cast<std::size_t>(y) * w + x] =
                    (src[y * rowBytes + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
    }
    return bm;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    if (bits) *bits = nullptr;
    (void)offset;
    if (hdc && !FindDc(hdc)) return nullptr;
    if (!bmi || usage != DIB_RGB_COLORS || section) return nullptr;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 ||
        h.biCompression != BI_RGB)
        return nullptr;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    HBITMAP bm = NewBitmap(h.biWidth, height, 32, true, h.biHeight > 0);
    if (bm && bits) *bits = FindBitmap(bm)->storage.data();
    return bm;
}

LONG GetBitmapBits(HBITMAP bm, LONG size, LPVOID out) {
    BitmapObject* b = FindBitmap(bm);
    if (!b || size < 0) return 0;
    LONG total = static_cast<LONG>(std::min<std::size_t>(b->storage.size() * 4, INT32_MAX));
    if (!out) return total;
    // Rows from the top, as a device-dependent bitmap presents them.
    PixelView v = b->View();
    LONG copied = 0;
    auto* dst = static_cast<BYTE*>(out);
    for (int y = 0; y < v.height && copied < size; ++y) {
        LONG n = std::min<LONG>(size - copied, v.width * 4);
        std::memcpy(dst + copied, v.row(y), n);
        copied += n;
    }
    return copied;
}

int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, LPVOID bits, BITMAPINFO* bmi,
              UINT usage) {
    if (!FindDc(hdc) || !bmi || usage != DIB_RGB_COLORS) return 0;
    BitmapObject* b = FindBitmap(bm);
    if (!b) return 0;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (!bits) {
        if (h.biBitCount == 0) {  // describe the bitmap
            h.biWidth = b->width;
            h.biHeight = b->bottomUp || !b->dibSection ? b->height : -b->height;
            h.biPlanes = 1;
            h.biBitCount = 32;
            h.biCompression = BI_RGB;
            h.biSizeImage = static_cast<DWORD>(b->width) * b->height * 4;
        }
        return b->height;
    }
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != b->width) return 0;
    bool topDown = h.biHeight < 0;
    PixelView v = b->View();
    auto* dst = static_cast<std::uint32_t*>(bits);
    UINT done = 0;
    for (UINT i = 0; i < lines; ++i) {
        // Line i of the request is DIB scan line start + i (from the bottom
        // for a bottom-up request).
        long long scan = static_cast<long long>(start) + i;
        if (scan >= b->height) break;
        int row = topDown ? static_cast<int>(scan) : b->height - 1 - static_cast<int>(scan);
        std::memcpy(dst + static_cast<std::size_t>(i) * b->width, v.row(row), b->width * 4);
        ++done;
    }
    return static_cast<int>(done);
}

DWORD GetObjectType(HGDIOBJ h) {
    Object* o = FindObject(h);
    if (!o) return 0;
    switch (o->kind) {
        case Kind::Pen:
            return OBJ_PEN;
        case Kind::Brush:
            return OBJ_BRUSH;
        case Kind::Font:
            return OBJ_FONT;
        case Kind::Bitmap:
            return OBJ_BITMAP;
        case Kind::Region:
            return OBJ_REGION;
        case Kind::DC:
            return static_cast<DcObject*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

int GetObjectA(HGDIOBJ h, int size, LPVOID out) {
    Object* o = FindObject(h);
    if (!o || size < 0) return 0;
    auto give = [&](const void* data, int n) {
        if (!out) return n;
        int copied = std::min(size, n);
        std::memcpy(out, data, copied);
        return copied;
    };
    // Pens and bitmaps are given whole or not at all; brushes and fonts
    // fill what room there is.
    auto whole = [&](const void* data, int n) { return out && size < n ? 0 : give(data, n); };
    switch (o->kind) {
        case Kind::Pen:
            return whole(&static_cast<PenObject*>(o)->pen, sizeof(LOGPEN));
        case Kind::Brush:
            return give(&static_cast<BrushObject*>(o)->brush, sizeof(LOGBRUSH));
        case Kind::Font:
            return give(&static_cast<FontObject*>(o)->font, sizeof(LOGFONTA));
        case Kind::Bitmap: {
            auto* b = static_cast<BitmapObject*>(o);
            BITMAP bm{0,
                      b->width,
                      b->height,
                      b->width * 4,
                      1,
                      static_cast<WORD>(b->bitsPixel),
                      b->dibSection ? b->storage.data() : nullptr};
            if (b->bitsPixel == 1) bm.bmWidthBytes = ((b->width + 15) / 16) * 2;
            return whole(&bm, sizeof(BITMAP));
        }
        default:
            return 0;
    }
}

BOOL DeleteObject(HGDIOBJ h) {
    Object* o = FindObject(h);
    if (!o || o->kind == Kind::DC) return FALSE;
    if (o->stock) return TRUE;  // stock objects are never deleted
    if (o->selectCount > 0) {
        o->deletePending = true;  // freed when the last DC lets go
        return TRUE;
    }
    FreeObject(h);
    return TRUE;
}

bool GetBitmapPixels(HBITMAP bm, PixelView* out) {
    BitmapObject* b = FindBitmap(bm);
    if (!b || !out) return false;
    *out = b->View();
    return true;
}

}  // namespace win

namespace win::gdi {
bool GetFontLogFont(HFONT font, LOGFONTA* out) {
    FontObject* f = FindFont(font);
    if (!f || !out) return false;
    *out = f->font;
    return true;
}
}  // namespace win::gdi
