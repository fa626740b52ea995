#pragma once

#include <string_view>

namespace eng {

// One line on the standard error stream for media that could not be used (a missing or corrupt
// picture, font, sound or particle file, a failed download), prefixed with "[media] " so a log
// reader can tell what was skipped and why. Safe to call from any thread.
void logMedia(std::string_view message);

}  // namespace eng
