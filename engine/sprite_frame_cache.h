#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {

class SpriteFrame;
class Texture2D;

// The sprite frames of the process by name, added from sprite sheets.
//
// A sheet is a description file of our own format (JSON, docs/sprite_sheet_format.md) listing the
// frames of one texture by name. The screens name sheets by their paths ("ui/SpriteSheetCommon
// .plist"); without a texture given, the sheet's texture is the file named by the sheet's path up
// to its first "." followed by ".png" ("ui/SpriteSheetCommon.png"). A sheet that is missing, is
// malformed, names a frame outside its texture, or whose texture cannot be loaded registers
// nothing and logs one line. A frame name already in the cache keeps its first frame.
//
// One instance per process (getInstance); engine thread only.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The texture file of a sheet by the first-dot rule.
    static std::string getTextureFileNameForSheet(const std::string& sheet);

    // True when the sheet's frames are in the cache (now or already).
    bool addSpriteFramesWithFile(const std::string& sheet);
    bool addSpriteFramesWithFile(const std::string& sheet, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& sheet, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& sheet) const;
    // Removes the frames the sheet added.
    void removeSpriteFramesFromFile(const std::string& sheet);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    std::string sheetKey(const std::string& sheet) const;

    std::map<std::string, SpriteFrame*> frames_;              // retained
    std::map<std::string, std::vector<std::string>> sheets_;  // names each sheet added
};

}  // namespace eng
