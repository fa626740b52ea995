#pragma once

// The files the fuzz targets read: the repository's assets (TL_SOURCE_DIR, set by the build),
// and a scratch folder of the process where a target writes the input as the file it fuzzes.

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/base/file_utils.h"

namespace fuzz {

// A folder of its own for this process, made at the first call, left for the system to clean
// (/tmp); the target writes its inputs there.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tl_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) {
            std::perror("fuzz: no scratch folder");
            std::abort();
        }
        return std::string(made);
    }();
    return folder;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Points the asset lookup at the repository's assets as the game has it (the asset root, then
// the given search paths; the data files live under "data"), and the writable folder at the
// scratch folder.
inline void useRepositoryAssets(std::initializer_list<std::string> searchPaths = {}) {
    eng::FileUtils::destroyInstance();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string root = std::string(TL_SOURCE_DIR) + "/assets";
    files->setAssetRoot(root);
    files->setSearchPaths({root});
    for (const std::string& path : searchPaths) {
        files->addSearchPath(path);
    }
    files->setWritablePath(scratchFolder() + "/");
}

}  // namespace fuzz
