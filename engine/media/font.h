#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/media/image.h"

namespace eng {

enum class TextAlignment { LEFT, CENTER, RIGHT };

// One line of a laid-out text run.
struct TextLineMetrics {
    std::size_t begin = 0;   // byte offset of the line's first character in the text
    std::size_t length = 0;  // bytes of the line, without its line break or the spaces a wrap ate
    float x = 0.0f;          // left end of the line in the box, after alignment
    float width = 0.0f;      // advance width of the line
    float baseline = 0.0f;   // distance of the line's baseline from the top of the box
};

// The laid-out size of a text run, in pixels, y down from the top of its box.
struct TextMetrics {
    float width = 0.0f;   // the box: the wrap width when wrapping, else the widest line
    float height = 0.0f;  // number of lines * lineHeight
    float lineHeight = 0.0f;
    float ascender = 0.0f;   // above the baseline
    float descender = 0.0f;  // below the baseline (positive)
    std::vector<TextLineMetrics> lines;
};

// A TrueType (or OpenType) font read through FreeType, used at any pixel size.
//
// Text is UTF-8 (bad sequences show as U+FFFD); "\n" starts a new line ("\r" is ignored). With a
// positive maximum width, lines wrap greedily at spaces; a word wider than the box is broken
// between characters; the spaces at a wrap belong to no line. Lines are placed lineHeight apart
// (the font's own line spacing at the size) and aligned left, centred or right in the box.
// Characters the font lacks show its missing-glyph box.
//
// Rendering gives an RGBA image of the box (whole pixels, rounded up) with white glyphs whose
// alpha is FreeType's anti-aliased coverage, to be tinted when drawn. The glyphs of each size are
// cached once rasterised.
//
// Sizes run from 1 to kMaxPixelSize pixels; a size outside that is refused (empty metrics, empty
// image, a log line), and so is a render whose box exceeds Image::kMaxSide.
//
// Safe to use from several threads (calls on one font take turns).
class Font {
  public:
    static constexpr int kMaxPixelSize = 512;

    // Null (with a log line) when the file is missing or is no font FreeType can read. The path
    // is looked up through FileUtils (absolute paths as they are).
    static std::shared_ptr<Font> loadFromFile(const std::string& path);
    // `name` only labels the font in log lines.
    static std::shared_ptr<Font> loadFromBytes(std::string bytes, const std::string& name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& getName() const { return name_; }
    std::string getFamilyName() const;

    TextMetrics measure(std::string_view text, int pixelSize, float maxWidth = 0.0f,
                        TextAlignment alignment = TextAlignment::LEFT);
    // The text's box as an image (empty for an empty text or a refused size).
    Image render(std::string_view text, int pixelSize, float maxWidth = 0.0f,
                 TextAlignment alignment = TextAlignment::LEFT);

    // Glyphs rasterised so far, all sizes together.
    std::size_t getCachedGlyphCount() const;

  private:
    struct Glyph;
    struct Face;

    Font(std::string name, std::unique_ptr<Face> face);
    bool selectSize(int pixelSize);
    const Glyph* glyph(char32_t codePoint, int pixelSize);
    TextMetrics layout(std::string_view text, int pixelSize, float maxWidth,
                       TextAlignment alignment);
    float kerning(const Glyph* left, const Glyph* right) const;

    std::string name_;
    std::unique_ptr<Face> face_;
    mutable std::mutex mutex_;
    int currentSize_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace eng
