/*
 * Keeps a table of named frames and fills it from JSON sheets, each taken whole or not at all. The
 * addSpriteFramesWithFile overloads find the texture name, load the texture, then parse and check
 * the sheet into a local list; only after every check passes are frames_ and sheets_ touched.
 * sheets_ remembers which names each sheet really added, and removing a sheet walks that list.
 */
#include "engine/sprite_frame_cache.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <optional>

#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/media/media_log.h"
#include "engine/sprite_frame.h"
#include "engine/texture_2d.h"
#include "engine/texture_cache.h"

namespace eng {

namespace {

SpriteFrameCache* s_instance = nullptr;

// One parsed frame as plain values, so a sheet that fails halfway leaves no references to release.
// `rotated` and `offset` are optional in a sheet and otherwise keep their defaults.
struct FrameEntry {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// Yields exactly `count` finite numbers or nothing, which is what lets callers index the result
// without checking its length.
std::optional<std::vector<float>> numbers(const rapidjson::Value& value, std::size_t count) {
    if (!value.IsArray() || value.Size() != count) {
        return std::nullopt;
    }
    std::vector<float> out;
    for (const auto& item : value.GetArray()) {
        if (!item.IsNumber() || !std::isfinite(item.GetDouble())) {
            return std::nullopt;
        }
        out.push_back(static_cast<float>(item.GetDouble()));
    }
    return out;
}

// The frames of a sheet, or an error text.
std::string parseSheet(const std::string& text, std::vector<FrameEntry>& entries) {
    rapidjson::Document document;
    // The iterative parser keeps deeply nested input from using up the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        return std::string("not JSON (") + rapidjson::GetParseError_En(document.GetParseError()) +
               " at byte " + std::to_string(document.GetErrorOffset()) + ")";
    }
    if (!document.IsObject()) {
        return "not a JSON object";
    }
    // Unknown members fail the sheet instead of being skipped, so a misspelt name gets reported.
    for (const auto& member : document.GetObject()) {
        if (std::string(member.name.GetString()) != "frames") {
            return "unknown member \"" + std::string(member.name.GetString()) + "\"";
        }
    }
    auto frames = document.FindMember("frames");
    if (frames == document.MemberEnd() || !frames->value.IsObject()) {
        return "\"frames\" is missing or not an object";
    }
    // Frames before a faulty one stay in `entries`, so the caller must check the returned error
    // before using the list.
    for (const auto& frame : frames->value.GetObject()) {
        const std::string name = frame.name.GetString();
        const std::string where = "frame \"" + name + "\": ";
        if (!frame.value.IsObject()) {
            return where + "not an object";
        }
        FrameEntry entry;
        entry.name = name;
        bool hasSource = false;
        bool hasRect = false;
        for (const auto& field : frame.value.GetObject()) {
            const std::string key = field.name.GetString();
            if (key == "rect") {
                auto r = numbers(field.value, 4);
                // The position may be 0 but the size may not: [0, 0, 32, 32] passes and [0, 0, 0,
                // 32] fails.
                if (!r || (*r)[0] < 0 || (*r)[1] < 0 || !((*r)[2] > 0) || !((*r)[3] > 0)) {
                    return where +
                           "\"rect\" must be [x, y, width, height], none negative and the size "
                           "not 0";
                }
                entry.rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
                hasRect = true;
            } else if (key == "rotated") {
                if (!field.value.IsBool()) {
                    return where + "\"rotated\" must be true or false";
                }
                entry.rotated = field.value.GetBool();
            } else if (key == "offset") {
                auto o = numbers(field.value, 2);
                if (!o) {
                    return where + "\"offset\" must be [x, y]";
                }
                entry.offset = Vec2((*o)[0], (*o)[1]);
            } else if (key == "sourceSize") {
                auto s = numbers(field.value, 2);
                if (!s || (*s)[0] < 0 || (*s)[1] < 0) {
                    return where + "\"sourceSize\" must be [width, height], none negative";
                }
                entry.originalSize = Size((*s)[0], (*s)[1]);
                hasSource = true;
            } else {
                return where + "unknown member \"" + key + "\"";
            }
        }
        if (!hasRect) {
            return where + "\"rect\" is missing";
        }
        // This waits for the end of the field loop because members may come in any order. A
        // rotated rect of 30 x 50 gives an original size of 50 x 30, the same swap Sprite::draw
        // makes, so the picture fills its content box.
        if (!hasSource) {
            entry.originalSize = entry.rotated ? Size(entry.rect.size.height, entry.rect.size.width)
                                               : entry.rect.size;
        }
        entries.push_back(std::move(entry));
    }
    return {};
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) {
        s_instance = new SpriteFrameCache();
    }
    return s_instance;
}

// Pointers from earlier getInstance calls are dead after this; the next call makes a new, empty
// cache.
void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

// "ui/a.b.plist" gives "ui/a.png"; a name without a dot just gets ".png" added.
std::string SpriteFrameCache::getTextureFileNameForSheet(const std::string& sheet) {
    const std::size_t dot = sheet.find('.');
    return (dot == std::string::npos ? sheet : sheet.substr(0, dot)) + ".png";
}

// Keying by full path makes different spellings of one file count as the same sheet. A name that
// does not resolve is its own key.
std::string SpriteFrameCache::sheetKey(const std::string& sheet) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(sheet);
    return full.empty() ? sheet : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    return addSpriteFramesWithFile(sheet, getTextureFileNameForSheet(sheet));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet,
                                               const std::string& textureFile) {
    // Checked before the texture is loaded, so repeating a loaded sheet costs no image work and
    // ignores `textureFile`.
    if (isSpriteFramesWithFileLoaded(sheet)) {
        return true;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
    if (!texture) {
        logMedia("sprite sheet " + sheet + ": its texture " + textureFile +
                 " cannot be loaded; no frames added");
        return false;
    }
    return addSpriteFramesWithFile(sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet, Texture2D* texture) {
    if (!texture) {
        return false;
    }
    const std::string key = sheetKey(sheet);
    if (sheets_.count(key)) {
        return true;
    }
    std::string text;
    if (!FileUtils::getInstance()->getContentsFromFile(sheet, text)) {
        logMedia("sprite sheet " + sheet + ": missing or unreadable; no frames added");
        return false;
    }
    std::vector<FrameEntry> entries;
    std::string error = parseSheet(text, entries);
    const Size textureSize = texture->getContentSize();
    // The first error wins, and a parse error skips these checks. In a texture 128 wide, a frame
    // at x 100 with width 28 fits exactly, while width 29 is refused.
    for (const FrameEntry& entry : entries) {
        if (error.empty() && (entry.rect.getMaxX() > textureSize.width ||
                              entry.rect.getMaxY() > textureSize.height)) {
            error = "frame \"" + entry.name + "\" lies outside its " +
                    std::to_string(texture->getPixelsWide()) + " x " +
                    std::to_string(texture->getPixelsHigh()) + " texture";
        }
    }
    if (!error.empty()) {
        logMedia("sprite sheet " + sheet + ": " + error + "; no frames added");
        return false;
    }
    // This creates the record even if every name below is already taken, so the sheet still counts
    // as loaded.
    std::vector<std::string>& names = sheets_[key];
    for (const FrameEntry& entry : entries) {
        if (frames_.count(entry.name)) {
            continue;  // the first frame of a name stays
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated,
                                                            entry.offset, entry.originalSize);
        // The frame arrives autoreleased; this reference is the one the map owns and later
        // releases.
        frame->retain();
        frames_[entry.name] = frame;
        // Skipped names are not recorded, so removing this sheet does not take out frames that
        // were there before it.
        names.push_back(entry.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheet) const {
    return sheets_.count(sheetKey(sheet)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    auto found = sheets_.find(sheetKey(sheet));
    if (found == sheets_.end()) {
        return;
    }
    // The names are moved out first because erasing the entry destroys its list.
    const std::vector<std::string> names = std::move(found->second);
    sheets_.erase(found);
    for (const std::string& name : names) {
        removeSpriteFrameByName(name);
    }
}

// Unlike a sheet, this replaces a frame of the same name. Retaining first matters when `frame` is
// the one already stored, since the removal might otherwise drop its last reference.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    frame->retain();
    removeSpriteFrameByName(name);
    frames_[name] = frame;
}

// The frame is returned without an extra reference; a caller that keeps it must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    return found != frames_.end() ? found->second : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end()) {
        SpriteFrame* frame = found->second;
        // The entry goes before the release, so the map does not hold a pointer to a destroyed
        // frame. Sprites showing the frame have their own reference.
        frames_.erase(found);
        frame->release();
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    std::map<std::string, SpriteFrame*> frames;
    // After the swap the member map is already empty while the frames are released. Clearing
    // sheets_ as well lets the same sheets be added again.
    frames.swap(frames_);
    for (auto& [name, frame] : frames) {
        frame->release();
    }
    sheets_.clear();
}

}  // namespace eng
