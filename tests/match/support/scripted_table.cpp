/*
 * Plays a run of matches as the user's screen would and checks the engine against its own account
 * of hands, table and money. run() joins the table and steps frames; the pushes arrive in
 * onMessage(), whose handlers update the account, compare it with the message and send the next
 * request. A 104 request leaves an entry in owed_, and onPlayReply() takes the entries off in the
 * order of sending, so an entry has to be queued in that same order. Two observers around the
 * engine's own 104 handler check that a refused request changes nothing. Differences are collected
 * as problems, and the run succeeds if there are none.
 */
#include "match/support/scripted_table.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "ai/tien_len_ai_bot.h"
#include "core/adapter_client_server.h"
#include "core/game_utils.h"
#include "engine/base/kv_store.h"
#include "engine/director.h"
#include "match/tien_len_game_match_manager.h"
#include "rules/card_index_converter.h"
#include "rules/svr_card.h"
#include "rules/tien_len_game_rule_helper.h"
#include "server/support/server_statics.h"
#include "server/svr_jackpot.h"
#include "server/svr_user_profile.h"

namespace match_test {

namespace {

// Below 2^53, so whole amounts up to the ceiling are exact in a double and tracked money can be
// compared with == and !=.
constexpr double kMoneyCeiling = 999999999999999.0;
// Frames of one table run before it counts as stuck (each frame is one message exchange or one
// jump of the clock).
constexpr int kFrameBound = 400000;

// Applied after each tracked change, not once at the end: with 500 tracked, a loss of 800 leaves
// 0, and a later win of 300 gives 300. The order of the changes therefore matters.
double clampMoney(double money) {
    return std::clamp(money, 0.0, kMoneyCeiling);
}

// The ids the screens receive.
const std::vector<MessageID>& screenIds() {
    static const std::vector<MessageID> ids = [] {
        std::vector<MessageID> all = {BOT_DATA, MATCH_INFO, RESPONSE_TL_QUIT_GAME};
        // Takes in the whole range of ids from the play reply on, including pushes that
        // onMessage() does not examine. Those still reach onText_ and still count as a problem
        // after the table was left.
        for (int id = RESPONSE_TL_PLAY_CARD; id <= TL_CHECK_MONEY_JACKPOT; ++id) {
            all.push_back(static_cast<MessageID>(id));
        }
        return all;
    }();
    return ids;
}

// Turns the client indexes of a message into the server indexes used throughout this account. An
// entry that is no integer becomes -100, which is no card, so a later comparison fails instead of
// passing over it. A member that is no array gives an empty list.
std::vector<int> cardsOf(const PoolValue& container, const char* member) {
    std::vector<int> cards;
    const PoolValue& list = JsonHelper::getValue(container, member);
    if (list.IsArray()) {
        cards.reserve(list.Size());
        for (const PoolValue& card : list.GetArray()) {
            cards.push_back(card.IsInt()
                                ? CardIndexConverter::convertClientIndexToServerIndex(card.GetInt())
                                : -100);
        }
    }
    return cards;
}

// Works on its own copy, so hands can be compared regardless of order while the caller's order
// stays as it was.
std::vector<int> sorted(std::vector<int> cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

std::string text(const std::vector<int>& cards) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        out << (i ? "," : "") << cards[i];
    }
    out << "]";
    return out.str();
}

// The reverse of cardsOf(): the cards come in as server indexes and are written as client indexes,
// in the order given.
std::string playText(const std::vector<int>& cards) {
    std::string out = "{\"message_id\":104,\"result\":1,\"played_card\":[";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(CardIndexConverter::convertServerIndexToClientIndex(cards[i]));
    }
    return out + "]}";
}

// Takes out one copy for each listed card and passes over a card that the hand does not hold.
void removeCards(std::vector<int>& hand, const std::vector<int>& cards) {
    for (int card : cards) {
        const auto found = std::find(hand.begin(), hand.end(), card);
        if (found != hand.end()) {
            hand.erase(found);
        }
    }
}

}  // namespace

ScriptedTable::ScriptedTable(std::uint32_t seed, TableRunConfig config,
                             std::function<bool(const TableRunConfig&)> join,
                             std::function<void(const std::string&)> onText)
    : random_(seed), config_(config), join_(std::move(join)), onText_(std::move(onText)) {
    screen_ = new Screen();
    before_ = new Observer();
    after_ = new Observer();
    MessageHandler* bus = MessageHandler::getInstance();
    for (MessageID id : screenIds()) {
        bus->registerHandleMessage(screen_, id,
                                   [this](MessageID received, const MessageDocument& document) {
                                       onMessage(received, document);
                                   });
    }
    // Ahead of the engine, which subscribes when the table is joined.
    bus->registerHandleMessage(
        before_, REQUEST_TL_PLAY_CARD,
        [this](MessageID, const MessageDocument&) { beforeEngineHandlesPlay(); });
}

// The handlers capture this, so they have to leave the bus before the object is gone. Only then
// does release() give up the nodes made in the constructor.
ScriptedTable::~ScriptedTable() {
    for (Observer* observer : {before_, after_}) {
        MessageHandler::unregisterHandleMessage(observer);
        observer->release();
    }
    MessageHandler::unregisterHandleMessage(screen_);
    screen_->release();
}

// Keeps the first 20 entries: once the account has parted from the engine, many later checks can
// fail for the same cause.
void ScriptedTable::problem(const std::string& what) {
    if (problems.size() < 20) {
        problems.push_back("match " + std::to_string(matchesPlayed_ + 1) + ": " + what);
    }
}

// Draws from random_ even when p is 0, which gives false. The choices of a seed depend on the
// sequence of draws, so an added, dropped or moved call changes what follows it.
bool ScriptedTable::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p;
}

bool ScriptedTable::run() {
    // The starting money and book total are read before the top-up, so that the top-up appears on
    // both sides of the book check at the end.
    money_ = SvrUserProfile::getMoney();
    moneyAtJoin_ = money_;
    bookAtJoin_ = server_test::moneyBookTotal();
    // The jackpot table seats only a player holding its minimum.
    topUp(config_.city == 4 ? SvrJackpot::getJackpotRequire()->requireMoneyMinimum
                            : 40.0 * config_.bet);
    if (!join_(config_)) {
        problem("the table could not be joined");
        return false;
    }
    joined_ = true;
    // Behind the engine's own subscription.
    MessageHandler::getInstance()->registerHandleMessage(
        after_, REQUEST_TL_PLAY_CARD,
        [this](MessageID, const MessageDocument&) { afterEngineHandlesPlay(); });
    // Counts the user too, so the bots of a table have the indexes 0 to players_ - 2.
    players_ = TienLenGameMatchManager::getInstance()->getPlayerCount();
    startMatch();
    for (int frame = 0; frame < kFrameBound; ++frame) {
        AdapterClientServer* transport = AdapterClientServer::getInstance();
        const bool busy =
            transport->pendingClientCount() != 0 || transport->pendingServerCount() != 0;
        // Leaving waits until both queues are empty, so that a message still on its way after the
        // quit reply is delivered and reported.
        if (left_ && !busy) {
            break;
        }
        if (!busy) {
            // With both queues empty only the engine's clock can move the match on, so the frame
            // jumps straight to the next action: one due in 2.5 seconds takes a single step of
            // 2.5. A negative time, or no engine at all, means that nothing more would happen.
            const float due = TienLenGameMatchManager::hasInstance()
                                  ? TienLenGameMatchManager::getInstance()->timeToNextAction()
                                  : -1.0f;
            if (due < 0.0f) {
                problem("stuck: nothing due and nothing sent");
                return false;
            }
            eng::Director::getInstance()->step(due);
        } else {
            // Messages are delivered without moving the clock, so no timed action comes nearer
            // while an exchange is under way.
            eng::Director::getInstance()->step(0.0f);
        }
    }
    if (!left_) {
        problem("the table did not end within the frame bound");
        return false;
    }
    if (std::abs(SvrUserProfile::getMoney() - money_) > 0.0) {
        problem("stored money " + std::to_string(SvrUserProfile::getMoney()) + ", tracked " +
                std::to_string(money_));
    }
    // Catches money that was stored without being booked, or the reverse. A player who joined with
    // 1000 and left with 1400 must have a book total that grew by exactly 400.
    if (server_test::moneyBookTotal() - bookAtJoin_ != SvrUserProfile::getMoney() - moneyAtJoin_) {
        problem("the money book does not add up to the change of the stored money");
    }
    checkRecord(false, "after leaving");
    return problems.empty();
}

// The amount comes on top of what is there, so one top-up is enough. With a bet of 100, a need of
// 4000 and 500 in hand, 14000 is added and 14500 results.
void ScriptedTable::topUp(double need) {
    if (money_ < need) {
        // Booked like the free gold of the out-of-money popup.
        const double amount = 100.0 * config_.bet + need;
        SvrUserProfile::setMoney("SaviorBonus", amount);
        trackMoney(amount);
    }
}

void ScriptedTable::startMatch() {
    // The top-up comes before the start request because push 2 compares the stored money with the
    // tracked money. At a jackpot table it covers at least three pay-ins, so push 125 has no cause
    // to appear. Elsewhere a bet of 10 needs 1000 (40 bets are only 400) and a bet of 100 needs
    // 4000.
    const double give = SvrJackpot::getJackpotRequire()->giveMoney;
    topUp(config_.city == 4 ? std::max(give * 3.0, 40.0 * config_.bet)
                            : std::max(1000.0, 40.0 * config_.bet));
    inMatch_ = true;
    dealt_ = false;
    hand_.clear();
    ++stats.starts;
    sendRaw("{\"message_id\":100}");
    if (chance(config_.mischief / 4)) {
        // A ready before the deal is not honoured.
        sendRaw("{\"message_id\":101}");
    }
    // A Sent entry holds the results its reply may carry, the cards played, whether it is a real
    // move, and the hand the reply must show where that is not the current hand_.
    if (chance(config_.mischief / 4)) {
        // Handled after the start: the reset has emptied the hand.
        owed_.push_back(Sent{{0}, {}, false, std::vector<int>{}});
        sendPass();
        ++stats.outOfTurn;
    }
}

void ScriptedTable::sendRaw(const std::string& message) {
    // The few texts sent again and again (a pass, a start, a ready) are parsed once.
    const bool fixed = message.find('[') == std::string::npos;
    // A card list is recognised by its bracket. Texts with one vary from turn to turn and are
    // parsed each time, which keeps fixedRequests_ small. A malformed request without a bracket,
    // such as a played_card of "5", is stored like a pass.
    if (fixed) {
        auto parsed = fixedRequests_.find(message);
        if (parsed == fixedRequests_.end()) {
            parsed = fixedRequests_.emplace(message, JsonHelper::parseStringToJson(message)).first;
        }
        AdapterClientServer::getInstance()->addMessageClientSender(parsed->second);
        return;
    }
    AdapterClientServer::getInstance()->addMessageClientSender(
        JsonHelper::parseStringToJson(message));
}

void ScriptedTable::sendPlay(const std::vector<int>& cards) {
    sendRaw(playText(cards));
}

void ScriptedTable::sendPass() {
    sendRaw("{\"message_id\":104,\"result\":0}");
}

void ScriptedTable::trackMoney(double delta) {
    money_ = clampMoney(money_ + delta);
}

// The flag and the data must agree with each other as well as with the expectation: an expected
// record needs the flag and a non-empty text, an unexpected one neither. The problem text names
// the flag alone, so "present" can also mean a set flag with empty data.
void ScriptedTable::checkRecord(bool expected, const char* when) {
    const bool has = eng::KeyValueStore::getInstance()->getBoolForKey("has_saved_match", false);
    const std::string data = GameUtils::getStringForKeyUserDefault("saved_match_data");
    if (has != expected || data.empty() == expected) {
        problem(std::string("force-quit record ") + (has ? "present" : "absent") + " " + when);
    }
}

// A last winner of -2 is the case in which the deal itself names who begins. Passes count in
// moves_ as well, so this holds only until the first move of any seat.
bool ScriptedTable::firstTurn() const {
    return lastWinIndex_ == -2 && moves_ == 0;
}

// ---- Messages -------------------------------------------------------------------------------

void ScriptedTable::onMessage(MessageID id, const MessageDocument& document) {
    // The text is handed on before the check for a left table, so a late message is still seen by
    // the listener.
    if (onText_) {
        JsonHelper::convertDocumentToString(document, text_);
        onText_(text_);
    }
    if (left_) {
        problem("message " + std::to_string(id) + " after leaving the table");
        return;
    }
    switch (id) {
        case BOT_DATA: {
            const PoolValue& list = JsonHelper::getValue(document, "list_bot");
            for (const PoolValue& bot : list.GetArray()) {
                const int index = JsonHelper::getInt(bot, "index", -9);
                if (index < 0 || index >= players_ - 1) {
                    problem("push 2 names bot " + std::to_string(index));
                    continue;
                }
                // After the first push the size no longer changes, and resizing to the same size
                // keeps the stored amounts. A push that names a single bot therefore updates that
                // bot and leaves the others alone.
                botMoney_.resize(static_cast<std::size_t>(players_ - 1), 0.0);
                botMoney_[static_cast<std::size_t>(index)] = JsonHelper::getDouble(bot, "money", 0);
                if (dealt_) {
                    problem("push 2 during a dealt match");
                }
            }
            // Sent by the start request itself, before any money of the match moves.
            if (SvrUserProfile::getMoney() != money_) {
                problem("stored money " + std::to_string(SvrUserProfile::getMoney()) +
                        " at a start, tracked " + std::to_string(money_));
            }
            break;
        }
        case MATCH_INFO: {
            const double multiplier = JsonHelper::getDouble(document, "bonus_multi", 0);
            if (multiplier != 1.0 && multiplier != 2.0 && multiplier != 3.0) {
                problem("multiplier " + std::to_string(multiplier));
            }
            if (dealt_) {
                problem("push 25 during a dealt match");
            }

            break;
        }
        case TL_DEAL_CARDS:
            onDeal(document);
            break;
        case TL_START_TURN:
            onStartTurn(document);
            break;
        case RESPONSE_TL_PLAY_CARD:
            onPlayReply(document);
            break;
        case TL_BOT_BEGIN_TURN: {
            const int bot = JsonHelper::getInt(document, "bot_id", -9);
            if (bot < 0 || bot >= players_ - 1) {
                problem("push 109 for bot " + std::to_string(bot));
            }
            // The two kinds of mischief exclude each other within one bot turn. Only the first is
            // owed a reply; the ignored start request leaves no entry in owed_, as an entry
            // without a 105 would shift the pairing of all later ones.
            if (chance(config_.mischief)) {
                // Out of turn: refused, nothing changes.
                ++stats.outOfTurn;
                owed_.push_back(Sent{{0}, {}, false, std::nullopt});
                if (hand_.empty() || chance(0.5)) {
                    sendPass();
                } else {
                    sendPlay({*std::min_element(hand_.begin(), hand_.end())});
                }
            } else if (chance(config_.mischief / 10)) {
                // A start request while the match runs is ignored.
                sendRaw("{\"message_id\":100}");
            }
            break;
        }
        case TL_BOT_PLAY_CARD:
            onBotPlay(document);
            break;
        case TL_CLEAR_TABLE:
            // An empty table_ stands for a lead: the next 107 must then forbid passing, and a bot
            // that passes is reported.
            table_.clear();
            tableHeld_ = false;
            break;
        case TL_BOT_BANNED:
        case TL_MAIN_USER_BANNED:
            ++stats.banned;
            break;
        case TL_BOMB_RESULT:
            onChop(document);
            break;
        case TL_IN_BOMB_MODE:
            ++stats.bombs;
            break;
        case TL_RESULT:
            onResult(document);
            break;
        case TL_GIVE_JACKPOT:
            onJackpotPayIn(document);
            break;
        case TL_CLAIM_JACKPOT:
            onJackpotClaim(document);
            break;
        case TL_CHECK_MONEY_JACKPOT:
            problem("push 125 although the money covers the pay-in");
            break;
        case RESPONSE_TL_QUIT_GAME:
            // Set before the remaining frames run: run() now only empties the queues, and further
            // messages are reported.
            left_ = true;
            checkRecord(false, "after the quit reply");
            break;
        default:
            break;
    }
}

void ScriptedTable::onDeal(const MessageDocument& document) {
    if (!inMatch_ || dealt_) {
        problem("a deal outside a started match");
    }
    dealt_ = true;
    ++stats.deals;
    checkRecord(true, "after the deal");
    const TienLenGameMatchManager* engine = TienLenGameMatchManager::getInstance();
    // The pushed hand is checked against the engine's own as a set of cards, since the order in
    // the message is not part of the check.
    hand_ = cardsOf(document, "hand_cards");
    if (sorted(hand_) != sorted(engine->getUserHand()) || hand_.size() != 13) {
        problem("106 hand " + text(hand_) + " is not the dealt hand");
    }
    std::vector<int> dealt = hand_;
    // The bots' hands are read from the engine and stored by position, while later messages look
    // them up by bot_id. The two must match, or a bot's play is checked against another's hand.
    botHands_.clear();
    for (const SvrBotData& bot : engine->getBots()) {
        botHands_.push_back(bot.hand);
        if (bot.hand.size() != 13) {
            problem("bot " + std::to_string(bot.id) + " holds " + std::to_string(bot.hand.size()));
        }
        dealt.insert(dealt.end(), bot.hand.begin(), bot.hand.end());
    }
    // Three players must hold 39 different cards and four all 52, each from 0 to 51. The size test
    // has to stand before the reads of the first and last element, because an empty set has
    // neither.
    const std::set<int> distinct(dealt.begin(), dealt.end());
    if (distinct.size() != dealt.size() ||
        dealt.size() != static_cast<std::size_t>(13 * players_) || *distinct.begin() < 0 ||
        *distinct.rbegin() > 51) {
        problem("the deal does not hold every card once");
    }
    lastWinIndex_ = JsonHelper::getInt(document, "last_win_index", -9);
    const bool named = document.HasMember("play_first_index");
    if (named != (lastWinIndex_ == -2)) {
        problem("106 play_first_index present " + std::to_string(named) + " with last winner " +
                std::to_string(lastWinIndex_));
    }
    // Here as in the money messages, -1 is the user and a number from 0 on is a bot.
    if (named && JsonHelper::getInt(document, "play_first_index", -9) == -1) {
        ++stats.userFirst;
    }
    moves_ = 0;
    playedCards_.clear();
    table_.clear();
    tableHeld_ = false;
    userTurn_ = false;
    // Only the last match is cut short, as a quit ends the run. The number is compared after a
    // move has been counted, so 0 and 1 both quit after the first move; a match that ends earlier
    // is settled in the usual way.
    if (config_.quitMidMatch && matchesPlayed_ + 1 >= config_.matches) {
        quitAfterMoves_ = std::uniform_int_distribution<int>(0, 24)(random_);
    }
    sendRaw("{\"message_id\":101}");
    if (chance(config_.mischief / 4)) {
        // A repeated ready is not honoured again.
        sendRaw("{\"message_id\":101}");
    }
}

// Checks the offer against the tracked table, then answers it. A refused request may go first; the
// real move then follows from onPlayReply() once the refusal has arrived.
void ScriptedTable::onStartTurn(const MessageDocument& document) {
    if (!dealt_ || userTurn_) {
        problem("107 outside the user's turn");
    }
    userTurn_ = true;
    // A can_pass of 0 marks a lead, which must coincide with an empty table. The flag also decides
    // below and in chooseMove() whether a pass is possible.
    const int canPass = JsonHelper::getInt(document, "can_pass", -1);
    leading_ = canPass == 0;
    if (leading_ != table_.empty()) {
        problem("107 can_pass " + std::to_string(canPass) + " with the table " + text(table_));
    }
    if (!table_.empty()) {
        TLCombineInfo table = TienLenGameRuleHelper::getHighestTienLenCombination(table_);
        // The expected flag is worked out again from the tracked table and a copy of the tracked
        // hand, so an error in either account shows up here too. On a lead the flag is not
        // checked.
        std::vector<int> hand = hand_;
        const bool can = TienLenGameRuleHelper::hasCombineToCatch(table, hand);
        if (JsonHelper::getInt(document, "has_card_to_play", -1) != (can ? 1 : 0)) {
            problem("107 has_card_to_play wrong");
        }
    }
    planned_.clear();
    if (chance(config_.mischief)) {
        queueRefusedRequest();
    }
    sendNextPlanned();
}

// Collects the bad requests that fit the present situation and picks one at random. The reply is
// registered in owed_ at once although the text waits in planned_, so sendNextPlanned() must send
// it before any other request.
void ScriptedTable::queueRefusedRequest() {
    // Each with the results its reply may carry.
    const bool first = firstTurn();
    // A request that holds no playable card list gets -1 on the opening move of a first match and
    // 0 at other times.
    const int notAPlay = first ? -1 : 0;
    std::vector<std::pair<std::string, std::set<int>>> options = {
        {"{\"message_id\":104,\"result\":1,\"played_card\":[99]}", {0}},
        {"{\"message_id\":104,\"result\":1,\"played_card\":[-3]}", {0}},
        {"{\"message_id\":104,\"result\":1,\"played_card\":[4.0]}", {0}},
        {"{\"message_id\":104,\"result\":1,\"played_card\":\"5\"}", {notAPlay}},
        {"{\"message_id\":104,\"result\":1}", {notAPlay}},
    };
    if (!hand_.empty()) {
        options.push_back({playText({hand_.front(), hand_.front()}), {0}});
        // Finds the lowest card that is neither in the user's hand nor already played, so it lies
        // with a bot or was not dealt. With 0, 1 and 4 in hand and nothing played, that is card 2.
        for (int card = 0; card < 52; ++card) {
            if (std::find(hand_.begin(), hand_.end(), card) == hand_.end() &&
                playedCards_.count(card) == 0) {
                options.push_back({playText({card}), {notAPlay}});
                break;
            }
        }
    }
    // Whoever leads may not pass, which is answered with 2. The text "1" is not the number 1 and
    // so counts as a pass as well.
    if (leading_) {
        options.push_back({"{\"message_id\":104,\"result\":0}", {2}});
        options.push_back({"{\"message_id\":104,\"result\":\"1\"}", {2}});
    }
    // With at least two cards in hand the highest cannot also be the lowest, and opening with it
    // alone is expected to give -1. A hand of one card offers no such wrong opening.
    if (first && hand_.size() > 1) {
        options.push_back({playText({*std::max_element(hand_.begin(), hand_.end())}), {-1}});
    }
    // A single card with a smaller index does not beat the one on the table: with 20 lying there,
    // a 7 from the hand must be answered with 0.
    if (!leading_ && table_.size() == 1) {
        for (int card : hand_) {
            if (card < table_.front()) {
                options.push_back({playText({card}), {0}});
                break;
            }
        }
    }
    const auto& [message, allowed] =
        options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random_)];
    planned_.push_back(message);
    owed_.push_back(Sent{allowed, {}, false, std::nullopt});
    ++stats.refused;
}

// Lets the bots' own move choice play the user's hand. The hand is sorted in descending order, so
// back() is the lowest card; it serves as the fallback on a lead, where an empty choice would be a
// forbidden pass.
std::vector<int> ScriptedTable::chooseMove() const {
    std::vector<int> hand = hand_;
    SvrCard::sortDesc(hand);
    const std::vector<int> table = leading_ ? std::vector<int>{} : table_;
    std::vector<int> cards =
        TienLenAiBot::getCardToPlay(hand, table, {}, firstTurn(), players_, config_.rule, {}, {});
    if (leading_ && cards.empty() && !hand.empty()) {
        cards = {hand.back()};
    }
    return cards;
}

void ScriptedTable::sendNextPlanned() {
    if (!planned_.empty()) {
        // Copied before the erase, which destroys the stored text. Its owed_ entry was already
        // made in queueRefusedRequest(), so none is added here.
        const std::string message = planned_.front();
        planned_.erase(planned_.begin());
        sendRaw(message);
        return;
    }
    std::vector<int> cards = chooseMove();
    // About one turn in ten is passed even when a play was found, except on a lead. The test for
    // leading_ comes first, so a lead makes no draw.
    if (!leading_ && chance(0.1)) {
        cards.clear();
    }
    // Counted when the move is sent; whether the reply agrees is checked in onPlayReply().
    ++stats.accepted;
    if (cards.empty()) {
        owed_.push_back(Sent{{3}, {}, true, std::nullopt});
        if (chance(0.2)) {
            // "result" not 1 (here a text) is a pass too.
            sendRaw("{\"message_id\":104,\"result\":\"pass\",\"played_card\":[1]}");
        } else {
            sendPass();
        }
    } else {
        owed_.push_back(Sent{{1}, cards, true, std::nullopt});
        sendPlay(cards);
    }
}

// Pairs the reply with the oldest open request and moves the account on by the result received,
// even if that result was not allowed. The engine's view is thus followed after a problem has been
// noted.
void ScriptedTable::onPlayReply(const MessageDocument& document) {
    if (owed_.empty()) {
        problem("a 105 nobody asked for");
        return;
    }
    const Sent sent = owed_.front();
    owed_.erase(owed_.begin());
    const int result = JsonHelper::getInt(document, "result", -9);
    if (sent.allowed.count(result) == 0) {
        problem("105 result " + std::to_string(result) + " for a request allowing " +
                text(std::vector<int>(sent.allowed.begin(), sent.allowed.end())) + " (cards " +
                text(sent.cards) + ", table " + text(table_) + ", hand " + text(hand_) + ")");
    }
    // The hand gives up its cards before hand_cards is compared below, because the reply shows the
    // hand after the play. From 13 cards, a pair must leave 11 in both.
    if (result == 1) {
        removeCards(hand_, sent.cards);
        for (int card : sent.cards) {
            playedCards_.insert(card);
        }
        table_ = sent.cards;
        tableHeld_ = true;
        ++moves_;
        userTurn_ = false;
        if (sorted(cardsOf(document, "played_card")) != sorted(sent.cards)) {
            problem("105 played_card differs from the play");
        }
    } else if (result == 3) {
        // A pass counts as a move but leaves table_ as it is; the table is emptied only by its own
        // push.
        ++moves_;
        userTurn_ = false;
    }
    const std::vector<int>& held = sent.hand ? *sent.hand : hand_;
    if (sorted(cardsOf(document, "hand_cards")) != sorted(held)) {
        problem("105 hand_cards " + text(cardsOf(document, "hand_cards")) + ", held " + text(held));
    }
    // Nothing is sent here, since the new 107 brings the next move. userTurn_ has to be cleared,
    // or that 107 would be reported as coming outside the user's turn.
    if (result == 2) {
        // The turn is offered again with a new 107.
        userTurn_ = false;
        return;
    }
    // Goes on to the real move only after an expected refusal of a deliberate bad request during
    // the user's turn. A refused real move is not repeated, as the same choice could be refused
    // again without end, and an out-of-turn refusal needs no further answer.
    if ((result == 0 || result == -1) && sent.allowed.count(result) && userTurn_ && !sent.move) {
        sendNextPlanned();
        return;
    }
    if ((result == 1 || result == 3) && quitAfterMoves_ >= 0 && moves_ >= quitAfterMoves_) {
        quitDuringMatch();
    }
}

void ScriptedTable::onBotPlay(const MessageDocument& document) {
    const int bot = JsonHelper::getInt(document, "bot_id", -9);
    if (bot < 0 || static_cast<std::size_t>(bot) >= botHands_.size()) {
        problem("112 for bot " + std::to_string(bot));
        return;
    }
    std::vector<int>& hand = botHands_[static_cast<std::size_t>(bot)];
    const std::vector<int> cards = cardsOf(document, "played_card");
    const int result = JsonHelper::getInt(document, "result", -9);
    ++moves_;
    if (result == 0) {
        if (!cards.empty()) {
            problem("112 pass with cards");
        }
        if (table_.empty()) {
            problem("bot " + std::to_string(bot) + " passed while leading");
        }
    } else {
        // The play is judged against the hand before its cards are removed: it must form a
        // combination, be legal from that hand and, unless the table is empty, beat what lies
        // there. A comparison result of 2 means that the first argument wins.
        const TLCombineInfo combo = TienLenGameRuleHelper::getHighestTienLenCombination(cards);
        if (combo.type == TLHandCard::NONE ||
            !TienLenGameRuleHelper::isPlayCardLegal(hand, cards)) {
            problem("bot " + std::to_string(bot) + " played " + text(cards) + " from " +
                    text(hand));
        } else if (!table_.empty() &&
                   TienLenGameRuleHelper::compareHandCombine(
                       combo, TienLenGameRuleHelper::getHighestTienLenCombination(table_)) != 2) {
            problem("bot " + std::to_string(bot) + " played " + text(cards) + " on " +
                    text(table_));
        }
        if (JsonHelper::getInt(document, "special_combine", -9) != combo.type) {
            problem("112 special_combine");
        }
        for (int card : cards) {
            // The user's accepted cards go into the same set, so a card that has already left
            // another hand is caught as well.
            if (!playedCards_.insert(card).second) {
                problem("card " + std::to_string(card) + " played twice");
            }
        }
        removeCards(hand, cards);
        table_ = cards;
        tableHeld_ = true;
    }
    if (JsonHelper::getInt(document, "remain_card", -9) != static_cast<int>(hand.size())) {
        problem("112 remain_card");
    }
    // Tested after the move was counted and the remaining cards were checked, so the move that
    // triggers the quit is still fully examined.
    if (quitAfterMoves_ >= 0 && moves_ >= quitAfterMoves_ && !userTurn_) {
        quitDuringMatch();
    }
}

void ScriptedTable::quitDuringMatch() {
    // Back to -1 so that the quit is sent once, even if further moves arrive before it is handled.
    quitAfterMoves_ = -1;
    quitSent_ = true;
    ++stats.quitsDuringMatch;
    // Leaving a running match costs the bet.
    trackMoney(-config_.bet);
    // The bet has already been taken off the tracked money when this is sent. If the result of the
    // match arrives first, onResult() gives it back by means of quitSent_.
    sendRaw("{\"message_id\":102}");
}

void ScriptedTable::onChop(const MessageDocument& document) {
    ++stats.chops;
    // Both sides add reward_money as it stands, so a loss has to arrive as a negative amount. A
    // bot's sum goes through unifyMoneyValue() and the user's through the clamp of trackMoney()
    // before the exact comparison.
    for (const char* side : {"win_data", "lose_data"}) {
        const PoolValue& data = JsonHelper::getValue(document, side);
        const int slot = JsonHelper::getInt(
            data, std::string(side) == "win_data" ? "win_index" : "lose_index", -9);
        const double amount = JsonHelper::getDouble(data, "reward_money", 0);
        const double money = JsonHelper::getDouble(data, "money", -1);
        if (slot == -1) {
            trackMoney(amount);
            if (money != money_) {
                problem("115 money of the user");
            }
        } else if (slot >= 0 && static_cast<std::size_t>(slot) < botMoney_.size()) {
            double& bot = botMoney_[static_cast<std::size_t>(slot)];
            bot = GameUtils::unifyMoneyValue(bot + amount);
            if (money != bot) {
                problem("115 money of bot " + std::to_string(slot));
            }
        } else {
            problem("115 names slot " + std::to_string(slot));
        }
    }
}

void ScriptedTable::onResult(const MessageDocument& document) {
    ++stats.results;
    ++matchesPlayed_;
    if (!dealt_ || !inMatch_) {
        problem("111 outside a dealt match");
    }
    // The replies of a match must all be in before its result; a leftover entry would be paired
    // with a reply of the next match.
    if (!owed_.empty()) {
        problem("111 while a 105 is still owed");
    }
    // Cleared before anything is sent, because the next start brings pushes 2 and 25, which are
    // reported while dealt_ is set.
    inMatch_ = false;
    dealt_ = false;
    userTurn_ = false;
    checkRecord(false, "after the result");
    const PoolValue& user = JsonHelper::getValue(document, "list_user_data");
    const PoolValue& bots = JsonHelper::getValue(document, "list_bot_data");
    bool instant = false;
    double balance = 0.0;
    for (const PoolValue& entry : JsonHelper::getValue(user, "user_reward").GetArray()) {
        const double money = JsonHelper::getDouble(entry, "reward_money", 0);
        const int type = JsonHelper::getInt(entry, "reward_type", -1);
        instant = instant || type == 6;
        trackMoney(money);
        const double multiplier = JsonHelper::getDouble(entry, "bonus_multi", 1);
        // Only a positive entry of type 0 is divided by its multiplier, since that extra is not
        // paid by the other seats. A win of 300 at multiplier 3 counts as 100 and balances a bot's
        // loss of 100; the tracked money still receives the full 300.
        balance += (type == 0 && money > 0) ? money / multiplier : money;
    }
    if (instant) {
        ++stats.instantWins;
    }
    // The stored money may already hold a jackpot claim pushed after this message.
    if (JsonHelper::getDouble(user, "money", -1) != money_) {
        problem("111 money " + std::to_string(JsonHelper::getDouble(user, "money", -1)) +
                ", stored " + std::to_string(SvrUserProfile::getMoney()) + ", tracked " +
                std::to_string(money_));
    }
    if (sorted(cardsOf(user, "hand_cards")) != sorted(hand_)) {
        problem("111 user hand_cards");
    }
    if (!bots.IsArray() || bots.Size() != botHands_.size()) {
        problem("111 bot list");
        return;
    }
    for (const PoolValue& bot : bots.GetArray()) {
        const int id = JsonHelper::getInt(bot, "bot_id", -9);
        if (id < 0 || static_cast<std::size_t>(id) >= botHands_.size()) {
            problem("111 bot id");
            continue;
        }
        // The entries of a bot are added up first and go through unifyMoneyValue() once, together
        // with its money. Doing so for each entry could give a different amount and fail the exact
        // comparison.
        double sum = 0.0;
        for (const PoolValue& entry : JsonHelper::getValue(bot, "bot_reward").GetArray()) {
            sum += JsonHelper::getDouble(entry, "reward_money", 0);
        }
        balance += sum;
        double& money = botMoney_[static_cast<std::size_t>(id)];
        money = GameUtils::unifyMoneyValue(money + sum);
        if (JsonHelper::getDouble(bot, "money", -1) != money) {
            problem("111 money of bot " + std::to_string(id));
        }
        if (sorted(cardsOf(bot, "hand_cards")) != sorted(botHands_[static_cast<std::size_t>(id)])) {
            problem("111 hand_cards of bot " + std::to_string(id));
        }
    }
    // The division by the multiplier can leave a small remainder, so the tolerance grows with the
    // bet: 0.001 for a bet of 1000.
    if (std::abs(balance) > 1e-6 * config_.bet) {
        problem("the entries of 111 do not balance: " + std::to_string(balance));
    }
    if (quitSent_) {
        // The match ended in the frame the quit was sent: it reaches a settled table, which
        // costs nothing.
        trackMoney(config_.bet);
        --stats.quitsDuringMatch;
        quitSent_ = false;
        // No start and no second quit may follow, as the 102 already on its way will end the
        // table.
        return;
    }
    if (matchesPlayed_ < config_.matches) {
        // The pass goes out ahead of the start request, so it meets the settled match. Its entry
        // holds a copy of the hand because startMatch() clears hand_ before the reply arrives.
        if (chance(config_.mischief / 4)) {
            // Between matches a play is refused (the settled hand is still shown).
            owed_.push_back(Sent{{0}, {}, false, hand_});
            sendPass();
        }
        startMatch();
    } else {
        // The last match is settled by now, so this quit takes no bet off the tracked money.
        sendRaw("{\"message_id\":102}");
    }
}

// Each listed seat pays the same fixed amount, which the message does not state per seat but which
// is read from the jackpot's requirements. The money shown must be the balance after the payment.
void ScriptedTable::onJackpotPayIn(const MessageDocument& document) {
    const double give = SvrJackpot::getJackpotRequire()->giveMoney;
    for (const PoolValue& seat : JsonHelper::getValue(document, "players").GetArray()) {
        const int slot = JsonHelper::getInt(seat, "slot_index", -9);
        const double money = JsonHelper::getDouble(seat, "money", -1);
        if (slot == -1) {
            trackMoney(-give);
            if (money != money_) {
                problem("122 money of the user");
            }
        } else if (slot >= 0 && static_cast<std::size_t>(slot) < botMoney_.size()) {
            double& bot = botMoney_[static_cast<std::size_t>(slot)];
            bot = GameUtils::unifyMoneyValue(bot - give);
            if (money != bot) {
                problem("122 money of bot " + std::to_string(slot));
            }
        }
    }
}

void ScriptedTable::onJackpotClaim(const MessageDocument& document) {
    ++stats.jackpotClaims;
    // Only whole units are paid out: a jackpot of 1250.75 adds 1250 to the holder's money.
    const double share = std::trunc(JsonHelper::getDouble(document, "round_jackpot", 0));
    const PoolValue& players = JsonHelper::getValue(document, "players");
    if (!players.IsArray() || players.Size() != 1) {
        problem("124 without its holder");
        return;
    }
    const int slot = JsonHelper::getInt(players[0], "slot_index", -9);
    const double money = JsonHelper::getDouble(players[0], "money", -1);
    if (slot == -1) {
        trackMoney(share);
        // The stored money is compared here too, so the claim must already be booked when this
        // push arrives.
        if (money != money_ || SvrUserProfile::getMoney() != money_) {
            problem("124 money of the user");
        }
    } else if (slot >= 0 && static_cast<std::size_t>(slot) < botMoney_.size()) {
        double& bot = botMoney_[static_cast<std::size_t>(slot)];
        bot = GameUtils::unifyMoneyValue(bot + share);
        if (money != bot) {
            problem("124 money of bot " + std::to_string(slot));
        }
    }
}

// ---- Around the engine's 104 handler --------------------------------------------------------

void ScriptedTable::beforeEngineHandlesPlay() {
    // The snapshot is taken within the same dispatch, just before the engine's handler, so no
    // other event can lie between it and the comparison. The state text is made only when refusals
    // are checked.
    engineBefore_ = config_.checkRefusals && TienLenGameMatchManager::hasInstance();
    if (engineBefore_) {
        stateBefore_ = TienLenGameMatchManager::getInstance()->describeState();
    }
    pendingBefore_ = AdapterClientServer::getInstance()->pendingServerCount();
    bookBefore_ = server_test::moneyBookTotal();
}

void ScriptedTable::afterEngineHandlesPlay() {
    AdapterClientServer* transport = AdapterClientServer::getInstance();
    // Goes on only if the engine's handler queued exactly one message, which makes the last
    // pending one its answer. A request that set off several pushes, or none, is not judged here.
    if (transport->pendingServerCount() != pendingBefore_ + 1 || !engineBefore_) {
        return;
    }
    const std::vector<std::string>& pending = transport->pendingServerMessages();
    const MessageDocument reply = JsonHelper::parseStringToJson(pending.back());
    const int result = JsonHelper::getInt(reply, "result", -9);
    // Results 0, -1 and 2 are the refusals; 1 and 3 are accepted moves and may change the state.
    // Both the state text and the book total must be the same as before the handler ran.
    if (JsonHelper::getInt(reply, "message_id", 0) == RESPONSE_TL_PLAY_CARD &&
        (result == 0 || result == -1 || result == 2) &&
        (TienLenGameMatchManager::getInstance()->describeState() != stateBefore_ ||
         server_test::moneyBookTotal() != bookBefore_)) {
        problem("a refused request (result " + std::to_string(result) + ") changed the state");
    }
}

}  // namespace match_test
