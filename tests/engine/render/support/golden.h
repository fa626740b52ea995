#pragma once

// Screenshots compared with the stored pictures in tests/engine/render/golden/, or in another
// folder of the tests a suite names (under the source folder named by TL_TEST_SOURCE_DIR), within
// a small tolerance: anti-aliased edges and
// rounding may differ a little between build types and library versions.
//
// A stored picture is only ever written on purpose: run the tests with TL_UPDATE_GOLDENS=1 to
// write every screenshot as its stored picture (then look at them, and commit them). A missing
// or different picture fails the test and leaves the screenshot (and, when they differ, a
// picture of the differences in red) in $TMPDIR/tl_golden/ to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/image.h"

namespace golden {

// Pixels with a channel off by more than this count as different...
constexpr int kChannelTolerance = 16;
// ...and at most this share of the picture may differ.
constexpr double kDifferentShare = 0.003;

// The engine's own stored pictures.
inline constexpr const char* kEngineFolder = "tests/engine/render/golden";

inline std::string storedPath(const std::string& name, const std::string& folder = kEngineFolder) {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/" + folder + "/" + name + ".png";
}

inline std::string outputFolder() {
    const char* temp = std::getenv("TMPDIR");
    const std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/tl_golden";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

inline bool updating() {
    const char* update = std::getenv("TL_UPDATE_GOLDENS");
    return update && std::string(update) == "1";
}

inline ::testing::AssertionResult matches(const eng::Image& actual, const std::string& name,
                                          const std::string& folder = kEngineFolder) {
    if (actual.isEmpty()) {
        return ::testing::AssertionFailure() << name << ": the screenshot is empty";
    }
    const std::string stored = storedPath(name, folder);
    if (updating()) {
        if (!actual.saveToFile(stored)) {
            return ::testing::AssertionFailure() << name << ": cannot write " << stored;
        }
        return ::testing::AssertionSuccess() << name << ": written to " << stored;
    }
    const std::string shot = outputFolder() + "/" + name + ".png";
    eng::Image expected;
    if (!expected.initWithImageFile(stored)) {
        actual.saveToFile(shot);
        return ::testing::AssertionFailure()
               << name << ": no stored picture " << stored << " (the screenshot is " << shot
               << "; TL_UPDATE_GOLDENS=1 writes it)";
    }
    if (expected.getWidth() != actual.getWidth() || expected.getHeight() != actual.getHeight()) {
        actual.saveToFile(shot);
        return ::testing::AssertionFailure()
               << name << ": " << actual.getWidth() << " x " << actual.getHeight()
               << ", the stored picture " << expected.getWidth() << " x " << expected.getHeight()
               << " (the screenshot is " << shot << ")";
    }
    const int width = actual.getWidth();
    const int height = actual.getHeight();
    const unsigned char* a = actual.getData();
    const unsigned char* e = expected.getData();
    std::vector<unsigned char> diff(static_cast<std::size_t>(width) * height * 4, 0);
    long different = 0;
    int worst = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        int off = 0;
        for (int c = 0; c < 4; ++c) {
            off = std::max(off, std::abs(int(a[i * 4 + c]) - int(e[i * 4 + c])));
        }
        worst = std::max(worst, off);
        diff[i * 4 + 3] = 255;
        if (off > kChannelTolerance) {
            ++different;
            diff[i * 4] = 255;
        } else {
            diff[i * 4 + 1] = static_cast<unsigned char>(a[i * 4 + 1] / 4);
        }
    }
    const double share = static_cast<double>(different) / (static_cast<double>(width) * height);
    if (share > kDifferentShare) {
        actual.saveToFile(shot);
        eng::Image picture;
        picture.initWithRawData(diff.data(), diff.size(), width, height);
        const std::string diffPath = outputFolder() + "/" + name + ".diff.png";
        picture.saveToFile(diffPath);
        return ::testing::AssertionFailure()
               << name << ": " << different << " pixels differ from " << stored << " (more than "
               << kDifferentShare * 100 << "%; worst channel off by " << worst
               << "); the screenshot is " << shot << ", the differences " << diffPath;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace golden
