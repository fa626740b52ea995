#include "engine/media/image.h"

#include <climits>
#include <cstring>
#include <memory>

#include "engine/base/file_utils.h"
#include "engine/media/media_log.h"

// The decoder and encoder are stb's single-file libraries (Debian's libstb-dev), built here with
// the two formats the game ships and no stdio: bytes always come through FileUtils.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace eng {

static_assert(Image::kMaxSide == STBI_MAX_DIMENSIONS);

namespace {

constexpr unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegMagic[3] = {0xff, 0xd8, 0xff};

Image::Format sniff(const unsigned char* data, std::size_t length) {
    if (length >= sizeof kPngMagic && std::memcmp(data, kPngMagic, sizeof kPngMagic) == 0) {
        return Image::Format::PNG;
    }
    if (length >= sizeof kJpegMagic && std::memcmp(data, kJpegMagic, sizeof kJpegMagic) == 0) {
        return Image::Format::JPEG;
    }
    return Image::Format::NONE;
}

struct StbiDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

bool anyTransparent(const std::vector<unsigned char>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Image::clear() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    hasAlpha_ = false;
    format_ = Format::NONE;
    filePath_.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        logMedia("image \"" + path + "\": no such file");
        return false;
    }
    std::string bytes;
    if (!FileUtils::getInstance()->getContentsFromFile(fullPath, bytes)) {
        logMedia("image \"" + path + "\": cannot be read");
        return false;
    }
    if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                "image \"" + path + "\"")) {
        return false;
    }
    filePath_ = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t length) {
    clear();
    return decode(data, length, "image data");
}

bool Image::initWithImageData(std::string_view bytes) {
    return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::decode(const unsigned char* data, std::size_t length, const std::string& source) {
    if (!data || length == 0) {
        logMedia(source + ": empty");
        return false;
    }
    const Format format = sniff(data, length);
    if (format == Format::NONE) {
        logMedia(source + ": not a PNG or JPEG picture");
        return false;
    }
    if (length > static_cast<std::size_t>(INT_MAX)) {
        logMedia(source + ": too large");
        return false;
    }
    const int size = static_cast<int>(length);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
        // stb refuses a side above the largest accepted one already while reading the header.
        logMedia(source + ": unreadable header or more than " + std::to_string(kMaxSide) +
                 " pixels on a side (" + stbi_failure_reason() + ")");
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logMedia(source + ": " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels is outside 1 to " + std::to_string(kMaxSide) + " on a side");
        return false;
    }
    std::unique_ptr<stbi_uc, StbiDeleter> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4));
    if (!pixels) {
        logMedia(source + ": corrupt (" + stbi_failure_reason() + ")");
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    pixels_.assign(pixels.get(), pixels.get() + bytes);
    width_ = width;
    height_ = height;
    format_ = format;
    hasAlpha_ =
        format == Format::PNG && (channels == 2 || channels == 4 || anyTransparent(pixels_));
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, std::size_t length, int width, int height) {
    clear();
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logMedia("raw image: " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels refused");
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (length < bytes) {
        logMedia("raw image: " + std::to_string(length) + " bytes for " + std::to_string(width) +
                 " x " + std::to_string(height) + " pixels");
        return false;
    }
    pixels_.assign(rgba, rgba + bytes);
    width_ = width;
    height_ = height;
    format_ = Format::RAW;
    hasAlpha_ = anyTransparent(pixels_);
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return initWithRawData(rgba, 0, width, height);  // refused, with its log line
    }
    return initWithRawData(rgba, static_cast<std::size_t>(width) * height * 4, width, height);
}

std::uint32_t Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const unsigned char* p =
        pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)) *
                             4;
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

std::string Image::encodePng() const {
    std::string out;
    if (pixels_.empty()) {
        return out;
    }
    if (!stbi_write_png_to_func(&appendBytes, &out, width_, height_, 4, pixels_.data(),
                                width_ * 4)) {
        out.clear();
    }
    return out;
}

bool Image::saveToFile(const std::string& fullPath) const {
    if (pixels_.empty()) {
        logMedia("image not saved to \"" + fullPath + "\": the image is empty");
        return false;
    }
    const std::string png = encodePng();
    if (png.empty()) {
        logMedia("image not saved to \"" + fullPath + "\": PNG encoding failed");
        return false;
    }
    if (!FileUtils::getInstance()->writeStringToFile(png, fullPath)) {
        logMedia("image not saved to \"" + fullPath + "\": the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace eng
