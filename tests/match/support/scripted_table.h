#pragma once

// A scripted client in the user's seat: it joins a table, starts, readies, plays and passes
// through the message road like the gameplay screen, mixes in requests out of turn and malformed
// ones, and checks every message it receives against what it has seen of the match. The virtual
// clock jumps straight to the engine's next due action whenever no message is on its way.
//
// It uses no test framework (the fingerprint program in bench/ runs it too): broken rules are
// collected as texts in `problems`.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/message_handler.h"
#include "engine/node.h"

namespace match_test {

struct TableRunConfig {
    int city = 3;
    int table = 1;
    double bet = 1000;
    int rule = 0;
    // Matches to play before leaving the table.
    int matches = 10;
    // The share of the user's turns that first get a refused request (malformed, a card not held,
    // a weaker play, a pass while leading), and of the bots' turns that get a request out of turn.
    double mischief = 0.25;
    // Leave during the last match instead of finishing it.
    bool quitMidMatch = false;
    // Compare the engine's state before and after every play request, to see that a refused one
    // changed nothing (the fingerprint program, which only counts, leaves it out).
    bool checkRefusals = true;
};

struct TableRunStats {
    int starts = 0;
    int deals = 0;
    int results = 0;
    int instantWins = 0;
    int chops = 0;
    int bombs = 0;
    int jackpotClaims = 0;
    int accepted = 0;
    int refused = 0;
    int outOfTurn = 0;
    int quitsDuringMatch = 0;
    int userFirst = 0;
    int banned = 0;
};

class ScriptedTable {
  public:
    // `join` seats the user at the configured table and returns whether it did; it runs with the
    // transport empty and may step frames itself. `onText` sees every message text the screens
    // receive, in order (for a fingerprint).
    ScriptedTable(std::uint32_t seed, TableRunConfig config,
                  std::function<bool(const TableRunConfig&)> join,
                  std::function<void(const std::string&)> onText = {});
    ~ScriptedTable();
    ScriptedTable(const ScriptedTable&) = delete;
    ScriptedTable& operator=(const ScriptedTable&) = delete;

    // Plays the table to the end; false when the match got stuck (nothing due, nothing sent) or
    // ran past its bound of frames.
    bool run();

    std::vector<std::string> problems;
    TableRunStats stats;

  private:
    struct Screen : eng::Node {};
    struct Observer : eng::Node {};

    void onMessage(MessageID id, const MessageDocument& document);
    void onDeal(const MessageDocument& document);
    void onStartTurn(const MessageDocument& document);
    void onPlayReply(const MessageDocument& document);
    void onBotPlay(const MessageDocument& document);
    void onResult(const MessageDocument& document);
    void onChop(const MessageDocument& document);
    void onJackpotPayIn(const MessageDocument& document);
    void onJackpotClaim(const MessageDocument& document);

    // The engine's 104 handler is watched from both sides: the state before and the messages
    // it sent, to see that a refused request changed nothing.
    void beforeEngineHandlesPlay();
    void afterEngineHandlesPlay();

    void problem(const std::string& text);
    bool chance(double p);
    void sendPlay(const std::vector<int>& cards);
    void sendPass();
    void sendRaw(const std::string& text);
    void startMatch();
    void queueRefusedRequest();
    void sendNextPlanned();
    std::vector<int> chooseMove() const;
    bool firstTurn() const;
    void checkRecord(bool expected, const char* when);
    void trackMoney(double delta);
    // Adds money (as a bonus) when the tracked money is below the need.
    void topUp(double need);
    void quitDuringMatch();
    void step();

    std::mt19937 random_;
    TableRunConfig config_;
    std::function<bool(const TableRunConfig&)> join_;
    std::function<void(const std::string&)> onText_;
    std::string text_;  // the text handed to onText_, kept for its room
    // The parses of the requests without a list, by text.
    std::map<std::string, MessageDocument> fixedRequests_;
    Screen* screen_ = nullptr;
    Observer* before_ = nullptr;
    Observer* after_ = nullptr;

    // What the client has seen of the match.
    bool joined_ = false;
    bool left_ = false;
    bool inMatch_ = false;
    bool dealt_ = false;
    int players_ = 0;
    int lastWinIndex_ = -2;
    int moves_ = 0;
    int matchesPlayed_ = 0;
    int quitAfterMoves_ = -1;
    std::vector<int> hand_;
    std::vector<std::vector<int>> botHands_;
    std::vector<double> botMoney_;
    std::set<int> playedCards_;
    std::vector<int> table_;
    bool tableHeld_ = false;
    bool leading_ = false;
    bool userTurn_ = false;
    std::vector<std::string> planned_;
    bool expectRefusal_ = false;
    double money_ = 0.0;
    double moneyAtJoin_ = 0.0;
    double bookAtJoin_ = 0.0;

    bool quitSent_ = false;
    // One sent 104 and the results its reply may carry; the replies still owed, oldest first.
    struct Sent {
        std::set<int> allowed;
        std::vector<int> cards;                // a play's cards; empty for a pass
        bool move = false;                     // the user's real move of this turn
        std::optional<std::vector<int>> hand;  // the hand the reply shows, when not the held one
    };
    std::vector<Sent> owed_;

    // Around the engine's 104 handler.
    std::string stateBefore_;
    std::size_t pendingBefore_ = 0;
    double bookBefore_ = 0.0;
    bool engineBefore_ = false;
};

}  // namespace match_test
