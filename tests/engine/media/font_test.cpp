/*
 * Tests how text is measured, wrapped, aligned and drawn with DejaVu Sans, how damaged or
 * unsuitable font data is handled, and how the font cache finds fonts and reads their
 * descriptions. Most layout checks compare measurements with one another, usually through widthOf,
 * so they hardly depend on exact pixel sizes. The layout tests share one font that stays loaded
 * for the whole run. The cache tests instead destroy the cache before and after each test, because
 * its folders and loaded fonts would carry over.
 */
#include "engine/media/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/file_utils.h"
#include "engine/base/utf8.h"
#include "engine/media/font_cache.h"
#include "support/media_test_support.h"

namespace {

using eng::Font;
using eng::FontCache;
using eng::TextAlignment;
using eng::TextMetrics;
using media_test::LogCapture;

// DejaVu Sans from Debian's fonts-dejavu-core, found the way the game finds it.
std::shared_ptr<Font> dejaVu() {
    // Looked up on the first call and then kept for the run. The shared pointer keeps the font
    // alive even after a cache test has destroyed the cache it came from.
    static std::shared_ptr<Font> font = FontCache::getInstance()->getDefaultFont();
    return font;
}

std::string lineText(const std::string& text, const eng::TextLineMetrics& line) {
    // A line is a range of bytes in the measured text, so the same string must be passed here that
    // was given to measure.
    return text.substr(line.begin, line.length);
}

std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    // The decoder moves the index past one character on each call, and the loop just counts the
    // calls. "Đ" is two bytes long but counts as one.
    for (std::size_t i = 0; i < text.size(); ++count) {
        eng::decodeUtf8(text, i);
    }
    return count;
}

// Measures without a wrapping width, so the result is the natural width of the text and can serve
// as the yardstick for wrapped lines.
float widthOf(const std::string& text, int size = 24) {
    return dejaVu()->measure(text, size).width;
}

// The columns and rows holding ink (alpha above zero): {minX, minY, maxX, maxY}, or all -1.
std::vector<int> inkBox(const eng::Image& image) {
    std::vector<int> box{-1, -1, -1, -1};
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            // Pixels are packed with alpha in the lowest byte. The colour bytes say nothing about
            // ink, as the background is white as well.
            if ((image.getPixel(x, y) & 0xff) == 0) {
                continue;
            }
            // The minimums need the test for -1, since no coordinate is smaller than that and they
            // would never be set. The maximums can start from -1 as they are. One inked pixel at
            // (3, 5) gives {3, 5, 3, 5}.
            if (box[0] < 0 || x < box[0])
                box[0] = x;
            if (box[1] < 0 || y < box[1])
                box[1] = y;
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    }
    return box;
}

class FontTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the font
    // pointer without checking it again.
    void SetUp() override { ASSERT_TRUE(dejaVu()) << "DejaVu Sans (fonts-dejavu-core) is missing"; }
};

TEST_F(FontTest, LinesFollowLineBreaksWithByteRangesOfUtf8Text) {
    // Three line breaks make four lines: the double break gives an empty second line and the break
    // at the end an empty fourth one.
    const std::string text = "Tiến lên\n\nxin chào\n";
    const TextMetrics m = dejaVu()->measure(text, 24);
    ASSERT_EQ(m.lines.size(), 4u);
    EXPECT_EQ(lineText(text, m.lines[0]), "Tiến lên");
    EXPECT_EQ(lineText(text, m.lines[1]), "");
    EXPECT_EQ(lineText(text, m.lines[2]), "xin chào");
    EXPECT_EQ(lineText(text, m.lines[3]), "");
    EXPECT_EQ(m.lines[1].width, 0.0f);
    EXPECT_GT(m.lineHeight, 24.0f * 0.9f);
    // One pixel is allowed for rounding between the line height and the two distances from the
    // baseline.
    EXPECT_GE(m.lineHeight, m.ascender + m.descender - 1.0f);
    EXPECT_FLOAT_EQ(m.height, 4 * m.lineHeight);
    EXPECT_FLOAT_EQ(m.width, std::max(m.lines[0].width, m.lines[2].width));
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        // Baselines are measured from the top of the box: the first lies one ascender down, and
        // later ones follow at steps of one line height.
        EXPECT_FLOAT_EQ(m.lines[i].baseline, m.ascender + m.lineHeight * i);
    }
    // "\r" takes no room; bad UTF-8 shows as one replacement character.
    EXPECT_FLOAT_EQ(widthOf("ab\r\n"), widthOf("ab"));
    const TextMetrics bad = dejaVu()->measure("\xff", 24);
    ASSERT_EQ(bad.lines.size(), 1u);
    // The line still covers the single bad byte of the input, although its width is that of the
    // replacement character, which takes three bytes in UTF-8. Byte ranges always refer to the
    // text as given.
    EXPECT_EQ(bad.lines[0].length, 1u);
    EXPECT_FLOAT_EQ(bad.width, widthOf("\xEF\xBF\xBD"));

    // An empty text has no line at all, unlike a text ending in a line break, which has an empty
    // last line.
    const TextMetrics empty = dejaVu()->measure("", 24);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
}

TEST_F(FontTest, WidthsGrowWithTextAndSize) {
    EXPECT_GT(widthOf("ab"), widthOf("a"));
    EXPECT_GT(widthOf("a b"), widthOf("ab"));
    const float small = widthOf("Money 1,000,000", 16);
    const float large = widthOf("Money 1,000,000", 32);
    // Twice the size should give about twice the width; the tolerance allows for glyph widths that
    // do not scale exactly.
    EXPECT_NEAR(large / small, 2.0f, 0.2f);
    // A text without wrapping keeps its spaces, also at the end.
    EXPECT_GT(widthOf("ab  "), widthOf("ab"));
}

TEST_F(FontTest, WrappingBreaksAtSpacesAndInsideWordsWiderThanTheBox) {
    const std::string text = "one two three";
    // One pixel more than the first two words need, so they fit on one line while the third
    // cannot. The space at the break then belongs to neither line.
    const float box = widthOf("one two") + 1.0f;
    const TextMetrics m = dejaVu()->measure(text, 24, box);
    ASSERT_EQ(m.lines.size(), 2u);
    EXPECT_EQ(lineText(text, m.lines[0]), "one two");
    EXPECT_EQ(lineText(text, m.lines[1]), "three");
    // With wrapping on, the reported width is the box and not the widest line, which is checked
    // separately below.
    EXPECT_FLOAT_EQ(m.width, box);
    EXPECT_FLOAT_EQ(m.lines[0].width, widthOf("one two"));

    const std::string word = "abcdefghij";
    // The half pixel keeps rounding from pushing the third letter out. Joining the pieces must
    // give the word again, so a break inside a word neither drops nor repeats a character.
    const TextMetrics broken = dejaVu()->measure(word, 24, widthOf("abc") + 0.5f);
    std::string joined;
    for (const auto& line : broken.lines) {
        EXPECT_LE(line.width, widthOf("abc") + 0.5f);
        EXPECT_GE(line.length, 1u);
        joined += lineText(word, line);
    }
    EXPECT_EQ(joined, word);
    EXPECT_GE(broken.lines.size(), 3u);

    // A box narrower than any character still puts one character on each line.
    EXPECT_EQ(dejaVu()->measure("xyz", 24, 1.0f).lines.size(), 3u);
    // No wrapping for a zero, negative or NaN width.
    for (float none : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Each of these widths has to behave like no box at all: one line with its natural width.
        const TextMetrics flat = dejaVu()->measure(text, 24, none);
        EXPECT_EQ(flat.lines.size(), 1u);
        EXPECT_FLOAT_EQ(flat.width, widthOf(text));
    }
}

// Seeded random texts of words, spaces and line breaks, wrapped at random widths: every line
// fits the box (or holds one character), the lines cover the text in order, and what lies
// between them is only spaces and line breaks, with every line break ending a line.
TEST_F(FontTest, WrappedLinesCoverTheTextInOrderAndFitTheBox) {
    // The fixed seed gives the same texts in each run. The raw generator with a remainder is used
    // because its sequence is fixed by the C++ standard, while the results of the library's
    // distributions are not.
    std::mt19937 random(20240611);
    // The mix covers characters of more than one byte, very short words, and a run of wide letters
    // that has to be broken inside the word in narrow boxes.
    const std::vector<std::string> words = {"a", "bài", "tiến", "lên", "WWWWWWWWWWWW",
                                            "2", "xin", "chào", "Đ",   "money:1000"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = 1 + random() % 12;
        for (int i = 0; i < count; ++i) {
            text += words[random() % words.size()];
            // One draw in six gives a line break. The values 1 to 5 give 2, 3, 1, 2 and 3 spaces,
            // so runs of several spaces also meet the wrapping.
            const int gap = random() % 6;
            text += gap == 0 ? "\n" : std::string(gap % 3 + 1, ' ');
        }
        // Boxes range from 5 to 304 pixels, from too narrow for many single letters to wide enough
        // for several words.
        const float box = 5.0f + static_cast<float>(random() % 300);
        const TextMetrics m = dejaVu()->measure(text, 20, box);
        SCOPED_TRACE(text + " in " + std::to_string(box));
        std::size_t position = 0;
        for (const auto& line : m.lines) {
            // Position is the byte just after the previous line. This check has to stop the test
            // on failure, because the unsigned subtraction below would wrap around if a line began
            // earlier.
            ASSERT_GE(line.begin, position);
            const std::string between = text.substr(position, line.begin - position);
            EXPECT_EQ(between.find_first_not_of(" \n"), std::string::npos);
            const std::string content = lineText(text, line);
            EXPECT_EQ(content.find('\n'), std::string::npos);
            if (!content.empty()) {
                // When wrapping is on, spaces at the end of a line are left out of it, so they
                // count neither for its range nor for its width.
                EXPECT_NE(content.back(), ' ');
            }
            // A single character may be wider than the box, since it cannot be broken further.
            // Characters are counted here and not bytes, or a lone "Đ" would be held to the limit.
            if (codePoints(content) > 1) {
                EXPECT_LE(line.width, box + 0.01f);
            }
            // A wrapped line must be as wide as the same text measured alone, so the spaces
            // dropped at a break leave nothing behind in the width.
            EXPECT_FLOAT_EQ(line.width, widthOf(content, 20));
            position = line.begin + line.length;
        }
        // Whatever follows the last line must also be blank, or the end of the text would have
        // been lost.
        EXPECT_EQ(text.substr(position).find_first_not_of(" \n"), std::string::npos);
        // One line more than the line breaks at the least.
        const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        EXPECT_GE(m.lines.size(), breaks + 1);
    }
}

TEST_F(FontTest, AlignmentPlacesLinesInTheBox) {
    const std::string text = "wide line here\nshort";
    for (float box : {0.0f, 400.0f}) {
        const TextMetrics left = dejaVu()->measure(text, 24, box, TextAlignment::LEFT);
        const TextMetrics centre = dejaVu()->measure(text, 24, box, TextAlignment::CENTER);
        const TextMetrics right = dejaVu()->measure(text, 24, box, TextAlignment::RIGHT);
        for (std::size_t i = 0; i < left.lines.size(); ++i) {
            EXPECT_EQ(left.lines[i].x, 0.0f);
            EXPECT_FLOAT_EQ(centre.lines[i].x, (centre.width - centre.lines[i].width) / 2);
            EXPECT_FLOAT_EQ(right.lines[i].x + right.lines[i].width, right.width);
        }
    }
}

TEST_F(FontTest, RenderingGivesWhiteGlyphsWithCoverageInTheBox) {
    const TextMetrics m = dejaVu()->measure("Hello, tiến lên", 24);
    const eng::Image image = dejaVu()->render("Hello, tiến lên", 24);
    ASSERT_FALSE(image.isEmpty());
    // Measured sizes are fractions. They are rounded up, so that the last partly covered column or
    // row still has room in the image.
    EXPECT_EQ(image.getWidth(), static_cast<int>(std::ceil(m.width)));
    EXPECT_EQ(image.getHeight(), static_cast<int>(std::ceil(m.height)));
    EXPECT_TRUE(image.hasAlpha());
    int partial = 0;
    int full = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const std::uint32_t pixel = image.getPixel(x, y);
            // Shifting out the alpha leaves the three colour bytes, which must be white even where
            // nothing is drawn. The fatal check stops at the first wrong pixel instead of
            // reporting thousands.
            ASSERT_EQ(pixel >> 8, 0xffffffu);  // white everywhere, ink only in alpha
            const unsigned alpha = pixel & 0xff;
            partial += alpha > 0 && alpha < 255;
            full += alpha == 255;
        }
    }
    EXPECT_GT(full, 50);
    EXPECT_GT(partial, 20);  // anti-aliased edges
    // Ink of a capital sits above the baseline; of an underscore below it.
    const std::vector<int> capital = inkBox(dejaVu()->render("H", 24));
    // The first baseline lies one ascender below the top, so the lowest inked row of a capital may
    // not pass it. The measurement of the other text can be used because the font and size are the
    // same.
    EXPECT_LE(capital[3], static_cast<int>(m.ascender));
    EXPECT_GE(capital[1], 0);
    const std::vector<int> underscore = inkBox(dejaVu()->render("_", 24));
    EXPECT_GE(underscore[1], static_cast<int>(m.ascender) - 1);

    // Right alignment moves the short line's ink to the right end of the box.
    const std::string text = "wide line here\nx";
    const eng::Image right = dejaVu()->render(text, 24, 0.0f, TextAlignment::RIGHT);
    const eng::Image left = dejaVu()->render(text, 24, 0.0f, TextAlignment::LEFT);
    ASSERT_EQ(right.getWidth(), left.getWidth());
    // The line height is cut to whole pixels, which gives the row where the second line's part of
    // the picture begins.
    const int lineHeight = static_cast<int>(m.lineHeight);
    auto secondLineInk = [&](const eng::Image& picture) {
        eng::Image bottom;
        const int rows = picture.getHeight() - lineHeight;
        // Skips the rows of the first line, at 4 bytes for each pixel. With a line height of 28
        // and a width of 100 the copy would start at byte 11200.
        bottom.initWithRawData(picture.getData() + std::size_t(lineHeight) * picture.getWidth() * 4,
                               std::size_t(rows) * picture.getWidth() * 4, picture.getWidth(),
                               rows);
        return inkBox(bottom);
    };
    // The largest inked column is compared for left alignment and the smallest for right
    // alignment, so the whole "x" has to lie in the outer quarter on its side.
    EXPECT_LT(secondLineInk(left)[2], left.getWidth() / 4);
    EXPECT_GT(secondLineInk(right)[0], right.getWidth() * 3 / 4);

    // Spaces only: a box with no ink. Nothing at all: no image.
    const std::vector<int> blank = inkBox(dejaVu()->render("   ", 24));
    EXPECT_EQ(blank[0], -1);
    EXPECT_TRUE(dejaVu()->render("", 24).isEmpty());
    // Line breaks alone give lines with height but no width, so there is no pixel to draw and the
    // result is empty as well.
    EXPECT_TRUE(dejaVu()->render("\n\n", 24).isEmpty());
}

TEST_F(FontTest, GlyphsAreCachedPerSizeAndRenderingIsRepeatable) {
    // A separate font object is loaded, because the shared one already holds glyphs from other
    // tests and its count could not start at 0. The name of a font found by the cache is its file
    // path, so it can be loaded from there.
    const std::shared_ptr<Font> font = Font::loadFromFile(dejaVu()->getName());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getFamilyName(), "DejaVu Sans");
    EXPECT_EQ(font->getCachedGlyphCount(), 0u);
    const eng::Image first = font->render("abcab", 30);
    // Five letters but three different ones; drawing the same text again must add none.
    EXPECT_EQ(font->getCachedGlyphCount(), 3u);
    const eng::Image second = font->render("abcab", 30);
    EXPECT_EQ(font->getCachedGlyphCount(), 3u);
    ASSERT_EQ(first.getDataLen(), second.getDataLen());
    EXPECT_EQ(0, std::memcmp(first.getData(), second.getData(), first.getDataLen()));
    // Measuring fills the cache too, and glyphs are kept by size: "a" and "b" at size 12 are two
    // new entries beside the three at 30.
    font->measure("ab", 12);
    EXPECT_EQ(font->getCachedGlyphCount(), 5u);
}

TEST_F(FontTest, SizesAndBoxesOutOfRangeAreRefused) {
    for (int size : {0, -3, Font::kMaxPixelSize + 1}) {
        LogCapture log;
        const TextMetrics m = dejaVu()->measure("abc", size);
        EXPECT_TRUE(m.lines.empty());
        EXPECT_EQ(m.width, 0.0f);
        EXPECT_TRUE(dejaVu()->render("abc", size).isEmpty());
        // Both the measurement and the rendering above ran under this capture; the refused size
        // has to appear in what they logged.
        EXPECT_NE(log.take().find("pixel size " + std::to_string(size)), std::string::npos);
    }
    LogCapture log;
    // The size itself is the largest one allowed, so it is the picture for a hundred wide letters
    // that has to be refused here, with its own message.
    EXPECT_TRUE(dejaVu()->render(std::string(100, 'W'), Font::kMaxPixelSize).isEmpty());
    EXPECT_NE(log.take().find("too large to render"), std::string::npos);
}

TEST(FontLoadTest, FilesThatAreNoFontLoadAsNothing) {
    test_support::TempFolder folder("tl_font");
    const std::string junk = folder.string() + "/junk.ttf";
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(std::string(5000, 'x'), junk));
    const struct {
        const char* name;
        // A plain function pointer, which lambdas convert to only when they capture nothing. That
        // is why the path travels in the argument field instead of being captured.
        std::shared_ptr<Font> (*load)(const std::string&);
        std::string argument;
        const char* reason;
    } cases[] = {
        {"missing", [](const std::string& p) { return Font::loadFromFile(p); },
         folder.string() + "/none.ttf", "no such file"},
        {"junk file", [](const std::string& p) { return Font::loadFromFile(p); }, junk,
         "not a font FreeType can read"},
        {"no bytes", [](const std::string&) { return Font::loadFromBytes("", "memory"); }, "",
         "empty"},
        {"a picture",
         [](const std::string&) {
             // These are the bytes of a real picture, so the refusal has to come from looking at
             // the content and not from empty data.
             return Font::loadFromBytes(media_test::pngBytes(4, 4), "memory");
         },
         "", "not a font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(c.load(c.argument));
        const std::string line = log.take();
        EXPECT_NE(line.find("[media] font \""), std::string::npos) << line;
        // The log must name the cause that fits the case, so a font refused for another reason
        // does not pass.
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

// A font whose vertical metrics say a line has a negative height (damaged or hostile
// "hhea" values) still measures a box of no negative size with a positive line height, and
// renders within it.
TEST(FontLoadTest, AFontWithNegativeLineMetricsMeasuresAPositiveBox) {
    const std::string path = FontCache::getInstance()->findFontFile(FontCache::kDefaultFontName);
    ASSERT_FALSE(path.empty()) << "DejaVu Sans (fonts-dejavu-core) is missing";
    // The changes below are made to this copy in memory; the installed font file is not touched.
    std::string bytes = eng::FileUtils::getInstance()->getStringFromFile(path);
    ASSERT_GT(bytes.size(), 12u);
    // Font files store numbers with the high byte first. Going through unsigned char keeps bytes
    // above 127 from being sign-extended and spoiling the combined value.
    auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 1]));
    };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    // Splitting the int with shifts and masks gives the two's complement form: -1536 is written as
    // FA 00.
    auto put16 = [&](std::size_t at, int value) {
        bytes[at] = static_cast<char>((value >> 8) & 0xff);
        bytes[at + 1] = static_cast<char>(value & 0xff);
    };
    std::size_t hhea = 0;
    // The table count is at byte 4, and the records follow the 12-byte header at 16 bytes apiece.
    // A record begins with its four-letter tag and has the table's offset at byte 8, so record 2
    // starts at 44 and its offset is read at 52.
    for (unsigned table = 0; table < u16(4); ++table) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(table);
        if (bytes.compare(record, 4, "hhea") == 0) {
            hhea = u32(record + 8);
        }
    }
    ASSERT_NE(hhea, 0u) << "no hhea table in " << path;
    // Ascender minus descender plus line gap is now -1536, so a line height taken straight from
    // these fields would be negative.
    put16(hhea + 4, -1536);  // ascender
    put16(hhea + 6, 0);      // descender
    put16(hhea + 8, 0);      // line gap
    std::shared_ptr<Font> font = Font::loadFromBytes(bytes, "negative metrics");
    ASSERT_TRUE(font);
    // Measured once on a single line and once with wrapping, since the height of several lines
    // multiplies a wrong line height.
    for (float wrap : {0.0f, 60.0f}) {
        SCOPED_TRACE(wrap);
        const TextMetrics m = font->measure("Tiến lên 1,000", 24, wrap);
        EXPECT_GT(m.lineHeight, 0.0f);
        EXPECT_GE(m.ascender, 0.0f);
        EXPECT_GE(m.descender, 0.0f);
        EXPECT_GT(m.width, 0.0f);
        EXPECT_GE(m.height, m.lineHeight * static_cast<float>(m.lines.size()));
        const eng::Image picture = font->render("Tiến lên 1,000", 24, wrap);
        ASSERT_FALSE(picture.isEmpty());
        // The picture has to match the measured box, which shows that rendering works with the
        // corrected metrics as well.
        EXPECT_EQ(picture.getHeight(), static_cast<int>(std::ceil(m.height)));
    }
}

class FontCacheTest : public media_test::AssetFolderTest {
  protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        // An instance left by an earlier test would keep its folders and fonts. After this, the
        // first getInstance in the test body builds a new one.
        FontCache::destroyInstance();
    }
    void TearDown() override {
        FontCache::destroyInstance();
        AssetFolderTest::TearDown();
    }
};

TEST_F(FontCacheTest, FontsComeFromTheAssetsThenTheFontFoldersAndAreShared) {
    // Looked up before any asset exists, so the answer has to be the installed file; it also
    // provides the bytes for the asset copy below.
    const std::string system = FontCache::getInstance()->findFontFile("DejaVuSans.ttf");
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system.rfind("/usr/share/fonts/", 0), 0u) << system;

    std::string bytes;
    ASSERT_TRUE(eng::FileUtils::getInstance()->getContentsFromFile(system, bytes));
    // The copy is identical to the installed font, so the path is the one thing that shows which
    // of the two was chosen.
    writeAsset("fonts/DejaVuSans.ttf", bytes);
    eng::FileUtils::getInstance()->addSearchPath("fonts");
    // The asset wins over the installed file of the same name.
    EXPECT_EQ(FontCache::getInstance()->findFontFile("DejaVuSans.ttf"),
              root() + "/fonts/DejaVuSans.ttf");
    // A name with folders that the assets lack is looked for by its file name.
    EXPECT_EQ(FontCache::getInstance()->findFontFile("/nowhere/DejaVuSansMono.ttf"),
              "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");

    const std::shared_ptr<Font> font = FontCache::getInstance()->getFont("DejaVuSans.ttf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getName(), root() + "/fonts/DejaVuSans.ttf");
    // The pointers are compared, not the contents: asking by name and asking for the default must
    // give one shared object.
    EXPECT_EQ(FontCache::getInstance()->getDefaultFont(), font);
}

TEST_F(FontCacheTest, AnAbsentDefaultFontFailsClearlyOnce) {
    // Replaces the whole folder list, so an installed DejaVu Sans cannot be found and the failure
    // happens on any machine.
    FontCache::getInstance()->setFontFolders({root() + "/empty"});
    LogCapture log;
    EXPECT_FALSE(FontCache::getInstance()->getDefaultFont());
    // The second request has to fail again, but without a second message, which the last check
    // confirms by comparing the first and last place of the text.
    EXPECT_FALSE(FontCache::getInstance()->getDefaultFont());
    const std::string lines = log.take();
    EXPECT_NE(lines.find("[media] font \"DejaVuSans.ttf\" found nowhere (searched the assets and " +
                         root() + "/empty); Debian's fonts-dejavu-core package installs it"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("found nowhere"), lines.rfind("found nowhere"));
}

TEST_F(FontCacheTest, TheFontPathEnvironmentComesBeforeTheInstalledFolders) {
    ::setenv("TL_FONT_PATH", "/first:/second::/third", 1);
    // The variable was set after SetUp, so the cache is dropped once more to make the next
    // getInstance build its folder list with it.
    FontCache::destroyInstance();
    const std::vector<std::string> folders = FontCache::getInstance()->getFontFolders();
    ::unsetenv("TL_FONT_PATH");
    // Three folders from the variable and at least one installed one. The empty entry between the
    // double colons is skipped, so "/third" follows directly at index 2.
    ASSERT_GE(folders.size(), 4u);
    EXPECT_EQ(folders[0], "/first");
    EXPECT_EQ(folders[1], "/second");
    EXPECT_EQ(folders[2], "/third");
    EXPECT_EQ(folders[3], "/usr/share/fonts/truetype/dejavu");
}

TEST_F(FontCacheTest, TheShippedNormalFontDescriptionNamesDejaVuSans) {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    // Building a string from a null pointer is undefined, so the test has to stop here when the
    // variable is not set.
    ASSERT_NE(source, nullptr);
    // Points the asset lookup at the real assets of the source tree instead of the folder the
    // fixture made, since the shipped description is what is being tested.
    eng::FileUtils::getInstance()->setAssetRoot(std::string(source) + "/assets");
    const auto description =
        FontCache::getInstance()->getFontDescription("ui/fonts/font_normal.fnt");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->font, "DejaVuSans.ttf");
    EXPECT_EQ(description->size, 24);
    const std::shared_ptr<Font> font = FontCache::getInstance()->getFont(description->font);
    ASSERT_TRUE(font);
    // The described name and size have to work together: the font loads and gives a text some
    // width at that size.
    EXPECT_GT(font->measure("1,000", description->size).width, 0.0f);
}

TEST_F(FontCacheTest, BadFontDescriptionsAreRefusedWithALogLine) {
    // The cases go from text that is no JSON object, through a missing, empty or mistyped font
    // name, to sizes that are absent, of the wrong type, fractional or out of range. Each one
    // breaks a single rule, so the logged reason can be matched to it.
    const struct {
        const char* name;
        const char* text;
        const char* reason;
    } cases[] = {
        {"not json", "font = DejaVuSans.ttf", "not a JSON object"},
        {"array", "[\"DejaVuSans.ttf\", 24]", "not a JSON object"},
        {"no font", "{\"size\": 24}", "\"font\" must name a font"},
        {"empty font", "{\"font\": \"\", \"size\": 24}", "\"font\" must name a font"},
        {"font not text", "{\"font\": 7, \"size\": 24}", "\"font\" must name a font"},
        {"no size", "{\"font\": \"DejaVuSans.ttf\"}", "\"size\" must be a whole number"},
        {"size text", "{\"font\": \"DejaVuSans.ttf\", \"size\": \"24\"}", "\"size\""},
        {"size fraction", "{\"font\": \"DejaVuSans.ttf\", \"size\": 24.5}", "\"size\""},
        {"size zero", "{\"font\": \"DejaVuSans.ttf\", \"size\": 0}", "\"size\""},
        {"size huge", "{\"font\": \"DejaVuSans.ttf\", \"size\": 100000}", "\"size\""},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file name for each case ties the log line to its own description and keeps one
        // case from seeing the file of another.
        const std::string file = "fonts/bad" + std::to_string(index++) + ".fnt";
        writeAsset(file, c.text);
        LogCapture log;
        EXPECT_FALSE(FontCache::getInstance()->getFontDescription(file));
        const std::string line = log.take();
        EXPECT_NE(line.find("[media] font description \"" + file + "\": "), std::string::npos)
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    LogCapture log;
    // No such file was written, so this covers the failure before any parsing, with its own reason
    // in the log.
    EXPECT_FALSE(FontCache::getInstance()->getFontDescription("fonts/missing.fnt"));
    EXPECT_NE(log.take().find("no such file"), std::string::npos);
}

}  // namespace
