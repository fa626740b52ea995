/*
 * Prepares the offline server for table runs, takes it down again, and joins a table over the
 * message bus. startServerForMatches() has to run first, so that the engine is installed and the
 * tables are owned before joinThroughServer() sends its request. The join steps frames itself and
 * so turns a reply that comes later into a plain bool.
 */
#include "match/support/match_world.h"

#include <string>

#include "core/adapter_client_server.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "match/tien_len_game_match_manager.h"
#include "server/server_offline.h"
#include "server/svr_shop.h"

namespace match_test {

void startServerForMatches() {
    ServerOffline::getInstance()->resetUserData();
    installMatchEngine();
    for (const SvrTable& table : SvrShop::getTables()) {
        if (!SvrShop::isBuyTable(table.id)) {
            SvrShop::applyAlreadyBuyTable(table.id);
        }
    }
}

void stopServerForMatches() {
    TienLenGameMatchManager::destroyInstance();
    ServerOffline::setMatchEngineProvider({});
    ServerOffline::destroyInstance();
    eng::AutoreleasePool::drain();
}

bool joinThroughServer(const TableRunConfig& config) {
    struct Lobby : eng::Node {};
    Lobby lobby;
    int result = -9;
    MessageHandler::getInstance()->registerHandleMessage(
        &lobby, RESPONSE_JOIN_GAME, [&result](MessageID, const MessageDocument& reply) {
            result = JsonHelper::getInt(reply, "result", -9);
        });
    AdapterClientServer::getInstance()->addMessageClientSender(JsonHelper::parseStringToJson(
        R"({"message_id":7,"city_id":)" + std::to_string(config.city) + R"(,"table_id":)" +
        std::to_string(config.table) + R"(,"bet":)" + std::to_string(config.bet) + R"(,"rule":)" +
        std::to_string(config.rule) + "}"));
    // A result of -9 stands for no reply yet. The loop ends with the reply or after ten frames,
    // and a silent server then counts as a failed join.
    for (int frame = 0; frame < 10 && result == -9; ++frame) {
        eng::Director::getInstance()->step(0.0f);
    }
    // The handler writes to the local result, so it must be off the bus before this function
    // returns.
    MessageHandler::unregisterHandleMessage(&lobby);
    return result == 1;
}

}  // namespace match_test
