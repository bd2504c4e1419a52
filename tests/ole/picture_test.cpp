// Pictures from BMP and JPEG bytes through OleLoadPicture, as the Image IC
// loads its files: decoded pixels, refusals of broken files, HIMETRIC sizes
// and stretched rendering.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../gdi/core_fixture.h"
#include "platform/ole/picture.h"
#include "platform/ole/picture_decode.h"

// Last: its TRUE and FALSE are macros.
#include <jpeglib.h>

using namespace win;
using Bytes = std::vector<std::uint8_t>;

namespace {

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A bitmap file: info header (40 bytes, or 12 for a core header), then
// `extra` (palette or masks), then `pixels` as given.
Bytes BmpFile(int w, int h, int bits, std::uint32_t compression, const Bytes& extra,
              const Bytes& pixels, bool core = false, std::uint32_t coloursUsed = 0) {
    const std::size_t header = core ? 12 : 40;
    Bytes b(14 + header);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, static_cast<std::uint32_t>(14 + header + extra.size()));
    Put32(b, 14, static_cast<std::uint32_t>(header));
    if (core) {
        Put16(b, 18, w);
        Put16(b, 20, h);
        Put16(b, 22, 1);
        Put16(b, 24, bits);
    } else {
        Put32(b, 18, static_cast<std::uint32_t>(w));
        Put32(b, 22, static_cast<std::uint32_t>(h));
        Put16(b, 26, 1);
        Put16(b, 28, bits);
        Put32(b, 30, compression);
        Put32(b, 46, coloursUsed);
    }
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

Bytes Palette(std::initializer_list<std::uint32_t> colours, int entry = 4) {
    Bytes p;
    for (std::uint32_t c : colours) {
        p.push_back(c & 0xFF);  // blue
        p.push_back((c >> 8) & 0xFF);
        p.push_back((c >> 16) & 0xFF);
        if (entry == 4) p.push_back(0);
    }
    return p;
}

std::vector<std::uint32_t> Decode(const Bytes& file, bool* ok) {
    ole::DecodedPicture d;
    *ok = ole::DecodePicture(file.data(), file.size(), &d);
    return d.pixels;
}

struct BmpCase {
    const char* name;
    Bytes file;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};

TEST(PictureDecode, BitmapsOfEveryDepthAndLayout) {
    const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;
    std::vector<BmpCase> cases = {
        // 24 bits, rows from the bottom, each padded to 4 bytes.
        {"24-bit",
         BmpFile(3, 2, 24, 0, {}, {0,    0,    0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0,  //
                                   0xFF, 0xFF, 0xFF, 0, 0,    0, 0xFF, 0, 0, 0, 0, 0}),
         {W, K, B, R, G, B}},
        // 32 bits, rows from the top (negative height).
        {"32-bit top-down",
         BmpFile(2, -2, 32, 0, {},
                 {0, 0, 0xFF, 0, 0, 0xFF, 0, 0,  //
                  0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         {R, G, B, W}},
        // 8 bits with two colours used: index 5 is past the table, black.
        {"8-bit", BmpFile(4, 1, 8, 0, Palette({G, R}), {1, 0, 5, 1}, false, 2), {R, G, K, R}},
        {"4-bit", BmpFile(3, 1, 4, 0, Palette({K, W, B}), {0x12, 0x00, 0, 0}), {W, B, K}},
        {"1-bit",
         BmpFile(9, 1, 1, 0, Palette({K, W}), {0xA5, 0x80, 0, 0}),
         {W, K, W, K, K, W, K, W, W}},
        {"16-bit 555", BmpFile(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}), {R, B}},
        // Bit fields 565 (masks after the header).
        {"16-bit 565",
         BmpFile(2, 1, 16, 3, {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
                 {0xE0, 0x07, 0x1F, 0x00}),
         {G, B}},
        {"core header", BmpFile(2, 1, 8, 0, Palette({B, G}, 3), {1, 0, 0, 0}, true), {G, B}},
        // RLE8: a run of 2 of colour 1, a literal of 3, end of line; a move
        // right by 1, one pixel, end of picture.
        {"RLE8",
         BmpFile(5, 2, 8, 1, Palette({K, R, G}),
                 {2, 1, 0, 3, 2, 0, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1}),
         {K, G, K, K, K, R, R, G, K, R}},
        {"RLE4", BmpFile(4, 1, 4, 2, Palette({K, R, G}), {4, 0x12, 0, 1}), {R, G, R, G}},
    };
    for (const BmpCase& c : cases) {
        bool ok = false;
        std::vector<std::uint32_t> got = Decode(c.file, &ok);
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(got, c.pixels) << c.name;
    }
}

TEST(PictureDecode, BrokenBitmapsGiveNoPicture) {
    const Bytes good = BmpFile(2, 2, 24, 0, {}, Bytes(16, 0x40));
    std::vector<std::pair<const char*, Bytes>> cases;
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 54)});
    cases.push_back({"short pixels", Bytes(good.begin(), good.end() - 1)});
    cases.push_back({"cut in the header", Bytes(good.begin(), good.begin() + 20)});
    cases.push_back({"width 0", BmpFile(0, 2, 24, 0, {}, Bytes(16, 0))});
    cases.push_back({"height 0", BmpFile(2, 0, 24, 0, {}, Bytes(16, 0))});
    cases.push_back({"too wide", BmpFile(100000, 1, 24, 0, {}, Bytes(16, 0))});
    cases.push_back({"too many pixels", BmpFile(16384, 16384, 1, 0, Palette({0, 0}), {})});
    cases.push_back({"7 bits", BmpFile(2, 2, 7, 0, {}, Bytes(16, 0))});
    cases.push_back({"JPEG inside", BmpFile(2, 2, 24, 4, {}, Bytes(16, 0))});
    cases.push_back({"RLE8 of 4 bits", BmpFile(2, 2, 4, 1, Palette({0}), Bytes(16, 0))});
    cases.push_back({"unknown header", [] {
                         Bytes b = BmpFile(2, 2, 24, 0, {}, Bytes(16, 0));
                         Put32(b, 14, 20);
                         return b;
                     }()});
    cases.push_back({"data offset past the end", [&] {
                         Bytes b = good;
                         Put32(b, 10, 0x7FFFFFFF);
                         return b;
                     }()});
    cases.push_back({"not a bitmap", Bytes{'B', 'X', 0, 0}});
    cases.push_back({"empty", Bytes{}});
    for (const auto& [name, file] : cases) {
        bool ok = true;
        Decode(file, &ok);
        EXPECT_FALSE(ok) << name;
    }
    // An RLE stream that stops early, or moves past the picture, leaves the
    // rest black instead of reading or writing beyond it.
    bool ok = false;
    auto px =
        Decode(BmpFile(2, 2, 8, 1, Palette({0, 0xFF0000}), {2, 1, 0, 2, 200, 200, 9, 1}), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(px, (std::vector<std::uint32_t>{0, 0, 0xFF0000, 0xFF0000}));
}

// A JPEG of w x h made with libjpeg from a pixel function.
template <typename F>
Bytes JpegFile(int w, int h, bool grey, F pixel) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * c.input_components);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = pixel(x, static_cast<int>(c.next_scanline));
            if (grey) {
                row[x] = p & 0xFF;
            } else {
                row[3 * x] = (p >> 16) & 0xFF;
                row[3 * x + 1] = (p >> 8) & 0xFF;
                row[3 * x + 2] = p & 0xFF;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    Bytes b(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return b;
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int s = 0; s < 24; s += 8) {
        int d = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

TEST(PictureDecode, JpegColourAndGrey) {
    // Four 8 x 8 blocks of solid colour: exact up to the colour conversion.
    const std::uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    auto quad = [&](int x, int y) { return colours[(y / 8) * 2 + x / 8]; };
    Bytes file = JpegFile(16, 16, false, quad);
    ole::DecodedPicture d;
    ASSERT_TRUE(ole::DecodePicture(file.data(), file.size(), &d));
    ASSERT_EQ(d.width, 16);
    ASSERT_EQ(d.height, 16);
    for (int y : {2, 5, 10, 13})
        for (int x : {2, 5, 10, 13})
            EXPECT_TRUE(Near(d.pixels[y * 16 + x], quad(x, y), 12)) << x << "," << y;
    Bytes grey = JpegFile(8, 8, true, [](int, int) { return 0x808080u; });
    ASSERT_TRUE(ole::DecodePicture(grey.data(), grey.size(), &d));
    EXPECT_TRUE(Near(d.pixels[9], 0x808080, 2));
}

TEST(PictureDecode, BrokenJpegsGiveNoPictureOrWhatWasThere) {
    // Stripes: enough image data to cut into.
    Bytes file = JpegFile(64, 64, false,
                          [](int x, int y) { return (x / 8 + y / 8) % 2 ? 0x336699u : 0x996633u; });
    ole::DecodedPicture d;
    // Cut before the image data: no picture.
    EXPECT_FALSE(ole::DecodePicture(file.data(), 40, &d));
    Bytes noise = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03};
    EXPECT_FALSE(ole::DecodePicture(noise.data(), noise.size(), &d));
    // Cut inside the image data: what was decoded, the rest filled in.
    ASSERT_GT(file.size(), 600u);
    ASSERT_TRUE(ole::DecodePicture(file.data(), file.size() - 200, &d));
    EXPECT_EQ(d.width, 64);
    EXPECT_TRUE(Near(d.pixels[2 * 64 + 2], 0x996633, 16));
    EXPECT_TRUE(Near(d.pixels[2 * 64 + 10], 0x336699, 16));
}

// The file with its frame header's height and width replaced.
Bytes WithFrameSize(Bytes file, int w, int h) {
    for (std::size_t i = 2; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = static_cast<std::uint8_t>(h >> 8);
            file[i + 6] = static_cast<std::uint8_t>(h);
            file[i + 7] = static_cast<std::uint8_t>(w >> 8);
            file[i + 8] = static_cast<std::uint8_t>(w);
            break;
        }
    }
    return file;
}

TEST(PictureDecode, PicturesBeyondTheSizeLimitAreRefusedUnread) {
    // A few hundred bytes that claim 16384 x 4096 pixels (the size of 2^26
    // pixels, 256 MiB decoded): refused from the header, before any pixel.
    const Bytes small = JpegFile(16, 16, false, [](int, int) { return 0x808080u; });
    ole::DecodedPicture d;
    struct Case {
        int w, h;
        bool decodes;
    };
    const Case cases[] = {{16384, 4096, false},
                          {4097, 4096, false},
                          {16385, 1, false},
                          {4096, 2048, true},
                          {16384, 16, true}};
    for (const Case& c : cases) {
        const Bytes forged = WithFrameSize(small, c.w, c.h);
        EXPECT_EQ(ole::DecodePicture(forged.data(), forged.size(), &d), c.decodes)
            << c.w << " x " << c.h;
    }
    // The same for a bitmap whose header claims more than the limit.
    Bytes bmp = BmpFile(1, 1, 24, 0, {}, Bytes(4, 0));
    Put32(bmp, 18, 8192);
    Put32(bmp, 22, 4096);
    EXPECT_FALSE(ole::DecodePicture(bmp.data(), bmp.size(), &d));
    EXPECT_LE(ole::kMaxPicturePixels * 4, std::int64_t{64} << 20);
}

// OleLoadPicture over a stream on a movable block, as a file is loaded.
IPicture* Load(const Bytes& file, HRESULT* hr, REFIID iid = IID_IPicture) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, file.size());
    std::memcpy(GlobalLock(block), file.data(), file.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    void* out = reinterpret_cast<void*>(1);
    *hr = OleLoadPicture(stream, static_cast<LONG>(file.size()), FALSE, iid, &out);
    stream->Release();  // frees the block
    return static_cast<IPicture*>(out);
}

TEST(OlePicture, SizesAreHimetricAtNinetySixPixelsAnInch) {
    HRESULT hr;
    IPicture* p = Load(BmpFile(96, 48, 24, 0, {}, Bytes(96 * 3 * 48, 0)), &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(p, nullptr);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    EXPECT_EQ(p->get_Width(&w), S_OK);
    EXPECT_EQ(p->get_Height(&h), S_OK);
    EXPECT_EQ(w, 2540);
    EXPECT_EQ(h, 1270);
    EXPECT_EQ(MulDiv(w, 96, 2540), 96);
    EXPECT_EQ(p->Release(), 0u);
}

TEST(OlePicture, RendersUprightAndStretched) {
    // Two rows (red over blue) in the file's bottom-up order.
    HRESULT hr;
    IPicture* p = Load(BmpFile(1, 2, 24, 0, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}), &hr);
    ASSERT_EQ(hr, S_OK);
    OLE_XSIZE_HIMETRIC w;
    OLE_YSIZE_HIMETRIC h;
    p->get_Width(&w);
    p->get_Height(&h);
    core_test::Surface s(10, 20);
    RECT bounds{0, 0, 10, 20};
    EXPECT_EQ(p->Render(s.dc(), 0, 0, 10, 20, 0, h, w, -h, &bounds), S_OK);
    EXPECT_EQ(s.At(5, 2), RGB(255, 0, 0));  // COLORREF order
    EXPECT_EQ(s.At(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(s.At(5, 10), RGB(0, 0, 255));
    EXPECT_EQ(s.At(0, 19), RGB(0, 0, 255));
    EXPECT_EQ(p->Render(nullptr, 0, 0, 10, 20, 0, h, w, -h, &bounds), E_INVALIDARG);
    p->Release();
}

TEST(OlePicture, RepaintsAtOneSizeGiveWhatStretchingGives) {
    // A picture of fine stripes, shrunk (the default stretch mode merges
    // rows), enlarged and drawn at an offset: each repaint, the first and
    // the kept copy's, equals the stretch from the picture itself, and a new
    // size or stretch mode is taken up.
    HRESULT hr;
    Bytes pixels;
    const int w = 37, h = 23;
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = (x + 2 * y) % 3 ? 0xFFFFFF : 0x205080 + x * 3;
            pixels.push_back(c & 0xFF);
            pixels.push_back((c >> 8) & 0xFF);
            pixels.push_back((c >> 16) & 0xFF);
        }
        pixels.resize(static_cast<std::size_t>(stride) * (y + 1), 0);
    }
    const Bytes file = BmpFile(w, h, 24, 0, {}, pixels);
    IPicture* p = Load(file, &hr);
    ASSERT_EQ(hr, S_OK);
    ole::DecodedPicture decoded;
    ASSERT_TRUE(ole::DecodePicture(file.data(), file.size(), &decoded));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    OLE_XSIZE_HIMETRIC hw;
    OLE_YSIZE_HIMETRIC hh;
    p->get_Width(&hw);
    p->get_Height(&hh);
    struct Case {
        int x, y, cx, cy, mode;
    };
    const Case cases[] = {{3, 2, 11, 7, BLACKONWHITE},
                          {3, 2, 11, 7, BLACKONWHITE},
                          {0, 5, 11, 7, COLORONCOLOR},
                          {1, 1, 60, 41, BLACKONWHITE},
                          {-4, -3, 60, 41, BLACKONWHITE}};
    for (const Case& c : cases) {
        core_test::Surface viaPicture(64, 48), direct(64, 48);
        SetStretchBltMode(viaPicture.dc(), c.mode);
        SetStretchBltMode(direct.dc(), c.mode);
        RECT bounds{0, 0, 64, 48};
        ASSERT_EQ(p->Render(viaPicture.dc(), c.x, c.y, c.cx, c.cy, 0, hh, hw, -hh, &bounds), S_OK);
        StretchDIBits(direct.dc(), c.x, c.y, c.cx, c.cy, 0, 0, w, h, decoded.pixels.data(), &bi,
                      DIB_RGB_COLORS, SRCCOPY);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(viaPicture.At(x, y), direct.At(x, y))
                    << x << "," << y << " at " << c.cx << " x " << c.cy << " mode " << c.mode;
    }
    p->Release();
}

TEST(OlePicture, FailuresLeaveNoPicture) {
    HRESULT hr;
    const Bytes bmp = BmpFile(1, 1, 24, 0, {}, Bytes(4, 0));
    EXPECT_EQ(Load(bmp, &hr, IID_IDispatch), nullptr);
    EXPECT_EQ(hr, E_NOINTERFACE);
    EXPECT_EQ(Load(Bytes{'G', 'I', 'F', '8', '9', 'a'}, &hr), nullptr);
    EXPECT_EQ(hr, CTL_E_INVALIDPICTURE);
    void* out = nullptr;
    EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &out), E_POINTER);
    EXPECT_EQ(out, nullptr);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
}

TEST(OlePicture, AStreamReadsItsBlockOnceToTheEnd) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "abcde", 5);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    char buf[8] = {};
    ULONG read = 0, left = 0;
    EXPECT_EQ(stream->Read(buf, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(stream->Remaining(&left), S_OK);
    EXPECT_EQ(left, 2u);
    EXPECT_EQ(stream->Read(buf + 3, 8, &read), S_OK);
    EXPECT_EQ(read, 2u);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(stream->Read(buf, 8, &read), S_OK);
    EXPECT_EQ(read, 0u);
    stream->Release();
    EXPECT_EQ(GlobalSize(block), 5u);  // not the stream's to free
    GlobalFree(block);
}

}  // namespace
