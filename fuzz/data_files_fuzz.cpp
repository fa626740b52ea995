// The data files the server and the match engine read, and the remote texts that replace them:
// one of them (chosen by the first byte) is replaced by the rest of the input, then the program
// starts, the lobby asks for what it shows, and a table is joined and a match played.
//
// A remote text, when there is one, wins over the file of the same data, and the reader parses
// whichever it got the same way; the input is written as the file in an overlay folder searched
// before the shipped one, which reaches the readers exactly as a remote text would.
//
// Invariants: no crash and no memory error; the stored money is a whole number from 0 to
// 999,999,999,999,999 and the money book moves with it after every request; the run of the
// match ends within its bound of frames.

#include <string>
#include <vector>

#include "core/adapter_client_server.h"
#include "engine/director.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/server_ground.h"
#include "match/tien_len_game_match_manager.h"
#include "server/svr_shop.h"

namespace {

const char* const kFiles[] = {
    "list_bet.json",
    "list_bot_data.json",
    "list_cities.json",
    "list_tables.json",
    "list_condition_rating.json",
    "list_mailboxs.json",
    "list_notifications.json",
    "money_range_data.json",
    "jackpot_require_data.json",
    "bot_random_play_pig.json",
    "video_reward_data.json",
    "video_reward_master_data.json",
    "video_reward_user_data.json",
};

const char* const kRequests[] = {
    R"({"message_id":28})",
    R"({"message_id":3,"where":"lobby"})",
    R"({"message_id":13})",
    R"({"message_id":32})",
    R"({"message_id":36,"where":"lobby"})",
    R"({"message_id":36,"where":"gameplay"})",
    R"({"message_id":42})",
    R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"1"})",
    R"({"message_id":44,"mailbox_type":"read","mailbox_id":"2"})",
    R"({"message_id":46})",
    R"({"message_id":48})",
    R"({"message_id":50})",
    R"({"message_id":52})",
    R"({"message_id":54})",
    R"({"message_id":5,"city_id":2})",
    R"({"message_id":9,"city_id":2})",
    R"({"message_id":11,"table_id":2})",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpServerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const char* file = kFiles[input.below(sizeof kFiles / sizeof kFiles[0])];
    const std::uint32_t city = 1 + input.below(4);
    fuzz::freshRecord(7);
    fuzz::writeFile(fuzz::overlayFolder() + "/" + file, input.rest());
    fuzz::startServer(true);
    fuzz::MoneyWatch money;
    for (const char* request : kRequests) {
        money.mark();
        fuzz::askText(request);
        money.check(file);
    }
    for (const SvrTable& table : SvrShop::getTables()) {
        if (!SvrShop::isBuyTable(table.id)) {
            SvrShop::applyAlreadyBuyTable(table.id);
        }
    }
    // A table of the city and a match, the user playing as a bot would.
    money.mark();
    fuzz::askText(R"({"message_id":7,"city_id":)" + std::to_string(city) +
                  R"(,"table_id":1,"bet":1000.0,"rule":0})");
    fuzz::askText(R"({"message_id":100})");
    eng::Director* director = eng::Director::getInstance();
    int frames = 0;
    for (; frames < 3000 && TienLenGameMatchManager::hasInstance(); ++frames) {
        TienLenGameMatchManager* engine = TienLenGameMatchManager::getInstance();
        if (engine->getState() == TienLenGameMatchManager::RESULT) {
            break;
        }
        if (engine->isWaitingForReady()) {
            fuzz::askText(R"({"message_id":101})");
        } else if (engine->isWaitingForUserPlay()) {
            fuzz::playUserTurn(0);
        }
        const float due = engine->timeToNextAction();
        director->step(due >= 0.0f ? due : 1.0f);
    }
    money.check(file);
    fuzz::stopServer();
    return 0;
}
