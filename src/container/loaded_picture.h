// CLoadedPicture: one decoded picture file (BMP or JPEG) and its size in
// pixels, for the Image IC.
#pragma once

#include <cstddef>

#include "platform/ole/picture.h"
#include "platform/user/afx.h"

class CLoadedPicture {
  public:
    CLoadedPicture() = default;
    ~CLoadedPicture() { FreePicture(); }
    CLoadedPicture(const CLoadedPicture&) = delete;
    CLoadedPicture& operator=(const CLoadedPicture&) = delete;

    // Frees what is held, reads the whole file and decodes it; true when a
    // picture is held afterwards. A file that cannot be opened or read, or
    // that is larger than kMaxPictureFileSize, leaves none.
    bool LoadFromFile(const char* path);
    // Decodes the bytes through a stream on a movable global block.
    bool LoadFromMemory(const void* bytes, std::size_t size);
    // The whole picture stretched into rect of dc; false without a DC or a
    // picture, or when the picture does not render.
    bool Render(win::CDC* dc, const win::RECT& rect);
    void FreePicture();

    win::IPicture* m_decoded = nullptr;
    int m_pictureHeight = 0;
    int m_fileSize = 0;
    int m_pictureWidth = 0;
};

// Files above this size are not read (no picture is that large).
constexpr std::size_t kMaxPictureFileSize = std::size_t{256} << 20;
