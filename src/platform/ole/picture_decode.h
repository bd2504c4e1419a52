// Decoders behind OleLoadPicture: picture files (BMP, JPEG) to 32-bit pixels.
// Every read is checked against the data's length, so a truncated or forged
// file gives no picture rather than a read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win::ole {

// Pixels 0x00RRGGBB, rows from the top.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Largest side, and largest pixel count, of a decoded picture; larger ones
// are refused before any pixel is decoded. 2^24 pixels (a 4096 x 4096
// picture, 64 MiB decoded) is far more than any panel shows, and keeps a
// small forged header from costing seconds and gigabytes.
constexpr int kMaxPictureSide = 16384;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 24;

// Windows bitmaps: core and info headers (also V4/V5), 1, 4, 8, 16, 24 and
// 32 bits a pixel, uncompressed, bit fields, RLE4 and RLE8, either row order.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedPicture* out);
// Baseline and progressive JPEG in grey, YCbCr, RGB, CMYK and YCCK.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedPicture* out);
// Either, by the file's signature ("BM" or FF D8).
bool DecodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture* out);

}  // namespace win::ole
