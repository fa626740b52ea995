#pragma once

// The game's pictures, by group. Each function draws its group from fixed values only (random
// choices come from a generator seeded per picture), so the same build draws the same bytes.

#include <string>
#include <vector>

#include "app/asset_maker_sheet.h"
#include "engine/media/image.h"

namespace asset_maker {

// A picture that ships as a file of its own.
struct PictureFile {
    std::string path;
    eng::Image image;
};

// "plist/SpriteSheetCard2.plist": blank faces, the back, the highlight border and the card layers.
std::vector<SheetFrame> cardSheet();
// "ui/SpriteSheetCommon.plist": the common widgets, icons and titles ("ui/ImagesCommon/...").
std::vector<SheetFrame> commonSheet();
// "ui/SpriteSheetNewLobbyScene.plist": mini tables and the room pictures
// ("ui/ImageLobbyScene/...").
std::vector<SheetFrame> lobbySheet();
// "ui/SpritesheetTLGameplayScene.plist": the place stamps and table panels
// ("ui/ImageGPTienLen/...").
std::vector<SheetFrame> gameplaySheet();
// "ui/SpriteSheetGameIcon.plist": the placeholder game icon ("ui/ImageGameIcon/...").
std::vector<SheetFrame> gameIconSheet();

// The start-up background and the logo, the nine table pictures, the avatars and the particle
// picture.
std::vector<PictureFile> sceneFiles();
std::vector<PictureFile> avatarFiles();

// A table of the catalogue drawn w x h (shared by the table pictures and the lobby's miniatures).
eng::Image tablePicture(int table, int width, int height);

}  // namespace asset_maker
