// The match engine's object: lifetime, the join, the request dispatch, the start of a match, the
// reset between matches, leaving the table and the timed actions.

#include "match/tien_len_game_match_manager.h"

#include <algorithm>
#include <charconv>

#include "ai/tien_len_ai_bot.h"
#include "engine/action.h"
#include "engine/base/kv_store.h"
#include "engine/director.h"
#include "match/svr_bot_helper.h"
#include "protocol/catalogue.h"
#include "protocol/match_messages.h"
#include "rules/tl_rule.h"
#include "server/server_offline.h"
#include "server/svr_helper.h"
#include "server/svr_jackpot.h"
#include "server/svr_user_profile.h"

namespace {

// The engine currently in service. It is cleared before an engine is let go, so a later
// getInstance builds a new one instead of handing out the old one.
TienLenGameMatchManager* s_matchManager = nullptr;

// These delays add up ahead of the deal: 1.5 seconds for the first match at the table and 0.2 for
// later ones, or 7.0 and 5.7 seconds at a jackpot table.
constexpr float kJackpotPayInDelay = 1.0f;
constexpr float kJackpotPauseAfterPayIn = 4.5f;
constexpr float kFirstDealDelay = 1.5f;
constexpr float kNextDealDelay = 0.2f;
constexpr int kMaxBots = 3;

}  // namespace

// ---- Lifetime and the server's seam ---------------------------------------------------------

TienLenGameMatchManager* TienLenGameMatchManager::getInstance() {
    if (!s_matchManager) {
        auto* engine = new TienLenGameMatchManager();
        // Stored before init runs, so anything init reaches that asks for the instance gets this
        // object rather than creating a second.
        s_matchManager = engine;
        engine->init();
        ServerOffline::_matchCountPerOneTimeEnterRoom = 0;
        ServerOffline::_winJackpotRound = 0;
    }
    return s_matchManager;
}

bool TienLenGameMatchManager::hasInstance() {
    return s_matchManager != nullptr;
}

void TienLenGameMatchManager::destroyInstance() {
    if (s_matchManager) {
        TienLenGameMatchManager* engine = s_matchManager;
        // Cleared before the release, so code that runs during destruction cannot fetch the dying
        // engine through hasInstance or getInstance.
        s_matchManager = nullptr;
        engine->release();
    }
}

void installMatchEngine() {
    // Hands over a way to get the engine, not the engine itself. It is built on first demand, and
    // after endGame has dropped one the provider yields a fresh one.
    ServerOffline::setMatchEngineProvider(
        []() -> MatchEnginePort* { return TienLenGameMatchManager::getInstance(); });
}

TienLenGameMatchManager::~TienLenGameMatchManager() {
    // The registered callbacks hold a bare pointer to this object, so they must be gone before it
    // is.
    MessageHandler::unregisterHandleMessage(this);
    safeRelease(startMatchAction);
    safeRelease(botTurnAction);
    if (s_matchManager == this) {
        s_matchManager = nullptr;
    }
}

bool TienLenGameMatchManager::init() {
    if (!Node::init()) {
        return false;
    }
    // Never in a scene: entering itself lets its timed actions and its (empty) update run
    // whichever scene is showing.
    onEnter();
    scheduleUpdate();
    return true;
}

void TienLenGameMatchManager::joinGame(const GameMatchBundle& table) {
    // The limits below are applied to the engine's own copy; the caller's table is left as it was.
    bundle = table;
    // A table seats the user and one to three bots.
    bundle.botCount = std::clamp(bundle.botCount, 1, kMaxBots);
    if (bundle.rule != TLRule::CLASSIC && bundle.rule != TLRule::FIRST_OUT_FLAT &&
        bundle.rule != TLRule::FIRST_OUT_PER_CARD) {
        // An unknown rule would give empty place ratios at settlement, so it is replaced by the
        // classic one here.
        bundle.rule = TLRule::CLASSIC;
    }
    MessageHandler* bus = MessageHandler::getInstance();
    // Captures this without keeping the engine alive, which is why endGame, clean and the
    // destructor each unregister.
    const HandleMessageCallback callback = [this](MessageID id, const MessageDocument& request) {
        onMessage(id, request);
    };
    for (MessageID id : messagesHeardBy(kMatchEngine)) {
        bus->registerHandleMessage(this, id, callback);
    }
}

// ---- Request dispatch -----------------------------------------------------------------------

void TienLenGameMatchManager::onMessage(MessageID id, const MessageDocument& request) {
    switch (id) {
        case REQUEST_TL_START_GAME:
            // A start request while a match runs would deal over it: ignored.
            if (state == State::PLAYING) {
                return;
            }
            if (bundle.jackpot) {
                // When the jackpot check fails, no match is started and the engine is not ended
                // here, unlike the plain table below.
                if (checkMoneyJackpot(SvrUserProfile::getMoney())) {
                    startNewMatch();
                }
            } else if (SvrUserProfile::getMoney() < kMinimumMoneyToStart) {
                // A running match has already returned above, so this exit does not charge the
                // bet.
                endGame();
            } else {
                startNewMatch();
            }
            return;
        case REQUEST_TL_READY_GAME:
            // Honoured once per match, after its deal.
            if (!waitingForReady) {
                return;
            }
            // Cleared before the work starts, so a repeated ready request cannot run the
            // instant-win check twice.
            waitingForReady = false;
            onInstanceWin();
            // The instant-win check may already have ended the match, so the state is read again
            // before the turns begin.
            if (state == State::PLAYING) {
                onMatchLoop();
            }
            return;
        case REQUEST_TL_QUIT_GAME:
            // While a match is running this costs the user the bet; between matches it only leaves
            // the table.
            endGame();
            return;
        case REQUEST_TL_PLAY_CARD:
            onReceiveUserPlayCard(request);
            return;
        default:
            // 34 (the developer's card cheat) is subscribed but never acted on.
            return;
    }
}

// ---- Match start, reset and leaving the table -----------------------------------------------

void TienLenGameMatchManager::startNewMatch() {
    ++tableMatchCount;
    // Has to come first: it empties matchSeats, to which the user's slot (-1) is added next, and
    // it fills the bot list when there is none.
    onResetData();
    matchSeats.push_back(-1);
    onBotData();
    dropHeldAction(startMatchAction);

    std::vector<eng::FiniteTimeAction*> steps;
    // Everything up to the deal is one sequence, so stopping that single action cancels the steps
    // still to come. The jackpot steps sit between the match info and the deal.
    steps.push_back(eng::CallFunc::create([this] { onPrepareMatch(); }));
    if (bundle.jackpot) {
        steps.push_back(eng::DelayTime::create(kJackpotPayInDelay));
        steps.push_back(eng::CallFunc::create([this] { onJackpot(); }));
        steps.push_back(eng::DelayTime::create(kJackpotPauseAfterPayIn));
    }
    steps.push_back(
        eng::DelayTime::create(tableMatchCount == 1 ? kFirstDealDelay : kNextDealDelay));
    steps.push_back(eng::CallFunc::create([this] { onDealCard(); }));
    startMatchAction = eng::Sequence::create(steps);
    // The engine keeps its own reference, so the pointer stays valid after the action has finished
    // or been stopped. dropHeldAction gives that reference back.
    startMatchAction->retain();
    runTimed(startMatchAction);

    // Set at once, although the deal is still waiting in the sequence. A second start request
    // during the wait is therefore ignored, and quitting during it already costs the bet.
    state = State::PLAYING;
    ServerOffline::_winBetMultiple = 0.0f;
    ServerOffline::_matchCountPerOneTimeEnterRoom += 1;
    ServerOffline::_winJackpotRound = 0;
    roundIndex += 1;
}

void TienLenGameMatchManager::onResetData() {
    // Every timed action of the engine, the pending next-turn action included.
    stopAllActions();
    userHand.clear();
    matchSeats.clear();
    // Bots are drawn and announced only when the seats are empty. Otherwise they keep their
    // identity and money from match to match and lose only their cards.
    if (bots.empty()) {
        bots = SvrBotHelper::getBotInfo(bundle.botCount, bundle, getCurrentAvatarChecked(-2));
        std::vector<int> ids;
        for (const SvrBotData& bot : bots) {
            ids.push_back(bot.id);
        }
        sendBotData(ids);
    } else {
        for (SvrBotData& bot : bots) {
            bot.hand.clear();
        }
    }
    const auto players = static_cast<std::size_t>(getPlayerCount());
    // -2 is neither the user's slot (-1) nor a position in the bot list, so handOf finds no cards
    // for a place that has not been assigned yet.
    playOrder.assign(players, -2);
    winOrder.clear();
    inRoundFlags.assign(players, 1);
    leadAfterFinish = false;
    bombingMode = false;
    tableHistory.clear();
    matchHistory.clear();
    bombingList.clear();
    currentPlayIndex = 0;
    bannedPlayers.clear();
    roundFirstPlay = 0;
    waitingForReady = false;
    waitingForUserPlay = false;
    if (bundle.jackpot && isJackpotEnd()) {
        resetRound();
        resetWinConsecutive();
    }
    TienLenAiBot::resetData();
    // Stopping the actions above did not give up the references the engine holds on these two, so
    // they are dropped separately.
    dropHeldAction(botTurnAction);
    dropHeldAction(startMatchAction);
}

void TienLenGameMatchManager::endGame() {
    // Done first, so no further request reaches this engine while it is being wound up.
    MessageHandler::unregisterHandleMessage(this);
    clean();
    if (state == State::PLAYING) {
        // Charged now, so the next start must not charge the match again: the charge and the
        // record's deletion in one commit.
        eng::KeyValueStore::WriteGroup together(eng::KeyValueStore::getInstance());
        SvrUserProfile::setMoney("EndMatch", -bundle.bet);
        deleteSavedMatch();
    }
    // The write group has closed with its block, so the charge and the deletion are behind us when
    // the client hears of the exit.
    sendToClient(QuitGameReply{1});
    // The next getInstance makes a fresh engine; this one goes at the end of the frame, after
    // the dispatch that called here has returned.
    if (s_matchManager == this) {
        // Clearing the pointer also makes this branch run once: a second call finds it changed and
        // does not autorelease again.
        s_matchManager = nullptr;
        autorelease();
    }
}

void TienLenGameMatchManager::onPrepareMatch() {
    // Drawn once per match and kept in the field, so the value the client is told is the one the
    // engine holds.
    matchMultiplier = SvrHelper::randomMultiplyBonus(bundle.multiplyBonuses);
    sendMatchInfo(matchMultiplier);
}

void TienLenGameMatchManager::sendMatchInfo(float multiplier) {
    // Widening keeps the float's exact value, so 1.1f is sent as about 1.10000002 and not as 1.1.
    sendToClient(MatchInfoPush{static_cast<double>(multiplier)});
}

void TienLenGameMatchManager::clean() {
    MessageHandler::unregisterHandleMessage(this);
    // Actions can be stopped only while the director exists; without it, the held references are
    // still released below.
    if (eng::Director::hasInstance()) {
        stopAllActions();
    }
    dropHeldAction(botTurnAction);
    dropHeldAction(startMatchAction);
}

// ---- Timed actions and small helpers --------------------------------------------------------

void TienLenGameMatchManager::runTimed(eng::Action* action, int tag) {
    // The tag is set before the action starts, so getActionByTag can find it from the first
    // moment; timeToNextAction finds the next-turn action this way.
    action->setTag(tag);
    runAction(action);
}

void TienLenGameMatchManager::dropHeldAction(eng::Action*& action) {
    if (!action) {
        return;
    }
    // An action that has finished is only released, not stopped. A null pointer was turned away
    // above, so this may be called on a field that was never filled.
    if (!action->isDone() && eng::Director::hasInstance()) {
        stopAction(action);
    }
    safeRelease(action);
}

float TienLenGameMatchManager::timeToNextAction() const {
    float next = -1.0f;
    auto consider = [&next](const eng::Action* action) {
        // The cast gives null for a null pointer and for an action without a duration, so both are
        // passed over.
        const auto* timed = dynamic_cast<const eng::ActionInterval*>(action);
        if (!timed || timed->isDone()) {
            return;
        }
        const float left = std::max(0.0f, timed->getDuration() - timed->getElapsed());
        // -1 means nothing found yet, which cannot be confused with a real value because the time
        // left is never below 0. With 1.0 second left on one action and 0.4 on another, the result
        // is 0.4; with none pending it stays -1.
        if (next < 0.0f || left < next) {
            next = left;
        }
    };
    consider(startMatchAction);
    consider(botTurnAction);
    consider(getActionByTag(kNextTurnActionTag));
    return next;
}

int TienLenGameMatchManager::getPlayerCount() const {
    return bundle.humanCount + bundle.botCount;
}

int TienLenGameMatchManager::positionOf(int slot) const {
    const auto found = std::find(playOrder.begin(), playOrder.end(), slot);
    // Here -1 means the slot is not in the order. It is not the user's slot, which has the same
    // number.
    return found == playOrder.end() ? -1 : static_cast<int>(found - playOrder.begin());
}

const std::vector<int>& TienLenGameMatchManager::handOf(int slot) const {
    // Static, so the reference returned for an unknown slot stays valid after the call.
    static const std::vector<int> kNoCards;
    if (slot == -1) {
        return userHand;
    }
    if (slot >= 0 && static_cast<std::size_t>(slot) < bots.size()) {
        return bots[static_cast<std::size_t>(slot)].hand;
    }
    return kNoCards;
}

// Gives null for an unknown slot, where handOf gives an empty hand, so callers must test it before
// writing. A pointer to a bot's hand holds only until the bot list is rebuilt or resized.
std::vector<int>* TienLenGameMatchManager::mutableHandOf(int slot) {
    if (slot == -1) {
        return &userHand;
    }
    if (slot >= 0 && static_cast<std::size_t>(slot) < bots.size()) {
        return &bots[static_cast<std::size_t>(slot)].hand;
    }
    return nullptr;
}

double TienLenGameMatchManager::playerMoney(int slot) const {
    if (slot == -1) {
        return SvrUserProfile::getMoney();
    }
    return getBotData(slot).money;
}

void TienLenGameMatchManager::advanceTurn() {
    const int players = static_cast<int>(playOrder.size());
    // An empty order would make the remainder below a division by zero. With four players,
    // position 3 moves on to 0. This is a single step and does not look at whether that player is
    // still in the round.
    if (players > 0) {
        currentPlayIndex = (currentPlayIndex + 1) % players;
    }
}

std::string TienLenGameMatchManager::describeState() const {
    std::string out;
    out.reserve(1024);
    auto number = [&out](auto value) {
        char text[32];
        // to_chars ignores the locale and writes the shortest text that reads back to the same
        // number, so equal states give equal text. The longest double takes 24 characters, which
        // fits the buffer.
        const auto written = std::to_chars(text, text + sizeof text, value);
        out.append(text, written.ptr);
        out.push_back(' ');
    };
    // An order of -1 and 0 comes out as "order [-1 0 ] ", each number followed by a space.
    auto list = [&](const char* name, const std::vector<int>& values) {
        out.append(name).append(" [");
        for (int value : values) {
            number(value);
        }
        out.append("] ");
    };
    auto turns = [&](const char* name, const std::vector<PlayedTurn>& history) {
        out.append(name).append(" [");
        for (const PlayedTurn& turn : history) {
            number(turn.slot);
            number(turn.combine.type);
            number(turn.combine.count);
            // The empty name leaves only the brackets, so a pass by bot 0 reads "0 -1 0  [] ".
            list("", turn.combine.cards);
        }
        out.append("] ");
    };
    out.append("state ");
    number(static_cast<int>(state));
    out.append("round ");
    number(roundIndex);
    out.append("pot ");
    number(roundJackpot);
    out.append("multi ");
    number(matchMultiplier);
    out.append("matches ");
    number(tableMatchCount);
    out.append("chop ");
    // to_chars does not accept a bool, so flags are written as 1 or 0.
    number(bombingMode ? 1 : 0);
    out.append("turn ");
    number(currentPlayIndex);
    out.append("lastWin ");
    number(lastWinIndex);
    out.append("leadAfterFinish ");
    number(leadAfterFinish ? 1 : 0);
    out.append("lastInstantWinBot ");
    number(lastInstantWinBot);
    out.append("roundFirst ");
    number(roundFirstPlay);
    list("order", playOrder);
    turns("table", tableHistory);
    turns("match", matchHistory);
    list("won", winOrder);
    turns("chain", bombingList);
    list("inRound", inRoundFlags);
    list("banned", bannedPlayers);
    list("hand", userHand);
    list("seats", matchSeats);
    list("streak", winConsecutive);
    for (const SvrBotData& bot : bots) {
        out.append("bot ");
        number(bot.id);
        // A joined display name contains a space, so the fields of a bot cannot be found by
        // counting words.
        out.append(bot.name).append(" ").append(bot.avatar).append(" ");
        number(bot.money);
        list("hand", bot.hand);
    }
    return out;
}
