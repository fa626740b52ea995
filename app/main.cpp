// The game on the desktop: the application entry running in a window of the engine's desktop
// layer, on the real clock, from the start-up scene on. The assets are those of TL_ASSET_ROOT
// when it is set, otherwise the repository's assets folder. Closing the window ends the game.
// Each run seeds the shared random engine from the system's entropy first, so no two runs deal
// the same cards (the tests and benchmarks, which never come through here, keep their seeds).

#include <cstdio>
#include <cstdlib>

#include "app/app_entry.h"
#include "engine/base/file_utils.h"
#include "engine/base/random.h"
#include "engine/director.h"
#include "engine/media/font_cache.h"
#include "engine/render/desktop_window.h"
#include "engine/sprite_frame_cache.h"

int main() {
    eng::seedSharedRandomEngineFromEntropy();
    const char* assets = std::getenv("TL_ASSET_ROOT");
    if (assets == nullptr || *assets == '\0') {
        eng::FileUtils::getInstance()->setAssetRoot(TL_REPOSITORY_ASSETS);
    }
    eng::DesktopWindow window;
    if (!window.open("Velmora", static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight))) {
        std::fprintf(stderr, "tienlen: no window can be opened (is there a display?)\n");
        return 1;
    }
    {
        AppEntry app;
        app.setURLOpener(&eng::DesktopWindow::openInBrowser);  // links open in the browser
        app.launch();
        window.run();
    }  // the application object goes first: it tears the game's singletons down
    window.close();
    eng::Director::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::FontCache::destroyInstance();
    return 0;
}
