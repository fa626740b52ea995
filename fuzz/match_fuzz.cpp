// Whole matches driven by fuzzed request sequences: a table joined at any city, table, bet and
// rule, then starts, readies, quits, plays of the user's own cards and of arbitrary card
// numbers, passes, raw request texts, jumps of the clock and kills of the program (a restart on
// the same store, and a new join).
//
// Invariants: no crash and no memory error; while a match runs every card is held or played at
// most once, every seat holds 13 cards at the deal and never more than 13 with its plays; the
// money book moves with the stored money, which stays a whole number in range; every result is
// zero-sum once the user's winnings are divided by the user's multiplier; a play request the
// engine refuses (out of turn, not held, too weak, malformed) changes neither the match state nor
// the money book; the input's run ends within a bounded number of frames.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "core/adapter_client_server.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "core/svr_log.h"
#include "engine/director.h"
#include "engine/node.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/server_ground.h"
#include "match/support/match_world.h"
#include "match/tien_len_game_match_manager.h"
#include "rules/card_index_converter.h"
#include "rules/svr_card.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"
#include "tests/server/support/server_statics.h"

namespace {

using Engine = TienLenGameMatchManager;

// Frames one input may take, each one message exchange or one jump to the next due action.
constexpr int kFrameBound = 20000;

struct Observer : eng::Node {};

bool engineRuns() {
    return Engine::hasInstance();
}

// Every card held or played in the running match at most once, in range; every seat at most 13.
void checkCards(const char* when) {
    if (!engineRuns() || Engine::getInstance()->getState() != Engine::PLAYING) {
        return;
    }
    const Engine* engine = Engine::getInstance();
    std::set<int> seen;
    std::vector<std::size_t> perSeat(static_cast<std::size_t>(engine->getPlayerCount()) + 1, 0);
    const auto count = [&](int slot, int card) {
        TL_FUZZ_CHECK(card >= 0 && card <= 51, "card " + std::to_string(card) + " " + when);
        TL_FUZZ_CHECK(seen.insert(card).second,
                      "card " + std::to_string(card) + " twice in the match " + when);
        const std::size_t seat = static_cast<std::size_t>(slot + 1);
        if (seat < perSeat.size()) {
            ++perSeat[seat];
        }
    };
    for (int card : engine->getUserHand()) {
        count(-1, card);
    }
    for (const SvrBotData& bot : engine->getBots()) {
        for (int card : bot.hand) {
            count(bot.id, card);
        }
    }
    for (const PlayedTurn& turn : engine->getMatchHistory()) {
        for (int card : turn.combine.cards) {
            count(turn.slot, card);
        }
    }
    for (std::size_t seat = 0; seat < perSeat.size(); ++seat) {
        TL_FUZZ_CHECK(perSeat[seat] <= 13, "seat " + std::to_string(static_cast<int>(seat) - 1) +
                                               " holds and played " +
                                               std::to_string(perSeat[seat]) + " cards " + when);
    }
}

// The screens' end: checks the deal and the results as they arrive.
struct Screen : eng::Node {
    double bet = 0.0;
    int rule = 0;
    // The last turn the user was given: whether it leads (may not pass).
    bool leading = false;

    void onMessage(MessageID id, const MessageDocument& document) {
        if (id == TL_DEAL_CARDS || id == TL_RESULT || id == RESPONSE_TL_PLAY_CARD ||
            id == TL_START_TURN) {
            fuzz::trace("screen " + JsonHelper::convertDocumentToString(document).substr(0, 120));
        }
        if (id == TL_START_TURN) {
            leading = JsonHelper::getInt(document, "can_pass", 1) == 0;
        }
        if (id == TL_DEAL_CARDS && engineRuns()) {
            const Engine* engine = Engine::getInstance();
            TL_FUZZ_CHECK(engine->getUserHand().size() == 13,
                          "the user was dealt " + std::to_string(engine->getUserHand().size()));
            for (const SvrBotData& bot : engine->getBots()) {
                TL_FUZZ_CHECK(bot.hand.size() == 13,
                              "a bot was dealt " + std::to_string(bot.hand.size()));
            }
            checkCards("at the deal");
        } else if (id == TL_RESULT) {
            checkResult(document);
        }
    }

    void checkResult(const MessageDocument& document) {
        const PoolValue& user = JsonHelper::getValue(document, "list_user_data");
        const PoolValue& bots = JsonHelper::getValue(document, "list_bot_data");
        double balance = 0.0;
        const PoolValue& rewards = JsonHelper::getValue(user, "user_reward");
        if (rewards.IsArray()) {
            for (const PoolValue& entry : rewards.GetArray()) {
                const double money = JsonHelper::getDouble(entry, "reward_money", 0);
                const int type = JsonHelper::getInt(entry, "reward_type", -1);
                const double multiplier = JsonHelper::getDouble(entry, "bonus_multi", 1);
                balance += (type == 0 && money > 0) ? money / multiplier : money;
            }
        }
        if (bots.IsArray()) {
            for (const PoolValue& bot : bots.GetArray()) {
                const PoolValue& list = JsonHelper::getValue(bot, "bot_reward");
                if (!list.IsArray()) {
                    continue;
                }
                for (const PoolValue& entry : list.GetArray()) {
                    balance += JsonHelper::getDouble(entry, "reward_money", 0);
                }
            }
        }
        TL_FUZZ_CHECK(std::abs(balance) <= 1e-6 * std::max(1.0, bet),
                      "a result that is not zero-sum: " + std::to_string(balance) + " in " +
                          JsonHelper::convertDocumentToString(document).substr(0, 300));
    }
};

// Around the engine's play handler: the state before, and what a refusal changed.
struct PlayWatch {
    Observer* before = nullptr;
    Observer* after = nullptr;
    std::string state;
    std::size_t pending = 0;
    double book = 0.0;
    bool armed = false;

    void onBefore() {
        armed = engineRuns();
        if (armed) {
            state = Engine::getInstance()->describeState();
        }
        pending = AdapterClientServer::getInstance()->pendingServerMessages().size();
        book = server_test::moneyBookTotal();
    }
    void onAfter() {
        const std::vector<std::string>& queued =
            AdapterClientServer::getInstance()->pendingServerMessages();
        if (!armed || queued.size() != pending + 1 || !engineRuns()) {
            return;
        }
        const MessageDocument reply = JsonHelper::parseStringToJson(queued.back());
        const int result = JsonHelper::getInt(reply, "result", -9);
        if (JsonHelper::getInt(reply, "message_id", 0) != RESPONSE_TL_PLAY_CARD ||
            (result != 0 && result != -1 && result != 2)) {
            return;
        }
        TL_FUZZ_CHECK(Engine::getInstance()->describeState() == state &&
                          server_test::moneyBookTotal() == book,
                      "a refused play (result " + std::to_string(result) + ") changed the match");
    }
};

Screen* g_screen = nullptr;
PlayWatch g_watch;

void subscribe() {
    MessageHandler* bus = MessageHandler::getInstance();
    std::vector<MessageID> ids = {BOT_DATA, MATCH_INFO, RESPONSE_TL_QUIT_GAME};
    for (int id = RESPONSE_TL_PLAY_CARD; id <= TL_CHECK_MONEY_JACKPOT; ++id) {
        ids.push_back(static_cast<MessageID>(id));
    }
    for (MessageID id : ids) {
        bus->registerHandleMessage(g_screen, id, [](MessageID received, const MessageDocument& d) {
            g_screen->onMessage(received, d);
        });
    }
    // Ahead of the engine, which subscribes when the table is joined.
    bus->registerHandleMessage(g_watch.before, REQUEST_TL_PLAY_CARD,
                               [](MessageID, const MessageDocument&) { g_watch.onBefore(); });
}

// Joins a table through the server (request 7) and subscribes behind the engine.
bool join(fuzz::Input& input) {
    match_test::TableRunConfig config;
    config.city = static_cast<int>(input.between(1, 4));
    config.table = static_cast<int>(input.between(1, 9));
    const double bets[] = {100, 500, 1000, 5000, 10000, 100000, 1e6, 1e9};
    config.bet = bets[input.below(8)];
    config.rule = static_cast<int>(input.between(0, 2));
    g_screen->bet = config.bet;
    g_screen->rule = config.rule;
    const bool joined = match_test::joinThroughServer(config);
    fuzz::trace("join city " + std::to_string(config.city) + " table " +
                std::to_string(config.table) + ": " + (joined ? "joined" : "refused"));
    MessageHandler::unregisterHandleMessage(g_watch.after);
    MessageHandler::getInstance()->registerHandleMessage(
        g_watch.after, REQUEST_TL_PLAY_CARD,
        [](MessageID, const MessageDocument&) { g_watch.onAfter(); });
    return joined;
}

std::vector<int> suggestedMove() {
    if (!engineRuns()) {
        return {};
    }
    const Engine* engine = Engine::getInstance();
    std::vector<int> hand = engine->getUserHand();
    SvrCard::sortDesc(hand);
    const std::vector<PlayedTurn>& history = engine->getTableHistory();
    // Leading (every other player passed), the user may play anything.
    const std::vector<int> table =
        history.empty() || g_screen->leading ? std::vector<int>{} : history.back().combine.cards;
    const bool firstTurn = engine->getLastWinIndex() == -2 && engine->getMatchHistory().empty();
    std::vector<int> cards = TienLenAiBot::getCardToPlay(
        hand, table, {}, firstTurn, engine->getPlayerCount(), g_screen->rule, {}, {});
    if (table.empty() && cards.empty() && !hand.empty()) {
        cards = {hand.back()};
    }
    return cards;
}

void send(const std::string& text) {
    fuzz::trace("send " + text);
    AdapterClientServer::getInstance()->addMessageClientSender(JsonHelper::parseStringToJson(text));
}

std::string playText(const std::vector<int>& clientCards) {
    std::string text = R"({"message_id":104,"result":1,"played_card":[)";
    for (std::size_t i = 0; i < clientCards.size(); ++i) {
        text += (i ? "," : "") + std::to_string(clientCards[i]);
    }
    return text + "]}";
}

// Delivers what is on its way; true when the frame bound still holds.
bool pump(int& frames) {
    for (int i = 0; i < 64; ++i) {
        AdapterClientServer* transport = AdapterClientServer::getInstance();
        if (transport->pendingClientMessages().empty() &&
            transport->pendingServerMessages().empty()) {
            break;
        }
        eng::Director::getInstance()->step(0.0f);
        ++frames;
    }
    return frames < kFrameBound;
}

void startInput(fuzz::Input& input) {
    g_screen = new Screen();
    g_watch.before = new Observer();
    g_watch.after = new Observer();
    subscribe();
    fuzz::startServer(true);
    for (const SvrTable& table : SvrShop::getTables()) {
        if (!SvrShop::isBuyTable(table.id)) {
            SvrShop::applyAlreadyBuyTable(table.id);
        }
    }
    const double money[] = {0, 500, 50000, 3e6, 3e7, 5e9, 999999999999999.0};
    const double chosen = money[input.below(7)];
    SvrUserProfile::setMoney("SaviorBonus", chosen - SvrUserProfile::getMoney());
}

void endInput() {
    fuzz::stopServer();
    for (eng::Node* node :
         {static_cast<eng::Node*>(g_screen), static_cast<eng::Node*>(g_watch.before),
          static_cast<eng::Node*>(g_watch.after)}) {
        node->release();
    }
    g_screen = nullptr;
    g_watch = PlayWatch{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpServerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    fuzz::freshRecord(input.below(1u << 16));
    startInput(input);
    fuzz::MoneyWatch money;
    join(input);
    int frames = 0;
    for (int step = 0; step < 96 && !input.empty(); ++step) {
        money.mark();
        switch (input.below(12)) {
            case 0:
                send(R"({"message_id":100})");
                break;
            case 1:
                send(R"({"message_id":101})");
                break;
            case 2:
                send(R"({"message_id":102})");
                break;
            case 3: {
                // The move a bot would make in the user's seat: mostly a legal one.
                std::vector<int> cards;
                for (int card : suggestedMove()) {
                    cards.push_back(CardIndexConverter::convertServerIndexToClientIndex(card));
                }
                send(cards.empty() ? R"({"message_id":104,"result":0})" : playText(cards));
                break;
            }
            case 4: {
                // Some of the user's own cards.
                std::vector<int> cards;
                if (engineRuns()) {
                    const std::vector<int>& hand = Engine::getInstance()->getUserHand();
                    const std::uint32_t mask = input.below(1u << 13);
                    for (std::size_t i = 0; i < hand.size() && i < 13; ++i) {
                        if (mask & (1u << i)) {
                            cards.push_back(
                                CardIndexConverter::convertServerIndexToClientIndex(hand[i]));
                        }
                    }
                }
                send(playText(cards));
                break;
            }
            case 5: {
                // Any card numbers, repeats and strays included.
                std::vector<int> cards;
                const std::uint32_t count = input.below(6);
                for (std::uint32_t i = 0; i < count; ++i) {
                    cards.push_back(static_cast<int>(input.between(-2, 60)));
                }
                send(playText(cards));
                break;
            }
            case 6:
                send(R"({"message_id":104,"result":0})");
                break;
            case 7:
                send(input.text(96));
                break;
            case 8:
            case 9: {
                // On to the engine's next due action (the bots' turns, the timers).
                const float due = engineRuns() ? Engine::getInstance()->timeToNextAction() : -1.0f;
                eng::Director::getInstance()->step(due >= 0.0f ? due : 0.5f);
                ++frames;
                break;
            }
            case 10: {
                const float seconds = static_cast<float>(input.below(120));
                fuzz::jumpClock(static_cast<std::int64_t>(seconds) +
                                (input.flag() ? 86400 * input.between(-2, 40) : 0));
                eng::Director::getInstance()->step(seconds);
                ++frames;
                break;
            }
            default:
                // The program killed and started again on the same record, then a new table.
                if (input.flag()) {
                    fuzz::restartServer(true);
                    for (const SvrTable& table : SvrShop::getTables()) {
                        if (!SvrShop::isBuyTable(table.id)) {
                            SvrShop::applyAlreadyBuyTable(table.id);
                        }
                    }
                    money.check("after a restart");
                    money.mark();
                }
                join(input);
                break;
        }
        TL_FUZZ_CHECK(pump(frames), "the input ran past the frame bound");
        money.check("after a step");
        checkCards("after a step");
    }
    endInput();
    return 0;
}
