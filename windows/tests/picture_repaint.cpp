// Measures what the kept scaled copy saves on Win32: a large picture
// rendered into one window rectangle over and over, through the platform's
// OleLoadPicture (the copy kept) and through the system's own (scaled at
// every render). Not a test: it prints the median render times.
//   picture_repaint [SIDE]     (the picture's side in pixels, default 2048)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ole/picture.h"

namespace {

// Builds an uncompressed 24-bit BMP: 14 bytes of file header, 40 of info header, then the pixels
// from offset 54. BMP rows are padded to four bytes and none is added here, so side must be a
// multiple of 4; 2048 gives rows of 6144 bytes.
std::vector<unsigned char> Bmp(int side) {
    const int stride = side * 3;
    std::vector<unsigned char> b(54 + static_cast<std::size_t>(stride) * side, 0);
    auto put32 = [&](std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<unsigned>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    b[26] = 1;
    b[28] = 24;
    for (std::size_t i = 54; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7);
    return b;
}

// Returns a reference the caller must release, or null when the loader leaves picture unset.
IPicture* Load(const std::vector<unsigned char>& bytes, bool kept) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(GlobalLock(block)));
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release, so there is no
    // GlobalFree here.
    CreateStreamOnHGlobal(block, TRUE, &stream);
    void* picture = nullptr;
    const LONG size = static_cast<LONG>(bytes.size());
    if (kept)
        win::OleLoadPicture(stream, size, FALSE, IID_IPicture, &picture);
    else
        ::OleLoadPicture(stream, size, FALSE, IID_IPicture, &picture);
    stream->Release();
    return static_cast<IPicture*>(picture);
}

double MedianMs(IPicture* p, HDC dc, int renders) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    std::vector<double> ms;
    for (int i = 0; i < renders; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // HIMETRIC y runs upwards, so the source starts at h with height -h to draw the picture
        // upright.
        p->Render(dc, 0, 0, 400, 300, 0, h, w, -h, nullptr);
        // GDI batches calls; flushing makes the queued drawing count in this sample.
        GdiFlush();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // The first render stays out of the sort because it may include one-time work. With 21
    // renders, ms[11] is the upper middle of the other 20.
    std::sort(ms.begin() + 1, ms.end());
    std::printf("  first %.2f ms, median of the next %d %.3f ms\n", ms[0], renders - 1,
                ms[1 + (renders - 1) / 2]);
    return ms[1 + (renders - 1) / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc > 1 ? std::atoi(argv[1]) : 2048;
    const std::vector<unsigned char> bytes = Bmp(side);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen because a fresh memory DC holds a monochrome bitmap.
    HBITMAP target = CreateCompatibleBitmap(screen, 400, 300);
    SelectObject(dc, target);
    for (bool kept : {true, false}) {
        IPicture* p = Load(bytes, kept);
        if (!p) {
            std::printf("the %d x %d picture did not load\n", side, side);
            return 1;
        }
        std::printf("%s, %d x %d into 400 x 300:\n", kept ? "kept copy" : "system picture", side,
                    side);
        MedianMs(p, dc, 21);
        p->Release();
    }
    // The DC goes first: a bitmap still selected into one cannot be deleted.
    DeleteDC(dc);
    DeleteObject(target);
    ReleaseDC(nullptr, screen);
    return 0;
}
