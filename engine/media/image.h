#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A picture in memory: 8-bit RGBA pixels, rows from the top, straight (not premultiplied) alpha.
//
// Pictures come from PNG or JPEG bytes (a file found through the asset search paths, or bytes in
// memory, such as a download) or from raw RGBA pixels, and are written back as PNG. Whatever the
// source holds (grey, palette, 16-bit channels, no alpha) is converted to RGBA8.
//
// A file or byte string that is missing, empty, not a PNG or JPEG, cut short or corrupt, or that
// declares more than kMaxSide pixels on a side or more than kMaxPixelBytes of pixels, loads as
// nothing: the init call returns false, logs one line saying which file and why, and leaves the
// image empty (0 x 0, no data). The limits are checked against the header before any picture
// memory is taken, so a few hostile bytes cannot make the decoder ask for gigabytes.
//
// An Image is a plain value: copy it, move it, or keep it in a smart pointer.
class Image {
  public:
    enum class Format { NONE, PNG, JPEG, RAW };

    // The largest width or height accepted (a 4-byte pixel picture of 8192 x 8192 is 256 MiB),
    // so that a few bytes declaring a giant picture cannot exhaust memory.
    static constexpr int kMaxSide = 8192;
    // The most pixel memory a decoded picture may take (4096 x 4096, or 8192 x 2048, RGBA); the
    // largest texture the game ships is far below it.
    static constexpr std::size_t kMaxPixelBytes = std::size_t{64} << 20;
    // The most a single block of a decoder's own memory may take (a PNG chunk's buffer: text,
    // colour profile, unknown kinds), and the most all of its blocks together may take besides
    // the pixels.
    static constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxDecoderBytes = std::size_t{16} << 20;

    Image() = default;

    // Decodes the file found through FileUtils' lookup (or an absolute path).
    bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes.
    bool initWithImageData(const unsigned char* data, std::size_t length);
    bool initWithImageData(std::string_view bytes);
    // Takes `width` x `height` RGBA8 pixels, rows from the top, straight alpha; `length` must be
    // at least width * height * 4 (only that many bytes are read).
    bool initWithRawData(const unsigned char* rgba, std::size_t length, int width, int height);
    // The same for a buffer the caller knows to hold width * height * 4 bytes.
    bool initWithRawData(const unsigned char* rgba, int width, int height);

    bool isEmpty() const { return pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // width * height * 4 bytes of RGBA; null when empty.
    const unsigned char* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    std::size_t getDataLen() const { return pixels_.size(); }
    // The pixel at (x, y) from the top left as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t getPixel(int x, int y) const;

    // Whether the picture carries transparency: a PNG with an alpha channel or transparent
    // palette entries; raw pixels when any alpha is below 255; never a JPEG.
    bool hasAlpha() const { return hasAlpha_; }
    Format getFormat() const { return format_; }
    // The file the picture was read from as found by the lookup; empty for bytes and raw data.
    const std::string& getFilePath() const { return filePath_; }

    // The picture as PNG bytes (RGBA); empty for an empty picture.
    std::string encodePng() const;
    // Writes the picture as a PNG file at the full path, whatever its extension, replacing the
    // file atomically. False (with a log line) for an empty picture or when the write fails.
    bool saveToFile(const std::string& fullPath) const;

  private:
    bool decode(const unsigned char* data, std::size_t length, const std::string& source);
    void clear();

    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
    bool hasAlpha_ = false;
    Format format_ = Format::NONE;
    std::string filePath_;
};

}  // namespace eng
