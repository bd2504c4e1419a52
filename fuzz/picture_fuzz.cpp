// The picture decoders behind the Image IC over any file: BMP and JPEG
// directly and by signature. A picture comes out whole or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ole/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    win::ole::DecodedPicture picture;
    auto check = [&](bool ok) {
        if (!ok) return;
        const bool sane =
            picture.width > 0 && picture.height > 0 && picture.width <= win::ole::kMaxPictureSide &&
            picture.height <= win::ole::kMaxPictureSide &&
            static_cast<std::int64_t>(picture.width) * picture.height <=
                win::ole::kMaxPicturePixels &&
            picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height;
        if (!sane) std::abort();
    };
    check(win::ole::DecodePicture(data, size, &picture));
    check(win::ole::DecodeBmp(data, size, &picture));
    check(win::ole::DecodeJpeg(data, size, &picture));
    return 0;
}
