#pragma once

// A throw-away asset tree for the data-file overlay of remote configuration: an asset root with
// the search paths "cstd" then "data", as the application entry sets them up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/file_utils.h"

namespace remote_config_test {

class AssetTree {
  public:
    AssetTree() {
        char pattern[] = "/tmp/tl_remote_config_XXXXXX";
        const char* made = mkdtemp(pattern);
        root_ = made != nullptr ? made : "";
        std::filesystem::create_directories(root_ + "/cstd");
        std::filesystem::create_directories(root_ + "/data");
        eng::FileUtils::destroyInstance();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setAssetRoot(root_);
        files->setSearchPaths({});
        files->addSearchPath("cstd");
        files->addSearchPath("data");
    }
    ~AssetTree() {
        eng::FileUtils::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    AssetTree(const AssetTree&) = delete;
    AssetTree& operator=(const AssetTree&) = delete;

    void write(const std::string& relative, const std::string& text) const {
        std::ofstream out(root_ + "/" + relative, std::ios::binary);
        out << text;
    }

  private:
    std::string root_;
};

inline const std::string kBetFile = "{\"bets\":[1000,2000,5000]}\n";

}  // namespace remote_config_test
