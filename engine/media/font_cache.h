#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/font.h"

namespace eng {

// What a font description file names: a TrueType font and the pixel size to draw it at.
//
// The screens' bitmap-font paths (such as "ui/fonts/font_normal.fnt") are font description
// files of our own format, a JSON object with two members:
//   { "font": "DejaVuSans.ttf", "size": 24 }
// "font" is a font name as FontCache::getFont takes it; "size" a whole number of pixels from 1 to
// Font::kMaxPixelSize. A file that is missing, is not such an object, or has a member missing or
// out of range is refused with a log line.
struct FontDescription {
    std::string font;
    int size = 0;
};

// The fonts of the process, each read once and shared.
//
// A font name is looked up first through the asset search paths (FileUtils; absolute paths as
// they are), then by its file name in the font folders: the folders of the environment variable
// TL_FONT_PATH (separated by ":"), then where Debian installs fonts ("/usr/share/fonts/truetype/
// dejavu" of the fonts-dejavu-core package first). The default font is DejaVu Sans
// ("DejaVuSans.ttf"). A font found nowhere gives null and one log line naming the folders
// searched; the answer is kept, so the line comes once per name.
class FontCache {
  public:
    static constexpr const char* kDefaultFontName = "DejaVuSans.ttf";

    static FontCache* getInstance();
    static void destroyInstance();

    std::shared_ptr<Font> getFont(const std::string& name);
    std::shared_ptr<Font> getDefaultFont() { return getFont(kDefaultFontName); }
    // The full path a font name resolves to; empty when it is found nowhere.
    std::string findFontFile(const std::string& name) const;

    // The description in a font description file (found through the asset search paths), read
    // once and kept.
    std::optional<FontDescription> getFontDescription(const std::string& path);

    // The font folders searched after the assets, in order. Setting them forgets every font and
    // description read so far.
    std::vector<std::string> getFontFolders() const;
    void setFontFolders(std::vector<std::string> folders);

  private:
    FontCache();

    mutable std::mutex mutex_;
    std::vector<std::string> folders_;
    std::map<std::string, std::shared_ptr<Font>> fonts_;  // null: found nowhere or unreadable
    std::map<std::string, std::optional<FontDescription>> descriptions_;
};

}  // namespace eng
