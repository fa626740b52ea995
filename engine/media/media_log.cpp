#include "engine/media/media_log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace eng {

void logMedia(std::string_view message) {
    static std::mutex mutex;
    std::string line = "[media] ";
    // One line per report, whatever the message carries (file names and URLs come from outside).
    for (char c : message) {
        line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    }
    line.push_back('\n');
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace eng
