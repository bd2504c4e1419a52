// OleLoadPicture on Win32: the system decodes and renders; this side reads
// the declared size first (the system's decoder takes any size it is given)
// and keeps the picture's scaled copy between repaints.
#include "platform/ole/picture.h"

#include <vector>

#include "platform/ole/picture_size.h"

namespace win {
namespace {

// Copies larger than this are not kept (16 MiB), as on Linux.
constexpr long long kMaxScaledPixels = 1LL << 22;

// The system's picture with a kept copy of it scaled to the last size it
// rendered at. Every other call goes to the system's picture unchanged.
class KeptScalePicture final : public ::IPicture {
  public:
    explicit KeptScalePicture(::IPicture* inner) : inner_(inner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, ::IID_IUnknown) || IsEqualIID(iid, ::IID_IPicture)) {
            *out = static_cast<::IPicture*>(this);
            AddRef();
            return S_OK;
        }
        // The system picture's other interfaces (IPersistStream,
        // IDispatch) would answer for another object: not offered.
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* h) override { return inner_->get_Handle(h); }
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* h) override { return inner_->get_hPal(h); }
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* t) override { return inner_->get_Type(t); }
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* w) override {
        return inner_->get_Width(w);
    }
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* h) override {
        return inner_->get_Height(h);
    }
    HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE h) override {
        Forget();
        return inner_->set_hPal(h);
    }
    HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) override { return inner_->get_CurDC(dc); }
    HRESULT STDMETHODCALLTYPE SelectPicture(HDC in, HDC* out, OLE_HANDLE* bmp) override {
        return inner_->SelectPicture(in, out, bmp);
    }
    HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) override {
        return inner_->get_KeepOriginalFormat(keep);
    }
    HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override {
        return inner_->put_KeepOriginalFormat(keep);
    }
    HRESULT STDMETHODCALLTYPE PictureChanged() override {
        Forget();
        return inner_->PictureChanged();
    }
    HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM stream, BOOL saveMem, LONG* size) override {
        return inner_->SaveAsFile(stream, saveMem, size);
    }
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) override {
        return inner_->get_Attributes(attributes);
    }

    HRESULT STDMETHODCALLTYPE Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy,
                                     OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                                     OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                     LPCRECT bounds) override {
        if (!hdc) return E_INVALIDARG;
        if (!Keepable(hdc, cx, cy))
            return inner_->Render(hdc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, bounds);
        const Scale key{cx, cy, xSrc, ySrc, cxSrc, cySrc, GetStretchBltMode(hdc)};
        if (!copy_ || !(key == scale_)) {
            Forget();
            if (!MakeCopy(hdc, key))
                return inner_->Render(hdc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, bounds);
        }
        HDC memory = CreateCompatibleDC(hdc);
        if (!memory) return E_FAIL;
        HGDIOBJ previous = SelectObject(memory, copy_);
        const BOOL ok = BitBlt(hdc, x, y, cx, cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
        return ok ? S_OK : E_FAIL;
    }

  private:
    struct Scale {
        LONG cx, cy, xSrc, ySrc, cxSrc, cySrc;
        int mode;
        bool operator==(const Scale& o) const {
            return cx == o.cx && cy == o.cy && xSrc == o.xSrc && ySrc == o.ySrc &&
                   cxSrc == o.cxSrc && cySrc == o.cySrc && mode == o.mode;
        }
    };

    ~KeptScalePicture() {
        Forget();
        inner_->Release();
    }

    // Only an opaque bitmap can stand for its copy (an icon, a metafile or
    // a picture with a transparent colour draws through to what is under
    // it), only on an unmapped DC, and only up to the size kept.
    bool Keepable(HDC hdc, LONG cx, LONG cy) const {
        SHORT type = PICTYPE_UNINITIALIZED;
        DWORD attributes = 0;
        if (inner_->get_Type(&type) != S_OK || type != PICTYPE_BITMAP) return false;
        if (inner_->get_Attributes(&attributes) != S_OK || (attributes & PICTURE_TRANSPARENT))
            return false;
        return GetMapMode(hdc) == MM_TEXT && cx > 0 && cy > 0 &&
               static_cast<long long>(cx) * cy <= kMaxScaledPixels;
    }

    // The system renders the picture once into a bitmap of the target's kind.
    bool MakeCopy(HDC hdc, const Scale& key) {
        HBITMAP copy = CreateCompatibleBitmap(hdc, key.cx, key.cy);
        if (!copy) return false;
        HDC memory = CreateCompatibleDC(hdc);
        if (!memory) {
            DeleteObject(copy);
            return false;
        }
        HGDIOBJ previous = SelectObject(memory, copy);
        SetStretchBltMode(memory, key.mode);
        const HRESULT hr = inner_->Render(memory, 0, 0, key.cx, key.cy, key.xSrc, key.ySrc,
                                          key.cxSrc, key.cySrc, nullptr);
        SelectObject(memory, previous);
        DeleteDC(memory);
        if (hr != S_OK) {
            DeleteObject(copy);
            return false;
        }
        copy_ = copy;
        scale_ = key;
        return true;
    }

    void Forget() {
        if (copy_) DeleteObject(copy_);
        copy_ = nullptr;
    }

    ::IPicture* inner_;
    HBITMAP copy_ = nullptr;
    Scale scale_{};
    ULONG refs_ = 1;
};

// The stream's bytes from its current position, without moving it: those
// of its global block when it has one (the streams of CreateStreamOnHGlobal),
// otherwise read and sought back. At most `size` bytes when size > 0.
bool PeekStream(IStream* stream, LONG size, std::vector<unsigned char>* bytes) {
    LARGE_INTEGER zero{};
    ULARGE_INTEGER position{};
    if (stream->Seek(zero, STREAM_SEEK_CUR, &position) != S_OK) return false;
    STATSTG stat{};
    if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK) return false;
    if (stat.cbSize.QuadPart < position.QuadPart) return false;
    ULONGLONG available = stat.cbSize.QuadPart - position.QuadPart;
    if (size > 0 && static_cast<ULONGLONG>(size) < available) available = size;
    // The header is all that is read: the frame header of a JPEG may follow
    // large metadata segments, so up to 1 MiB of them is looked through.
    constexpr ULONGLONG kMaxHeader = 1u << 20;
    if (available > kMaxHeader) available = kMaxHeader;
    bytes->resize(static_cast<std::size_t>(available));
    ULONG got = 0;
    const HRESULT hr = bytes->empty()
                           ? S_OK
                           : stream->Read(bytes->data(), static_cast<ULONG>(bytes->size()), &got);
    LARGE_INTEGER back{};
    back.QuadPart = static_cast<LONGLONG>(position.QuadPart);
    stream->Seek(back, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return false;
    bytes->resize(got);
    return true;
}

}  // namespace

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!stream) return E_POINTER;
    if (!IsEqualIID(iid, ::IID_IPicture) && !IsEqualIID(iid, ::IID_IUnknown)) return E_NOINTERFACE;
    std::vector<unsigned char> header;
    if (!PeekStream(stream, size, &header)) return E_FAIL;
    if (!ole::PictureSizeAccepted(header.data(), header.size())) return CTL_E_INVALIDPICTURE;
    ::IPicture* picture = nullptr;
    const HRESULT hr =
        ::OleLoadPicture(stream, size, runMode, ::IID_IPicture, reinterpret_cast<void**>(&picture));
    if (hr != S_OK || !picture) {
        if (picture) picture->Release();
        return FAILED(hr) ? hr : CTL_E_INVALIDPICTURE;
    }
    *out = static_cast<::IPicture*>(new KeptScalePicture(picture));
    return S_OK;
}

}  // namespace win
