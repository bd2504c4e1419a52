// Encoding framebuffer parts as PNG with libpng.
#include "platform/display/web/web_png.h"

#include <png.h>

#include <csetjmp>
#include <functional>
#include <vector>

namespace win {

namespace {

// Receives the encoder's output in pieces. The string given to png_set_write_fn comes back through
// the io pointer, and each piece is added at its end, so bytes already there stay in front of the
// PNG.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Given in place of null, which would make libpng use its own flush, and that treats the io
// pointer as a FILE.
void FlushNothing(png_structp) {}

// Right and bottom are exclusive, so they may equal the width and height. Empty or inverted
// rectangles fail, which keeps the row arithmetic inside the pixels and the PNG's size at least 1
// x 1.
bool Inside(const PixelView& pixels, const RECT& rect) {
    return pixels.pixels && rect.left >= 0 && rect.top >= 0 && rect.right <= pixels.width &&
           rect.bottom <= pixels.height && rect.right > rect.left && rect.bottom > rect.top;
}

// Writes a width x height PNG whose rows `row(y, buffer)` gives (RGBA when
// `alpha`, else the framebuffer's own BGRX bytes, returned as they are).
bool Encode(int width, int height, bool alpha,
            const std::function<png_bytep(int, std::vector<png_byte>*)>& row, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const std::size_t start = out->size();
    std::vector<png_byte> buffer;
    // A libpng error in any later call jumps back to here. Cutting the string to its starting
    // length removes a half-written PNG and keeps what the caller had before it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out->resize(start);
        return false;
    }
    png_set_write_fn(png, out, &WriteToString, &FlushNothing);
    // Speed over size: the page decodes what arrives at once, and the
    // loopback or LAN link is rarely the bottleneck.
    png_set_compression_level(png, 1);
    // Sub stores each byte as its difference from the same channel one pixel to the left, so a run
    // of one colour becomes zeros that even level 1 packs well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (!alpha) {
        // The framebuffer's B, G, R, 0 bytes go in as they are.
        png_set_bgr(png);
        // Rows hold four bytes a pixel but the header promises three: this makes libpng skip the
        // fourth.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        // One row's space serves the whole image, as png_write_row is done with a row when it
        // returns.
        buffer.resize(static_cast<std::size_t>(width) * 4);
    }
    for (int y = 0; y < height; ++y) png_write_row(png, row(y, &buffer));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// With opaque set, 0x00336699 becomes 33 66 99 FF.
void PutRgba(png_byte* d, std::uint32_t p, bool opaque) {
    d[0] = static_cast<png_byte>(p >> 16);
    d[1] = static_cast<png_byte>(p >> 8);
    d[2] = static_cast<png_byte>(p);
    d[3] = opaque ? 255 : 0;
}

}  // namespace

bool AppendPagePng(const PixelView& pixels, const RECT& rect, HRGN region, std::string* out) {
    if (!Inside(pixels, rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    return Encode(
        width, height, region != nullptr,
        [&](int y, std::vector<png_byte>* buffer) {
            const std::uint32_t* src = pixels.row(rect.top + y) + rect.left;
            // The cast only fits the callback's return type; libpng does not write to the row.
            if (!region) return reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(src));
            for (int x = 0; x < width; ++x)
                PutRgba(&(*buffer)[static_cast<std::size_t>(x) * 4], src[x],
                        PtInRegion(region, rect.left + x, rect.top + y) != FALSE);
            return buffer->data();
        },
        out);
}

// When no pixel differs it still succeeds, with a wholly transparent PNG.
bool AppendPagePatchPng(const PixelView& pixels, const PixelView& before, const RECT& rect,
                        HRGN region, std::string* out) {
    if (!Inside(pixels, rect) || !Inside(before, rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    return Encode(
        width, height, true,
        [&](int y, std::vector<png_byte>* buffer) {
            const std::uint32_t* now = pixels.row(rect.top + y) + rect.left;
            const std::uint32_t* old = before.row(rect.top + y) + rect.left;
            for (int x = 0; x < width; ++x) {
                png_byte* d = &(*buffer)[static_cast<std::size_t>(x) * 4];
                // The mask leaves out the top byte, which holds no colour: 0x00112233 and
                // 0xFF112233 count as equal. The region is tested only for pixels that differ.
                const bool changed =
                    ((now[x] ^ old[x]) & 0xFFFFFF) != 0 &&
                    (!region || PtInRegion(region, rect.left + x, rect.top + y) != FALSE);
                // Unchanged pixels all read 0, 0, 0, 0: they cost next to nothing.
                PutRgba(d, changed ? now[x] : 0, changed);
            }
            return buffer->data();
        },
        out);
}

}  // namespace win
