#pragma once

#include <string>
#include <vector>

#include "core/message_handler.h"
#include "engine/node.h"
#include "protocol/catalogue.h"
#include "protocol/server_messages.h"
#include "server/mailbox_data.h"
#include "server/match_engine_port.h"

// The offline server's front door: it subscribes to the screens' requests on the message bus,
// reads each request's members with their defaults and answers through the handler of the
// request, which queues its replies on the transport. It loads the server's tables when it is
// created and prepares the stored player record once per start. It has no loop and no timer: all
// of its work runs inside bus callbacks on the engine thread.
//
// The match requests (100, 101, 102, 104) and the developer request 34 belong to the match
// engine, which subscribes to them when a table is joined.
class ServerOffline : public eng::Node {
  public:
    // The server, created on first use (loading the tables and subscribing the requests).
    static ServerOffline* getInstance();
    static bool hasInstance();
    // Releases the server; its subscriptions go with it.
    static void destroyInstance();

    // The match engine a join hands its table to. With none installed a join is refused as
    // "no table can be joined" (reply 8 with result 0) and nothing is stored.
    static void setMatchEngineProvider(MatchEngineProvider provider);

    ~ServerOffline() override;
    bool init() override;

    // The bus callback of every subscribed id.
    void onMessage(MessageID id, const MessageDocument& request);

    // The once-per-start preparation of the stored record: on the first start of an installation
    // it writes a new record; then, with "function_unlock_all_room" on, every city is owned.
    void resetUserData();

    // ----- Profile, user data and shop (replies 4, 14, 16, 18, 10, 12) -----
    void onRequestUserProfileData(const MessageDocument& request);
    void onRequestUserData();
    void onRequestChangeName(const std::string& name);
    void onRequestChangeAvatar(const std::string& path);
    void onRequestBuyNewCity(int city);
    void onRequestBuyNewTable(int table);

    // ----- Ticket and join (replies 6, 8) -----
    void onRequestTicket(int city, int table);
    void onRequestJoinCity(const MessageDocument& request);

    // ----- Bonuses, hourly and saved match (replies 20, 22, 24, 27, 29, 31, 33) -----
    void onRequestBonus();
    void onRequestSaviorBonus();
    void onRequestSaviorPopup();
    void onVideoAdsMoney();
    void onLogInBonusMoney();
    void onLoadSavedMatch();
    void onRequestGetHourlyBonus();
    void sendHourlyBonusData(int result);

    // ----- Time bonus (replies 47, 49, 51, 53) -----
    void onRequestIsVideoRewardFunctionEnable();
    void onRequestVideoRewardInfo();
    void onRequestVideoRewardClaim(bool skipWaitingPhase);
    void onRequestVideoRewardSkip();

    // ----- Rating, update suggestion, mailbox and notifications (37, 39, 41, 43, 45, 55) -----
    void onRequestCheckShowRatingPopup(int source);
    void onRequestRatingSumbit(int stars);
    void onSuggestUpdate();
    void onMailbox();
    void onClaimRewardMailbox(const std::string& type, const std::string& id);
    void onGetLocalNotificationData();

    // The player's match history of this run: zero at program start, never stored, written by
    // the match engine and read by the rating conditions.
    static int _consecutiveWin;                 // current streak of won matches
    static int _consecutiveLose;                // current streak of lost matches
    static float _winBetMultiple;               // winnings of the current match in bets
    static int _matchCountPerOneTimeEnterRoom;  // matches started since sitting down
    static int _winJackpotRound;                // jackpot round at which the pot was taken
    static bool _getBonusGold;                  // cleared by the match engine at every deal

    // The request ids the server subscribes to: those the message catalogue has it hear, in
    // ascending order.
    static inline const std::vector<MessageID> kSubscribedRequests =
        messagesHeardBy(kOfflineServer);

  private:
    // Loads the hourly table, the level curve, the bet table, the catalogues, the jackpot
    // requirements and the money classes, in that order.
    ServerOffline();

    // The match engine of the installed provider, or null.
    static MatchEnginePort* provideMatchEngine();
    // The mails' key entries of replies 4 and 45.
    static std::vector<MailKey> mailKeyEntries(const std::vector<MailboxData>& mails);

    // The match engine of the last join request; not owned, used only inside the join handler.
    MatchEnginePort* matchEngine_ = nullptr;
};
