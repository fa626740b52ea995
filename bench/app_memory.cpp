// Where the game's resident memory goes: the game itself (build/app/tienlen's AppEntry) in the
// desktop window, from the start-up scene to the lobby and then through whole matches at a
// four-seat table, with a table of the process's resident memory by kind printed in the lobby
// and every ten matches (and the bytes the renderer keeps of pictures it made at a drawn size
// or turn, a cache whose content moves with the moment).
//
//   app_memory [matches] [--stop-at N]
//
// matches: how many to play (default 100). --stop-at N ends the process right after the N-th
// report (0 = the lobby's) without tearing anything down, so that a heap profiler run over the
// program (heaptrack) sees everything alive at that moment as not freed.
//
// It needs a display: run it under Xvfb (xvfb-run -a build/bench/app_memory). The director runs
// on a virtual clock, frame after frame without waiting, and the wall clock follows it; every
// frame is presented, as the window does (drawing again only what changed): the renderer keeps
// and lets go of what it made by the frames it draws, so the lobby measured after ten seconds is
// the lobby a player sees after ten seconds. The player's seat is played by the bots' own
// decision code through the requests the play controls send; the buttons the player would tap
// between matches (the first start's gift, continue) are tapped through the touch events.
//
// The table's rows: the display driver's libraries (SDL, X11/xcb, GL and its driver, and the X
// server's shared-memory picture), the other libraries, the program's own image, the heap
// (malloc's arenas and the blocks it maps, the stacks and other anonymous memory); "own" is
// everything but the display driver's libraries. What the heap holds (the pictures, the
// renderer's copies, the display driver's own allocations) is a heap profiler's question: run
// the program under heaptrack with --stop-at (docs/performance.md).

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "app/app_entry.h"
#include "client/scene_manager.h"
#include "core/game_utils.h"
#include "core/message_handler.h"
#include "engine/base/clock.h"
#include "engine/base/file_utils.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/media/font_cache.h"
#include "engine/render/desktop_window.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "match/tien_len_game_match_manager.h"
#include "protocol/message_sender.h"
#include "rules/card_index_converter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 2024-06-12 10:00 UTC; the wall clock moves with the virtual frame time from there.
constexpr std::int64_t kStartMicroseconds = 1718186400LL * 1000000;

// Resident kilobytes of the process by kind, from /proc/self/smaps.
struct Resident {
    long total = 0;
    long displayLibraries = 0;
    long otherLibraries = 0;
    long program = 0;
    long heap = 0;
    long rest = 0;
    std::map<std::string, long> byFile;  // every file mapped, the program and libraries
};

bool isDisplayLibrary(const std::string& path) {
    static const std::regex display(
        "/(libSDL2|libX[a-zA-Z0-9]*|libxcb[a-z0-9-]*|libxshmfence|libGL|libGLX|libGLdispatch|"
        "libEGL|libOpenGL|libgbm|libdrm[a-z_]*|libLLVM|libgallium|libvulkan|libwayland[a-z-]*|"
        "libdecor|libglapi|libdbus|libpulse|libasound|libsndio|libsensors|libelf|libz3|"
        "libedit|libxml2|[a-z0-9_]*_dri|libdri)[^/]*$|/dri/|^/SYSV|^/dev/dri/");
    return std::regex_search(path, display);
}

Resident resident() {
    Resident r;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    std::string path;
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "";
    static const std::regex header("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$");
    while (std::getline(smaps, line)) {
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            path = m[1];
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) {
            continue;
        }
        const long kb = std::strtol(line.c_str() + 4, nullptr, 10);
        r.total += kb;
        if (path == "[heap]") {
            r.heap += kb;
        } else if (!path.empty() && path[0] == '/') {
            r.byFile[path] += kb;
            if (path == exe) {
                r.program += kb;
            } else if (isDisplayLibrary(path)) {
                r.displayLibraries += kb;
            } else {
                r.otherLibraries += kb;
            }
        } else {
            r.rest += kb;  // anonymous: malloc's mapped blocks and other arenas, stacks
        }
    }
    return r;
}

void report(const char* when, int matches, const eng::Renderer& renderer, std::FILE* out) {
    const Resident r = resident();
    const struct mallinfo2 heap = mallinfo2();
    const double inUse = static_cast<double>(heap.uordblks + heap.hblkhd) / 1024.0;
    const double freeKept = static_cast<double>(heap.fordblks) / 1024.0;
    eng::Director* director = eng::Director::getInstance();
    std::fprintf(out,
                 "%-12s matches %3d  rss %7.1f MB  own %6.1f MB  display-libs %6.1f MB  "
                 "other-libs %5.1f MB  program %5.1f MB  heap+anon %6.1f MB (malloc in use "
                 "%6.1f MB, free kept %5.1f MB)  textures %zu  made by the renderer %5.1f MB\n",
                 when, matches, r.total / 1024.0, (r.total - r.displayLibraries) / 1024.0,
                 r.displayLibraries / 1024.0, r.otherLibraries / 1024.0, r.program / 1024.0,
                 (r.heap + r.rest) / 1024.0, inUse / 1024.0, freeKept / 1024.0,
                 director->getTextureCache()->getTextureCount(),
                 static_cast<double>(renderer.getPreparedBytes()) / (1024.0 * 1024.0));
    if (matches == 0) {
        // Once, in the lobby: the mapped files holding at least 1 MB.
        std::vector<std::pair<long, std::string>> files;
        for (const auto& [path, kb] : r.byFile) {
            if (kb >= 1024) {
                files.emplace_back(kb, path);
            }
        }
        std::sort(files.rbegin(), files.rend());
        for (const auto& [kb, path] : files) {
            std::fprintf(out, "    %6.1f MB  %s%s\n", kb / 1024.0, path.c_str(),
                         isDisplayLibrary(path) ? "  (display driver)" : "");
        }
    }
    std::fflush(out);
}

// The visible widget of that name in the running scene (every ancestor visible), or null.
eng::Node* visibleNamed(eng::Node* root, const std::string& name) {
    if (root == nullptr || !root->isVisible()) {
        return nullptr;
    }
    if (root->getName() == name) {
        return root;
    }
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* found = visibleNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

void tap(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(eng::EventTouch::EventCode::BEGAN, centre);
    events->dispatchTouch(eng::EventTouch::EventCode::ENDED, centre);
}

// The player's seat: on its turn it plays what a bot would play with its hand (the match
// engine's view of it), through the request the play button sends; a refused play is followed
// by the lowest card when leading, else by a pass.
class Player : public eng::Node {
  public:
    Player() {
        MessageHandler* bus = MessageHandler::getInstance();
        bus->registerHandleMessage(this, TL_START_TURN,
                                   [this](MessageID, const MessageDocument& d) {
                                       leading_ = JsonHelper::getInt(d, "can_pass", 1) == 0;
                                       play(false);
                                   });
        bus->registerHandleMessage(this, RESPONSE_TL_PLAY_CARD,
                                   [this](MessageID, const MessageDocument& d) {
                                       const int result = JsonHelper::getInt(d, "result", -1);
                                       if (result != 1 && result != 3 && result != 0) {
                                           play(true);
                                       }
                                   });
        bus->registerHandleMessage(this, TL_RESULT,
                                   [this](MessageID, const MessageDocument&) { ++results; });
    }
    ~Player() override { MessageHandler::unregisterHandleMessage(this); }

    int results = 0;

  private:
    void play(bool refused) {
        TienLenGameMatchManager* engine = TienLenGameMatchManager::getInstance();
        std::vector<int> hand = engine->getUserHand();
        if (hand.empty()) {
            return;
        }
        std::vector<int> cards;
        if (refused) {
            if (leading_) {
                cards = {*std::min_element(hand.begin(), hand.end())};
            }
        } else {
            std::vector<int> table;
            if (!leading_ && !engine->getTableHistory().empty()) {
                table = engine->getTableHistory().back().combine.cards;
            }
            cards = TienLenAiBot::getCardToPlay(hand, table, {}, leading_ && firstLead(engine), 4,
                                                0, {}, {});
            if (leading_ && cards.empty()) {
                cards = {*std::min_element(hand.begin(), hand.end())};
            }
        }
        if (cards.empty()) {
            MessageSender::requestTienLenSendMainUserPlayCard(0, {});
            return;
        }
        for (int& card : cards) {
            card = CardIndexConverter::convertServerIndexToClientIndex(card);
        }
        MessageSender::requestTienLenSendMainUserPlayCard(1, cards);
    }

    static bool firstLead(const TienLenGameMatchManager* engine) {
        return engine->getTableHistory().empty() && engine->getLastWinIndex() == -2;
    }

    bool leading_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    int matches = 100;
    int stopAt = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stop-at" && i + 1 < argc) {
            stopAt = std::atoi(argv[++i]);
        } else {
            matches = std::max(1, std::atoi(argv[i]));
        }
    }
    // A record of its own, removed at the end.
    char pattern[] = "/tmp/tl_app_memory_XXXXXX";
    const std::string writable = ::mkdtemp(pattern) ? pattern : "/tmp";
    ::setenv("TL_WRITABLE_PATH", writable.c_str(), 1);
    eng::FileUtils::getInstance()->setAssetRoot(TL_REPOSITORY_ASSETS);

    eng::DesktopWindow window;
    if (!window.open("Velmora", static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight))) {
        std::fprintf(stderr, "app_memory: no window can be opened (run it under xvfb-run)\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    eng::setClock([director] {
        return kStartMicroseconds + static_cast<std::int64_t>(director->getFrameTime() * 1e6);
    });
    int reports = 0;
    auto reportAndMaybeStop = [&](const char* when, int played) {
        report(when, played, window.getRenderer(), stdout);
        if (reports++ == stopAt) {
            std::fflush(nullptr);
            std::exit(0);  // nothing torn down: what is alive now stays unfreed
        }
    };
    {
        AppEntry app;
        app.launch();
        auto step = [&](double seconds) {
            for (double t = 0; t < seconds && window.processEvents(); t += kFrame) {
                director->step(kFrame);
                window.present();
            }
        };
        for (double waited = 0; SceneManager::getInstance()->getCurrentSceneID() != SceneID::LOBBY;
             waited += 0.5) {
            if (waited > 60) {
                std::fprintf(stderr, "app_memory: the lobby never opened\n");
                return 1;
            }
            director->getTextureCache()->waitForAsyncLoads();
            step(0.5);
        }
        step(2.0);
        if (eng::Node* gift = visibleNamed(director->getRunningScene(), "ButtonGetGold")) {
            tap(gift);
        }
        step(8.0);
        reportAndMaybeStop("lobby", 0);

        // Enough money for every match, then a four-seat table.
        GameUtils::setDoubleForKeyUserDefault("user_money", 1e9);
        MessageSender::requestUserData();
        step(1.0);
        Player* player = new Player();  // the one reference, released at the end
        MessageSender::requestFlightNow(3, 1, 1000, 0);
        double idle = 0;
        int last = 0;
        while (player->results < matches) {
            step(0.25);
            if (eng::Node* button = visibleNamed(director->getRunningScene(), "ButtonContinue")) {
                tap(button);
            }
            idle = player->results == last ? idle + 0.25 : 0;
            last = player->results;
            if (idle > 600) {
                std::fprintf(stderr, "app_memory: no match ended for ten minutes of game time\n");
                return 1;
            }
            if (player->results % 10 == 0 && player->results > 0 && idle == 0) {
                reportAndMaybeStop("after", player->results);
            }
        }
        player->release();
    }
    window.close();
    eng::Director::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::FontCache::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    return 0;
}
