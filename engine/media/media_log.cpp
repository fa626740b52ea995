#include "engine/media/media_log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace eng {

void logMedia(std::string_view message) {
    static std::mutex mutex;
    std::string line = "[media] ";
    line.append(message);
    line.push_back('\n');
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace eng
