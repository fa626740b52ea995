#pragma once

// The common ground of the gameplay screen's tests: the client framework's ground (temporary
// writable folder, in-memory store, silent audio, a fresh director with a running scene on the
// virtual clock) with the repository's own assets: the layouts, sprite sheets, texts and card
// definitions the screen ships with. The seats model is dropped before and after each test. The
// same ground stands over the client fixture's embedded-host variant for the tests that need the
// host's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "client/card_store.h"
#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "core/message_handler.h"
#include "engine/base/file_utils.h"
#include "engine/event.h"
#include "engine/event_dispatcher.h"
#include "engine/media/silent_audio_engine.h"
#include "engine/sprite_frame_cache.h"
#include "gameplay/slot_manager.h"
#include "support/repository_assets.h"

namespace gameplay_test {

template <typename Base>
class GameplayTestOn : public Base {
  protected:
    using Base::audio;
    using Base::director;
    using Base::frame;
    using Base::runFor;
    using Base::scene;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        SlotManager::destroyInstance();
        test_support::useRepositoryAssets({"", "cstd", "data"});
        for (const char* sheet : {"ui/SpriteSheetCommon.plist", "plist/SpriteSheetCard2.plist",
                                  "ui/SpritesheetTLGameplayScene.plist"}) {
            ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
                << sheet;
        }
        TextManager::getInstance()->loadData("localize.json");
        CardStore::getInstance()->loadCardDefine("card_define.json");
    }
    void TearDown() override {
        SlotManager::destroyInstance();
        Base::TearDown();
    }

    // A finger down and up at world points (the same point by default).
    void tap(const eng::Vec2& down) { tap(down, down); }
    void tap(const eng::Vec2& down, const eng::Vec2& up) {
        auto* dispatcher = director->getEventDispatcher();
        dispatcher->dispatchTouch(eng::EventTouch::EventCode::BEGAN, down);
        if (!(up == down)) {
            dispatcher->dispatchTouch(eng::EventTouch::EventCode::MOVED, up);
        }
        dispatcher->dispatchTouch(eng::EventTouch::EventCode::ENDED, up);
    }

    // The effect files played since the last call.
    std::vector<std::string> playedEffects() {
        std::vector<std::string> played;
        for (const eng::AudioCall& call : audio()->getCalls()) {
            if (call.operation == "playEffect") {
                played.push_back(call.path);
            }
        }
        audio()->clearCalls();
        return played;
    }
};

using GameplayTest = GameplayTestOn<client_test::ClientTest>;

// The 52 cards in a seeded random order.
inline std::vector<int> shuffledDeck(std::mt19937& random) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), random);
    return deck;
}

// A subscriber of the bus for the tests.
struct BusTarget : eng::Node {};

}  // namespace gameplay_test
