#include "container/loaded_picture.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace win;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file's bytes; false when it cannot be opened, measured or read.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes, long* length) {
    *length = 0;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) return false;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    const long n = std::ftell(f.get());
    if (n < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;  // a directory, a pipe
    *length = n;
    if (static_cast<unsigned long>(n) > kMaxPictureFileSize) return false;
    bytes->resize(static_cast<std::size_t>(n));
    const std::size_t got = n > 0 ? std::fread(bytes->data(), 1, bytes->size(), f.get()) : 0;
    bytes->resize(got);
    return true;
}

}  // namespace

bool CLoadedPicture::LoadFromFile(const char* path) {
    if (m_decoded) FreePicture();
    std::vector<unsigned char> bytes;
    long length = 0;
    if (!path || !ReadWholeFile(path, &bytes, &length)) {
        m_fileSize = 0;
    } else {
        if (!bytes.empty()) LoadFromMemory(bytes.data(), bytes.size());
        m_fileSize = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
    }
    if (!m_decoded) {
        m_pictureWidth = 0;
        m_pictureHeight = 0;
        return false;
    }
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    m_decoded->get_Width(&width);
    m_decoded->get_Height(&height);
    m_pictureHeight = MulDiv(height, 96, 2540);
    m_pictureWidth = MulDiv(width, 96, 2540);
    return true;
}

bool CLoadedPicture::LoadFromMemory(const void* bytes, std::size_t size) {
    if (!bytes || size == 0) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return false;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(data, bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || !stream) {
        GlobalFree(block);
        return false;
    }
    void* picture = nullptr;
    const LONG length = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(size);
    // Named with its namespace: on Windows the platform's OleLoadPicture
    // holds the system's decoder to the same limits as on Linux.
    const HRESULT hr = win::OleLoadPicture(stream, length, FALSE, IID_IPicture, &picture);
    // The stream (and with it the block) goes in every case, a refused
    // interface included.
    stream->Release();
    m_decoded = static_cast<IPicture*>(picture);
    return hr != E_NOINTERFACE;
}

bool CLoadedPicture::Render(CDC* dc, const RECT& rect) {
    if (!dc || !dc->GetSafeHdc() || !m_decoded) return false;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    m_decoded->get_Width(&width);
    m_decoded->get_Height(&height);
    return m_decoded->Render(dc->GetSafeHdc(), rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, 0, height, width, -height, &rect) == S_OK;
}

void CLoadedPicture::FreePicture() {
    if (m_decoded) m_decoded->Release();
    m_decoded = nullptr;
    m_pictureHeight = 0;
    m_fileSize = 0;
    m_pictureWidth = 0;
}
