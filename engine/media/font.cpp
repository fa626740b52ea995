/*
 * Turns UTF-8 text into line metrics and tintable images by way of FreeType. Loading builds a Face
 * that owns the library handle, the face and the font's bytes together, and hands it to a Font.
 * Measuring and rendering both take the font's mutex and then run layout, so an image has its
 * lines where the metrics say. The private helpers share the selected size, FreeType's glyph slot
 * and the glyph cache without locking, so they must run with the mutex held. Glyph pointers last
 * until a later layout empties the cache.
 */
#include "engine/media/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>

#include "engine/base/file_utils.h"
#include "engine/base/utf8.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

// The glyph cache is emptied before a call when it holds more than this many glyphs (a few
// thousand cover every character of the game's texts at several sizes).
constexpr std::size_t kMaxCachedGlyphs = 4096;

// Half a hundredth of a pixel of slack when a line is compared with the wrap width.
constexpr float kWidthTolerance = 0.005f;

// FreeType gives these lengths in fixed point with 6 fraction bits, so 64 units make a pixel: 96
// becomes 1.5.
float from26Dot6(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

std::string ftError(FT_Error error) {
    return "FreeType error " + std::to_string(error);
}

// offset and end are byte positions in the whole text, not in the decoded range, so layout can
// report them as line positions and render can decode the same bytes again.
struct CodePoint {
    char32_t value;
    std::size_t offset;
    std::size_t end;
};

// The code points of text[begin, end), "\r" dropped.
void decodeRange(std::string_view text, std::size_t begin, std::size_t end,
                 std::vector<CodePoint>& out) {
    out.clear();
    std::size_t i = begin;
    // Cutting the view at end keeps a sequence from being read on past the range, while positions
    // still count from the start of the text.
    const std::string_view range = text.substr(0, end);
    while (i < end) {
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(range, i);
        // A dropped "\r" still lies between the offsets of its neighbours, so a line's byte length
        // may cover it; render drops it again when it decodes the line.
        if (cp != U'\r') {
            out.push_back({cp, start, i});
        }
    }
}

}  // namespace

// The pixels are a copy, because the next FT_Load_Glyph on the face overwrites FreeType's own
// slot. A glyph without ink keeps its advance and has empty coverage.
struct Font::Glyph {
    FT_UInt index = 0;
    float advance = 0.0f;
    int left = 0;  // bitmap's left edge from the pen position
    int top = 0;   // bitmap's top edge above the baseline
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> coverage;  // width * rows, 0 to 255
};

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string bytes;  // FreeType reads the font from this memory for the face's whole life

    // The face goes before the library that made it, and both before bytes, which is destroyed
    // after this body has run. The null checks let a half-built Face from a failed load be
    // dropped.
    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

std::shared_ptr<Font> Font::loadFromFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        logMedia("font \"" + path + "\": no such file");
        return nullptr;
    }
    std::string bytes;
    if (!files->getContentsFromFile(fullPath, bytes)) {
        logMedia("font \"" + path + "\": cannot be read");
        return nullptr;
    }
    return loadFromBytes(std::move(bytes), fullPath);
}

std::shared_ptr<Font> Font::loadFromBytes(std::string bytes, const std::string& name) {
    auto face = std::make_unique<Face>();
    // The bytes reach their final place before FreeType gets their address. Face lives on the
    // heap, so passing its unique_ptr on to the Font moves only the pointer and the address stays
    // right.
    face->bytes = std::move(bytes);
    if (face->bytes.empty()) {
        logMedia("font \"" + name + "\": empty");
        return nullptr;
    }
    if (const FT_Error error = FT_Init_FreeType(&face->library)) {
        // Null keeps ~Face from closing a library that never started.
        face->library = nullptr;
        logMedia("font \"" + name + "\": FreeType cannot start (" + ftError(error) + ")");
        return nullptr;
    }
    const FT_Error error =
        FT_New_Memory_Face(face->library, reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                           static_cast<FT_Long>(face->bytes.size()), 0, &face->face);
    if (error) {
        face->face = nullptr;
        logMedia("font \"" + name + "\": not a font FreeType can read (" + ftError(error) + ")");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->face)) {
        logMedia("font \"" + name + "\": not a scalable (TrueType or OpenType) font");
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    // The constructor is private, which make_shared cannot get past.
    return std::shared_ptr<Font>(new Font(name, std::move(face)));
}

Font::Font(std::string name, std::unique_ptr<Face> face)
    : name_(std::move(name)), face_(std::move(face)) {}

// Defaulted here and not in the header, because destroying the unique_ptrs needs the complete Face
// and Glyph types.
Font::~Font() = default;

std::string Font::getFamilyName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return face_->face->family_name ? face_->face->family_name : "";
}

std::size_t Font::getCachedGlyphCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return glyphs_.size();
}

// Remembering the size saves setting it again for calls in a row at one size. After a refusal by
// FreeType currentSize_ becomes 0, which no accepted size equals, so the next call sets the size
// afresh.
bool Font::selectSize(int pixelSize) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
        logMedia("font \"" + name_ + "\": pixel size " + std::to_string(pixelSize) +
                 " is outside 1 to " + std::to_string(kMaxPixelSize));
        return false;
    }
    if (currentSize_ == pixelSize) {
        return true;
    }
    if (const FT_Error error =
            FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize))) {
        logMedia("font \"" + name_ + "\": size " + std::to_string(pixelSize) + " refused (" +
                 ftError(error) + ")");
        currentSize_ = 0;
        return false;
    }
    currentSize_ = pixelSize;
    return true;
}

// Rasterises at whatever size the face has now, so selectSize(pixelSize) must have succeeded
// first, or the glyph would be cached under the wrong size. The pointer survives later insertions,
// since the map holds the glyph through a unique_ptr; clearing the map ends it.
const Font::Glyph* Font::glyph(char32_t codePoint, int pixelSize) {
    // The size fills the high 32 bits and the character the low ones: "A" (0x41) at 24 pixels has
    // the key 0x1800000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second.get();
    }
    auto glyph = std::make_unique<Glyph>();
    FT_Face face = face_->face;
    glyph->index = FT_Get_Char_Index(face, codePoint);
    // A character the font lacks has index 0, which is the missing-glyph box itself. Any other
    // glyph that fails to load is replaced by glyph 0. A total failure is cached too, so it is not
    // tried again for every use.
    if (FT_Load_Glyph(face, glyph->index, FT_LOAD_RENDER) != 0 &&
        (glyph->index == 0 || FT_Load_Glyph(face, 0, FT_LOAD_RENDER) != 0)) {
        // Not even the missing-glyph box can be drawn: the character takes no room.
        return glyphs_.emplace(key, std::move(glyph)).first->second.get();
    }
    FT_GlyphSlot slot = face->glyph;
    glyph->advance = from26Dot6(slot->advance.x);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    FT_Bitmap converted;
    // An initialised bitmap may be given to FT_Bitmap_Done below even when nothing was converted
    // into it.
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* bitmap = &slot->bitmap;
    // The number of grey steps in the source. The branches below hold it to at least 2, so that
    // levels - 1 can be a divisor.
    int levels = 256;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY || bitmap->pitch < 0) {
        // Monochrome or upside-down bitmaps become 8-bit rows going down.
        if (FT_Bitmap_Convert(face_->library, bitmap, &converted, 1) == 0) {
            bitmap = &converted;
            levels = std::max(2, static_cast<int>(converted.num_grays));
        } else {
            bitmap = nullptr;
        }
    } else {
        levels = std::max(2, static_cast<int>(bitmap->num_grays));
    }
    if (bitmap && bitmap->buffer && bitmap->width > 0 && bitmap->rows > 0) {
        glyph->width = static_cast<int>(bitmap->width);
        glyph->rows = static_cast<int>(bitmap->rows);
        glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->rows);
        for (int row = 0; row < glyph->rows; ++row) {
            // Source rows lie pitch bytes apart, which may be more than the width; target rows are
            // packed without gaps.
            const unsigned char* source =
                bitmap->buffer + static_cast<std::ptrdiff_t>(row) * bitmap->pitch;
            unsigned char* target =
                glyph->coverage.data() + static_cast<std::size_t>(row) * glyph->width;
            for (int x = 0; x < glyph->width; ++x) {
                // Stretches the source's greys to 0 to 255: with 256 levels a value stays as it
                // is, with 2 levels a 1 becomes 1 * 255 / 1 = 255.
                target[x] =
                    static_cast<unsigned char>(std::min(255, source[x] * 255 / (levels - 1)));
            }
        }
    }
    FT_Bitmap_Done(face_->library, &converted);
    return glyphs_.emplace(key, std::move(glyph)).first->second.get();
}

// A null left glyph marks the start of a line, where there is no pair to kern. A failed lookup
// counts as no kerning. layout and render both ask here, so their pen positions agree.
float Font::kerning(const Glyph* left, const Glyph* right) const {
    if (!left || !FT_HAS_KERNING(face_->face)) {
        return 0.0f;
    }
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face_->face, left->index, right->index, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0.0f;
    }
    return from26Dot6(delta.x);
}

// Breaks the text into lines first and places them in a second pass, since alignment without
// wrapping needs the widest line. A refused size gives all-zero metrics; an empty text gives the
// vertical metrics but no lines and a box of zero size.
TextMetrics Font::layout(std::string_view text, int pixelSize, float maxWidth,
                         TextAlignment alignment) {
    TextMetrics metrics;
    if (!selectSize(pixelSize)) {
        return metrics;
    }
    // Emptied here, before any glyph pointer is collected. The pointers gathered below, and those
    // render takes afterwards, would dangle if the cache were cleared later in the call.
    if (glyphs_.size() > kMaxCachedGlyphs) {
        glyphs_.clear();
    }
    const FT_Size_Metrics& size = face_->face->size->metrics;
    metrics.lineHeight = std::ceil(from26Dot6(size.height));
    metrics.ascender = std::ceil(from26Dot6(size.ascender));
    // FreeType gives a descender below the baseline as negative: -330 units are about -5.16 pixels
    // and become 6.
    metrics.descender = std::ceil(-from26Dot6(size.descender));
    // Damaged vertical metrics (a negative ascender, a line of negative height) would give
    // boxes of negative size: such a font lines up from the baseline with lines of at least
    // the pixel size.
    metrics.ascender = std::max(metrics.ascender, 0.0f);
    metrics.descender = std::max(metrics.descender, 0.0f);
    if (!(metrics.lineHeight > 0.0f)) {
        metrics.lineHeight =
            std::max(metrics.ascender + metrics.descender, static_cast<float>(pixelSize));
    }
    if (text.empty()) {
        return metrics;
    }
    const bool wrap = maxWidth > 0.0f;  // false for NaN too
    std::vector<CodePoint> points;
    std::vector<const Glyph*> glyphs;
    std::size_t paragraphBegin = 0;
    while (true) {
        // A text that ends in "\n" gets an empty last line: for "a\n" the second round begins at
        // 2, the text's size, finds no break and adds a line of length 0.
        std::size_t paragraphEnd = text.find('\n', paragraphBegin);
        const bool last = paragraphEnd == std::string_view::npos;
        if (last) {
            paragraphEnd = text.size();
        }
        decodeRange(text, paragraphBegin, paragraphEnd, points);
        glyphs.clear();
        for (const CodePoint& point : points) {
            glyphs.push_back(glyph(point.value, pixelSize));
        }
        const std::size_t n = points.size();
        auto addLine = [&](std::size_t from, std::size_t to, float width) {
            TextLineMetrics line;
            line.begin = from < n ? points[from].offset : paragraphBegin;
            line.length = from < to ? points[to - 1].end - line.begin : 0;
            line.width = width;
            metrics.lines.push_back(line);
        };
        if (n == 0) {
            addLine(0, 0, 0.0f);
        }
        std::size_t start = 0;
        // Each round adds one line. With characters 10 wide, a space 5 wide, no kerning and a box
        // of 30, "ab cd" stops at "c", as 25 + 10 is over 30: the line is "ab", 20 wide, and the
        // next opens at "c". "abcd" has no space to break at and becomes "abc" and "d".
        while (start < n) {
            float pen = 0.0f;
            const Glyph* previous = nullptr;
            float inkWidth = 0.0f;  // width up to the last character that is not a space
            std::size_t inkEnd = start;
            std::size_t spaceStart = n;  // first space of the latest space run after ink
            float widthAtSpace = 0.0f;
            std::size_t i = start;
            for (; i < n; ++i) {
                const bool space = points[i].value == U' ';
                const float advance = kerning(previous, glyphs[i]) + glyphs[i]->advance;
                // A space may hang over the edge without ending the line. The test i > start gives
                // a line at least one character, so the loop moves on even in a box narrower than
                // a glyph.
                if (wrap && !space && i > start && pen + advance > maxWidth + kWidthTolerance) {
                    break;
                }
                // inkEnd equals i just after a visible character, so the first space of a run is
                // recorded and the rest are not. Spaces that open a line are no place to break.
                if (space && i > start && inkEnd == i) {
                    spaceStart = i;
                    widthAtSpace = pen;
                }
                pen += advance;
                previous = glyphs[i];
                if (!space) {
                    inkEnd = i + 1;
                    inkWidth = pen;
                }
            }
            if (i == n) {
                // The rest of the paragraph fits. A wrapped text's trailing spaces take no room.
                if (wrap) {
                    addLine(start, inkEnd, inkWidth);
                } else {
                    addLine(start, n, pen);
                }
                break;
            }
            std::size_t next = i;
            // The scan stopped early, so i is below n, and a spaceStart still at n means that no
            // break point was seen.
            if (spaceStart < i) {
                // Break at the last space run; the word after it opens the next line.
                addLine(start, spaceStart, widthAtSpace);
                next = spaceStart;
                while (next < n && points[next].value == U' ') {
                    ++next;
                }
            } else {
                // A word wider than the box: break between characters.
                addLine(start, inkEnd, inkWidth);
                next = i;
            }
            start = next;
        }
        if (last) {
            break;
        }
        paragraphBegin = paragraphEnd + 1;
    }
    float widest = 0.0f;
    for (const TextLineMetrics& line : metrics.lines) {
        widest = std::max(widest, line.width);
    }
    metrics.width = wrap ? maxWidth : widest;
    metrics.height = metrics.lineHeight * static_cast<float>(metrics.lines.size());
    for (std::size_t index = 0; index < metrics.lines.size(); ++index) {
        TextLineMetrics& line = metrics.lines[index];
        switch (alignment) {
            case TextAlignment::LEFT:
                line.x = 0.0f;
                break;
            case TextAlignment::CENTER:
                line.x = (metrics.width - line.width) / 2.0f;
                break;
            case TextAlignment::RIGHT:
                line.x = metrics.width - line.width;
                break;
        }
        // With a line height of 28 and an ascender of 23, the third line's baseline is at 2 * 28 +
        // 23 = 79.
        line.baseline = metrics.lineHeight * static_cast<float>(index) + metrics.ascender;
    }
    return metrics;
}

TextMetrics Font::measure(std::string_view text, int pixelSize, float maxWidth,
                          TextAlignment alignment) {
    std::lock_guard<std::mutex> lock(mutex_);
    return layout(text, pixelSize, maxWidth, alignment);
}

Image Font::render(std::string_view text, int pixelSize, float maxWidth, TextAlignment alignment) {
    std::lock_guard<std::mutex> lock(mutex_);
    Image image;
    // Calls layout and not measure, because measure would lock the mutex this thread already
    // holds.
    const TextMetrics metrics = layout(text, pixelSize, maxWidth, alignment);
    const float boxWidth = std::ceil(metrics.width);
    const float boxHeight = std::ceil(metrics.height);
    if (!(boxWidth >= 1.0f) || !(boxHeight >= 1.0f)) {
        return image;
    }
    // Checked before the pixel buffer is allocated, so a huge box costs no memory.
    if (boxWidth > Image::kMaxSide || boxHeight > Image::kMaxSide) {
        logMedia("font \"" + name_ + "\": a text box of " + std::to_string(int(boxWidth)) + " x " +
                 std::to_string(int(boxHeight)) + " pixels is too large to render");
        return image;
    }
    const int width = static_cast<int>(boxWidth);
    const int height = static_cast<int>(boxHeight);
    // Every pixel starts as transparent white. Drawing changes the alpha byte alone, so soft edges
    // keep a pure white colour.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 0;
    }
    std::vector<CodePoint> points;
    for (const TextLineMetrics& line : metrics.lines) {
        decodeRange(text, line.begin, line.begin + line.length, points);
        const int baseline = static_cast<int>(std::lround(line.baseline));
        float pen = line.x;
        const Glyph* previous = nullptr;
        for (const CodePoint& point : points) {
            const Glyph* g = glyph(point.value, pixelSize);
            pen += kerning(previous, g);
            previous = g;
            // The pen keeps its fraction and is rounded separately for each glyph, so rounding
            // errors do not add up along the line. A pen at 10.4 with a left bearing of 1 draws
            // from column 11.
            const int originX = static_cast<int>(std::lround(pen)) + g->left;
            const int originY = baseline - g->top;
            pen += g->advance;
            for (int row = 0; row < g->rows; ++row) {
                const int y = originY + row;
                // Glyphs may reach outside the box, for example with a negative left bearing;
                // those parts are cut off here and in the column test.
                if (y < 0 || y >= height) {
                    continue;
                }
                for (int column = 0; column < g->width; ++column) {
                    const int x = originX + column;
                    if (x < 0 || x >= width) {
                        continue;
                    }
                    const unsigned char value =
                        g->coverage[static_cast<std::size_t>(row) * g->width + column];
                    unsigned char& alpha =
                        pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
                    // The larger coverage wins where glyph boxes overlap, so the empty corner of
                    // one glyph does not erase its neighbour.
                    alpha = std::max(alpha, value);
                }
            }
        }
    }
    image.initWithRawData(pixels.data(), pixels.size(), width, height);
    return image;
}

}  // namespace eng
