// PNG output, checked by reading the files back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/gdi/surface.h"

namespace {

using core_test::Surface;
using namespace win;

struct Image {
    int width = 0;
    int height = 0;
    int colorType = -1;
    int bitDepth = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];  // 0xRRGGBB
    }
};

bool Decode(const std::string& data, Image* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return false;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->colorType =
        (image.format & PNG_FORMAT_FLAG_COLOR) ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    out->bitDepth = 8;
    const bool hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGB;
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr);
    return ok && !hadAlpha;
}

std::string ReadFile(const std::string& path) {
    std::string data;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
        std::fclose(f);
    }
    return data;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("velmora_png_") + name)).string();
}

// A bitmap with distinct corners and a gradient row, as 0xRRGGBB pixels.
void Paint(Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.bits()[y * s.width() + x] = (x * 7) << 16 | (y * 11) << 8 | 0x40;
    s.bits()[0] = 0xFF0000;
    s.bits()[s.width() - 1] = 0x00FF00;
    s.bits()[(s.height() - 1) * s.width()] = 0x0000FF;
}

TEST(PngWrite, BitmapRoundTripsAsOpaqueRgb) {
    Surface s(33, 17);
    Paint(s);
    s.bits()[5] = 0xAB123456;  // the unused high byte must not become alpha
    const std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(WriteBitmapPng(s.bitmap(), path));
    Image img;
    ASSERT_TRUE(Decode(ReadFile(path), &img));
    EXPECT_EQ(img.width, 33);
    EXPECT_EQ(img.height, 17);
    EXPECT_EQ(img.colorType, PNG_COLOR_TYPE_RGB);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(img.At(x, y), s.bits()[y * 33 + x] & 0xFFFFFF) << x << "," << y;
    std::filesystem::remove(path);
}

TEST(PngWrite, EncodedBitmapMatchesTheFile) {
    Surface s(8, 8);
    Paint(s);
    std::string encoded;
    ASSERT_TRUE(EncodeBitmapPng(s.bitmap(), &encoded));
    ASSERT_GT(encoded.size(), 8u);
    EXPECT_EQ(encoded.substr(1, 3), "PNG");
    Image img;
    ASSERT_TRUE(Decode(encoded, &img));
    EXPECT_EQ(img.At(0, 0), 0xFF0000u);
    EXPECT_EQ(img.At(7, 0), 0x00FF00u);
    EXPECT_EQ(img.At(0, 7), 0x0000FFu);
}

TEST(PngWrite, BottomUpDibIsWrittenTopRowFirst) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 3;  // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib);
    auto* p = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < 12; ++i) p[i] = 0x000000;
    p[0] = 0xFFFFFF;  // first stored row: the bottom row
    std::string encoded;
    ASSERT_TRUE(EncodeBitmapPng(dib, &encoded));
    Image img;
    ASSERT_TRUE(Decode(encoded, &img));
    EXPECT_EQ(img.At(0, 2), 0xFFFFFFu);
    EXPECT_EQ(img.At(0, 0), 0x000000u);
    DeleteObject(dib);
}

TEST(PngWrite, PixelViewWithStrideWritesOnlyTheView) {
    std::vector<std::uint32_t> pixels(10 * 4, 0x111111);
    for (int y = 0; y < 4; ++y) pixels[y * 10 + 1] = 0x00FF00 + y;
    PixelView view{pixels.data() + 1, 3, 4, 10};  // columns 1..3 of a 10-wide buffer
    const std::string path = TempPath("view.png");
    ASSERT_TRUE(WritePixelsPng(view, path));
    Image img;
    ASSERT_TRUE(Decode(ReadFile(path), &img));
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(img.At(0, y), 0x00FF00u + y);
    EXPECT_EQ(img.At(2, 3), 0x111111u);
    std::filesystem::remove(path);
}

TEST(PngWrite, BadInputFailsAndWritesNothing) {
    std::string out = "unchanged";
    EXPECT_FALSE(EncodeBitmapPng(reinterpret_cast<HBITMAP>(0x5555), &out));
    EXPECT_EQ(out, "unchanged");
    Surface s(4, 4);
    EXPECT_FALSE(EncodeBitmapPng(s.bitmap(), nullptr));
    EXPECT_FALSE(WriteBitmapPng(s.bitmap(), "/nonexistent-dir/x.png"));
    EXPECT_FALSE(WriteBitmapPng(reinterpret_cast<HBITMAP>(0x5555), TempPath("bad.png")));
    EXPECT_FALSE(std::filesystem::exists(TempPath("bad.png")));
    std::uint32_t one = 0;
    EXPECT_FALSE(WritePixelsPng(PixelView{nullptr, 4, 4, 4}, TempPath("null.png")));
    EXPECT_FALSE(WritePixelsPng(PixelView{&one, 0, 1, 1}, TempPath("empty.png")));
    EXPECT_FALSE(WritePixelsPng(PixelView{&one, 1, -1, 1}, TempPath("negative.png")));
    EXPECT_FALSE(std::filesystem::exists(TempPath("empty.png")));
}

}  // namespace

namespace {

// RGBA pixels (0xAARRGGBB) of the PNG that starts at `offset` of data.
std::vector<std::uint32_t> DecodeRgba(const std::string& data, std::size_t offset, int* w, int* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data() + offset, data.size() - offset))
        return {};
    image.format = PNG_FORMAT_BGRA;
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(*w) * *h);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

}  // namespace

// The encoder the web view's updates use: a part of the pixels, appended
// after what *out holds, opaque or transparent outside a region, at either
// effort the same pixels; a part outside the pixels appends nothing.
TEST(PngWrite, AppendsAPartOpaqueOrTransparentOutsideARegion) {
    std::vector<std::uint32_t> pixels(8 * 6);
    for (int i = 0; i < 8 * 6; ++i) pixels[i] = 0x102030u + static_cast<std::uint32_t>(i);
    const PixelView view{pixels.data(), 8, 6, 8};
    const RECT part{2, 1, 7, 5};
    HRGN region = CreateRectRgn(3, 2, 5, 4);  // pixel coordinates
    for (PngEffort effort : {PngEffort::kSmall, PngEffort::kFast}) {
        for (HRGN shape : {HRGN{nullptr}, region}) {
            std::string out = "head";
            ASSERT_TRUE(AppendPixelsPng(view, part, shape, effort, &out));
            ASSERT_EQ(out.substr(0, 4), "head");
            int w = 0, h = 0;
            const std::vector<std::uint32_t> got = DecodeRgba(out, 4, &w, &h);
            ASSERT_EQ(w, 5);
            ASSERT_EQ(h, 4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = part.left + x, py = part.top + y;
                    const bool inside = !shape || (px >= 3 && px < 5 && py >= 2 && py < 4);
                    const std::uint32_t want =
                        (inside ? 0xFF000000u : 0u) | pixels[static_cast<std::size_t>(py) * 8 + px];
                    EXPECT_EQ(got[static_cast<std::size_t>(y) * w + x], want)
                        << x << "," << y << (shape ? " shaped" : " opaque");
                }
        }
    }
    for (const RECT& bad :
         {RECT{0, 0, 9, 6}, RECT{-1, 0, 2, 2}, RECT{3, 3, 3, 5}, RECT{0, 6, 8, 7}}) {
        std::string out = "head";
        EXPECT_FALSE(AppendPixelsPng(view, bad, nullptr, PngEffort::kFast, &out));
        EXPECT_EQ(out, "head");
    }
    DeleteObject(region);
}
