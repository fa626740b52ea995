/*
 * Keeps the client's settings, counters and popup rules in memory and mirrors them to the
 * key-value store. The constructor loads everything once; after that each settings setter updates
 * the field and the store together, while the win, loss and video counters are written only when
 * their save methods run. Feature switches and the news and event rules are read from remote
 * configuration on every call, so a new configuration takes effect without a restart. Read mails
 * go to an encoded file, and the notification plan is left as JSON text in a global.
 */
#include "client/user_data.h"

#include <algorithm>

#include "client/text_ids.h"
#include "client/text_manager.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/remote_config.h"
#include "core/notification_manager.h"
#include "engine/base/kv_store.h"
#include "server/svr_user_profile.h"

// Holds 0 until the UserData constructor reads the stored count; saveWatchVideoNumber writes it
// back.
int s_totalWatchVideoCount = 0;
// A JSON array as text, rebuilt by parseLocalNotificationData; "[]" means no notifications are
// planned.
std::string s_localNotficationData = "[]";

namespace {

UserData* s_userData = nullptr;

// The client's keys of the key-value store (plain typed values).
constexpr const char* kFileExist = "FileExist";
constexpr const char* kRestoreSoundBG = "RestoreSoundBG";
constexpr const char* kSoundEffect = "SoundEffect";
constexpr const char* kSoundBackground = "SoundBackground";
constexpr const char* kVibration = "Vibration";
constexpr const char* kIdPlaceSelected = "IdPlaceSelected";
constexpr const char* kIdTableSelected = "IdTableSelected";
constexpr const char* kIdRuleSelected = "IdRuleSelected";
constexpr const char* kBet = "Bet";
constexpr const char* kWinNumber = "wnn";
constexpr const char* kLoseNumber = "lnn";
constexpr const char* kWatchVideoNumber = "wvnn";
constexpr const char* kGameCenterVersion = "GameCenterVersion";
constexpr const char* kSuggestUpdateVersionCode = "SuggestUpdateVersionCode";
constexpr const char* kShowJackpotExplain = "ShowJackpotEx";
// The news counters and the version they belong to: days used against max_show_day, shows used
// against max_show_per_day, and the last remote version that reset both.
constexpr const char* kNewsDayCount = "dailynewsshowdaycount";
constexpr const char* kNewsShowCount = "dailynewsshowcount";
constexpr const char* kNewsVersion = "dailynewsversion";

constexpr const char* kReadMailsFile = GameUtils::kReadMailsFile;

eng::KeyValueStore* store() {
    return eng::KeyValueStore::getInstance();
}

// Anything outside 0..2 becomes rule 0, not the nearest bound: 5 gives 0, and so does -1.
int clampRule(int rule) {
    return rule >= 0 && rule <= 2 ? rule : 0;
}

}  // namespace

UserData* UserData::getInstance() {
    if (s_userData == nullptr) {
        // s_userData is still null while the constructor runs, so nothing called from there may
        // use getInstance: it would build a second object.
        s_userData = new UserData();
    }
    return s_userData;
}

bool UserData::hasInstance() {
    return s_userData != nullptr;
}

void UserData::destroyInstance() {
    delete s_userData;
    s_userData = nullptr;
}

UserData::UserData() : deviceInfo(std::make_unique<DeviceInfo>()) {
    // The flag is read before loadSettings sets it; a store without it counts as a first run.
    loadSettings(!store()->getBoolForKey(kFileExist, false));
    s_winNumber = store()->getIntegerForKey(kWinNumber, 0);
    s_loseNumber = store()->getIntegerForKey(kLoseNumber, 0);
    s_totalWatchVideoCount = store()->getIntegerForKey(kWatchVideoNumber, 0);
    gameCenterVersion = store()->getIntegerForKey(kGameCenterVersion, 0);
}

void UserData::loadSettings(bool firstRun) {
    // A first run ignores stored values and takes these defaults. The fallbacks in the other
    // branch apply only to a key missing later, and some differ: vibration is on at a first run
    // but off when its key is missing, and the place is 1 here but 0 there.
    if (firstRun) {
        store()->setBoolForKey(kFileExist, true);
        restoreSoundBG = false;
        soundEffect = true;
        soundBackground = true;
        vibration = true;
        idPlaceSelected = 1;
        idTableSelected = 1;
        idRuleSelected = 0;
        bet = 0.0;
    } else {
        restoreSoundBG = store()->getBoolForKey(kRestoreSoundBG, false);
        soundEffect = store()->getBoolForKey(kSoundEffect, true);
        soundBackground = store()->getBoolForKey(kSoundBackground, true);
        vibration = store()->getBoolForKey(kVibration, false);
        idPlaceSelected = store()->getIntegerForKey(kIdPlaceSelected, 0);
        idTableSelected = store()->getIntegerForKey(kIdTableSelected, 1);
        idRuleSelected = clampRule(store()->getIntegerForKey(kIdRuleSelected, 0));
        bet = store()->getDoubleForKey(kBet, 0.0);
    }
    // Writing everything back through the setters puts first-run defaults and fallbacks into the
    // store, and replaces a stored rule that was out of range with 0.
    setRestoreSoundBG(restoreSoundBG);
    setSoundEffect(soundEffect);
    setSoundBackground(soundBackground);
    setVibration(vibration);
    setIdPlaceSelected(idPlaceSelected);
    setIdTableSelected(idTableSelected);
    setIdRuleSelected(idRuleSelected);
    setBet(bet);
}

std::string UserData::getShownUserName() const {
    // Only the server's untouched default name is translated. hasInstance keeps this getter from
    // creating the text manager as a side effect.
    if (userName == SvrUserProfile::kDefaultName && TextManager::hasInstance()) {
        const std::string shown = text(text_id::kDefaultPlayerName);
        // rfind with position 0 tests only the start of the string. A name beginning with "TNF:"
        // is the placeholder for an unknown id, so the stored name is shown instead, as it is when
        // the translation is empty.
        if (!shown.empty() && shown.rfind("TNF:", 0) != 0) {
            return shown;
        }
    }
    return userName;
}

// The field is set before the notification goes out, so observers that read money see the new
// value. The amount is not written to the key-value store here.
void UserData::setMoney(double value) {
    money = value;
    NotificationManager::getInstance()->postNotification(MONEY_CHANGED, eng::Value(money));
}

void UserData::setRestoreSoundBG(bool restore) {
    restoreSoundBG = restore;
    store()->setBoolForKey(kRestoreSoundBG, restore);
}

void UserData::setSoundEffect(bool on) {
    soundEffect = on;
    store()->setBoolForKey(kSoundEffect, on);
}

void UserData::setSoundBackground(bool on) {
    soundBackground = on;
    store()->setBoolForKey(kSoundBackground, on);
}

void UserData::setVibration(bool on) {
    vibration = on;
    store()->setBoolForKey(kVibration, on);
}

void UserData::setIdPlaceSelected(int id) {
    idPlaceSelected = id;
    store()->setIntegerForKey(kIdPlaceSelected, id);
}

void UserData::setIdTableSelected(int id) {
    idTableSelected = id;
    store()->setIntegerForKey(kIdTableSelected, id);
}

void UserData::setIdRuleSelected(int rule) {
    // The store gets the clamped field, not the argument, so memory and store agree.
    idRuleSelected = clampRule(rule);
    store()->setIntegerForKey(kIdRuleSelected, idRuleSelected);
}

void UserData::setBet(double value) {
    bet = value;
    store()->setDoubleForKey(kBet, value);
}

void UserData::setGameCenterVersion(int version) {
    gameCenterVersion = version;
    store()->setIntegerForKey(kGameCenterVersion, version);
}

// Not cached in a field: each call reads the store, and -1 means no version has been recorded.
int UserData::getSuggestUpdateVersionCode() const {
    return store()->getIntegerForKey(kSuggestUpdateVersionCode, -1);
}

void UserData::setSuggestUpdateVersionCode(int version) {
    store()->setIntegerForKey(kSuggestUpdateVersionCode, version);
}

bool UserData::isShowJackpotExplain() const {
    return store()->getBoolForKey(kShowJackpotExplain, true);
}

void UserData::setShowJackpotExplain(bool show) {
    store()->setBoolForKey(kShowJackpotExplain, show);
}

// The two counters are static and can change without being stored; this call makes their current
// values last beyond the run.
void UserData::saveWinOrLoseNumber() {
    store()->setIntegerForKey(kWinNumber, s_winNumber);
    store()->setIntegerForKey(kLoseNumber, s_loseNumber);
}

void UserData::saveWatchVideoNumber() {
    store()->setIntegerForKey(kWatchVideoNumber, s_totalWatchVideoCount);
}

void UserData::obtainDeviceInfo() {
    deviceInfo->obtainDeviceInfo();
}

// Needs a connection as well as the remote switch, so the prompt stays away offline even when the
// switch is on.
bool UserData::isEnableShowRatingPopup() const {
    if (!CallToOtherLanguage::checkInternet()) {
        return false;
    }
    return RemoteConfig::getBoolean("function_rating_enable", false);
}

// Falls back to on, while the other feature switches here fall back to off.
bool UserData::isEnableGameCenterPopup() const {
    return RemoteConfig::getBoolean("function_game_center_enable", true);
}

bool UserData::isEnableSuggestUpdate() const {
    return RemoteConfig::getBoolean("function_suggest_update_enable", false);
}

bool UserData::isEnableLocalNotification() const {
    return RemoteConfig::getBoolean("function_local_notification_enable", false);
}

bool UserData::isEnableButtonRating() const {
    return RemoteConfig::getBoolean("function_rating_in_settings_enable", false);
}

bool UserData::isEventDecorEnabled() const {
    if (!RemoteConfig::getBoolean("function_event_decor_enable", false)) {
        return false;
    }
    const PoolDocument data = JsonHelper::parseStringToJson(
        RemoteConfig::getStringData("function_event_decor_json", "event_decor_data.json"));
    // A missing time reads as 0. With both missing the window is 0..0, which the current time is
    // past, so the decoration stays off.
    const double start = JsonHelper::getDouble(data, "start_time", 0.0f);
    const double end = JsonHelper::getDouble(data, "end_time", 0.0f);
    if (start > end) {
        return false;
    }
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    // Both ends belong to the window: with start 100 and end 200, a time of 200 still counts and
    // 201 does not.
    return start <= now && now <= end;
}

// ----- News-popup policy -----

UserData::NewsPolicy UserData::readNewsPolicy() {
    const PoolDocument data = JsonHelper::parseStringToJson(
        RemoteConfig::getStringData("function_news_popup_data", "news.json"));
    // Each member's own default is passed as the fallback, so a configuration may give only some
    // of the limits.
    NewsPolicy policy;
    policy.maxShowDay = JsonHelper::getInt(data, "max_show_day", policy.maxShowDay);
    policy.maxShowPerDay = JsonHelper::getInt(data, "max_show_per_day", policy.maxShowPerDay);
    policy.minMatchCount = JsonHelper::getInt(data, "min_match_count", policy.minMatchCount);
    policy.versionCode = JsonHelper::getInt(data, "version_code", policy.versionCode);
    return policy;
}

bool UserData::isNewsPopupEnabled() {
    return RemoteConfig::getBoolean("function_news_popup_enable", false);
}

void UserData::updateNewsFunctionVersion() {
    const int remote = RemoteConfig::getInteger("function_news_popup_version", 0);
    // Only a higher remote version starts the counting anew. With 1 stored and 2 remote, both
    // counters drop to 0 and 2 is stored, so the next call changes nothing; a lower remote version
    // is ignored.
    if (store()->getIntegerForKey(kNewsVersion, 0) < remote) {
        store()->setIntegerForKey(kNewsShowCount, 0);
        store()->setIntegerForKey(kNewsDayCount, 0);
        store()->setIntegerForKey(kNewsVersion, remote);
    }
}

void UserData::resetNewsShowCounter() {
    const NewsPolicy policy = readNewsPolicy();
    // Once the day count has reached max_show_day the show count is left as it is, so a used-up
    // show count keeps shouldShowDailyNews refusing.
    if (store()->getIntegerForKey(kNewsDayCount, 0) < policy.maxShowDay) {
        store()->setIntegerForKey(kNewsShowCount, 0);
    }
}

// This is not a plain query: a true answer also books one show in the store, so call it only when
// the popup will really be opened. The day count is not touched here; updateNewsShowCounter raises
// it.
bool UserData::shouldShowDailyNews(int appVersionCode) {
    const NewsPolicy policy = readNewsPolicy();
    // The conditions outside the counters: the switch is on, the app is at least the policy's
    // version, there is a connection and enough matches have been played. Failing one of them
    // books nothing.
    if (!isNewsPopupEnabled() || policy.versionCode > appVersionCode ||
        !CallToOtherLanguage::checkInternet() ||
        SvrUserProfile::getTotalMatchCount() < policy.minMatchCount) {
        return false;
    }
    const int dayCount = store()->getIntegerForKey(kNewsDayCount, 0);
    const int showCount = store()->getIntegerForKey(kNewsShowCount, 0);
    // Refuses only when both limits are reached. With limits of 3 days and 2 shows, counts of 3
    // and 2 stop here, while 3 and 1 go on to the checks below.
    if (dayCount >= policy.maxShowDay && showCount >= policy.maxShowPerDay) {
        return false;
    }
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    const double lastLogin = GameUtils::getDoubleForKeyUserDefault("last_login");
    // On a later day than last_login the count restarts at 1, this show included. The result
    // depends on last_login still holding the earlier login, so the order matters: update that key
    // only after this call.
    if (GameUtils::dayDiff(now, lastLogin) > 0) {
        store()->setIntegerForKey(kNewsShowCount, 1);
        return true;
    }
    // On the same day shows go on up to the limit: with max_show_per_day 2, a count of 0 becomes
    // 1, then 2, and the third call returns false.
    if (showCount < policy.maxShowPerDay) {
        store()->setIntegerForKey(kNewsShowCount, showCount + 1);
        return true;
    }
    return false;
}

// Counts one more day per call, without checking the date itself, so the caller decides how often
// a day is counted. The count stops at max_show_day and does not move until the minimum number of
// matches is reached. Unlike shouldShowDailyNews, it needs no connection.
void UserData::updateNewsShowCounter(int appVersionCode) {
    const NewsPolicy policy = readNewsPolicy();
    if (!isNewsPopupEnabled() || policy.versionCode > appVersionCode) {
        return;
    }
    const int dayCount = store()->getIntegerForKey(kNewsDayCount, 0);
    if (dayCount < policy.maxShowDay &&
        SvrUserProfile::getTotalMatchCount() >= policy.minMatchCount) {
        store()->setIntegerForKey(kNewsDayCount, dayCount + 1);
    }
}

// ----- Read mails -----

std::vector<std::string> UserData::getMailRead() {
    // The file is read only while the list in memory is empty. Entries that are not strings are
    // skipped, and a file that holds no array gives an empty list.
    if (mailRead.empty()) {
        const PoolDocument list = JsonHelper::parseStringToJson(
            GameUtils::readStringFromFileDecode(kReadMailsFile, "[]"));
        if (list.IsArray()) {
            for (const PoolValue& key : list.GetArray()) {
                if (key.IsString()) {
                    mailRead.emplace_back(key.GetString(), key.GetStringLength());
                }
            }
        }
    }
    return mailRead;
}

void UserData::setMailRead(const std::vector<std::string>& keys) {
    // Starting from getMailRead merges the new keys with those on file, even when nothing has been
    // loaded yet; otherwise the write below would drop the earlier ones.
    std::vector<std::string> list = getMailRead();
    for (const std::string& key : keys) {
        if (std::find(list.begin(), list.end(), key) == list.end()) {
            list.push_back(key);
        }
    }
    // Passing the maximum cuts the list to its newest kReadMailsKept keys, since new keys are
    // appended at the end. kReadMailsKept must not exceed kMaxReadMails, or the end iterator would
    // step back past the start of the list.
    if (list.size() > kMaxReadMails) {
        list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(kReadMailsKept));
    }
    mailRead = list;
    PoolDocument document;
    document.SetArray();
    for (const std::string& key : list) {
        // Building the value with the allocator copies the key into the document, and passing the
        // size keeps keys with embedded zero bytes whole.
        document.PushBack(PoolValue(key.c_str(), static_cast<rapidjson::SizeType>(key.size()),
                                    document.GetAllocator()),
                          document.GetAllocator());
    }
    GameUtils::writeStringToFileEncode(kReadMailsFile,
                                       JsonHelper::convertDocumentToString(document));
}

// ----- Local-notification plan -----

void UserData::parseLocalNotificationData(const PoolValue& notifications) {
    parseLocalNotificationData(decodeEntries<NotificationEntry>(notifications));
}

void UserData::parseLocalNotificationData(const std::vector<NotificationEntry>& notifications) {
    // Reset first, so an empty list clears an earlier plan instead of leaving it in place.
    s_localNotficationData = "[]";
    if (notifications.empty()) {
        return;
    }
    TextManager* texts = TextManager::getInstance();
    PoolDocument plan;
    plan.SetArray();
    auto& allocator = plan.GetAllocator();
    // Inside this method the name hides the global text(int); it copies a string into the plan's
    // allocator.
    const auto text = [&allocator](const std::string& value) {
        return PoolValue(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator);
    };
    // Title and message arrive as JSON text holding one member per language; text that doesn't
    // parse to an object gives "".
    const auto localised = [texts](const std::string& localisedText) {
        return texts->getTextByJson(JsonHelper::parseStringToJson(localisedText));
    };
    // The host's plan: each notification with its texts in the current language.
    for (const NotificationEntry& element : notifications) {
        PoolValue entry(rapidjson::kObjectType);
        entry.AddMember("id", element.id, allocator);
        entry.AddMember("name", text(element.name), allocator);
        entry.AddMember("type", text(element.type), allocator);
        // The language is fixed at this point, so the plan must be built again after a language
        // change to follow it.
        entry.AddMember("title", text(localised(element.title)), allocator);
        entry.AddMember("message", text(localised(element.message)), allocator);
        entry.AddMember("image", text(element.image), allocator);
        entry.AddMember("delay_time", element.delayTime, allocator);
        entry.AddMember("period_time", element.periodTime, allocator);
        // PushBack moves the entry and leaves it null, which is why each round of the loop starts
        // with a new object.
        plan.PushBack(entry, allocator);
    }
    s_localNotficationData = JsonHelper::convertDocumentToString(plan);
}
