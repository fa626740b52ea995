// Requests with missing members, members of the wrong JSON kind, huge numbers, unknown ids and
// texts that are no JSON: each is answered with the defaults of its members or refused, and the
// stored record changes only where the defaults say it does.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/svr_log.h"
#include "server/support/request_table.h"
#include "server/support/server_statics.h"
#include "server/svr_shop.h"
#include "server/svr_user_profile.h"

namespace {

using server_test::RequestCase;
using server_test::RequestTableTest;
using server_test::setMoney;

// A match engine that takes any table.
struct TableTaker : MatchEnginePort {
    // Serves both directions: the server reads the current table from here and joinGame overwrites
    // it, so a join made by one case is still here for the next unless it is reset.
    GameMatchBundle bundle;
    GameMatchBundle* getBundle() override { return &bundle; }
    void joinGame(const GameMatchBundle& table) override { bundle = table; }
};

// Prepares a join that can fail only through the request itself: an engine is present, its table
// is free and the money is far above the usual bet of 500. The fixture argument is unnamed because
// nothing of the fixture is needed, but the table of requests expects this signature.
void withEngineAndMoney(RequestTableTest&) {
    // Static, because the provider is called long after this function has returned. It also lets
    // the lambda name the taker without capturing it.
    static TableTaker taker;
    // The taker outlives each case, so the table of an earlier successful join has to be cleared.
    // A table that is still joined leaves the next join without any answer, which would look like
    // a failure of the next case.
    taker.bundle = GameMatchBundle{};
    ServerOffline::setMatchEngineProvider([] { return &taker; });
    setMoney(100000);
}

// An owned city and table that no catalogue holds.
void ownsUnknownIds(RequestTableTest& t) {
    // Runs first because the owned ids alone are not enough for a join: without the engine and the
    // money a refusal would not show that the unknown id caused it.
    withEngineAndMoney(t);
    // Both lists keep id 1 beside the unknown one. A request for city 7 with table 1, or for city
    // 1 with table 12, therefore has exactly one id that the catalogues lack, and ownership cannot
    // be the reason for the refusal.
    GameUtils::setStringForKeyUserDefault("list_purchased_cities", R"({"list_cities":[1,7]})");
    GameUtils::setStringForKeyUserDefault("list_purchased_tables", R"({"list_tables":[1,12]})");
}

// One city and one table, a profile already asked for from the lobby, and a mail list kept from
// then that the mail source no longer holds.
void smallCataloguesAndAStaleMailList(RequestTableTest& t) {
    // Small catalogues keep the whole profile reply short enough to be written out in
    // kSmallProfile. The two files and that text have to be changed together.
    t.data("list_cities.json", R"({"list_cities":[{"id":1,"status":1,"name":"A","bot_num":1,)"
                               R"("bonus":[{"ratio":1,"chance":1}]}]})");
    t.data("list_tables.json", R"({"list_tables":[{"id":1,"status":1,"name":"T","bonus":0.5}]})");
    // Comes after both files are replaced and before the profile is asked for, so that the lists
    // in the stored record are taken from the small catalogues.
    SvrUserProfile::updateRawData();
    // Leaves version code 17 in the record. The cases that follow expect 0 there, which shows that
    // a missing or unusable version overwrites the stored one with the default and does not leave
    // it alone.
    t.ask(R"({"message_id":3,"version_code":17,"where":"lobby"})");
    // Emptied only after the lobby request. From here on a renewed mail list would be empty, while
    // a kept one still holds the stale mail put in below, so the reply tells the two apart.
    t.data("list_mailboxs.json", "[]");
    MailboxData stale;
    stale.id = "stale";
    stale.type = "read";
    // Has to follow the lobby request above, since that request renews the list and would throw
    // this mail away.
    SvrMailbox::_listMailbox = {stale};
}

// The profile expected when the mails are not renewed: the stale mail is still listed. The same
// text serves "where":"Lobby", as the comparison with "lobby" heeds upper and lower case. The
// catalogue's bonus entry with ratio 1 and chance 1 appears here as the plain number 1.0. This
// string and the ones below must stay above kBadRequests, because objects of one source file are
// constructed in the order they are written and the table copies them.
const std::string kSmallProfile =
    R"({"message_id":4,"money":0.0,"name":"Bạn","level":1,"level_exp":0,"next_exp":36,)"
    R"("interfering_ads":true,"img_path":"BotAvatar/54.png","list_cities":[{"city_id":1,)"
    R"("city_status":1,"city_name":"A","city_price":0,"bonus":[1.0],"condition_city":[]}],)"
    R"("list_tables":[{"table_id":1,"table_name":"T","table_price":0,"bonus":0.5,)"
    R"("table_status":1,"condition_city":[]}],)"
    R"("mailbox_list":[{"mailbox_id":"stale","mailbox_type":"read"}]})";

// A refusal carries no city, table or bet, so the client cannot learn from it which member was at
// fault.
const std::string kRefusedJoin = R"({"message_id":8,"result":0})";
// A ticket that finds no city and table still has usable limits: both bets are 1.0, not 0, even
// though the player has no money in these cases.
const std::string kTicketOfNothing =
    R"({"message_id":6,"result":0,"city_id":0,"min_bet":1.0,"max_bet":1.0,"lucky_bonus":0.0})";
// The rule in the reply is the one the server uses, not the one asked for. A rule that cannot be
// read as an int does not refuse the join but turns into 0, unlike a bad bet, which does refuse
// it.
const std::string kRuleZeroJoin =
    R"({"message_id":8,"city_id":1,"table_id":1,"bet":500.0,"rule":0,"bonus":1.0,)"
    R"("jackpot":false,"result":1})";
// Sent ahead of each profile. The count-down time is the test clock's start plus 15 minutes,
// 1718200800 + 900 = 1718201700, and the free money is merely announced: the player's money stays
// 0.0.
const std::string kHourly =
    R"({"message_id":33,"money":0.0,"count_down_time":1718201700.0,"free_money":50000.0,)"
    R"("result":0})";

// Each entry holds the test's name, the preparation (nullptr for none), the request, the expected
// replies in order and the stored keys expected to differ afterwards. An empty reply list means
// silence; an empty change list means an untouched record. A whole number beyond the int range
// falls back like a wrong kind: version_code 4294967296 stores 0, and rule 2147483648 joins with
// rule 0. A fraction does too, so 3.0 stars count as 0, whereas -3 is an int and comes back
// unchanged.
const std::vector<RequestCase> kBadRequests = {
    // ----- Profile: the version code defaults to 0, and only "where":"lobby" renews the mails
    // -----
    {"ProfileWithoutMembersStoresVersionZero",
     smallCataloguesAndAStaleMailList,
     R"({"message_id":3})",
     {kHourly, kSmallProfile},
     {{"version_code", "0"}}},
    {"ProfileWithMembersOfTheWrongKind",
     smallCataloguesAndAStaleMailList,
     R"({"message_id":3,"version_code":"17","where":["lobby"]})",
     {kHourly, kSmallProfile},
     {{"version_code", "0"}}},
    {"ProfileWithAHugeVersion",
     smallCataloguesAndAStaleMailList,
     R"({"message_id":3,"version_code":4294967296,"where":"Lobby"})",
     {kHourly, kSmallProfile},
     {{"version_code", "0"}}},

    // ----- Ticket -----
    {"TicketWithoutMembers", nullptr, R"({"message_id":5})", {kTicketOfNothing}, {}},
    {"TicketWithTextIds",
     nullptr,
     R"({"message_id":5,"city_id":"1","table_id":"1"})",
     {kTicketOfNothing},
     {}},
    {"TicketWithHugeIds",
     nullptr,
     R"({"message_id":5,"city_id":1e300,"table_id":99999999999})",
     {kTicketOfNothing},
     {}},
    {"TicketForAnOwnedCityNoCatalogueHolds",
     ownsUnknownIds,
     R"({"message_id":5,"city_id":7,"table_id":1})",
     {R"({"message_id":6,"result":0,"city_id":0,"min_bet":1.0,"max_bet":50000.0,)"
      R"("lucky_bonus":0.05000000074505806})"},
     {}},

    // ----- Join -----
    {"JoinWithoutMembers", withEngineAndMoney, R"({"message_id":7})", {kRefusedJoin}, {}},
    {"JoinWithATextBet",
     withEngineAndMoney,
     R"({"message_id":7,"city_id":1,"table_id":1,"bet":"500","rule":0})",
     {kRefusedJoin},
     {}},
    {"JoinWithAHugeBet",
     withEngineAndMoney,
     R"({"message_id":7,"city_id":1,"table_id":1,"bet":1e308,"rule":0})",
     {kRefusedJoin},
     {}},
    {"JoinWithANegativeBet",
     withEngineAndMoney,
     R"({"message_id":7,"city_id":1,"table_id":1,"bet":-500,"rule":0})",
     {kRefusedJoin},
     {}},
    {"JoinWithARuleThatIsNoNumber",
     withEngineAndMoney,
     R"({"message_id":7,"city_id":1,"table_id":1,"bet":500,"rule":"2"})",
     {kRuleZeroJoin},
     {}},
    {"JoinWithAHugeRule",
     withEngineAndMoney,
     R"({"message_id":7,"city_id":1,"table_id":1,"bet":500,"rule":2147483648})",
     {kRuleZeroJoin},
     {}},
    {"JoinAnUnknownCity",
     withEngineAndMoney,
     R"({"message_id":7,"city_id":99,"table_id":1,"bet":500,"rule":0})",
     {kRefusedJoin},
     {}},
    {"JoinAnOwnedCityNoCatalogueHolds",
     ownsUnknownIds,
     R"({"message_id":7,"city_id":7,"table_id":1,"bet":500,"rule":0})",
     {kRefusedJoin},
     {}},
    {"JoinAnOwnedTableNoCatalogueHolds",
     ownsUnknownIds,
     R"({"message_id":7,"city_id":1,"table_id":12,"bet":500,"rule":0})",
     {kRefusedJoin},
     {}},

    // ----- Shop -----
    {"BuyCityWithoutAnId",
     nullptr,
     R"({"message_id":9})",
     {R"({"message_id":10,"result":-3,"city_id":-1,"money":0.0})"},
     {}},
    {"BuyCityWithATextId",
     nullptr,
     R"({"message_id":9,"city_id":"2"})",
     {R"({"message_id":10,"result":-3,"city_id":-1,"money":0.0})"},
     {}},
    {"BuyAnUnknownCity",
     [](RequestTableTest&) { setMoney(1e12); },
     R"({"message_id":9,"city_id":99})",
     {R"({"message_id":10,"result":-3,"city_id":99,"money":1000000000000.0})"},
     {}},
    {"BuyTableWithoutAnId",
     nullptr,
     R"({"message_id":11})",
     {R"({"message_id":12,"result":-3,"table_id":-1,"money":0.0})"},
     {}},
    {"BuyAnUnknownTable",
     [](RequestTableTest&) { setMoney(1e12); },
     R"({"message_id":11,"table_id":-5})",
     {R"({"message_id":12,"result":-3,"table_id":-5,"money":1000000000000.0})"},
     {}},
    {"BuyTableWithAHugeId",
     [](RequestTableTest&) { setMoney(1e12); },
     R"({"message_id":11,"table_id":1e10})",
     {R"({"message_id":12,"result":-3,"table_id":-1,"money":1000000000000.0})"},
     {}},

    // ----- Name and avatar -----
    {"RenameWithoutANameGivesTheDefault",
     nullptr,
     R"({"message_id":15})",
     {R"({"message_id":16,"result":1,"name":"Bạn"})"},
     {{"plain:user_name", "Bạn"}}},
    {"RenameWithANumber",
     nullptr,
     R"({"message_id":15,"name":42})",
     {R"({"message_id":16,"result":1,"name":"Bạn"})"},
     {{"plain:user_name", "Bạn"}}},
    {"RenameWithQuotesAndABackslash",
     nullptr,
     R"({"message_id":15,"name":"a\"b\\c"})",
     {R"({"message_id":16,"result":1,"name":"a\"b\\c"})"},
     {{"plain:user_name", "a\"b\\c"}}},
    {"AvatarWithoutAPathGivesTheDefault",
     nullptr,
     R"({"message_id":17,"img_path":null})",
     {R"({"message_id":18,"result":1,"img_path":"BotAvatar/54.png"})"},
     {{"plain:user_avatar", "BotAvatar/54.png"}}},

    // ----- Requests without members ignore the ones they get -----
    {"SaviorMoneyIgnoresAnAmount",
     nullptr,
     R"({"message_id":21,"money":1e15})",
     {R"({"message_id":22,"result":1,"money":10000.0})"},
     {{"user_money", "10000"}}},
    {"UserDataIgnoresMembers",
     nullptr,
     R"({"message_id":13,"money":5,"name":7})",
     {R"({"message_id":14,"money":0.0,"name":"Bạn","img_path":"BotAvatar/54.png","level":1,)"
      R"("level_exp":0,"next_exp":36,"interfering_ads":true})"},
     {}},

    // ----- Rating -----
    {"RatingCheckWithATextSource",
     nullptr,
     R"({"message_id":36,"rating_open_at":"1"})",
     {R"({"message_id":37,"result":0,"rating_state":0,"rating_condition":""})"},
     {}},
    {"RatingWithTextStars",
     nullptr,
     R"({"message_id":38,"rating_star":"5"})",
     {R"({"message_id":39,"result":1,"rating_star":0,"rating_state":0})"},
     {}},
    {"RatingWithFractionalStars",
     nullptr,
     R"({"message_id":38,"rating_star":3.0})",
     {R"({"message_id":39,"result":1,"rating_star":0,"rating_state":0})"},
     {}},
    {"RatingWithHugeStars",
     nullptr,
     R"({"message_id":38,"rating_star":9999999999})",
     {R"({"message_id":39,"result":1,"rating_star":0,"rating_state":0})"},
     {}},
    {"RatingWithNegativeStars",
     nullptr,
     R"({"message_id":38,"rating_star":-3})",
     {R"({"message_id":39,"result":1,"rating_star":-3,"rating_state":0})"},
     {}},

    // ----- Mail claims -----
    {"ClaimWithoutMembers",
     [](RequestTableTest&) { SvrMailbox::_listMailbox = SvrMailbox::getMailboxList(); },
     R"({"message_id":44})",
     {},
     {}},
    {"ClaimWithMembersOfTheWrongKind",
     [](RequestTableTest&) { SvrMailbox::_listMailbox = SvrMailbox::getMailboxList(); },
     R"({"message_id":44,"mailbox_type":1,"mailbox_id":{"id":"welcome_gift"}})",
     {},
     {}},
    {"ClaimAMailOfAnotherType",
     [](RequestTableTest&) { SvrMailbox::_listMailbox = SvrMailbox::getMailboxList(); },
     R"({"message_id":44,"mailbox_type":"function","mailbox_id":"table_shop"})",
     {},
     {}},

    // ----- Time bonus -----
    {"TimeBonusClaimWithATextFlag",
     nullptr,
     R"({"message_id":50,"is_skip_waiting_phase":"yes"})",
     {R"({"message_id":51,"is_skip_waiting_phase":false,"result":true,"bonus_money":10000.0,)"
      R"("is_lottery":false,"money":10000.0,"reward_level":0,"max_round":3,"current_round":0,)"
      R"("enable":true,"current_step":1,"count_down":1718201100.0,)"
      R"("video_reward_reset_at":1718251200.0,"skippable":true,)"
      R"("data":[10000.0,20000.0,30000.0,50000.0,80000.0,500000.0]})"},
     {{"user_money", "10000"},
      {"video_reward_user_data",
       R"({"enable":true,"available_at":1718201100.0,"current_step":1,"current_round":0,)"
       R"("current_step_skipped":false,"last_reward_claimed_at":1718200800.0})"}}},

    // ----- Saved match records that are damaged -----
    {"SavedMatchThatIsNoJson",
     [](RequestTableTest&) {
         // Money is not among the expected changes, so these 1000 must still be there after the
         // request.
         setMoney(1000);
         // The flag and the text are stored separately. Both have to be set here, and both must be
         // gone afterwards, or the same damaged match would be reported again at the next request.
         eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
         // Not parseable at all, yet the answer is still result 1 and the record is cleared.
         GameUtils::setStringForKeyUserDefault("saved_match_data", "{match");
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {{"bool:has_saved_match", "false"}, {"saved_match_data", "<absent>"}}},
    {"SavedMatchWithATextBet",
     [](RequestTableTest&) {
         // Enough to pay a bet of 100. If the text "100" were taken for a number, the money would
         // drop to 900 and show up as a change that is not expected.
         setMoney(1000);
         eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
         // Valid JSON of the right shape, with only the kind of the bet wrong, so this passes the
         // parser and reaches the reading of the bet itself.
         GameUtils::setStringForKeyUserDefault("saved_match_data",
                                               R"({"match_data":{"bet":"100","city_id":2}})");
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {{"bool:has_saved_match", "false"}, {"saved_match_data", "<absent>"}}},
    // A damaged record with a negative bet would have paid the player for leaving.
    {"SavedMatchWithANegativeBetChargesNothing",
     [](RequestTableTest&) {
         // Taking a bet of -1e9 away from 1000 would leave 1000001000. The missing entry for
         // user_money in the expected changes is what demands that the balance stays at 1000.
         setMoney(1000);
         eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
         // The bet is a proper number here, so reading it succeeds and only its sign can keep it
         // from being booked.
         GameUtils::setStringForKeyUserDefault("saved_match_data",
                                               R"({"match_data":{"bet":-1e9,"city_id":4}})");
     },
     R"({"message_id":30})",
     {R"({"message_id":31,"result":1})"},
     {{"bool:has_saved_match", "false"}, {"saved_match_data", "<absent>"}}},

    // ----- Ids nobody on the server subscribes to, and texts that are no JSON -----
    {"UnknownId", nullptr, R"({"message_id":99})", {}, {}},
    {"TheDeveloperRequest", nullptr, R"({"message_id":34,"card_id":1,"type":1})", {}, {}},
    {"AQuitWithNoTable", nullptr, R"({"message_id":102})", {}, {}},
    {"AReplyIdSentAsARequest", nullptr, R"({"message_id":4,"money":5})", {}, {}},
    {"ATextId", nullptr, R"({"message_id":"21"})", {}, {}},
    {"AFractionalId", nullptr, R"({"message_id":21.0})", {}, {}},
    {"NoId", nullptr, R"({"result":1})", {}, {}},
    {"NoJson", nullptr, R"({"message_id":21,)", {}, {}},
    {"AnArray", nullptr, R"([21])", {}, {}},
    {"NoText", nullptr, "", {}, {}},
    {"NestedTooDeep", nullptr, std::string(300, '[') + std::string(300, ']'), {}, {}},
};

// One body serves every entry; what differs between the cases lies wholly in the table. A new case
// therefore needs a new entry and no new code.
TEST_P(RequestTableTest, BadInputGetsTheDefaultsOrARefusal) {
    run(GetParam());
}

// Makes a separate test of each entry, named after it, so one failing entry neither stops nor
// hides the others. Names have to be unique and made of letters and digits, as googletest builds
// the test names from them. Another table run on the same fixture needs a prefix other than
// BadInput.
INSTANTIATE_TEST_SUITE_P(BadInput, RequestTableTest, ::testing::ValuesIn(kBadRequests),
                         server_test::CaseName());

// A handler given a document that is no object (an array, a number) reads every member as its
// default, exactly as for a request with no members.
class NoObjectTest : public ::testing::Test, public server_test::ServerRoad {};

// Works by comparison, not by fixed texts: for each request id the replies and the record of a
// request with no members are taken first, then the same id is given an array on an equally fresh
// store, and both results must match.
TEST_F(NoObjectTest, EveryHandlerReadsADocumentThatIsNoObjectAsAnEmptyRequest) {
    // Goes through the server's own list, so a newly subscribed request is covered without a
    // change here.
    for (MessageID id : ServerOffline::kSubscribedRequests) {
        SCOPED_TRACE(id);
        // Both halves start from an empty store. Otherwise the first half's claims or purchases
        // would change what the second half answers.
        freshStore();
        ServerOffline* server = restartServer();
        // Has only the id, which is needed for the message to be routed at all, so every other
        // member is read as its default.
        const std::vector<std::string> empty = ask(R"({"message_id":)" + std::to_string(id) + "}");
        const auto record = server_test::snapshotRecord();
        freshStore();
        // The restart replaces the server, so the pointer has to be taken again; the one from the
        // first half must not be used any more.
        server = restartServer();
        // Calls the handler directly with the id beside the document. Sent the usual way, an array
        // has no message_id and gets no answer, as the entry AnArray above shows, so the handler
        // would never see it.
        server->onMessage(id, JsonHelper::parseStringToJson("[1,2,3]"));
        // Read from the queue of pending messages, because this half does not go through ask,
        // which collects the replies itself.
        EXPECT_EQ(AdapterClientServer::getInstance()->pendingServerMessages(), empty);
        EXPECT_EQ(server_test::snapshotRecord(), record);
        // Stepped only after the comparison, as the check above needs the replies still pending.
        director_->stepFrames(1);
    }
}

// Seeded runs of random requests, good and bad, over several days: every reply answers its
// request, the money stays a whole number within its bounds, every change of money is booked
// with its reason, and the stored texts stay valid JSON of their shapes.
class RandomRequestsTest : public ::testing::TestWithParam<std::uint32_t>,
                           public server_test::ServerRoad {};

// Returns JSON source text, not a value: the entry with inner quotes becomes the text "1", while 1
// becomes a number. Since any value can land on any member, wrong kinds turn up beside ids that
// exist, such as 1, 2 and 4. Adding or removing an entry changes the whole run that a seed
// produces.
std::string randomValue(std::mt19937& random) {
    static const char* const kValues[] = {"1",   "2",     "4",           "-1",        "0",    "9",
                                          "7.5", "1e300", "\"1\"",       "null",      "true", "[]",
                                          "{}",  "5000",  "99999999999", "\"reward\""};
    return kValues[random() % std::size(kValues)];
}

// Builds the request as text, for example {"message_id":7,"bet":7.5,"rule":null}. It is always
// valid JSON with an id the server subscribes to; only the members are left to chance.
std::string randomRequest(std::mt19937& random) {
    static const char* const kMembers[] = {"city_id",
                                           "table_id",
                                           "bet",
                                           "rule",
                                           "name",
                                           "img_path",
                                           "version_code",
                                           "where",
                                           "rating_open_at",
                                           "rating_star",
                                           "mailbox_type",
                                           "mailbox_id",
                                           "is_skip_waiting_phase"};
    // Drawn from the subscribed ids, so no step is spent on a request that nobody handles.
    const MessageID id =
        ServerOffline::kSubscribedRequests[random() %
                                           std::size(ServerOffline::kSubscribedRequests)];
    std::string text = R"({"message_id":)" + std::to_string(id);
    // Gives 0 to 3 members, so some requests rest on defaults alone.
    const int members = static_cast<int>(random() % 4);
    for (int i = 0; i < members; ++i) {
        // Names are drawn with repetition, so one request can carry the same member twice with
        // different values.
        text += std::string(",\"") + kMembers[random() % std::size(kMembers)] +
                "\":" + randomValue(random);
    }
    // The random values do not contain "welcome_gift", so without this a claim would never name
    // the right mail and the paying path would stay untried. The pair is added to about half of
    // the claims and leaves the other half malformed.
    if (id == REQUEST_CLAIM_MAILBOX_REWARD && random() % 2 == 0) {
        text += R"(,"mailbox_type":"reward","mailbox_id":"welcome_gift")";
    }
    return text + "}";
}

// Plays 400 requests against one server and one record, so each step starts from whatever the
// earlier ones left. The checks are rules that hold for any request, as the exact replies cannot
// be foreseen.
TEST_P(RandomRequestsTest, RepliesAnswerTheirRequestAndTheMoneyBooksBalance) {
    // Every choice of the run comes from this one generator, so a failing seed can be run again
    // with the same requests and the same jumps of the clock.
    std::mt19937 random(GetParam());
    startServer();
    for (int step = 0; step < 400; ++step) {
        // About 40 of the 400 steps move the clock, each by up to 29999 seconds. With a mean near
        // 15000 this adds up to some 600000 seconds, roughly a week, enough for timers to run out
        // and days to change.
        if (random() % 10 == 0) {
            clock_.advanceSeconds(static_cast<std::int64_t>(random() % 30000));
        }
        const std::string request = randomRequest(random);
        // Prints the request beside any failure below, which is otherwise hard to find among 400
        // steps.
        SCOPED_TRACE(request);
        // The id is read back from the text because randomRequest returns nothing else.
        const int id = JsonHelper::getInt(JsonHelper::parseStringToJson(request), "message_id", 0);
        // Money and book are both read before the request, since only their differences are
        // compared; the totals themselves may differ.
        const double moneyBefore = SvrUserProfile::getMoney();
        const double bookBefore = server_test::moneyBookTotal();
        const std::vector<std::string> replies = ask(request);
        const double money = SvrUserProfile::getMoney();
        // These are asserts, not expectations: once the balance is out of bounds, the steps that
        // follow would only report the same fault again.
        ASSERT_GE(money, 0);
        ASSERT_LE(money, SvrUserProfile::kMoneyCeiling);
        // A number equal to its floor has no fraction, so 7.5 as a bet or an amount must never
        // reach the balance.
        ASSERT_EQ(money, std::floor(money));
        // These four requests can empty the book of earnings, so the difference of its totals says
        // nothing about them.
        const bool flushes = id == REQUEST_USER_PROFILE || id == REQUEST_USER_DATA ||
                             id == REQUEST_UNLOCK_CITY || id == REQUEST_UNLOCK_TABLE;
        if (flushes) {
            // After a profile or user data request the book has to be empty. The two unlock
            // requests are let through whether it is empty or not.
            EXPECT_TRUE(SvrLog::_mapEarnMoney.empty() || id == REQUEST_UNLOCK_CITY ||
                        id == REQUEST_UNLOCK_TABLE);
        } else {
            // Example: if the money goes from 0 to 10000, the book's total must grow by exactly
            // 10000. A request that moves no money must leave the total alone.
            ASSERT_EQ(server_test::moneyBookTotal() - bookBefore, money - moneyBefore);
        }
        for (const std::string& reply : replies) {
            const int replyId =
                JsonHelper::getInt(JsonHelper::parseStringToJson(reply), "message_id", 0);
            // A reply's id is its request's id plus one, as with 7 and 8. Two kinds may come along
            // besides: the hourly status, which goes out ahead of a profile, and the gold bonus
            // popup after a login bonus.
            const bool follows =
                replyId == id + 1 || replyId == RESPONSE_HOURLY_BONUS ||
                (id == REQUEST_LOGIN_BONUS && replyId == RESPONSE_GOLD_BONUS_POPUP);
            EXPECT_TRUE(follows) << reply;
        }
    }
    // The first start already writes these lists, so after the run each must still parse as an
    // object, whatever was bought or refused.
    for (const char* key :
         {"list_cities", "list_tables", "list_purchased_cities", "list_purchased_tables"}) {
        EXPECT_TRUE(
            JsonHelper::parseStringToJson(GameUtils::getStringForKeyUserDefault(key)).IsObject())
            << key;
    }
    // The time-bonus texts are also there from the first start and are rewritten by claims.
    for (const char* key : {"video_reward_data", "video_reward_user_data", "list_watched_videos"}) {
        EXPECT_TRUE(
            JsonHelper::parseStringToJson(GameUtils::getStringForKeyUserDefault(key)).IsObject())
            << key;
    }
    // The file of claimed mails first appears with a claim, so a run without a successful one may
    // leave it absent; if it is there it must be an array.
    const std::string claimed = encodedFile("mbcdata");
    EXPECT_TRUE(claimed == "<absent>" || JsonHelper::parseStringToJson(claimed).IsArray());
    // Requests may change the status of an item but never the number of items, so the catalogues
    // have the size they began with.
    EXPECT_EQ(SvrShop::getCities().size(), 4u);
    EXPECT_EQ(SvrShop::getTables().size(), 9u);
}

// Fixed seeds make the 1600 requests the same from run to run of one build. The suffix matches the
// unsigned parameter type of the fixture.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomRequestsTest, ::testing::Values(1u, 2u, 3u, 20240612u));

}  // namespace
