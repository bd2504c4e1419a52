// The sizes picture headers declare, read without decoding (what the
// Windows side checks before the system's decoder sees a file): BMP and JPEG
// headers, forged and cut-short ones, and the decoders' limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ole/picture_decode.h"
#include "platform/ole/picture_size.h"

using namespace win::ole;
using Bytes = std::vector<unsigned char>;

namespace {

void Le32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BMP's file and info header (40 bytes, or a 12-byte core header), no pixels.
Bytes Bmp(std::int32_t w, std::int32_t h, bool core = false) {
    Bytes b(core ? 26 : 54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Le32(b, 14, core ? 12 : 40);
    if (core) {
        b[18] = w & 0xFF;
        b[19] = (w >> 8) & 0xFF;
        b[20] = h & 0xFF;
        b[21] = (h >> 8) & 0xFF;
    } else {
        Le32(b, 18, static_cast<std::uint32_t>(w));
        Le32(b, 22, static_cast<std::uint32_t>(h));
    }
    return b;
}

// A JPEG segment: marker, length, payload of `payload` bytes (zeros).
void Segment(Bytes& b, unsigned char marker, std::size_t payload) {
    const std::size_t length = payload + 2;
    b.insert(b.end(), {0xFF, marker, static_cast<unsigned char>(length >> 8),
                       static_cast<unsigned char>(length & 0xFF)});
    b.insert(b.end(), payload, 0);
}

// SOI, an APP0 segment, then a frame header `sof` of w x h (3 components).
Bytes Jpeg(int w, int h, unsigned char sof = 0xC0) {
    Bytes b = {0xFF, 0xD8};
    Segment(b, 0xE0, 14);
    b.insert(b.end(), {0xFF, sof, 0x00, 0x11, 0x08, static_cast<unsigned char>(h >> 8),
                       static_cast<unsigned char>(h & 0xFF), static_cast<unsigned char>(w >> 8),
                       static_cast<unsigned char>(w & 0xFF), 0x03});
    b.insert(b.end(), 9, 0);
    return b;
}

Bytes Cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

struct SizeCase {
    const char* what;
    Bytes bytes;
    bool known;
    int width, height;
    bool accepted;
};

std::vector<SizeCase> Cases() {
    std::vector<SizeCase> cases = {
        {"BMP info header", Bmp(640, 480), true, 640, 480, true},
        {"BMP stored top-down", Bmp(640, -480), true, 640, 480, true},
        {"BMP core header", Bmp(100, 50, true), true, 100, 50, true},
        {"BMP of 2^24 pixels", Bmp(4096, 4096), true, 4096, 4096, true},
        {"BMP one row more", Bmp(4096, 4097), true, 4096, 4097, false},
        {"BMP claiming 8192 x 4096", Bmp(8192, 4096), true, 8192, 4096, false},
        {"BMP wider than a side may be", Bmp(kMaxPictureSide + 1, 1), true, kMaxPictureSide + 1, 1,
         false},
        {"BMP of no width", Bmp(0, 10), true, 0, 10, false},
        {"BMP of negative width", Bmp(-5, 10), true, -5, 10, false},
        {"BMP of the most negative height", Bmp(10, INT32_MIN), false, 0, 0, false},
        {"BMP cut inside its header", Cut(Bmp(10, 10), 20), false, 0, 0, false},
        {"JPEG baseline", Jpeg(64, 32), true, 64, 32, true},
        {"JPEG progressive", Jpeg(300, 200, 0xC2), true, 300, 200, true},
        {"JPEG of 2^24 pixels", Jpeg(4096, 4096), true, 4096, 4096, true},
        {"JPEG claiming 16384 x 4096", Jpeg(16384, 4096), true, 16384, 4096, false},
        {"JPEG whose height comes later (DNL)", Jpeg(64, 0), true, 64, 0, false},
        {"not a picture", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false, 0, 0, false},
        {"one byte", Bytes{'B'}, false, 0, 0, false},
    };
    // Metadata and tables before the frame header, with fill bytes: only a
    // frame marker gives the size (DHT, 0xC4, is not one).
    Bytes late = {0xFF, 0xD8};
    Segment(late, 0xE1, 5000);
    Segment(late, 0xC4, 30);
    late.insert(late.end(), {0xFF, 0xFF});
    Bytes frame = Jpeg(123, 45);
    late.insert(late.end(), frame.begin() + 20, frame.end());
    cases.push_back({"JPEG with metadata, tables and fill bytes first", late, true, 123, 45, true});
    // The scan starts before any frame header: no size.
    Bytes scanFirst = {0xFF, 0xD8};
    Segment(scanFirst, 0xDA, 8);
    cases.push_back({"JPEG with a scan before its frame", scanFirst, false, 0, 0, false});
    // A segment longer than the data that is there.
    Bytes cut = {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 0x00};
    cases.push_back({"JPEG whose segment runs past the end", cut, false, 0, 0, false});
    // Bytes between segments that are no marker.
    Bytes stray = {0xFF, 0xD8, 0x00};
    Bytes tail = Jpeg(8, 8);
    stray.insert(stray.end(), tail.begin() + 2, tail.end());
    cases.push_back({"JPEG with a stray byte before a marker", stray, false, 0, 0, false});
    return cases;
}

TEST(PictureSize, HeadersGiveTheirDeclaredSizeAndTheLimitsDecide) {
    for (const SizeCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        EXPECT_EQ(ReadPictureSize(c.bytes.data(), c.bytes.size(), &w, &h), c.known);
        if (c.known) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        } else {
            EXPECT_EQ(w, -1);  // left as it was
        }
        EXPECT_EQ(PictureSizeAccepted(c.bytes.data(), c.bytes.size()), c.accepted);
    }
}

TEST(PictureSize, NoDataHasNoSize) {
    int w = 0, h = 0;
    EXPECT_FALSE(ReadPictureSize(nullptr, 10, &w, &h));
    const Bytes b = Bmp(10, 10);
    EXPECT_FALSE(ReadPictureSize(b.data(), b.size(), nullptr, &h));
    EXPECT_FALSE(PictureSizeAccepted(b.data(), 0));
}

}  // namespace
