#include "engine/media/image.h"

#include <gtest/gtest.h>

// stb's writer makes JPEG and grey PNG samples, bytes the game's own writer never makes.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/file_utils.h"
#include "support/media_test_support.h"

namespace {

using eng::Image;
using media_test::AssetFolderTest;
using media_test::LogCapture;

void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

std::string jpegBytes(int width, int height, int quality = 95) {
    const std::vector<unsigned char> pixels = media_test::patternPixels(width, height, false);
    std::string out;
    EXPECT_TRUE(stbi_write_jpg_to_func(&appendTo, &out, width, height, 4, pixels.data(), quality));
    return out;
}

std::string greyPngBytes(int width, int height) {
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        grey[i] = static_cast<unsigned char>(i * 13);
    }
    std::string out;
    EXPECT_TRUE(stbi_write_png_to_func(&appendTo, &out, width, height, 1, grey.data(), width));
    return out;
}

// The CRC of a PNG chunk (over its type and data), so that a test can change a header and keep
// the chunk valid.
std::uint32_t pngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// A hostile picture kept among the image fuzz target's findings.
std::string finding(const std::string& name) {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    const std::string path =
        std::string(source ? source : ".") + "/fuzz/corpus/image/finding-" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The peak of the process's virtual memory in KiB.
long peakVirtualKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmPeak:", 0) == 0) {
            return std::atol(line.c_str() + 7);
        }
    }
    return -1;
}

// Decodes the bytes in a child process (whose peak starts at its size when forked) and reports
// whether the child lived, whether the bytes decoded, and how far the peak of its virtual memory
// rose meanwhile. Memory merely reserved counts too, so a decoder that asks for gigabytes it
// never touches is seen.
struct ChildDecode {
    bool exited = false;
    bool decoded = false;
    long peakRiseMiB = 0;
};

ChildDecode decodeInAChild(const std::string& bytes) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long before = peakVirtualKiB();
        Image image;
        LogCapture log;
        const bool ok = image.initWithImageData(bytes);
        log.take();
        const long report[2] = {ok ? 1 : 0, (peakVirtualKiB() - before) / 1024};
        const ssize_t written = write(pipeEnds[1], report, sizeof report);
        _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
    }
    close(pipeEnds[1]);
    long report[2] = {0, 0};
    const ssize_t got = read(pipeEnds[0], report, sizeof report);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildDecode result;
    result.exited =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == static_cast<ssize_t>(sizeof report);
    result.decoded = report[0] == 1;
    result.peakRiseMiB = report[1];
    return result;
}

// Fills blocks of many sizes with a byte and frees them, so that whatever a decoder allocates
// next starts out holding that byte instead of zeros.
void dirtyTheHeap(unsigned char byte) {
    std::vector<void*> blocks;
    for (int i = 0; i < 48; ++i) {
        const std::size_t size = std::size_t{256} << (i % 12);
        void* block = std::malloc(size);
        std::memset(block, byte, size);
        blocks.push_back(block);
    }
    for (void* block : blocks) {
        std::free(block);
    }
}

void expectSamePixels(const Image& a, const Image& b) {
    ASSERT_EQ(a.getWidth(), b.getWidth());
    ASSERT_EQ(a.getHeight(), b.getHeight());
    ASSERT_EQ(a.getDataLen(), b.getDataLen());
    EXPECT_EQ(0, std::memcmp(a.getData(), b.getData(), a.getDataLen()));
}

TEST(ImageTest, RawPixelsSurviveAPngRoundTripWithStraightAlpha) {
    const Image original = media_test::patternImage(37, 21);
    EXPECT_TRUE(original.hasAlpha());
    EXPECT_EQ(original.getFormat(), Image::Format::RAW);
    EXPECT_EQ(original.getPixel(3, 2), (21u << 24) | (22u << 16) | (5u << 8) | 135u);

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(original.encodePng()));
    EXPECT_EQ(decoded.getFormat(), Image::Format::PNG);
    EXPECT_TRUE(decoded.hasAlpha());
    expectSamePixels(original, decoded);
}

TEST(ImageTest, OpaquePicturesHaveNoAlphaAndOtherLayoutsBecomeRgba) {
    const Image opaque = media_test::patternImage(8, 8, false);
    EXPECT_FALSE(opaque.hasAlpha());

    // A one-channel grey PNG comes out as RGBA with r = g = b and full alpha.
    Image grey;
    ASSERT_TRUE(grey.initWithImageData(greyPngBytes(5, 3)));
    EXPECT_FALSE(grey.hasAlpha());
    ASSERT_EQ(grey.getDataLen(), 5u * 3u * 4u);
    const std::uint32_t pixel = grey.getPixel(2, 1);  // grey value 7 * 13 = 91
    EXPECT_EQ(pixel, 0x5b5b5bffu);

    // JPEG: lossy, never alpha, colours close to the source.
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageData(jpegBytes(16, 16)));
    EXPECT_EQ(jpeg.getFormat(), Image::Format::JPEG);
    EXPECT_FALSE(jpeg.hasAlpha());
    const std::vector<unsigned char> source = media_test::patternPixels(16, 16, false);
    int worst = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        worst = std::max(worst, std::abs(int(source[i]) - int(jpeg.getData()[i])));
    }
    EXPECT_LE(worst, 40);
}

TEST(ImageTest, BadBytesLoadAsNothingWithALogLine) {
    const std::string png = media_test::pngBytes(12, 9);
    std::string hugePng = png;
    // Width in the IHDR chunk (bytes 16..19, big-endian): 9000 is above the largest side. The
    // chunk's CRC (bytes 29..32) is made again, so only the size is wrong.
    putBigEndian(hugePng, 16, 9000);
    putBigEndian(hugePng, 29, pngCrc(hugePng.substr(12, 17)));
    // 5000 x 5000 fits the side limit but not the pixel memory (95 MiB).
    std::string squarePng = png;
    putBigEndian(squarePng, 16, 5000);
    putBigEndian(squarePng, 20, 5000);
    putBigEndian(squarePng, 29, pngCrc(squarePng.substr(12, 17)));
    std::string garbledPng = png;
    for (std::size_t i = 40; i < garbledPng.size() - 12; ++i) {
        garbledPng[i] = char(garbledPng[i] ^ 0x5a);
    }
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"text", "hello, this is no picture", "not a PNG or JPEG"},
        {"png magic only", png.substr(0, 8), "image data"},
        {"png header only", png.substr(0, 33), "image data"},
        {"png cut in its data", png.substr(0, png.size() / 2), "corrupt"},
        {"png data garbled", garbledPng, "corrupt"},
        {"giant png", hugePng, "9000 x 9 pixels is outside 1 to 8192 on a side"},
        {"png of too many pixels", squarePng, "5000 x 5000 pixels is more than 64 MiB of pixels"},
        {"jpeg cut in its scan", jpegBytes(16, 16).substr(0, 300), "corrupt"},
        {"jpeg magic only", jpegBytes(8, 8).substr(0, 3), "image data"},
        {"gif", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = media_test::patternImage(2, 2);
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(c.bytes));
        const std::string line = log.take();
        EXPECT_NE(line.find("[media] image data"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        // The failed load replaced the old picture with nothing.
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getHeight(), 0);
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getFormat(), Image::Format::NONE);
    }
}

TEST(ImageTest, EveryCutOfAPngFailsCleanly) {
    const std::string png = media_test::pngBytes(6, 5);
    for (std::size_t length = 0; length < png.size(); ++length) {
        Image image;
        LogCapture log;
        const bool ok = image.initWithImageData(png.substr(0, length));
        log.take();
        // The trailing IEND chunk (12 bytes) carries no pixels, so a cut inside it may decode.
        if (length < png.size() - 12) {
            EXPECT_FALSE(ok) << length;
        }
        if (!ok) {
            EXPECT_TRUE(image.isEmpty()) << length;
        } else {
            expectSamePixels(image, media_test::patternImage(6, 5));
        }
    }
}

TEST(ImageTest, EveryCutOfAJpegFailsCleanly) {
    const std::string jpeg = jpegBytes(16, 8);
    for (std::size_t length = 0; length < jpeg.size(); ++length) {
        Image image;
        LogCapture log;
        EXPECT_FALSE(image.initWithImageData(jpeg.substr(0, length))) << length;
        EXPECT_NE(log.take().find("[media] image data"), std::string::npos) << length;
        EXPECT_TRUE(image.isEmpty()) << length;
    }
}

// Hostile files: Huffman code counts that add up past the 256 codes of a table, scans that use
// tables never defined, and PNG chunks or headers that claim gigabytes in a few bytes. Each one
// loads as nothing (or, for an undefined table a decoder may fill with the standard one, as a
// picture), without a crash and without asking for more memory than the limits allow.
TEST(ImageTest, HostileFilesLoadAsNothingWithinTheMemoryLimits) {
    const struct {
        const char* name;
        bool mayDecode;
    } cases[] = {
        {"jpeg-huffman-counts-over-256", false},     {"jpeg-huffman-counts-all-255", false},
        {"jpeg-scan-undefined-huffman-table", true}, {"jpeg-scan-undefined-table-3", false},
        {"jpeg-progressive-undefined-tables", true}, {"png-idat-claims-2gib", false},
        {"png-second-idat-claims-1gib", false},      {"png-ztxt-claims-1gib", false},
        {"png-8192-square-16-bit", false},           {"png-width-2147483647", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = finding(c.name);
        ASSERT_FALSE(bytes.empty());
        const ChildDecode result = decodeInAChild(bytes);
        ASSERT_TRUE(result.exited) << "the decoder crashed";
        if (!c.mayDecode) {
            EXPECT_FALSE(result.decoded);
        }
        // The largest picture the limits allow is 64 MiB of pixels; the decoder's own tables
        // are small beside it.
        EXPECT_LT(result.peakRiseMiB, 100);

        Image image;
        LogCapture log;
        const bool ok = image.initWithImageData(bytes);
        const std::string line = log.take();
        if (!ok) {
            EXPECT_NE(line.find("[media] image data: "), std::string::npos) << line;
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
            EXPECT_TRUE(image.isEmpty());
        }
    }
}

// A table the file never defined must not be read from whatever memory the decoder was given:
// the same bytes give the same result however the heap was used before.
TEST(ImageTest, UndefinedHuffmanTablesGiveTheSameResultWhateverTheHeapHeld) {
    for (const char* name : {"jpeg-scan-undefined-huffman-table", "jpeg-scan-undefined-table-3",
                             "jpeg-progressive-undefined-tables"}) {
        SCOPED_TRACE(name);
        const std::string bytes = finding(name);
        LogCapture log;
        Image first;
        const bool firstOk = first.initWithImageData(bytes);
        for (const unsigned char byte : {0x00, 0x55, 0xaa, 0xff}) {
            dirtyTheHeap(byte);
            Image again;
            ASSERT_EQ(again.initWithImageData(bytes), firstOk) << int(byte);
            if (firstOk) {
                expectSamePixels(first, again);
            }
        }
        log.take();
    }
}

TEST(ImageTest, RawDataIsRefusedWhenItDoesNotFitItsSize) {
    const std::vector<unsigned char> pixels = media_test::patternPixels(4, 4);
    const struct {
        const char* name;
        const unsigned char* data;
        std::size_t length;
        int width;
        int height;
    } cases[] = {
        {"short buffer", pixels.data(), pixels.size() - 1, 4, 4},
        {"no data", nullptr, 64, 4, 4},
        {"zero width", pixels.data(), pixels.size(), 0, 4},
        {"negative height", pixels.data(), pixels.size(), 4, -4},
        {"too wide", pixels.data(), pixels.size(), Image::kMaxSide + 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        LogCapture log;
        EXPECT_FALSE(image.initWithRawData(c.data, c.length, c.width, c.height));
        EXPECT_NE(log.take().find("[media] raw image"), std::string::npos);
        EXPECT_TRUE(image.isEmpty());
    }
    Image sized;
    EXPECT_TRUE(sized.initWithRawData(pixels.data(), 4, 4));
    expectSamePixels(sized, media_test::patternImage(4, 4));
    LogCapture refused;
    EXPECT_FALSE(sized.initWithRawData(pixels.data(), 0, 4));
    EXPECT_NE(refused.take().find("[media] raw image: 0 x 4"), std::string::npos);

    Image image;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), pixels.size() + 100, 4, 4));
    EXPECT_EQ(image.getDataLen(), pixels.size());
    EXPECT_EQ(image.getPixel(4, 0), 0u);
    EXPECT_EQ(image.getPixel(-1, 0), 0u);
}

using ImageFileTest = AssetFolderTest;

TEST_F(ImageFileTest, FilesAreFoundThroughTheSearchPathsAndSavedAsPng) {
    writeAsset("data/pictures/a.png", media_test::pngBytes(10, 4));
    writeAsset("data/pictures/b.jpg", jpegBytes(9, 7));
    eng::FileUtils::getInstance()->addSearchPath("data");

    Image png;
    ASSERT_TRUE(png.initWithImageFile("pictures/a.png"));
    EXPECT_EQ(png.getFilePath(), root() + "/data/pictures/a.png");
    expectSamePixels(png, media_test::patternImage(10, 4));

    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile("pictures/b.jpg"));
    EXPECT_EQ(jpeg.getWidth(), 9);
    EXPECT_EQ(jpeg.getHeight(), 7);

    // Saved as PNG whatever the name says, and read back identical.
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath() + "DownloadFolder";
    ASSERT_TRUE(eng::FileUtils::getInstance()->createDirectory(folder));
    ASSERT_TRUE(jpeg.saveToFile(folder + "/copy.jpg"));
    Image copy;
    ASSERT_TRUE(copy.initWithImageFile(folder + "/copy.jpg"));
    EXPECT_EQ(copy.getFormat(), Image::Format::PNG);
    expectSamePixels(copy, jpeg);
}

TEST_F(ImageFileTest, MissingCorruptAndUnwritableFilesFailWithALogLine) {
    writeAsset("broken.png", media_test::pngBytes(8, 8).substr(0, 60));
    writeAsset("blocker", "a regular file, not a folder");
    struct {
        const char* name;
        std::string file;
        const char* reason;
    } loads[] = {
        {"missing", "nowhere/none.png", "no such file"},
        {"corrupt", "broken.png", "corrupt"},
        {"folder", "", "no such file"},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.name);
        Image image;
        LogCapture log;
        EXPECT_FALSE(image.initWithImageFile(c.file));
        const std::string line = log.take();
        EXPECT_NE(line.find("[media] image \"" + c.file + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(image.getFilePath().empty());
    }

    LogCapture log;
    EXPECT_FALSE(Image().saveToFile(root() + "/empty.png"));
    EXPECT_FALSE(media_test::patternImage(2, 2).saveToFile(root() + "/blocker/inside.png"));
    const std::string lines = log.take();
    EXPECT_NE(lines.find("the image is empty"), std::string::npos) << lines;
    EXPECT_NE(lines.find("the file cannot be written"), std::string::npos) << lines;
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(root() + "/empty.png"));
}

}  // namespace
