// asset_maker: draws the game's pictures into an asset folder.
//
//   asset_maker <asset folder>
//
// It writes the five sprite sheets the start-up scene loads (each a frame list and its texture),
// the pictures loaded as files (start-up background, logo, table pictures, avatars), and the
// particle description of the table's burst with its picture. docs/assets.md lists every picture
// by name. Everything is drawn from fixed values, so two runs write the same bytes; the output
// is committed under assets/ and the tool is run by hand after a change of the drawing code.

#include <cstdio>
#include <string>

#include "app/asset_maker_canvas.h"
#include "app/asset_maker_pictures.h"
#include "app/asset_maker_sheet.h"

namespace {

// The burst of the table layer and of the hourly bonus button (docs/media_formats.md).
const char* const kParticle = R"({
    "texture": "particle/spark.png",
    "totalParticles": 80,
    "duration": 0.3,
    "emissionRate": 260,
    "life": 0.9, "lifeVariance": 0.3,
    "speed": 220, "speedVariance": 80,
    "angle": 90, "angleVariance": 180,
    "gravity": {"x": 0, "y": -260},
    "startSize": 26, "startSizeVariance": 8,
    "endSize": 6, "endSizeVariance": 2,
    "startColor": {"r": 1, "g": 0.92, "b": 0.55, "a": 1},
    "startColorVariance": {"r": 0, "g": 0.08, "b": 0.2, "a": 0},
    "endColor": {"r": 1, "g": 0.45, "b": 0.1, "a": 0},
    "endColorVariance": {"r": 0, "g": 0, "b": 0, "a": 0}
}
)";

}  // namespace

int main(int argc, char** argv) {
    using namespace asset_maker;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    if (!Fonts::load()) {
        return 1;
    }
    AssetWriter writer(argv[1]);
    bool ok = writer.writeSheet("plist/SpriteSheetCard2.plist", cardSheet()) &&
              writer.writeSheet("ui/SpriteSheetCommon.plist", commonSheet()) &&
              writer.writeSheet("ui/SpriteSheetNewLobbyScene.plist", lobbySheet()) &&
              writer.writeSheet("ui/SpritesheetTLGameplayScene.plist", gameplaySheet()) &&
              writer.writeSheet("ui/SpriteSheetGameIcon.plist", gameIconSheet());
    for (const PictureFile& file : sceneFiles()) {
        ok = ok && writer.writePicture(file.path, file.image);
    }
    for (const PictureFile& file : avatarFiles()) {
        ok = ok && writer.writePicture(file.path, file.image);
    }
    ok = ok && writer.writeText("particle/test3.plist", kParticle);
    Fonts::unload();
    if (!ok) {
        return 1;
    }
    std::printf("asset_maker: %zu pictures (%zu sheet frames), %zu bytes in %s\n",
                writer.pictureCount(), writer.frameCount(), writer.bytesWritten(), argv[1]);
    return 0;
}
