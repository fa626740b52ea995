#pragma once

// Helpers shared by the media tests: a temporary asset root, pictures made in memory, and the
// log lines the media layer writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/file_utils.h"
#include "engine/media/image.h"
#include "support/temp_folder.h"

namespace media_test {

// Points the asset root and the writable folder at a fresh temporary folder for one test and
// forgets FileUtils' state afterwards.
class AssetFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        eng::FileUtils::destroyInstance();
        eng::FileUtils::getInstance()->setAssetRoot(folder_.string());
        eng::FileUtils::getInstance()->setWritablePath(folder_.string() + "/writable");
    }
    void TearDown() override { eng::FileUtils::destroyInstance(); }

    std::string root() const { return folder_.string(); }
    // Writes bytes to a file under the asset root (folders created) and returns its full path.
    std::string writeAsset(const std::string& relative, const std::string& bytes) {
        const std::string full = root() + "/" + relative;
        const std::size_t slash = full.find_last_of('/');
        eng::FileUtils::getInstance()->createDirectory(full.substr(0, slash));
        EXPECT_TRUE(eng::FileUtils::getInstance()->writeStringToFile(bytes, full)) << full;
        return full;
    }

  private:
    test_support::TempFolder folder_{"tl_media"};
};

// RGBA pixels of a width x height picture whose every pixel differs: r = x * 7, g = y * 11,
// b = x + y, a = 255 - (x + y) % 3 * 60 (when `alpha`) or 255.
inline std::vector<unsigned char> patternPixels(int width, int height, bool alpha = true) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x * 7);
            p[1] = static_cast<unsigned char>(y * 11);
            p[2] = static_cast<unsigned char>(x + y);
            p[3] = alpha ? static_cast<unsigned char>(255 - (x + y) % 3 * 60) : 255;
        }
    }
    return pixels;
}

inline eng::Image patternImage(int width, int height, bool alpha = true) {
    const std::vector<unsigned char> pixels = patternPixels(width, height, alpha);
    eng::Image image;
    EXPECT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), width, height));
    return image;
}

inline std::string pngBytes(int width, int height, bool alpha = true) {
    return patternImage(width, height, alpha).encodePng();
}

// Captures what the media layer logs while it lives.
class LogCapture {
  public:
    LogCapture() { ::testing::internal::CaptureStderr(); }
    ~LogCapture() {
        if (!taken_) {
            ::testing::internal::GetCapturedStderr();
        }
    }
    std::string take() {
        taken_ = true;
        return ::testing::internal::GetCapturedStderr();
    }

  private:
    bool taken_ = false;
};

}  // namespace media_test
