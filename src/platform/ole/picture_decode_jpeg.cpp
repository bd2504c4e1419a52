#include <csetjmp>
#include <cstdio>
#include <utility>

#include <jpeglib.h>

#include "platform/ole/picture_decode.h"

namespace win::ole {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decoder, which gives up on the picture.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void Quiet(j_common_ptr, int) {}  // warnings are not shown

// Everything that lives across the jump is set up before it, in plain
// storage that the jump leaves alone.
struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    std::vector<std::uint8_t> row;
};

bool Run(Decoder& d, const std::uint8_t* data, std::size_t size, DecodedPicture* out) {
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&d.info);
    const std::int64_t w = d.info.output_width, h = d.info.output_height;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        return false;
    jpeg_start_decompress(&d.info);
    const int channels = d.info.output_components;
    if ((cmyk && channels != 4) || (!cmyk && channels != 3)) return false;
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->pixels.assign(static_cast<std::size_t>(w * h), 0);
    d.row.resize(static_cast<std::size_t>(w) * channels);
    // Adobe writes CMYK inverted; plain CMYK is taken as it comes.
    const bool inverted = d.info.saw_Adobe_marker;
    while (d.info.output_scanline < d.info.output_height) {
        const std::size_t y = d.info.output_scanline;
        JSAMPROW rows[1] = {d.row.data()};
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) break;
        std::uint32_t* dst = &out->pixels[y * static_cast<std::size_t>(w)];
        for (std::int64_t x = 0; x < w; ++x) {
            const std::uint8_t* p = &d.row[static_cast<std::size_t>(x) * channels];
            std::uint32_t r, g, b;
            if (cmyk) {
                std::uint32_t c = p[0], m = p[1], yy = p[2], k = p[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                r = c * k / 255;
                g = m * k / 255;
                b = yy * k / 255;
            } else {
                r = p[0];
                g = p[1];
                b = p[2];
            }
            dst[x] = r << 16 | g << 8 | b;
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedPicture* out) {
    if (!data || !out || size == 0) return false;
    Decoder d;
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = OnError;
    d.errors.base.emit_message = Quiet;
    DecodedPicture picture;
    volatile bool ok = false;  // set after the jump point, read after a jump
    if (setjmp(d.errors.jump) == 0) {
        jpeg_create_decompress(&d.info);
        ok = Run(d, data, size, &picture);
    }
    jpeg_destroy_decompress(&d.info);
    if (!ok) return false;
    *out = std::move(picture);
    return true;
}

}  // namespace win::ole
