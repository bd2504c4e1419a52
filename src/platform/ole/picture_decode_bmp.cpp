#include <cstdlib>
#include <utility>

#include "platform/ole/picture_decode.h"

namespace win::ole {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Little-endian reads inside [data, data + size); false past the end.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool U16(std::size_t at, std::uint32_t* v) const {
        if (at > size_ || size_ - at < 2) return false;
        *v = data_[at] | data_[at + 1] << 8;
        return true;
    }
    bool U32(std::size_t at, std::uint32_t* v) const {
        if (at > size_ || size_ - at < 4) return false;
        *v = static_cast<std::uint32_t>(data_[at]) | data_[at + 1] << 8 | data_[at + 2] << 16 |
             static_cast<std::uint32_t>(data_[at + 3]) << 24;
        return true;
    }
    bool Has(std::size_t at, std::size_t n) const { return at <= size_ && size_ - at >= n; }
    const std::uint8_t* At(std::size_t at) const { return data_ + at; }
    std::size_t size() const { return size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A channel given by a bit mask, scaled to 0..255.
struct Field {
    int shift = 0;
    std::uint32_t max = 0;  // mask >> shift
    explicit Field(std::uint32_t mask = 0) {
        if (!mask) return;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        max = mask;
    }
    std::uint32_t Get(std::uint32_t px) const {
        if (!max) return 0;
        return static_cast<std::uint32_t>((std::uint64_t{(px >> shift) & max} * 255 + max / 2) /
                                          max);
    }
};

struct Header {
    std::int64_t width = 0, height = 0;  // height < 0: rows from the top
    std::uint32_t bits = 0, compression = kRgb;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    Field red, green, blue;
};

bool ReadHeader(const Reader& r, Header* h, std::size_t* dataOffset) {
    std::uint32_t magic, offBits, headerSize;
    if (!r.U16(0, &magic) || magic != 0x4D42 || !r.U32(10, &offBits) || !r.U32(14, &headerSize))
        return false;
    *dataOffset = offBits;
    std::size_t paletteAt = 14 + std::size_t{headerSize};
    std::uint32_t colours = 0;
    int entrySize = 4;
    if (headerSize == 12) {  // core header
        std::uint32_t w, hh, planes, bits;
        if (!r.U16(18, &w) || !r.U16(20, &hh) || !r.U16(22, &planes) || !r.U16(24, &bits))
            return false;
        h->width = w;
        h->height = hh;
        h->bits = bits;
        entrySize = 3;
    } else if (headerSize >= 40) {
        std::uint32_t w, hh, planes, bits, compression, used;
        if (!r.U32(18, &w) || !r.U32(22, &hh) || !r.U16(26, &planes) || !r.U16(28, &bits) ||
            !r.U32(30, &compression) || !r.U32(46, &used))
            return false;
        h->width = static_cast<std::int32_t>(w);
        h->height = static_cast<std::int32_t>(hh);
        h->bits = bits;
        h->compression = compression;
        colours = used;
        if (compression == kBitFields) {
            // The masks follow a plain info header, or are part of a longer one.
            std::size_t masksAt = 14 + 40;
            std::uint32_t rm, gm, bm;
            if (!r.U32(masksAt, &rm) || !r.U32(masksAt + 4, &gm) || !r.U32(masksAt + 8, &bm))
                return false;
            h->red = Field(rm);
            h->green = Field(gm);
            h->blue = Field(bm);
            if (headerSize == 40) paletteAt += 12;
        }
    } else {
        return false;
    }
    if (h->compression > kBitFields) return false;  // JPEG or PNG inside: not here
    if (h->bits <= 8 && h->compression != kRgb && h->compression != kRle8 &&
        h->compression != kRle4)
        return false;
    if (h->width <= 0 || h->height == 0 || h->width > kMaxPictureSide ||
        std::abs(h->height) > kMaxPictureSide || h->width * std::abs(h->height) > kMaxPicturePixels)
        return false;
    if (h->bits <= 8) {
        if (h->bits != 1 && h->bits != 4 && h->bits != 8) return false;
        const std::uint32_t full = 1u << h->bits;
        if (colours == 0 || colours > full) colours = full;
        h->palette.assign(full, 0);  // indices past the table read as black
        for (std::uint32_t i = 0; i < colours; ++i) {
            std::size_t at = paletteAt + std::size_t{i} * entrySize;
            if (!r.Has(at, 3)) break;
            const std::uint8_t* p = r.At(at);
            h->palette[i] = std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
        }
    } else if (h->compression == kRgb) {
        if (h->bits == 16) {
            h->red = Field(0x7C00);
            h->green = Field(0x03E0);
            h->blue = Field(0x001F);
        } else if (h->bits != 24 && h->bits != 32) {
            return false;
        }
    } else if (h->compression != kBitFields || (h->bits != 16 && h->bits != 32)) {
        return false;
    }
    if (h->compression == kRle8 && h->bits != 8) return false;
    if (h->compression == kRle4 && h->bits != 4) return false;
    return true;
}

// Row y of the file (in file order) is row `Target(y)` of the picture.
int Target(const Header& h, int y) {
    return h.height < 0 ? y : static_cast<int>(h.height) - 1 - y;
}

bool DecodeRows(const Reader& r, const Header& h, std::size_t at, DecodedPicture* out) {
    const std::int64_t stride = (h.width * h.bits + 31) / 32 * 4;
    const int rows = static_cast<int>(std::abs(h.height));
    if (!r.Has(at, static_cast<std::size_t>(stride) * rows)) return false;
    const int w = static_cast<int>(h.width);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* src = r.At(at + static_cast<std::size_t>(stride) * y);
        std::uint32_t* dst = &out->pixels[static_cast<std::size_t>(Target(h, y)) * w];
        for (int x = 0; x < w; ++x) {
            std::uint32_t px;
            switch (h.bits) {
                case 1:
                    px = h.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    px = h.palette[(src[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
                    break;
                case 8:
                    px = h.palette[src[x]];
                    break;
                case 16: {
                    std::uint32_t v = src[2 * x] | src[2 * x + 1] << 8;
                    px = h.red.Get(v) << 16 | h.green.Get(v) << 8 | h.blue.Get(v);
                    break;
                }
                case 24:
                    px = std::uint32_t{src[3 * x + 2]} << 16 | std::uint32_t{src[3 * x + 1]} << 8 |
                         src[3 * x];
                    break;
                default: {
                    const std::uint8_t* p = src + 4 * x;
                    std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
                    px = h.compression == kBitFields
                             ? h.red.Get(v) << 16 | h.green.Get(v) << 8 | h.blue.Get(v)
                             : v & 0xFFFFFF;
                }
            }
            dst[x] = px;
        }
    }
    return true;
}

// Run-length coded 8- or 4-bit rows; pixels the codes skip stay black.
bool DecodeRle(const Reader& r, const Header& h, std::size_t at, DecodedPicture* out) {
    const int w = static_cast<int>(h.width), rows = static_cast<int>(std::abs(h.height));
    const bool four = h.compression == kRle4;
    int x = 0, y = 0;
    auto put = [&](std::uint32_t index) {
        if (x < w && y < rows)
            out->pixels[static_cast<std::size_t>(Target(h, y)) * w + x] = h.palette[index];
        ++x;
    };
    std::size_t p = at;
    while (r.Has(p, 2) && y < rows) {
        const std::uint8_t count = *r.At(p), value = *r.At(p + 1);
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(four ? (i & 1 ? value & 15 : value >> 4) : value);
        } else if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            return true;
        } else if (value == 2) {  // move
            if (!r.Has(p, 2)) return false;
            x += *r.At(p);
            y += *r.At(p + 1);
            p += 2;
        } else {  // `value` literal pixels, padded to a word
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (!r.Has(p, bytes)) return false;
            for (int i = 0; i < value; ++i) {
                const std::uint8_t b = *r.At(p + (four ? i / 2 : i));
                put(four ? (i & 1 ? b & 15 : b >> 4) : b);
            }
            p += bytes + (bytes & 1);
        }
    }
    return true;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedPicture* out) {
    if (!data || !out) return false;
    Reader r(data, size);
    Header h;
    std::size_t at = 0;
    if (!ReadHeader(r, &h, &at) || at >= size) return false;
    DecodedPicture picture;
    picture.width = static_cast<int>(h.width);
    picture.height = static_cast<int>(std::abs(h.height));
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    const bool ok = h.compression == kRle8 || h.compression == kRle4
                        ? DecodeRle(r, h, at, &picture)
                        : DecodeRows(r, h, at, &picture);
    if (!ok) return false;
    *out = std::move(picture);
    return true;
}

bool DecodePicture(const std::uint8_t* data, std::size_t size, DecodedPicture* out) {
    if (!data || size < 2) return false;
    if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out);
    if (data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, size, out);
    return false;
}

}  // namespace win::ole
