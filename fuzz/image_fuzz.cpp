// Pictures from outside (downloads and their cached copies): any bytes decode as a picture within
// the limits or as nothing, and a decoded picture survives the PNG round trip of the download
// cache unchanged.
//
// Invariants: no crash and no memory error; a failed decode leaves the image empty; a decoded
// one is 1 to Image::kMaxSide pixels on a side within Image::kMaxPixelBytes, holds width x height
// x 4 bytes, and its PNG encoding decodes to the same pixels.

#include <cstring>
#include <string>

#include "engine/media/image.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Image image;
    if (!image.initWithImageData(data, size)) {
        TL_FUZZ_CHECK(image.isEmpty() && image.getWidth() == 0 && image.getHeight() == 0 &&
                          image.getData() == nullptr,
                      "a failed decode left a picture behind");
        return 0;
    }
    const int width = image.getWidth();
    const int height = image.getHeight();
    TL_FUZZ_CHECK(width >= 1 && height >= 1 && width <= eng::Image::kMaxSide &&
                      height <= eng::Image::kMaxSide,
                  "a picture of " + std::to_string(width) + " x " + std::to_string(height));
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    TL_FUZZ_CHECK(image.getDataLen() == bytes && bytes <= eng::Image::kMaxPixelBytes,
                  "pixel data of " + std::to_string(image.getDataLen()) + " bytes");
    TL_FUZZ_CHECK(image.getFormat() == eng::Image::Format::PNG ||
                      image.getFormat() == eng::Image::Format::JPEG,
                  "decoded bytes of no known format");
    TL_FUZZ_CHECK(image.getFormat() == eng::Image::Format::PNG || !image.hasAlpha(),
                  "a JPEG with alpha");

    const std::string png = image.encodePng();
    TL_FUZZ_CHECK(!png.empty(), "a decoded picture could not be written as PNG");
    eng::Image again;
    TL_FUZZ_CHECK(again.initWithImageData(png), "the written PNG does not decode");
    TL_FUZZ_CHECK(again.getWidth() == width && again.getHeight() == height &&
                      std::memcmp(again.getData(), image.getData(), bytes) == 0,
                  "the PNG round trip changed the pixels");
    return 0;
}
