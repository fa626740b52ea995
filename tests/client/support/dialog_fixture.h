#pragma once

// The ground of the tests of the client's own screens: the client fixture with the repository's
// assets (layouts, sprite sheets, the text table in Vietnamese), the client's builders installed,
// and helpers that tap widgets, press the back key, read the sounds played and the requests
// queued for the server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/client_screens.h"
#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "client/widget_helper.h"
#include "core/adapter_client_server.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/base/file_utils.h"
#include "engine/event_dispatcher.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/helper.h"
#include "engine/ui/widget.h"
#include "support/repository_assets.h"

namespace client_test {

// Records, in order, the ids of the messages of some ids that are posted on the bus while it
// lives (requests as the server receives them, replies as the screens do).
class MessageLog {
  public:
    explicit MessageLog(std::initializer_list<MessageID> ids) : target_(eng::Node::create()) {
        target_->retain();
        for (MessageID id : ids) {
            MessageHandler::getInstance()->registerHandleMessage(
                target_, id,
                [this](MessageID seen, const MessageDocument&) { ids_.push_back(seen); });
        }
    }
    ~MessageLog() {
        MessageHandler::unregisterHandleMessage(target_);
        target_->release();
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    const std::vector<int>& ids() const { return ids_; }

  private:
    eng::Node* target_;
    std::vector<int> ids_;
};

// Over the client fixture (DialogTest), or over its embedded-host variant.
template <typename Base>
class DialogTestOn : public Base {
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
        useRepositoryAssets();
        TextManager::getInstance()->loadData("localize.json");
        installClientScreens();
    }
    void TearDown() override {
        SceneManager::setSceneBuilder(SceneID::SPLASH, nullptr);
        SceneManager::setSceneBuilder(SceneID::LOBBY, nullptr);
        for (int id = 1000; id < 1100; ++id) {
            BoardManager::setBoardBuilder(static_cast<BoardID>(id), nullptr);
        }
        Base::TearDown();
    }

    // The repository's assets with the search path "data", and the sheets the dialogs draw with.
    static void useRepositoryAssets() {
        test_support::useRepositoryAssets({"", "data"});
        auto* frames = eng::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("ui/SpriteSheetCommon.plist");
        frames->addSpriteFramesWithFile("plist/SpriteSheetCard2.plist");
    }

    static std::string text(int id) { return TextManager::getInstance()->getTextById(id); }

    // The text a text widget below the root shows; "<none>" when there is no such widget.
    static std::string textOf(eng::Node* root, const std::string& name) {
        eng::Node* widget = find(root, name);
        return widget ? widget_helper::getText(widget) : "<none>";
    }
    // Changes the language as the settings board does: stored, then notification 107.
    static void switchLanguage(Language language) {
        TextManager::getInstance()->setLanguageType(language);
        const eng::ValueMap payload{{"language_type", eng::Value(static_cast<int>(language))}};
        NotificationManager::getInstance()->postNotification(CHANGE_LANGUAGE, eng::Value(payload));
    }

    template <typename T = eng::ui::Widget>
    static T* find(eng::Node* root, const std::string& name) {
        return dynamic_cast<T*>(eng::ui::Helper::seekNodeByName(root, name));
    }

    // A finger down and up at a world point.
    void tapAt(const eng::Vec2& point) {
        director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, point);
        director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, point);
    }
    // A tap at the middle of a node.
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    // A tap in the window's lower left corner, outside every dialog.
    void tapOutside() { tapAt(eng::Vec2(3, 3)); }
    void back() { director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false); }

    // The files of the effects played since the last take, in order.
    std::vector<std::string> takeEffects() {
        std::vector<std::string> played;
        for (const eng::AudioCall& call : audio()->getCalls()) {
            if (call.operation == "playEffect") {
                played.push_back(call.path);
            }
        }
        audio()->clearCalls();
        return played;
    }
    static std::string effect(SoundEvent event) {
        return SoundManager::getInstance()->getMaps().at(event);
    }

    // The requests queued for the server and not yet handed over (compact JSON), in order; the
    // next frame hands them over.
    static std::vector<std::string> pendingRequests() {
        if (!AdapterClientServer::hasInstance()) {
            return {};
        }
        return AdapterClientServer::getInstance()->pendingClientMessages();
    }
};

using DialogTest = DialogTestOn<ClientTest>;

}  // namespace client_test
