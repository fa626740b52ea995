#pragma once

// The repository's assets folder as the tests' asset root: TL_TEST_SOURCE_DIR/assets (ctest sets
// the variable for every test program), or ./assets when it is not set.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/file_utils.h"

namespace test_support {

inline std::string repositoryAssetsFolder() {
    const char* source = std::getenv("TL_TEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/assets";
}

// Points the assets at the repository's assets folder, searched in `searchPaths` in order ("" is
// the folder itself).
inline void useRepositoryAssets(const std::vector<std::string>& searchPaths) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setAssetRoot(repositoryAssetsFolder());
    files->setSearchPaths(searchPaths);
}

}  // namespace test_support
