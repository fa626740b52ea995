// The list of every message id: who answers each request and with what, and who subscribes to
// what, as the server, the match engine and the screens take their subscriptions from it.

#include "protocol/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A set makes the comparisons below independent of the order in which the catalogue lists its ids.
// It also folds repeats, so an id returned twice would not be noticed here.
std::set<int> idsOf(const std::vector<MessageID>& ids) {
    return std::set<int>(ids.begin(), ids.end());
}

TEST(Catalogue, EachRequestHasOneAnswererWhoseReplyIsTheNextId) {
    for (const CatalogueEntry& entry : messageCatalogue()) {
        if (entry.kind != MessageKind::kRequest) {
            continue;
        }
        // heardBy is a set of bits, one for each party. The mask removes the screens' bits, so
        // what remains must equal exactly one of the two answerers; zero or both fail.
        const unsigned answerers = entry.heardBy & (kOfflineServer | kMatchEngine);
        EXPECT_TRUE(answerers == kOfflineServer || answerers == kMatchEngine) << entry.structName;
        EXPECT_EQ(entry.sentBy, static_cast<unsigned>(kScreens)) << entry.structName;
        // An answer of 0 marks a request that names no reply, so there is no pair to check.
        if (entry.answer == 0) {
            continue;
        }
        EXPECT_EQ(entry.answer, entry.id + 1) << entry.structName;
        const CatalogueEntry* reply = findCatalogueEntry(entry.answer);
        ASSERT_NE(reply, nullptr) << entry.structName;
        EXPECT_EQ(reply->kind, MessageKind::kReply) << reply->structName;
        // The reply must be sent by the same single party that hears the request, so a request
        // moved from the server to the engine has to take its reply along.
        EXPECT_EQ(reply->sentBy, answerers) << reply->structName << " comes from another party";
    }
}

TEST(Catalogue, RequestsAndRepliesAreToldApartByTheList) {
    // A table of ids on both sides of the rule the tests once kept by hand.
    const struct {
        // Odd ids are requests up to 23, but from 26 to 54 the even ones are, and 25 is neither
        // request nor reply to 24. The ids 1, 56 and 126 have no catalogue entry and must count as
        // no request.
        int id;
        bool request;
    } cases[] = {{3, true},   {4, false},   {23, true},  {24, false},  {25, false}, {26, true},
                 {34, true},  {35, false},  {54, true},  {55, false},  {100, true}, {101, true},
                 {102, true}, {103, false}, {104, true}, {105, false}, {2, false},  {125, false},
                 {1, false},  {56, false},  {126, false}};
    for (const auto& each : cases) {
        EXPECT_EQ(isRequestId(each.id), each.request) << each.id;
    }
    EXPECT_EQ(findCatalogueEntry(56), nullptr);
}

TEST(Catalogue, EachPartyHearsTheIdsItHandles) {
    // The expected set is built from the numbering: odd ids from 3 to 23, then even ids from 26 to
    // 54. 34 is left out because the match engine hears it.
    std::set<int> serverRequests;
    for (int id = 3; id <= 23; id += 2) {
        serverRequests.insert(id);
    }
    for (int id = 26; id <= 54; id += 2) {
        if (id != 34) {
            serverRequests.insert(id);
        }
    }
    EXPECT_EQ(idsOf(messagesHeardBy(kOfflineServer)), serverRequests);
    EXPECT_EQ(idsOf(messagesHeardBy(kMatchEngine)), (std::set<int>{34, 100, 101, 102, 104}));

    std::set<int> scene = {2, 4, 6, 8, 14, 20, 22, 24, 25, 27, 33, 35, 37, 47, 49, 55, 103, 105};
    // The whole range 106 to 125 goes to the gameplay scene, so a new id inside or after it needs
    // a decision here.
    for (int id = 106; id <= 125; ++id) {
        scene.insert(id);
    }
    EXPECT_EQ(idsOf(messagesHeardBy(kGameplayScene)), scene);
    EXPECT_EQ(idsOf(messagesHeardBy(kLobbyScene)),
              (std::set<int>{4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24,
                             27, 29, 33, 37, 41, 43, 45, 47, 49, 55}));
    EXPECT_EQ(idsOf(messagesHeardBy(kStartUpScene)), (std::set<int>{14, 31}));
    EXPECT_EQ(idsOf(messagesHeardBy(kProfileBoard)), (std::set<int>{16, 18}));
    EXPECT_EQ(idsOf(messagesHeardBy(kVideoRewardsPopup)), (std::set<int>{51, 53}));
    EXPECT_EQ(idsOf(messagesHeardBy(kRatingPopup)), (std::set<int>{39}));
    EXPECT_EQ(idsOf(messagesHeardBy(kCardTool)), (std::set<int>{35}));
}

TEST(Catalogue, EveryMessageIsHeardAndOnlyTheTwoUnusedOnesHaveNoSender) {
    std::set<int> unsent;
    for (const CatalogueEntry& entry : messageCatalogue()) {
        EXPECT_NE(entry.heardBy, 0u) << entry.structName << " is heard by nobody";
        if (entry.sentBy == kNobody) {
            // Ids are gathered and compared once after the loop, so a message that gains or loses
            // its sender shows up as a difference between two sets.
            unsent.insert(entry.id);
        }
    }
    // The card tool's answer and a bot's open hand: read by the screens, sent by nothing.
    EXPECT_EQ(unsent, (std::set<int>{35, 117}));
}

}  // namespace
