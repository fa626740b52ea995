// The cost of the game left alone in the lobby: the program as the desktop game runs it (the
// application entry in a window of the engine's desktop layer, on the real clock), from the
// start-up scene to the lobby, then the CPU time this process takes over a stretch of seconds
// with nobody touching it, as a share of one core, with the frames stepped, drawn and presented.
//
//   lobby_idle [--seconds S] [--settle S] [--full-redraw] [--writable DIR] [--shot FILE.png]
//
// --full-redraw draws and presents every frame whole (the window as it was), for comparison.
// The writable folder is a fresh temporary one unless --writable (or TL_WRITABLE_PATH) names
// one, so the player is new and the lobby shows what a first start shows. Needs a display (run
// it under xvfb-run).

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_entry.h"
#include "client/scene_manager.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/media/font_cache.h"
#include "engine/media/image.h"
#include "engine/render/desktop_window.h"
#include "engine/sprite_frame_cache.h"

namespace {

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    double settle = 2.0;
    bool fullRedraw = false;
    std::string writable;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--settle" && i + 1 < argc) {
            settle = std::atof(argv[++i]);
        } else if (arg == "--full-redraw") {
            fullRedraw = true;
        } else if (arg == "--writable" && i + 1 < argc) {
            writable = argv[++i];
        } else if (arg == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: lobby_idle [--seconds S] [--settle S] [--full-redraw] "
                         "[--writable DIR] [--shot FILE.png]\n");
            return 2;
        }
    }
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setAssetRoot(TL_REPOSITORY_ASSETS);
    std::filesystem::path temporary;
    const char* fromEnvironment = std::getenv("TL_WRITABLE_PATH");
    if (writable.empty() && (fromEnvironment == nullptr || *fromEnvironment == '\0')) {
        temporary = std::filesystem::temp_directory_path() /
                    ("tl_lobby_idle_" + std::to_string(static_cast<long>(getpid())));
        writable = temporary.string();
    }
    if (!writable.empty()) {
        files->setWritablePath(writable);
    }

    eng::DesktopWindow window;
    if (!window.open("lobby_idle", static_cast<int>(kDesignWidth),
                     static_cast<int>(kDesignHeight))) {
        std::fprintf(stderr, "lobby_idle: no window can be opened (is there a display?)\n");
        return 1;
    }
    window.setFullRedraw(fullRedraw);
    using Clock = std::chrono::steady_clock;
    bool reached = false;
    bool measuring = false;
    Clock::time_point since = Clock::now();
    const Clock::time_point started = since;
    double cpuAtStart = 0.0;
    std::uint64_t stepsAtStart = 0;
    std::uint64_t drawnAtStart = 0;
    std::uint64_t presentedAtStart = 0;
    double cpu = 0.0;
    double wall = 0.0;
    std::uint64_t steps = 0;
    std::uint64_t drawn = 0;
    std::uint64_t presented = 0;
    {
        AppEntry app;
        app.launch();
        eng::Director* director = eng::Director::getInstance();
        window.run([&] {
            const Clock::time_point now = Clock::now();
            if (!reached) {
                if (SceneManager::getInstance()->getCurrentSceneID() == SceneID::LOBBY) {
                    reached = true;
                    since = now;
                } else if (now - started > std::chrono::seconds(30)) {
                    return false;
                }
                return true;
            }
            if (!measuring) {
                if (std::chrono::duration<double>(now - since).count() >= settle) {
                    measuring = true;
                    since = now;
                    cpuAtStart = processSeconds();
                    stepsAtStart = director->getTotalFrames();
                    drawnAtStart = window.getDrawnFrames();
                    presentedAtStart = window.getPresentedFrames();
                }
                return true;
            }
            wall = std::chrono::duration<double>(now - since).count();
            if (wall < seconds) {
                return true;
            }
            cpu = processSeconds() - cpuAtStart;
            steps = director->getTotalFrames() - stepsAtStart;
            drawn = window.getDrawnFrames() - drawnAtStart;
            presented = window.getPresentedFrames() - presentedAtStart;
            return false;
        });
        if (!shot.empty()) {
            window.getRenderer().toImage().saveToFile(shot);
        }
    }  // the application object goes first: it tears the game's singletons down
    window.close();
    eng::Director::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::FontCache::destroyInstance();
    if (!temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
    }
    if (!reached || !measuring || wall <= 0.0) {
        std::fprintf(stderr, "lobby_idle: the lobby was not reached\n");
        return 1;
    }
    std::printf(
        "lobby_idle: %s, %.1f s in the lobby: CPU %.3f s = %.1f %% of a core; %llu frames "
        "stepped (%.1f/s), %llu drawn, %llu presented\n",
        fullRedraw ? "full redraw" : "changes only", wall, cpu, 100.0 * cpu / wall,
        static_cast<unsigned long long>(steps), static_cast<double>(steps) / wall,
        static_cast<unsigned long long>(drawn), static_cast<unsigned long long>(presented));
    return 0;
}
