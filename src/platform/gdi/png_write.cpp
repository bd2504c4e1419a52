// PNG output of bitmaps and pixel views (libpng), opaque 8-bit RGB.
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

// libpng reports errors by longjmp; nothing here owns resources across it
// but the png structures, which are released on both paths.
bool EncodeRows(const PixelView& view, std::vector<png_byte>* row, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToString, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width),
                 static_cast<png_uint_32>(view.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < view.height; ++y) {
        const std::uint32_t* src = view.row(y);
        png_byte* dst = row->data();
        for (int x = 0; x < view.width; ++x) {
            const std::uint32_t p = src[x];
            *dst++ = static_cast<png_byte>((p >> 16) & 0xFF);
            *dst++ = static_cast<png_byte>((p >> 8) & 0xFF);
            *dst++ = static_cast<png_byte>(p & 0xFF);
        }
        png_write_row(png, row->data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodeView(const PixelView& view, std::string* out) {
    if (!out || !view.pixels || view.width <= 0 || view.height <= 0 ||
        view.width > kMaxBitmapSide || view.height > kMaxBitmapSide) {
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(view.width) * 3);
    std::string data;
    if (!EncodeRows(view, &row, &data)) return false;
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
