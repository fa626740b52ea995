/*
 * Resolves font names to files and keeps one shared Font per name, along with the parsed font
 * description files. A lookup checks its map under the mutex, lets go of it for the search and the
 * reading, and locks again to store the answer. Failures are stored like successes, so a missing
 * file is not tried again until the font folders are set anew. The single instance sits behind a
 * mutex of its own.
 */
#include "engine/media/font_cache.h"

#include <rapidjson/document.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/base/file_utils.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

// A function-local static is built on first use, so it works even when called while other statics
// are being initialised. Touch the slot only with instanceMutex held.
std::unique_ptr<FontCache>& instanceSlot() {
    static std::unique_ptr<FontCache> instance;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string> defaultFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("TL_FONT_PATH")) {
        std::string list = path;
        std::size_t begin = 0;
        // Empty entries are skipped: "a::b" gives "a" and "b". After the last entry begin becomes
        // size + 1, which ends the loop.
        while (begin <= list.size()) {
            std::size_t end = list.find(':', begin);
            if (end == std::string::npos) {
                end = list.size();
            }
            if (end > begin) {
                folders.push_back(list.substr(begin, end - begin));
            }
            begin = end + 1;
        }
    }
    for (const char* folder :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/truetype", "/usr/local/share/fonts"}) {
        folders.emplace_back(folder);
    }
    return folders;
}

// stat follows symbolic links, so a link to a font file counts, while a folder of that name does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string baseName(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string joined(const std::vector<std::string>& folders) {
    std::string out;
    for (const std::string& folder : folders) {
        out += out.empty() ? "" : ", ";
        out += folder;
    }
    return out;
}

}  // namespace

FontCache* FontCache::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FontCache());
    }
    return slot.get();
}

// Pointers from getInstance are dead after this. Fonts that callers still hold live on through
// their shared_ptr.
void FontCache::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

FontCache::FontCache() : folders_(defaultFolders()) {}

std::vector<std::string> FontCache::getFontFolders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folders_;
}

void FontCache::setFontFolders(std::vector<std::string> folders) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_ = std::move(folders);
    // Stored answers, the null ones included, may depend on the old folders.
    fonts_.clear();
    descriptions_.clear();
}

std::string FontCache::findFontFile(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    std::string found = FileUtils::getInstance()->fullPathForFilename(name);
    if (!found.empty()) {
        return found;
    }
    // The font folders are searched by file name alone: "ui/fonts/a.ttf" is looked for as "a.ttf".
    // A name ending in "/" leaves nothing to look for.
    const std::string file = baseName(name);
    if (file.empty()) {
        return {};
    }
    // Walks a copy of the list, so the mutex is not held while the disk is asked.
    for (const std::string& folder : getFontFolders()) {
        std::string candidate = folder;
        if (!candidate.empty() && candidate.back() != '/') {
            candidate.push_back('/');
        }
        candidate += file;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::shared_ptr<Font> FontCache::getFont(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto known = fonts_.find(name);
        if (known != fonts_.end()) {
            return known->second;
        }
    }
    std::shared_ptr<Font> font;
    // Must run without the mutex: findFontFile locks it through getFontFolders, and a std::mutex
    // cannot be taken twice by one thread.
    const std::string path = findFontFile(name);
    if (path.empty()) {
        std::string hint;
        if (baseName(name).rfind("DejaVu", 0) == 0) {
            hint = "; Debian's fonts-dejavu-core package installs it";
        }
        logMedia("font \"" + name + "\" found nowhere (searched the assets and " +
                 joined(getFontFolders()) + ")" + hint);
    } else {
        font = Font::loadFromFile(path);
    }
    // emplace leaves an entry that is already there alone, so threads that raced to load one name
    // all get the same Font.
    std::lock_guard<std::mutex> lock(mutex_);
    // Another thread may have read it meanwhile: keep the first.
    return fonts_.emplace(name, font).first->second;
}

std::optional<FontDescription> FontCache::getFontDescription(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto known = descriptions_.find(path);
        if (known != descriptions_.end()) {
            return known->second;
        }
    }
    std::optional<FontDescription> description;
    std::string text;
    if (!FileUtils::getInstance()->getContentsFromFile(path, text)) {
        logMedia("font description \"" + path + "\": no such file");
    } else {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        // FindMember may be called on an object only, so this test comes before any member is
        // looked up.
        if (document.HasParseError() || !document.IsObject()) {
            logMedia("font description \"" + path + "\": not a JSON object");
        } else {
            const auto font = document.FindMember("font");
            const auto size = document.FindMember("size");
            // The type tests stand before the getters, which require the matching type. IsInt also
            // turns down 24.0, which RapidJSON reads as a double.
            if (font == document.MemberEnd() || !font->value.IsString() ||
                font->value.GetStringLength() == 0) {
                logMedia("font description \"" + path + "\": \"font\" must name a font");
            } else if (size == document.MemberEnd() || !size->value.IsInt() ||
                       size->value.GetInt() < 1 || size->value.GetInt() > Font::kMaxPixelSize) {
                logMedia("font description \"" + path +
                         "\": \"size\" must be a whole number from 1 to " +
                         std::to_string(Font::kMaxPixelSize));
            } else {
                description = FontDescription{
                    std::string(font->value.GetString(), font->value.GetStringLength()),
                    size->value.GetInt()};
            }
        }
    }
    // A refused description is stored as an empty optional, so its log line is not repeated on the
    // next request.
    std::lock_guard<std::mutex> lock(mutex_);
    return descriptions_.emplace(path, description).first->second;
}

}  // namespace eng
