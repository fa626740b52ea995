#pragma once

#include <string>
#include <vector>

#include "core/json_helper.h"
#include "core/message_handler.h"

// The one list of every message id of the system: its struct, whether it is a request, a reply
// or a push, who sends it, who subscribes to it and, for a request, the reply that answers it.
// Every subscription list of the program and the tests' reading of the traffic come from here.

enum class MessageKind { kRequest, kReply, kPush };

// The parties that send or subscribe to messages (a bit mask).
enum MessageParty : unsigned {
    kNobody = 0,
    kScreens = 1u << 0,  // every request goes out through the screens' request builders
    kOfflineServer = 1u << 1,
    kMatchEngine = 1u << 2,
    kGameplayScene = 1u << 3,
    kLobbyScene = 1u << 4,
    kStartUpScene = 1u << 5,
    kProfileBoard = 1u << 6,       // the lobby's player board (name and avatar)
    kVideoRewardsPopup = 1u << 7,  // the time-bonus ladder popup
    kRatingPopup = 1u << 8,
    kCardTool = 1u << 9,  // the developer card tool
};

struct CatalogueEntry {
    MessageID id;
    const char* structName;
    MessageKind kind;
    unsigned sentBy;   // MessageParty bits; kNobody for a message nothing sends
    unsigned heardBy;  // MessageParty bits of the subscribers
    // A request's reply: 0 for a request answered by pushes only or not at all, and for replies
    // and pushes. Some replies are left out under the server's own rules (an offer only below
    // the money threshold, an update suggestion only when one is due).
    int answer;
    // The message decoded into its struct and encoded again, as compact text.
    std::string (*normalise)(const PoolValue& document);
};

// Every message, in ascending id order.
const std::vector<CatalogueEntry>& messageCatalogue();

// The entry of an id; null for an id the system does not use.
const CatalogueEntry* findCatalogueEntry(int id);

// Whether the id is a request (the screens' message to the server or the match engine).
bool isRequestId(int id);

// The ids a party subscribes to, in ascending id order.
std::vector<MessageID> messagesHeardBy(MessageParty party);
