#pragma once

#include <string>
#include <vector>

// One condition of a rating group: the value of `key` must lie within [min, max]; a negative
// bound leaves that side open. Only conditions with `enabled` of 1 or more count.
struct RatingObjectCondition {
    std::string key;
    int enabled = 0;
    double min = -1;
    double max = -1;
};

// A named group of conditions; the group holds when none of its enabled conditions fails.
struct RatingCondition {
    std::string name;
    std::vector<RatingObjectCondition> conditions;
};

// Whether to ask the player to rate the game: named groups of conditions on the player's record,
// from "function_rating_condition_live" over "list_condition_rating.json", shaped
// {"condition": {group: {key: {"enabled": int, "min": number, "max": number}}}}, evaluated in
// document order. The prompt's state is stored in "user_rating_state_new" (0 until the player
// rated, the never-show state after), "user_rating_show_last_time" and
// "user_rating_show_count_new". Engine thread only.
class SvrRating {
  public:
    SvrRating() = delete;

    static void initStateRating();
    static void setStateRating(int state);
    static int getStateRating();
    static void setLastTimeShowRatingPopup(long long time);
    static long long getLastTimeShowRatingPopup();
    static void setCountShowRatingPopup(int count);
    static int getCountShowRatingPopup();

    // Loads the condition groups and the never-show state.
    static void getDataConditionRatingPopup();
    // The name of the first group that holds for the source (1 lobby, 2 gameplay screen), or the
    // empty text.
    static std::string checkConditionToShowRatingPopup(int source);
    // The value a condition key stands for; 0 for an unknown key.
    static double getConditionValue(const std::string& key, int source);
    // The bound test of one condition (both bounds inclusive).
    static bool checkConditionSuccess(const std::string& key,
                                      const RatingObjectCondition& condition, double value);

    static std::string _dataRatingJson;
    static int _ratingStateNeverShow;  // 100 until the conditions are first loaded
    static std::vector<RatingCondition> _listRatingCondition;
};
