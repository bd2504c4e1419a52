// PNG output of bitmaps and pixel views (libpng): the project's one PNG
// encoder, for files, the clipboard and the web view.
#include <png.h>

#include <csetjmp>
#include <cstdio>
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

// libpng reports errors by longjmp; nothing here owns resources across it
// but the png structures (released on both paths) and the row buffer, made
// before the jump point.
bool AppendPixelsPng(const PixelView& pixels, const RECT& rect, HRGN region, PngEffort effort,
                     std::string* out) {
    if (!out || !pixels.pixels || rect.left < 0 || rect.top < 0 || rect.right > pixels.width ||
        rect.bottom > pixels.height || rect.right <= rect.left || rect.bottom <= rect.top ||
        rect.right - rect.left > kMaxBitmapSide || rect.bottom - rect.top > kMaxBitmapSide)
        return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<png_byte> row(region ? static_cast<std::size_t>(width) * 4 : 0);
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
    if (effort == PngEffort::kFast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 region ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (region) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            const std::uint32_t* src = pixels.row(y) + rect.left;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = src[x];
                png_byte* d = &row[static_cast<std::size_t>(x) * 4];
                d[0] = static_cast<png_byte>(p >> 16);
                d[1] = static_cast<png_byte>(p >> 8);
                d[2] = static_cast<png_byte>(p);
                d[3] = PtInRegion(region, rect.left + x, y) ? 255 : 0;
            }
            png_write_row(png, row.data());
        }
    } else {
        // The pixels' B, G, R, 0 bytes go in as they are.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = rect.top; y < rect.bottom; ++y)
            png_write_row(png, reinterpret_cast<png_bytep>(pixels.row(y) + rect.left));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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
