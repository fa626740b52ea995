#pragma once

// The common ground of the lobby's board tests: the client fixture (store, clock, silent audio,
// director) over the repository's own assets (layouts, sprite sheets, text table, data files),
// with an overlay folder of data files searched first, the transport running, the requests the
// boards send recorded from the message bus, and helpers to tap widgets and press the back key
// through the engine's dispatch. The real offline server can be started on the same transport.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/adapter_client_server.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/base/file_utils.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"
#include "server/server_offline.h"
#include "server/svr_mailbox.h"
#include "server/svr_rating.h"
#include "support/repository_assets.h"
#include "support/temp_folder.h"

namespace lobby_test {

// A request a board sent: its id and its text as the server received it.
// The key under which the recorder subscribes.
class Recorder : public eng::Ref {};

struct SentRequest {
    int id = 0;
    std::string text;
};

class LobbyTest : public client_test::ClientTest {
  protected:
    void SetUp() override {
        client_test::ClientTest::SetUp();
        test_support::useRepositoryAssets({overlay_.string(), "", "cstd", "data"});
        for (const char* sheet : {"ui/SpriteSheetCommon.plist", "ui/SpriteSheetGameIcon.plist",
                                  "ui/SpriteSheetNewLobbyScene.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        TextManager::getInstance()->loadData("localize.json");
        AdapterClientServer::getInstance();
        recorder_ = new Recorder();
    }
    void TearDown() override {
        MessageHandler::unregisterHandleMessage(recorder_);
        recorder_->release();
        for (int id = 1000; id < 1100; ++id) {
            BoardManager::setBoardBuilder(static_cast<BoardID>(id), nullptr);
        }
        stopServer();
        client_test::ClientTest::TearDown();
    }

    template <typename Board>
    static void install(BoardID id) {
        BoardManager::setBoardBuilder(id, [] { return new Board(); });
    }

    // Records every request of these ids that reaches the server's end of the transport.
    void recordRequests(std::initializer_list<int> ids) {
        for (int id : ids) {
            MessageHandler::getInstance()->registerHandleMessage(
                recorder_, static_cast<MessageID>(id),
                [this](MessageID got, const MessageDocument& document) {
                    sent_.push_back({got, JsonHelper::convertDocumentToString(document)});
                });
        }
    }
    std::vector<SentRequest> takeRequests() {
        std::vector<SentRequest> taken;
        taken.swap(sent_);
        return taken;
    }
    std::vector<int> takeRequestIds() {
        std::vector<int> ids;
        for (const SentRequest& request : takeRequests()) {
            ids.push_back(request.id);
        }
        return ids;
    }

    // The offline server on this transport, its record prepared as at a first start.
    ServerOffline* startServer() {
        SvrRating::_listRatingCondition.clear();
        SvrMailbox::_listMailbox.clear();
        SvrMailbox::_mailBoxChecked.clear();
        ServerOffline* server = ServerOffline::getInstance();
        server->resetUserData();
        return server;
    }
    static void stopServer() {
        ServerOffline::destroyInstance();
        SvrMailbox::_listMailbox.clear();
        SvrMailbox::_mailBoxChecked.clear();
    }

    // A data file of the overlay, found before the shipped one of the same name.
    void writeData(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = overlay_.string() + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string overlayFolder() const { return overlay_.string(); }

    // A tap (began and ended) at the centre of a node, in world space.
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    void tapAt(const eng::Vec2& point) {
        using Code = eng::EventTouch::EventCode;
        director->getEventDispatcher()->dispatchTouch(Code::BEGAN, point);
        director->getEventDispatcher()->dispatchTouch(Code::ENDED, point);
    }
    void touchBegan(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        director->getEventDispatcher()->dispatchTouch(
            eng::EventTouch::EventCode::BEGAN,
            node->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    void touchEnded(const eng::Vec2& point) {
        director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::ENDED, point);
    }
    void back() { director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false); }

    // How often the sound of an event was played since the last call.
    int takeSounds(SoundEvent event) {
        const std::string& path = SoundManager::getInstance()->getMaps().at(event);
        int count = 0;
        for (const eng::AudioCall& call : audio()->getCalls()) {
            if (call.operation == "playEffect" && call.path == path) {
                ++count;
            }
        }
        audio()->clearCalls();
        return count;
    }

    // The first node of that name below the parent, as T.
    template <typename T = eng::Node>
    static T* find(const eng::Node* parent, const std::string& name) {
        return parent ? dynamic_cast<T*>(parent->getDescendantByName(name)) : nullptr;
    }
    static std::string textOf(const eng::Node* node) { return BoardWidgets::getText(node); }
    static std::string text(int id) { return TextManager::getInstance()->getTextById(id); }
    // Whether the node and every ancestor are visible.
    static bool shown(const eng::Node* node) {
        for (const eng::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return node != nullptr;
    }

  private:
    test_support::TempFolder overlay_{"tl_lobby_data"};
    eng::Ref* recorder_ = nullptr;
    std::vector<SentRequest> sent_;
};

}  // namespace lobby_test
