// The catalogue's coding, one row per message: a sample in the written order and JSON kinds the
// message is sent in decodes and encodes again to the same text (so every member is read back
// and written in its place, with its kind); an empty object decodes to the readers' defaults;
// members of the wrong kind read as those defaults too.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "protocol/catalogue.h"
#include "protocol/match_messages.h"

namespace {

// Ties a catalogue id to the two texts its coding must produce. Both are compared as whole
// strings, so member order, spacing and the spelling of numbers all count: 5000 and 5000.0 are
// different results. Adding a member to a message therefore means adding it to the sample at the
// place where it is written, and to the defaults too if it is written when unset.
struct Row {
    // Joins the row to the catalogue entry with the same id. The lookup takes the first match, so
    // ids must not repeat in the table.
    int id;
    // Serves as input and as expected output at once. Number kinds are part of the check: in row
    // 24 one free_money is the integer 10000 and the next is 500.0, and each has to come back as
    // it went in. An empty list that is present also has to survive, as mailbox_list does in row
    // 45.
    const char* sample;    // every member set, in written order
    // A member missing here is one that is left out when unset, while one shown here is written
    // even then: row 15 drops its name, row 16 writes it as "". Defaults are not always zero. Row
    // 34 reads a missing type as 3, row 107 reads has_card_to_play as 1, and row 35 reads user_id
    // as -2, which keeps a missing user apart from the -1 its sample carries.
    const char* defaults;  // what an empty object decodes to, encoded
};

// clang-format off
const Row kRows[] = {
    {2, R"({"message_id":2,"list_bot":[{"index":1,"name":"Lan","avata":"BotAvatar/2.png","money":5000.0}]})",
        R"({"message_id":2,"list_bot":[]})"},
    {3, R"({"message_id":3,"version_code":17,"where":"lobby"})",
        R"({"message_id":3,"version_code":0,"where":""})"},
    {4, R"({"message_id":4,"money":1000.0,"name":"Bạn","level":3,"level_exp":40,"next_exp":120,)"
        R"("interfering_ads":false,"img_path":"BotAvatar/54.png",)"
        R"("list_cities":[{"city_id":2,"city_status":1,"city_name":"Hà Nội","city_price":5000,)"
        R"("bonus":[1.0,1.5],"condition_city":[1]}],)"
        R"("list_tables":[{"table_id":2,"table_name":"T2","table_price":300,"bonus":0.25,)"
        R"("table_status":-1,"condition_city":[1,2]},{"table_id":3,"table_name":"T3",)"
        R"("table_price":900,"bonus":0.5,"condition_city":[]}],)"
        R"("mailbox_list":[{"mailbox_id":"m1","mailbox_type":"reward"}]})",
        R"({"message_id":4,"money":0.0,"name":"","level":0,"level_exp":0,"next_exp":0,)"
        R"("interfering_ads":true,"img_path":"","list_cities":[],"list_tables":[]})"},
    {5, R"({"message_id":5,"city_id":2,"table_id":5})",
        R"({"message_id":5,"city_id":-1,"table_id":-1})"},
    {6, R"({"message_id":6,"require":10000000.0,"result":-1,"city_id":4,"min_bet":1.0,)"
        R"("max_bet":500.0,"lucky_bonus":0.25})",
        R"({"message_id":6,"city_id":0,"min_bet":0.0,"max_bet":0.0,"lucky_bonus":0.0})"},
    {7, R"({"message_id":7,"city_id":2,"table_id":5,"bet":5000.0,"rule":1})",
        R"({"message_id":7,"city_id":-1,"table_id":-1,"bet":-1.0,"rule":0})"},
    {8, R"({"message_id":8,"city_id":4,"table_id":9,"bet":99.0,"rule":2,"bonus":1.0,)"
        R"("require":10000000.0,"jackpot":true,"result":1})",
        R"({"message_id":8,"result":0})"},
    {9, R"({"message_id":9,"city_id":3})", R"({"message_id":9,"city_id":-1})"},
    {10, R"({"message_id":10,"result":1,"city_id":3,"list_tables":[{"table_id":1,"table_name":"T1",)"
         R"("table_price":0,"bonus":0.0,"table_status":1}],"list_cities":[1,2,3,4],"money":50.0})",
         R"({"message_id":10,"result":0,"city_id":0,"money":0.0})"},
    {11, R"({"message_id":11,"table_id":4})", R"({"message_id":11,"table_id":-1})"},
    {12, R"({"message_id":12,"result":1,"table_id":4,"money":10.0,"list_tables":[{"table_id":4,)"
         R"("table_name":"T4","table_price":100,"bonus":0.75,"table_status":1}]})",
         R"({"message_id":12,"result":0,"table_id":0,"money":0.0})"},
    {13, R"({"message_id":13})", R"({"message_id":13})"},
    {14, R"({"message_id":14,"money":20.5,"name":"An","img_path":"a.png","level":2,"level_exp":5,)"
         R"("next_exp":60,"interfering_ads":false})",
         R"({"message_id":14,"money":0.0,"name":"","img_path":"","level":0,"level_exp":0,)"
         R"("next_exp":0,"interfering_ads":true})"},
    {15, R"({"message_id":15,"name":""})", R"({"message_id":15})"},
    {16, R"({"message_id":16,"result":1,"name":"An"})",
         R"({"message_id":16,"result":0,"name":""})"},
    {17, R"({"message_id":17,"img_path":"BotAvatar/3.png"})", R"({"message_id":17})"},
    {18, R"({"message_id":18,"result":1,"img_path":"BotAvatar/3.png"})",
         R"({"message_id":18,"result":0,"img_path":""})"},
    {19, R"({"message_id":19})", R"({"message_id":19})"},
    {20, R"({"message_id":20,"result":1,"money":1500.0,"ads_money":700.0})",
         R"({"message_id":20,"result":0,"money":0.0,"ads_money":0.0})"},
    {21, R"({"message_id":21})", R"({"message_id":21})"},
    {22, R"({"message_id":22,"result":1,"money":10999.0})",
         R"({"message_id":22,"result":0,"money":0.0})"},
    {23, R"({"message_id":23})", R"({"message_id":23})"},
    {24, R"({"message_id":24,"result":1,"savior_list":[{"savior_status":1,"free_money":10000,)"
         R"("savior_type":0},{"savior_status":1,"free_money":500.0,"savior_type":1,)"
         R"("video_reward_enable":true,"video_reward_available_at":1700000000.0}]})",
         R"({"message_id":24,"result":0})"},
    {25, R"({"message_id":25,"bonus_multi":2.0})", R"({"message_id":25,"bonus_multi":0.0})"},
    {26, R"({"message_id":26})", R"({"message_id":26})"},
    {27, R"({"message_id":27,"ads_money":700.0})", R"({"message_id":27,"ads_money":0.0})"},
    {28, R"({"message_id":28})", R"({"message_id":28})"},
    {29, R"({"message_id":29,"result":2,"money":9000.0,"bonus_money":5000.0,)"
         R"("next_bonus_money":0.0,"welcome_back_day":3.0})",
         R"({"message_id":29,"result":0,"money":0.0,"bonus_money":0.0,"next_bonus_money":0.0,)"
         R"("welcome_back_day":0.0})"},
    {30, R"({"message_id":30})", R"({"message_id":30})"},
    {31, R"({"message_id":31,"result":1})", R"({"message_id":31,"result":0})"},
    {32, R"({"message_id":32})", R"({"message_id":32})"},
    {33, R"({"message_id":33,"money":1000.0,"count_down_time":1700003600.0,"free_money":300.0,)"
         R"("result":1})",
         R"({"message_id":33,"money":0.0,"count_down_time":0.0,"free_money":0.0,"result":0})"},
    {34, R"({"message_id":34,"user_id":0,"card_id":12,"type":1})",
         R"({"message_id":34,"card_id":-1,"type":3})"},
    {35, R"({"message_id":35,"user_id":-1,"cheat_cards":[48,49],"remain_cards":[0,1,2],)"
         R"("first_move":-1})",
         R"({"message_id":35,"user_id":-2,"cheat_cards":[],"remain_cards":[],"first_move":-1})"},
    {36, R"({"message_id":36,"rating_open_at":2})", R"({"message_id":36,"rating_open_at":0})"},
    {37, R"({"message_id":37,"result":1,"rating_state":2,"rating_condition":"ws"})",
         R"({"message_id":37,"result":0,"rating_state":0,"rating_condition":""})"},
    {38, R"({"message_id":38,"rating_star":5})", R"({"message_id":38,"rating_star":0})"},
    {39, R"({"message_id":39,"result":1,"rating_star":3,"rating_state":100})",
         R"({"message_id":39,"result":0,"rating_star":0,"rating_state":0})"},
    {40, R"({"message_id":40})", R"({"message_id":40})"},
    {41, R"({"message_id":41,"suggest_version":120,"suggest_content":"{\"en\":\"New\"}"})",
         R"({"message_id":41,"suggest_version":0})"},
    {42, R"({"message_id":42})", R"({"message_id":42})"},
    {43, R"({"mailbox_list":[{"mailbox_id":"m1","mailbox_type":"reward","mailbox_title":"{}",)"
         R"("mailbox_content":"{}","mailbox_full_content":"{}","mailbox_data":"",)"
         R"("mailbox_start_at":1700000000.0,"mailbox_end_at":0.0,)"
         R"("mailbox_rewards":"[{\"type\":\"money\",\"value\":100}]"}],"message_id":43})",
         R"({"message_id":43})"},
    {44, R"({"message_id":44,"mailbox_type":"reward","mailbox_id":"m1"})",
         R"({"message_id":44,"mailbox_type":"","mailbox_id":""})"},
    {45, R"({"message_id":45,"mailbox_id":"m1","mailbox_type":"reward","bonus_money":100.0,)"
         R"("mailbox_list":[]})",
         R"({"message_id":45,"mailbox_id":"","mailbox_type":"","bonus_money":0.0})"},
    {46, R"({"message_id":46})", R"({"message_id":46})"},
    {47, R"({"message_id":47,"result":true,"video_reward_available_at":-1.0})",
         R"({"message_id":47,"result":false,"video_reward_available_at":0.0})"},
    {48, R"({"message_id":48})", R"({"message_id":48})"},
    {49, R"({"message_id":49,"reward_level":1,"max_round":3,"current_round":1,"enable":true,)"
         R"("current_step":2,"count_down":0.0,"video_reward_reset_at":1700086400.0,)"
         R"("skippable":true,"data":[1000.0,2000.0,20000.0]})",
         R"({"message_id":49,"enable":false})"},
    {50, R"({"message_id":50,"is_skip_waiting_phase":true})",
         R"({"message_id":50,"is_skip_waiting_phase":false})"},
    {51, R"({"message_id":51,"is_skip_waiting_phase":false,"result":true,"bonus_money":1000.0,)"
         R"("is_lottery":false,"money":2000.0,"reward_level":1,"max_round":3,"current_round":1,)"
         R"("enable":true,"current_step":3,"count_down":1700000600.0,)"
         R"("video_reward_reset_at":1700086400.0,"skippable":false,"data":[1000.0,0.0]})",
         R"({"message_id":51,"result":false})"},
    {52, R"({"message_id":52})", R"({"message_id":52})"},
    {53, R"({"message_id":53,"current_step":1,"count_down":0.0})",
         R"({"message_id":53,"current_step":0,"count_down":0.0})"},
    {54, R"({"message_id":54})", R"({"message_id":54})"},
    {55, R"({"message_id":55,"result":1,"notifications":[{"id":2,"name":"n","type":"daily",)"
         R"("title":"{}","message":"{}","image":"","delay_time":3600.0,)"
         R"("period_time":1700003600.0}]})",
         R"({"message_id":55,"result":0,"notifications":[]})"},
    {100, R"({"message_id":100})", R"({"message_id":100})"},
    {101, R"({"message_id":101})", R"({"message_id":101})"},
    {102, R"({"message_id":102})", R"({"message_id":102})"},
    {103, R"({"message_id":103,"result":1})", R"({"message_id":103,"result":0})"},
    {104, R"({"message_id":104,"result":1,"played_card":[12,13]})",
          R"({"message_id":104,"result":0})"},
    {105, R"({"message_id":105,"hand_cards":[3,9],"played_card":[12,13],"result":1,)"
          R"("special_combine":2,"special_combine_counter":1,"bomb_flag":0})",
          R"({"message_id":105,"hand_cards":[],"played_card":[],"result":0,"special_combine":0,)"
          R"("special_combine_counter":0,"bomb_flag":0})"},
    {106, R"({"message_id":106,"hand_cards":[4,8,12],"special_combine":-1,"last_win_index":-2,)"
          R"("play_first_index":1})",
          R"({"message_id":106,"hand_cards":[],"special_combine":-1,"last_win_index":-2})"},
    {107, R"({"message_id":107,"can_pass":1,"has_card_to_play":0})",
          R"({"message_id":107,"can_pass":0,"has_card_to_play":1})"},
    {108, R"({"message_id":108,"result":1})", R"({"message_id":108,"result":0})"},
    {109, R"({"message_id":109,"bot_id":2})", R"({"message_id":109,"bot_id":-2})"},
    {110, R"({"message_id":110,"bot_id":1,"win_order":2})",
          R"({"message_id":110,"bot_id":-1,"win_order":-1})"},
    {111, R"({"message_id":111,"list_user_data":{"money":900.0,"win_order":1,)"
          R"("user_reward":[{"reward_type":0,"reward_money":-100.0,"penalty_card":[],)"
          R"("bonus_multi":1.0,"instance_win_type":-1}],"hand_cards":[5],"level":1,)"
          R"("level_exp":4,"next_exp":50},"list_bot_data":[{"bot_id":0,"money":1100.0,)"
          R"("win_order":0,"bot_reward":[{"reward_type":6,"reward_money":100.0,)"
          R"("instance_win_type":13,"penalty_card":[0]}],"hand_cards":[]}]})",
          R"({"message_id":111,"list_user_data":{"money":0.0,"win_order":-1,"user_reward":[],)"
          R"("hand_cards":[],"level":0,"level_exp":0,"next_exp":0},"list_bot_data":[]})"},
    {112, R"({"message_id":112,"bot_id":0,"played_card":[20],"result":1,"special_combine":1,)"
          R"("special_combine_counter":1,"bomb_flag":1,"remain_card":12})",
          R"({"message_id":112,"bot_id":-2,"result":-1,"special_combine":0,)"
          R"("special_combine_counter":0,"bomb_flag":0,"remain_card":0})"},
    {113, R"({"message_id":113,"win_order":0})", R"({"message_id":113,"win_order":-1})"},
    {114, R"({"message_id":114})", R"({"message_id":114})"},
    {115, R"({"message_id":115,"win_data":{"win_index":-1,"reward_money":300.0,"money":1300.0},)"
          R"("lose_data":{"lose_index":1,"reward_money":-300.0,"money":700.0}})",
          R"({"message_id":115,"win_data":{"win_index":-2,"reward_money":0.0,"money":0.0},)"
          R"("lose_data":{"lose_index":-2,"reward_money":0.0,"money":0.0}})"},
    {116, R"({"message_id":116,"win_index":2,"lose_index":-1})",
          R"({"message_id":116,"win_index":-2,"lose_index":-2})"},
    {117, R"({"message_id":117,"bot_id":1,"hand_cards":[7,9]})",
          R"({"message_id":117,"bot_id":0,"hand_cards":[]})"},
    {118, R"({"list_history_data":[{"table_played_id":-1,"table_played_combine":1,)"
          R"("table_played_combine_counter":1,"table_played_cards":[6]}],"message_id":118})",
          R"({"list_history_data":[],"message_id":118})"},
    {119, R"({"message_id":119,"bot_id":2})", R"({"message_id":119,"bot_id":-1})"},
    {120, R"({"message_id":120})", R"({"message_id":120})"},
    {121, R"({"message_id":121,"round_jackpot":40000.0,"round_index":2,"win_slot_index":-1,)"
          R"("consecutive":1})",
          R"({"message_id":121,"round_jackpot":0.0,"round_index":0,"win_slot_index":-2,)"
          R"("consecutive":0})"},
    {122, R"({"players":[{"slot_index":-1,"money":9990000.0},{"slot_index":0,"money":500.0}],)"
          R"("message_id":122})",
          R"({"message_id":122})"},
    {123, R"({"message_id":123})", R"({"message_id":123})"},
    {124, R"({"message_id":124,"players":[{"slot_index":-1,"money":10040000.0,"level":5,)"
          R"("level_exp":12,"next_exp":300}],"round_jackpot":40000.0,"round_index":2})",
          R"({"message_id":124})"},
    {125, R"({"message_id":125,"result":-2,"require":20000.0})",
          R"({"message_id":125,"result":0,"require":0.0})"},
};
// clang-format on

const Row* rowOf(int id) {
    // A linear search that stops at the first row with the id. A second row with the same id would
    // never be reached, which is why EveryMessageHasOneRow looks for duplicates itself instead of
    // calling this.
    for (const Row& row : kRows) {
        if (row.id == id) {
            return &row;
        }
    }
    // Callers must test for null before reading the row. The coding tests do so with ASSERT_NE,
    // which ends the test instead of going on to dereference it.
    return nullptr;
}

// Runs one text through the entry's own decoder and encoder and returns what comes out. The
// message type stays hidden behind the entry, so one loop can cover messages of different structs.
// The text need not hold an object: the defaults test passes an array as well.
std::string normalise(const CatalogueEntry& entry, const std::string& text) {
    const PoolDocument document = JsonHelper::parseStringToJson(text);
    return entry.normalise(document);
}

// The text with every member of its top-level object given a value of another JSON kind.
std::string withWrongKinds(const std::string& text) {
    // The document is a mutable copy made from the text, so values can be replaced in place while
    // names and order stay as they were. The root must be an object because its members are walked
    // next, which holds for the samples in the table.
    PoolDocument document = JsonHelper::parseStringToJson(text);
    // Nested values are not visited. A list or an object is replaced as a whole, so row 111 loses
    // its complete list_user_data, and its reader has to fall back to the defaults of each inner
    // member.
    for (auto& member : document.GetObject()) {
        // The id keeps its value, so the message's own members are the ones put to the test. A
        // message that has none, such as 13, comes out of this function unchanged.
        if (std::string(member.name.GetString()) == "message_id") {
            continue;
        }
        // One substitute cannot serve for all kinds, since it would be the right kind for some
        // members. Strings turn into a number; numbers, booleans, lists and objects turn into a
        // string. Row 3 becomes {"message_id":3,"version_code":"x","where":7}, which has to read
        // as version_code 0 and where "".
        if (member.value.IsString()) {
            // 7 differs from the defaults in the table, so a reader that took the number despite
            // its kind would show up in the encoded text.
            member.value.SetInt(7);
        } else {
            // The value is a string literal, which lives as long as the program, so the document
            // can refer to it without copying.
            member.value.SetString("x");
        }
    }
    return JsonHelper::convertDocumentToString(document);
}

// Checks the table and the catalogue against each other in both directions. The other tests loop
// over the catalogue alone, so a row whose id has no entry would go unused there without a
// failure.
TEST(CatalogueCoding, EveryMessageHasOneRow) {
    std::set<int> rows;
    for (const Row& row : kRows) {
        // insert().second is false when the id was already in the set, which is how a repeated row
        // is caught.
        EXPECT_TRUE(rows.insert(row.id).second) << "two rows for " << row.id;
        EXPECT_NE(findCatalogueEntry(row.id), nullptr) << row.id << " is in no catalogue entry";
    }
    // The reverse direction. EXPECT rather than ASSERT lets one run name each entry that still
    // needs a row.
    for (const CatalogueEntry& entry : messageCatalogue()) {
        EXPECT_NE(rowOf(entry.id), nullptr) << entry.structName << " has no row";
    }
}

// Starts from text rather than from a filled struct, so a member that the decoder skips or the
// encoder forgets is missing from the result, and two members written in swapped order fail as
// well.
TEST(CatalogueCoding, EncodeThenDecodeGivesTheSameTextInWrittenOrder) {
    for (const CatalogueEntry& entry : messageCatalogue()) {
        const Row* row = rowOf(entry.id);
        // A missing row ends the whole test here, so entries after it are not checked until the
        // row is added.
        ASSERT_NE(row, nullptr);
        // The left side is a std::string, so the comparison with the row's const char* is by
        // content and not by address.
        EXPECT_EQ(normalise(entry, row->sample), row->sample) << entry.structName;
    }
}

// Feeds three kinds of unusable input to each entry and expects the same text from all of them, so
// a reader may not tell a missing member from one of the wrong kind.
TEST(CatalogueCoding, AnEmptyObjectAndMembersOfTheWrongKindReadAsTheDefaults) {
    for (const CatalogueEntry& entry : messageCatalogue()) {
        const Row* row = rowOf(entry.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(normalise(entry, "{}"), row->defaults) << entry.structName;
        // The root is valid JSON but has no members to look up. Readers have to check for an
        // object before searching it by name.
        EXPECT_EQ(normalise(entry, "[1,2]"), row->defaults)
            << entry.structName << " from no object";
        // For row 16 the input is {"message_id":16,"result":"x","name":7} and the expected text
        // has result 0 and name "". Optional members have to vanish again: in row 43 a
        // mailbox_list of "x" leaves nothing but the id.
        EXPECT_EQ(normalise(entry, withWrongKinds(row->sample)), row->defaults)
            << entry.structName << " from " << withWrongKinds(row->sample);
    }
}

// This record has no row in the table, so the test calls the decode and encode templates directly.
// The encoded text has to match without any message_id being added.
TEST(CatalogueCoding, TheForceQuitRecordCodesLikeAMessageWithoutAnId) {
    const std::string sample = R"({"match_data":{"city_id":4,"bet":1000000.0,"rule":2}})";
    const PoolDocument document = JsonHelper::parseStringToJson(sample);
    EXPECT_EQ(encodeMessageText(decodeMessage<SavedMatchRecord>(document)), sample);
    // A record without "match_data", or without "city_id", counts as city 1 and charges 0.
    const SavedMatchRecord empty = decodeMessage<SavedMatchRecord>(PoolDocument());
    // A default-built document holds JSON null rather than an empty object, so this also covers a
    // root without members. The fallback city is 1, unlike the -1 or 0 that the messages use for a
    // missing city_id.
    EXPECT_EQ(empty.match.cityId, 1);
    EXPECT_EQ(empty.match.bet, 0.0);
}

// The match engine refuses a play holding a value that is no card, so its request keeps such a
// value in place; every list the screens read drops it, so no layer is handed one.
TEST(CatalogueCoding, CardListsKeepOrDropWhatIsNoCardAsTheirReaderNeeds) {
    // 5 and 7 are cards. The three between them fail in different ways: 60 lies above the highest
    // card number 51, "x" is not a number, and -1 lies below zero.
    const char* cards = R"([5,60,"x",-1,7])";
    const PoolDocument play = JsonHelper::parseStringToJson(
        std::string(R"({"message_id":104,"result":1,"played_card":)") + cards + "}");
    // The list is optional in the request, because a pass carries no cards. It has to be present
    // here even though some of its values are no cards.
    const PlayCardRequest request = decodeMessage<PlayCardRequest>(play);
    ASSERT_TRUE(request.playedCards.has_value());
    // Each bad value becomes -1 in its own position, so the list keeps its length of five.
    // Dropping them would leave 5 and 7, and the engine would judge a different play from the one
    // that was sent.
    EXPECT_EQ(request.playedCards->values, (std::vector<int>{5, -1, -1, -1, 7}));
    // Changing the numbering keeps the markers: 5 becomes 1 and 7 becomes 3, while -1 stays -1
    // instead of being shifted into some other number.
    EXPECT_EQ(toTienLen(*request.playedCards).values, (std::vector<int>{1, -1, -1, -1, 3}));

    const PoolDocument deal =
        JsonHelper::parseStringToJson(std::string(R"({"hand_cards":)") + cards + "}");
    // The same five values through a screen's reader leave two cards. The text has no message_id,
    // and decoding does not need one.
    EXPECT_EQ(decodeMessage<DealCardsPush>(deal).handCards.values, (std::vector<int>{5, 7}));
}

// The order follows the rules' numbers, not the screens'. The input 51, 0, 13 sorts to 0, 13, 51
// and then becomes 4, 17, 3, so the highest card comes last although its screen number is the
// lowest. Sorting after the conversion would give 3, 4, 17 and fail.
TEST(CatalogueCoding, TheEnginesCardsGoOutSortedInTheScreensNumbering) {
    // The rules' 3 of spades (0) is the screens' 4; the 2 of hearts (51) the screens' 3.
    EXPECT_EQ(toGlobal(TienLenCards{{51, 0, 13}}).values, (std::vector<int>{4, 17, 3}));
    // An empty hand stays an empty list.
    EXPECT_EQ(toGlobal(TienLenCards{{}}).values, std::vector<int>{});
    // The way back undoes the shift for the same three cards, including the wrap from 3 to 51.
    EXPECT_EQ(toTienLen(GlobalCards{{4, 17, 3}}).values, (std::vector<int>{0, 13, 51}));
}

}  // namespace
