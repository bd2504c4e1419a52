// PNG output of bitmaps and pixel views (libpng): the project's one PNG
// encoder, for files, the clipboard and the web view.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"

namespace win {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

bool EncodeView(const PixelView& view, std::string* out) {
    if (!out) return false;
    std::string data;
    if (!AppendPixelsPng(view, RECT{0, 0, view.width, view.height}, nullptr, PngEffort::kSmall,
                         &data))
        return false;
    *out = std::move(data);
    return true;
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    const bool closed = std::fclose(f) == 0;
    if (!(written && closed)) std::remove(path.c_str());
    return written && closed;
}

}  // namespace

namespace {

bool Inside(const PixelView& pixels, const RECT& rect) {
    return pixels.pixels && rect.left >= 0 && rect.top >= 0 && rect.right <= pixels.width &&
           rect.bottom <= pixels.height && rect.right > rect.left && rect.bottom > rect.top &&
           rect.right - rect.left <= kMaxBitmapSide && rect.bottom - rect.top <= kMaxBitmapSide;
}

// What a PNG's rows hold: the pixels' own BGRX bytes, RGBA, or palette
// indices (with the palette and its one transparent index 0).
enum class Rows { kPixels, kRgba, kPalette };

// Writes a width x height PNG whose rows `row(y, buffer)` gives. libpng
// reports errors by longjmp; nothing here owns resources across it but the
// png structures (released on both paths) and the row buffer, made before
// the jump point.
bool Encode(int width, int height, Rows rows, PngEffort effort,
            const std::function<png_bytep(int, std::vector<png_byte>*)>& row, std::string* out,
            const std::vector<png_color>* palette = nullptr) {
    std::vector<png_byte> buffer;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const std::size_t start = out->size();
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out->resize(start);
        return false;
    }
    png_set_write_fn(png, out, AppendToString, FlushNothing);
    if (rows == Rows::kPalette) {
        // A patch is small: compressing it well costs little, and it is
        // what the wire carries for every update.
        png_set_compression_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    } else if (effort == PngEffort::kFast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    const int type = rows == Rows::kPixels ? PNG_COLOR_TYPE_RGB
                     : rows == Rows::kRgba ? PNG_COLOR_TYPE_RGB_ALPHA
                                           : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (rows == Rows::kPalette) {
        static const png_byte kTransparent = 0;
        png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
        png_set_tRNS(png, info, &kTransparent, 1, nullptr);
    }
    png_write_info(png, info);
    if (rows == Rows::kPixels) {
        // The pixels' B, G, R, 0 bytes go in as they are.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < height; ++y) png_write_row(png, row(y, &buffer));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void PutRgba(png_byte* d, std::uint32_t p, bool opaque) {
    d[0] = static_cast<png_byte>(p >> 16);
    d[1] = static_cast<png_byte>(p >> 8);
    d[2] = static_cast<png_byte>(p);
    d[3] = opaque ? 255 : 0;
}

// A patch's few colours (a repaint of an instrument uses a handful) as a
// palette after the transparent index 0: a byte a pixel instead of four.
// False when there are more than a palette holds.
bool PatchPalette(const PixelView& pixels, const PixelView& before, const RECT& rect, HRGN region,
                  std::vector<std::uint32_t>* colours) {
    colours->clear();
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::uint32_t* now = pixels.row(y);
        const std::uint32_t* old = before.row(y);
        for (int x = rect.left; x < rect.right; ++x) {
            if (((now[x] ^ old[x]) & 0xFFFFFF) == 0) continue;
            if (region && !PtInRegion(region, x, y)) continue;
            const std::uint32_t c = now[x] & 0xFFFFFF;
            if (std::find(colours->begin(), colours->end(), c) != colours->end()) continue;
            if (colours->size() == 255) return false;
            colours->push_back(c);
        }
    }
    return true;
}

}  // namespace

bool AppendPixelsPng(const PixelView& pixels, const RECT& rect, HRGN region, PngEffort effort,
                     std::string* out) {
    if (!out || !Inside(pixels, rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    return Encode(
        width, height, region ? Rows::kRgba : Rows::kPixels, effort,
        [&](int y, std::vector<png_byte>* buffer) {
            const std::uint32_t* src = pixels.row(rect.top + y) + rect.left;
            if (!region) return reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(src));
            buffer->resize(static_cast<std::size_t>(width) * 4);
            for (int x = 0; x < width; ++x)
                PutRgba(&(*buffer)[static_cast<std::size_t>(x) * 4], src[x],
                        PtInRegion(region, rect.left + x, rect.top + y) != FALSE);
            return buffer->data();
        },
        out);
}

bool AppendPixelsPatchPng(const PixelView& pixels, const PixelView& before, const RECT& rect,
                          HRGN region, std::string* out) {
    if (!out || !Inside(pixels, rect) || !Inside(before, rect)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto changedAt = [&](int x, int y) {
        return ((pixels.row(y)[x] ^ before.row(y)[x]) & 0xFFFFFF) != 0 &&
               (!region || PtInRegion(region, x, y) != FALSE);
    };
    std::vector<std::uint32_t> colours;
    if (PatchPalette(pixels, before, rect, region, &colours)) {
        std::vector<png_color> palette(colours.size() + 1, png_color{0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); ++i)
            palette[i + 1] = png_color{static_cast<png_byte>(colours[i] >> 16),
                                       static_cast<png_byte>(colours[i] >> 8),
                                       static_cast<png_byte>(colours[i])};
        return Encode(
            width, height, Rows::kPalette, PngEffort::kSmall,
            [&](int y, std::vector<png_byte>* buffer) {
                buffer->assign(static_cast<std::size_t>(width), 0);
                const std::uint32_t* now = pixels.row(rect.top + y);
                for (int x = 0; x < width; ++x) {
                    if (!changedAt(rect.left + x, rect.top + y)) continue;
                    const auto c =
                        std::find(colours.begin(), colours.end(), now[rect.left + x] & 0xFFFFFF);
                    (*buffer)[static_cast<std::size_t>(x)] =
                        static_cast<png_byte>(1 + (c - colours.begin()));
                }
                return buffer->data();
            },
            out, &palette);
    }
    return Encode(
        width, height, Rows::kRgba, PngEffort::kFast,
        [&](int y, std::vector<png_byte>* buffer) {
            buffer->resize(static_cast<std::size_t>(width) * 4);
            const std::uint32_t* now = pixels.row(rect.top + y) + rect.left;
            for (int x = 0; x < width; ++x) {
                const bool changed = changedAt(rect.left + x, rect.top + y);
                // Unchanged pixels all read 0, 0, 0, 0: they cost next to nothing.
                PutRgba(&(*buffer)[static_cast<std::size_t>(x) * 4], changed ? now[x] : 0, changed);
            }
            return buffer->data();
        },
        out);
}

bool WritePixelsPng(const PixelView& view, const std::string& path) {
    std::string data;
    return EncodeView(view, &data) && WriteFile(path, data);
}

bool EncodeBitmapPng(HBITMAP bm, std::string* out) {
    PixelView view;
    return GetBitmapPixels(bm, &view) && EncodeView(view, out);
}

bool WriteBitmapPng(HBITMAP bm, const std::string& path) {
    std::string data;
    return EncodeBitmapPng(bm, &data) && WriteFile(path, data);
}

}  // namespace win
