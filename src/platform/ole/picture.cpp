#include "platform/ole/picture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/ole/picture_decode.h"

namespace win {
namespace {

class GlobalStream final : public IStream {
  public:
    GlobalStream(HGLOBAL block, bool owns) : block_(block), owns_(owns) {}
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
        std::size_t size = GlobalSize(block_);
        std::size_t n = std::min<std::size_t>(count, size - std::min(position_, size));
        if (n > 0) {
            if (!buffer) return E_POINTER;
            const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block_));
            if (!bytes) return E_FAIL;
            std::memcpy(buffer, bytes + position_, n);
            GlobalUnlock(block_);
        }
        position_ += n;
        if (read) *read = static_cast<ULONG>(n);
        return S_OK;
    }
    HRESULT Remaining(ULONG* bytes) override {
        if (!bytes) return E_POINTER;
        std::size_t size = GlobalSize(block_);
        *bytes = static_cast<ULONG>(
            std::min<std::size_t>(size - std::min(position_, size), 0xFFFFFFFFu));
        return S_OK;
    }

  private:
    ~GlobalStream() {
        if (owns_ && block_) GlobalFree(block_);
    }
    HGLOBAL block_;
    bool owns_;
    std::size_t position_ = 0;
    std::atomic<ULONG> refs_{1};
};

LONG Himetric(int pixels) {
    return MulDiv(pixels, 2540, 96);
}

// A decoded picture as a 32-bit DIB section.
class BitmapPicture final : public IPicture {
  public:
    static BitmapPicture* Create(const ole::DecodedPicture& decoded) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = decoded.width;
        bi.bmiHeader.biHeight = -decoded.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap || !bits) {
            if (bitmap) DeleteObject(bitmap);
            return nullptr;
        }
        std::memcpy(bits, decoded.pixels.data(), decoded.pixels.size() * sizeof(std::uint32_t));
        return new BitmapPicture(bitmap, decoded.width, decoded.height);
    }
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IPicture) {
            *out = static_cast<IPicture*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (!width) return E_POINTER;
        *width = Himetric(width_);
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (!height) return E_POINTER;
        *height = Himetric(height_);
        return S_OK;
    }
    HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                   OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                   const RECT*) override {
        if (!hdc) return E_INVALIDARG;
        // HIMETRIC source to the bitmap's pixels; y runs up from the bottom.
        const LONG hmWidth = Himetric(width_), hmHeight = Himetric(height_);
        const int sx = MulDiv(xSrc, width_, hmWidth);
        const int sy = MulDiv(hmHeight - ySrc, height_, hmHeight);
        const int sw = MulDiv(cxSrc, width_, hmWidth);
        const int sh = MulDiv(-cySrc, height_, hmHeight);
        HDC memory = CreateCompatibleDC(hdc);
        if (!memory) return E_FAIL;
        HGDIOBJ previous = SelectObject(memory, bitmap_);
        BOOL ok;
        if (HDC scaled = ScaledCopy(hdc, memory, cx, cy, sx, sy, sw, sh)) {
            ok = BitBlt(hdc, x, y, cx, cy, scaled, 0, 0, SRCCOPY);
            DeleteDC(scaled);
        } else {
            ok = StretchBlt(hdc, x, y, cx, cy, memory, sx, sy, sw, sh, SRCCOPY);
        }
        SelectObject(memory, previous);
        DeleteDC(memory);
        return ok ? S_OK : E_FAIL;
    }

  private:
    BitmapPicture(HBITMAP bitmap, int width, int height)
        : bitmap_(bitmap), width_(width), height_(height) {}
    ~BitmapPicture() {
        DeleteObject(bitmap_);
        if (scaled_.bitmap) DeleteObject(scaled_.bitmap);
    }

    // A window repaints its picture at one size over and over: the picture
    // scaled to that size is kept, so that a large picture is not scaled
    // again (at a cost that grows with its pixels) at every paint. A DC
    // holding the copy, or null where none is kept (a mapped DC, a mirrored
    // or very large destination) and the picture is stretched directly.
    HDC ScaledCopy(HDC target, HDC picture, int cx, int cy, int sx, int sy, int sw, int sh) {
        if (GetMapMode(target) != MM_TEXT || cx <= 0 || cy <= 0 ||
            static_cast<long long>(cx) * cy > kMaxScaledPixels)
            return nullptr;
        const int mode = GetStretchBltMode(target);
        const Scaled key{nullptr, cx, cy, sx, sy, sw, sh, mode};
        if (!scaled_.bitmap || !scaled_.SameAs(key)) {
            if (scaled_.bitmap) DeleteObject(scaled_.bitmap);
            scaled_ = key;
            scaled_.bitmap = CreateCompatibleBitmap(picture, cx, cy);
            if (!scaled_.bitmap) return nullptr;
            HDC dc = CreateCompatibleDC(picture);
            HGDIOBJ previous = SelectObject(dc, scaled_.bitmap);
            SetStretchBltMode(dc, mode);
            StretchBlt(dc, 0, 0, cx, cy, picture, sx, sy, sw, sh, SRCCOPY);
            SelectObject(dc, previous);
            DeleteDC(dc);
        }
        HDC dc = CreateCompatibleDC(picture);
        if (dc) SelectObject(dc, scaled_.bitmap);
        return dc;
    }

    // Copies larger than this are not kept (16 MiB).
    static constexpr long long kMaxScaledPixels = 1LL << 22;
    struct Scaled {
        HBITMAP bitmap = nullptr;
        int cx = 0, cy = 0, sx = 0, sy = 0, sw = 0, sh = 0, mode = 0;
        bool SameAs(const Scaled& o) const {
            return cx == o.cx && cy == o.cy && sx == o.sx && sy == o.sy && sw == o.sw &&
                   sh == o.sh && mode == o.mode;
        }
    };
    HBITMAP bitmap_;
    int width_, height_;
    Scaled scaled_;
    std::atomic<ULONG> refs_{1};
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A stream that makes its own block is not needed here.
    if (!block) return E_INVALIDARG;
    *out = new GlobalStream(block, deleteOnRelease != FALSE);
    return S_OK;
}

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!stream) return E_POINTER;
    if (iid != IID_IPicture && iid != IID_IUnknown) return E_NOINTERFACE;
    ULONG remaining = 0;
    if (stream->Remaining(&remaining) != S_OK) return E_FAIL;
    ULONG want = size > 0 ? std::min<ULONG>(static_cast<ULONG>(size), remaining) : remaining;
    std::vector<std::uint8_t> bytes(want);
    ULONG got = 0;
    if (want > 0 && stream->Read(bytes.data(), want, &got) != S_OK) return E_FAIL;
    ole::DecodedPicture decoded;
    if (!ole::DecodePicture(bytes.data(), got, &decoded)) return CTL_E_INVALIDPICTURE;
    BitmapPicture* picture = BitmapPicture::Create(decoded);
    if (!picture) return E_OUTOFMEMORY;
    *out = static_cast<IPicture*>(picture);
    return S_OK;
}

}  // namespace win
