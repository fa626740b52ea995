#include "match/tien_len_game_match_manager.h"

#include "core/adapter_client_server.h"
#include "server/server_offline.h"
#include "server/svr_user_profile.h"

namespace {

TienLenGameMatchManager* s_matchManager = nullptr;

}  // namespace

TienLenGameMatchManager* TienLenGameMatchManager::getInstance() {
    if (s_matchManager == nullptr) {
        auto* engine = new TienLenGameMatchManager();
        engine->init();
        s_matchManager = engine;  // the singleton holds the creator's reference
        ServerOffline::_matchCountPerOneTimeEnterRoom = 0;
        ServerOffline::_winJackpotRound = 0;
    }
    return s_matchManager;
}

bool TienLenGameMatchManager::hasInstance() {
    return s_matchManager != nullptr;
}

void TienLenGameMatchManager::destroyInstance() {
    if (s_matchManager != nullptr) {
        TienLenGameMatchManager* engine = s_matchManager;
        s_matchManager = nullptr;
        engine->release();
    }
}

TienLenGameMatchManager::~TienLenGameMatchManager() {
    MessageHandler::unregisterHandleMessage(this);
}

bool TienLenGameMatchManager::init() {
    return Node::init();
}

GameMatchBundle* TienLenGameMatchManager::getBundle() {
    return &bundle;
}

void TienLenGameMatchManager::joinGame(const GameMatchBundle& table) {
    bundle = table;
    MessageHandler* bus = MessageHandler::getInstance();
    const auto callback = [this](MessageID id, const MessageDocument& request) {
        onMessage(id, request);
    };
    for (MessageID id : {REQUEST_CHEAT_CARDS, REQUEST_TL_START_GAME, REQUEST_TL_READY_GAME,
                         REQUEST_TL_PLAY_CARD, REQUEST_TL_QUIT_GAME}) {
        bus->registerHandleMessage(this, id, callback);
    }
}

void TienLenGameMatchManager::onMessage(MessageID id, const MessageDocument& /*request*/) {
    switch (id) {
        case REQUEST_TL_QUIT_GAME:
            endGame();
            break;
        default:
            // 34 is never acted on; the match itself (100, 101, 104) is played here once the
            // match steps are in place.
            break;
    }
}

void TienLenGameMatchManager::endGame() {
    MessageHandler::unregisterHandleMessage(this);
    if (state == PLAYING) {
        SvrUserProfile::setMoney("EndMatch", -bundle.bet);
    }
    MessageDocument reply;
    reply.SetObject();
    reply.AddMember("message_id", RESPONSE_TL_QUIT_GAME, reply.GetAllocator());
    reply.AddMember("result", 1, reply.GetAllocator());
    ServerManager::getInstance()->sendMessage(reply);
    if (s_matchManager == this) {
        s_matchManager = nullptr;
        autorelease();  // the singleton's reference goes when the frame's pool is drained
    }
}

void installMatchEngine() {
    ServerOffline::setMatchEngineProvider(
        []() -> MatchEnginePort* { return TienLenGameMatchManager::getInstance(); });
}
