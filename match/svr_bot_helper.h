#pragma once

#include <string>
#include <vector>

#include "match/svr_bot_data.h"
#include "server/game_match_bundle.h"

// The bots' identities: a display name joined from a random name and a random nick name, an
// avatar nobody else at the table shows (when the data has enough of them) and starting money in
// proportion to the table's stakes. The names, nick names and avatar paths come from the bot data
// text (remote "function_list_bot_data" over the asset "list_bot_data.json"), read once per
// process. Every draw comes from the engine's shared random engine. Engine thread only.
class SvrBotHelper {
  public:
    SvrBotHelper() = delete;

    // What a seat shows when the data has no name and no nick name, or no avatar at all. With
    // only one of the two name lists empty, the display name is the other half alone.
    static constexpr const char* kFallbackName = "Bot";
    static constexpr const char* kFallbackAvatar = "BotAvatar/1.png";

    // The bot data text, fetched while it is still empty and then kept.
    static std::string loadBotDataJson();
    // The lists of "random_bot_data" ("list_name", "list_nick_name", "list_avata"): filled from the
    // text while empty (a missing object or member leaves them empty for the next call to try
    // again), shuffled in place, returned as copies.
    static std::vector<std::string> getListRandomName();
    static std::vector<std::string> getListRandomNickName();
    static std::vector<std::string> getListRandomImagePath();
    // A uniform integer in 0..n-1; 0 when n is below 1.
    static int randomHelper(int n);
    // `count` new bots with ids 0..count-1, avoiding the avatars in use and each other's.
    static std::vector<SvrBotData> getRandomBotInfo(int count, const GameMatchBundle& bundle,
                                                    const std::vector<std::string>& avatarsInUse);
    static std::vector<SvrBotData> getBotInfo(int count, const GameMatchBundle& bundle,
                                              const std::vector<std::string>& avatarsInUse);
    // A new identity for the bot's seat (its id kept).
    static SvrBotData changeBot(const SvrBotData& bot, const GameMatchBundle& bundle,
                                const std::vector<std::string>& avatarsInUse);

    // Each position but the last is swapped with one drawn uniformly from itself to the end.
    static void shuffle(std::vector<std::string>& list);

    static std::string listBotJson;
    static std::vector<std::string> listName;
    static std::vector<std::string> listNickName;
    static std::vector<std::string> listAvatar;
};
