// The video bonus is defined in single precision; this file is built without fused multiply-add
// so that every float step rounds as written.
#include "server/svr_video_ads.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/game_utils.h"
#include "core/json_helper.h"

namespace {

constexpr const char* kKey = "list_watched_videos";
constexpr const char* kInitialText = "{\"last_update\":0,\"watch_count\":0}";
constexpr int kDailyLimit = 9999;

// The bonus of the n-th video of the day, in single precision.
double bonusOf(int n) {
    if (n <= 0) {
        return 0.0;
    }
    // The first video has its own price: the formula below would give it only 55000.
    if (n == 1) {
        return 50000.0;
    }
    // For n = 2 this is 0.2, then 10000, then 60000. At n = 20 it is 2.0, then 100000, then
    // 150000, so from there on the cap decides.
    float bonus = static_cast<float>(n) * 0.1f;
    bonus = bonus * 50000.0f;
    bonus = bonus + 50000.0f;
    return std::min(bonus, 150000.0f);
}

// The stored text as an object; the initial text first when it is empty, and in place of any
// text that is not an object.
PoolDocument readDocument() {
    std::string text = GameUtils::getStringForKeyUserDefault(kKey);
    if (text.empty()) {
        GameUtils::setStringForKeyUserDefault(kKey, kInitialText);
        text = kInitialText;
    }
    PoolDocument document = JsonHelper::parseStringToJson(text);
    // Only the copy in memory is replaced here; the stored text stays as it is until a later
    // store.
    if (!document.IsObject()) {
        document = JsonHelper::parseStringToJson(kInitialText);
    }
    return document;
}

template <typename T>
void setMember(PoolDocument& document, const char* name, T value) {
    const auto member = document.FindMember(name);
    if (member != document.MemberEnd()) {
        member->value = value;
    } else {
        // AddMember does not look for an existing name, hence the search first. StringRef keeps
        // the pointer without copying, so the name must outlive the document; the callers pass
        // literals.
        document.AddMember(rapidjson::StringRef(name), value, document.GetAllocator());
    }
}

void store(const PoolDocument& document) {
    GameUtils::setStringForKeyUserDefault(kKey, JsonHelper::convertDocumentToString(document));
}

bool isOfAnotherDay(const PoolDocument& document, std::int64_t now) {
    const double lastUpdate = JsonHelper::getDouble(document, "last_update", 0);
    return lastUpdate == 0 || !GameUtils::isInSameDay(lastUpdate, static_cast<double>(now));
}

}  // namespace

void SvrVideoAds::initWatchVideos() {
    GameUtils::setStringForKeyUserDefault(kKey, kInitialText);
}

// The day is not checked here, so a count from an earlier day stands until resetWatchVideoBonus or
// updateWatchVideoCount starts it over.
int SvrVideoAds::getWatchedVideoCount() {
    return JsonHelper::getInt(readDocument(), "watch_count", 0);
}

bool SvrVideoAds::isReachVideoWatchPerDay() {
    return getWatchedVideoCount() > kDailyLimit - 1;
}

void SvrVideoAds::updateWatchVideoCount() {
    PoolDocument document = readDocument();
    const std::int64_t now = GameUtils::getCurrentTime();
    if (isOfAnotherDay(document, now)) {
        revewWatchVideoCount();
    }
    // Read from the store again because the document was read before the renewal and may hold an
    // earlier day's count. After a renewal this is 0, and 1 gets stored.
    const int count = getWatchedVideoCount();
    setMember(document, "watch_count", count == INT_MAX ? count : count + 1);
    setMember(document, "last_update", static_cast<double>(now));
    store(document);
}

void SvrVideoAds::revewWatchVideoCount() {
    PoolDocument document = readDocument();
    setMember(document, "last_update", static_cast<double>(GameUtils::getCurrentTime()));
    setMember(document, "watch_count", 0);
    store(document);
}

void SvrVideoAds::resetWatchVideoBonus() {
    if (isOfAnotherDay(readDocument(), GameUtils::getCurrentTime())) {
        revewWatchVideoCount();
    }
}

double SvrVideoAds::getWatchVideoBonus() {
    return bonusOf(getWatchedVideoCount());
}

double SvrVideoAds::getNextWatchVideoBonus() {
    const int count = getWatchedVideoCount();
    // With 9998 counted, the next video is number 9999 and still pays 150000; with 9999 counted
    // the answer is 0.
    return count > kDailyLimit - 1 ? 0.0 : bonusOf(count + 1);
}
