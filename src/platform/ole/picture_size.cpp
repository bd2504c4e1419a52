#include "platform/ole/picture_size.h"

#include <cstdint>
#include <cstdlib>

#include "platform/ole/picture_decode.h"

namespace win::ole {
namespace {

std::uint32_t Le16(const unsigned char* p) {
    return p[0] | p[1] << 8;
}
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint32_t Be16(const unsigned char* p) {
    return p[0] << 8 | p[1];
}

bool ReadBmpSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    if (size < 18) return false;
    const std::uint32_t headerSize = Le32(data + 14);
    if (headerSize == 12) {  // core header: 16-bit sizes
        if (size < 22) return false;
        *width = static_cast<int>(Le16(data + 18));
        *height = static_cast<int>(Le16(data + 20));
        return true;
    }
    if (headerSize < 40 || size < 26) return false;
    const auto w = static_cast<std::int32_t>(Le32(data + 18));
    const auto h = static_cast<std::int32_t>(Le32(data + 22));
    if (h == INT32_MIN) return false;  // no row count has that size
    *width = w;
    *height = std::abs(h);
    return true;
}

// The markers of the frame headers (SOF0-SOF15 but DHT, JPG and DAC).
bool IsFrameMarker(unsigned char m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool ReadJpegSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    std::size_t at = 2;
    while (at < size) {
        if (data[at] != 0xFF) return false;          // not at a marker: not a JPEG we read
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return false;
        const unsigned char marker = data[at++];
        // Markers without a segment: TEM, RST0-7, SOI; EOI and SOS end the
        // headers without a frame having been seen.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9 || marker == 0xDA) return false;
        if (size - at < 2) return false;
        const std::uint32_t length = Be16(data + at);
        if (length < 2 || size - at < length) return false;
        if (IsFrameMarker(marker)) {
            if (length < 7) return false;
            *height = static_cast<int>(Be16(data + at + 3));
            *width = static_cast<int>(Be16(data + at + 5));
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

bool ReadPictureSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    if (!data || !width || !height || size < 2) return false;
    int w = 0, h = 0;
    bool known = false;
    if (data[0] == 'B' && data[1] == 'M')
        known = ReadBmpSize(data, size, &w, &h);
    else if (data[0] == 0xFF && data[1] == 0xD8)
        known = ReadJpegSize(data, size, &w, &h);
    if (!known) return false;
    *width = w;
    *height = h;
    return true;
}

bool PictureSizeAccepted(const unsigned char* data, std::size_t size) {
    int w = 0, h = 0;
    if (!ReadPictureSize(data, size, &w, &h)) return false;
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
           std::int64_t{w} * h <= kMaxPicturePixels;
}

}  // namespace win::ole
