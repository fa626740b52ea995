// The rating prompt and update suggestion replies (37, 39, 41).
#include <limits>
#include <string>

#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "server/server_offline.h"
#include "server/svr_rating.h"

// An empty condition means "do not show": it stays empty when the state is never-show or when no
// condition matches, and the reply then carries 0 as its first value.
void ServerOffline::onRequestCheckShowRatingPopup(int source) {
    std::string condition;
    const int state = SvrRating::getStateRating();
    if (SvrRating::_listRatingCondition.empty()) {
        SvrRating::getDataConditionRatingPopup();
    }
    if (state != SvrRating::_ratingStateNeverShow) {
        condition = SvrRating::checkConditionToShowRatingPopup(source);
        if (!condition.empty()) {
            // The time and the count are stored before the reply reads the count, so this showing
            // is included: a stored 2 becomes 3 and 3 is sent.
            SvrRating::setLastTimeShowRatingPopup(GameUtils::getCurrentTime());
            // The stored count stays at the ceiling of an int once there.
            const int shown = SvrRating::getCountShowRatingPopup();
            SvrRating::setCountShowRatingPopup(shown < std::numeric_limits<int>::max() ? shown + 1
                                                                                       : shown);
        }
    }
    sendToClient(CheckRatingPopupReply{condition.empty() ? 0 : 1,
                                       SvrRating::getCountShowRatingPopup(), condition});
}

void ServerOffline::onRequestRatingSumbit(int stars) {
    // One to five stars end the prompt for good, because the check above skips its conditions in
    // the never-show state. Another value, such as 0, leaves the state alone, yet is answered with
    // the same leading 1.
    if (stars >= 1 && stars <= 5) {
        SvrRating::setStateRating(SvrRating::_ratingStateNeverShow);
    }
    sendToClient(RatingSubmitReply{1, stars, SvrRating::getStateRating()});
}

void ServerOffline::onSuggestUpdate() {
    const std::string text = RemoteConfig::getString("function_suggest_update_data", "");
    if (text.empty()) {
        return;
    }
    // A text that does not parse is no object either.
    const PoolDocument suggestion = JsonHelper::parseStringOrNull(text);
    // The object test must come first, since the date is looked up as a member. A missing
    // "valid_date" counts as 0 and so holds nothing back; a later date keeps the suggestion silent
    // until then.
    if (!suggestion.IsObject() ||
        GameUtils::getCurrentTime() < JsonHelper::getLong(suggestion, "valid_date", 0)) {
        return;
    }
    SuggestUpdateReply reply;
    reply.suggestVersion = JsonHelper::getInt(suggestion, "version", 0);
    const PoolValue& content = JsonHelper::getValue(suggestion, "content");
    // Without content the suggestion still goes out, with the version alone.
    if (!content.IsNull()) {
        reply.suggestContent = JsonHelper::convertValueToString(content);
    }
    sendToClient(reply);
}
