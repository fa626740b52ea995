#include "engine/media/image.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    // Width in the IHDR chunk (bytes 16..19, big-endian): 9000 is above the largest side.
    hugePng[16] = 0;
    hugePng[17] = 0;
    hugePng[18] = char(0x23);
    hugePng[19] = char(0x28);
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
        {"giant png", hugePng, "more than 8192 pixels on a side"},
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
