/*
 * Builds the list of mails to show from two sources, a configured mail document and an encoded
 * local file, and keeps track of which mails were claimed. Claims are stored as mail keys in a
 * file, with the most recent ones repeated in the user defaults; getMailboxCheckedList joins the
 * two into _mailBoxChecked. That set has to be refreshed before the validity checks read it, which
 * getMailboxList and parseMailboxJson do first. Paying a reward and recording the claim are
 * separate calls. The local mail and claim files are changed by reading the whole array, editing
 * it and writing it back.
 */
#include "server/svr_mailbox.h"

#include <algorithm>
#include <unordered_set>

#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/remote_config.h"
#include "server/svr_user_profile.h"

// The list that getMailbox searches and sortMailboxList orders. getMailboxList returns a list of
// its own and leaves this one as it is.
std::vector<MailboxData> SvrMailbox::_listMailbox;
// A snapshot of the claimed keys, taken by getMailboxList and parseMailboxJson. A key written by
// setMailboxChecked appears in it at the next refresh.
std::vector<std::string> SvrMailbox::_mailBoxChecked;

namespace {

constexpr const char* kCheckedKey = "mailbox_checked";
// How many of the newest claimed keys setMailboxChecked copies to the user defaults.
constexpr std::size_t kRecentChecked = 20;
// Trimming aims this far below the limit, so that the next claims do not each trigger another
// trim.
constexpr int kTrimMargin = 10;

std::string mailText() {
    return RemoteConfig::getStringData("function_mailbox_data", "list_mailboxs.json");
}

std::string localMailText() {
    return GameUtils::readStringFromFileDecode(GameUtils::kLocalMailsFile, "[]");
}

PoolDocument claimedKeysDocument() {
    return JsonHelper::parseStringToJson(
        GameUtils::readStringFromFileDecode(GameUtils::kClaimedMailsFile, "[]"));
}

// Appends the non-empty strings of a JSON array in order. With skipKnown a key already in the list
// is passed over, including one added earlier in the same call; without it duplicates stay.
void appendKeys(const PoolValue& list, std::vector<std::string>& keys, bool skipKnown) {
    if (!list.IsArray()) {
        return;
    }
    for (const PoolValue& key : list.GetArray()) {
        if (!key.IsString() || key.GetStringLength() == 0) {
            continue;
        }
        std::string text(key.GetString(), key.GetStringLength());
        if (skipKnown && std::find(keys.begin(), keys.end(), text) != keys.end()) {
            continue;
        }
        keys.push_back(std::move(text));
    }
}

// Passing the allocator makes RapidJSON copy the characters, so the value does not depend on the
// lifetime of `text`. The allocator must be that of the document the value goes into.
PoolValue textValue(const std::string& text, PoolDocument::AllocatorType& allocator) {
    return PoolValue(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

std::string arrayText(const std::vector<std::string>& keys) {
    PoolDocument document;
    document.SetArray();
    for (const std::string& key : keys) {
        document.PushBack(textValue(key, document.GetAllocator()), document.GetAllocator());
    }
    return JsonHelper::convertDocumentToString(document);
}

// The keys of every mail the sources hold, whether it shows now or not.
std::unordered_set<std::string> keysInSources() {
    std::unordered_set<std::string> keys;
    for (const std::string& text : {mailText(), localMailText()}) {
        const PoolDocument mails = JsonHelper::parseStringToJson(text);
        if (!mails.IsArray()) {
            continue;
        }
        for (const PoolValue& mail : mails.GetArray()) {
            if (mail.IsObject()) {
                // The key is built through the same fromJson and key() as in the claim checks, so
                // the two can be compared as plain text.
                keys.insert(MailboxData::fromJson(mail).key());
            }
        }
    }
    return keys;
}

// The mails of a mail document (an array of mail objects), in order.
std::vector<MailboxData> mailsOf(const std::string& text) {
    std::vector<MailboxData> mails;
    const PoolDocument document = JsonHelper::parseStringToJson(text);
    if (!document.IsArray()) {
        return mails;
    }
    for (const PoolValue& mail : document.GetArray()) {
        if (mail.IsObject()) {
            mails.push_back(MailboxData::fromJson(mail));
        }
    }
    return mails;
}

// The mails of the last mail document seen, kept with its text: the document of the mail
// source (the remote text or the installed file) is the same request after request, and is
// parsed again only when its text changes.
const std::vector<MailboxData>& sourceMailsOf(const std::string& text) {
    // The flag tells "nothing parsed yet" from a document whose text is empty. The returned
    // reference points at this static list, whose contents are replaced by the next call with a
    // different text.
    static std::string parsedText;
    static std::vector<MailboxData> parsedMails;
    static bool parsed = false;
    if (!parsed || text != parsedText) {
        parsedMails = mailsOf(text);
        parsedText = text;
        parsed = true;
    }
    return parsedMails;
}

// The parsed document is destroyed on return, so its value is deep-copied into the caller's
// allocator.
PoolValue parsedValue(const std::string& text, PoolDocument::AllocatorType& allocator) {
    const PoolDocument parsed = JsonHelper::parseStringToJson(text);
    return PoolValue(parsed, allocator);
}

}  // namespace

std::vector<MailboxData> SvrMailbox::getMailboxList() {
    if (!RemoteConfig::getBoolean("function_mailbox_enable", true)) {
        return {};
    }
    // What parseMailboxJson and mergeMailboxLocal make of the sources, with the checked set
    // read once instead of once per source: the local mails, then the source's.
    _mailBoxChecked = getMailboxCheckedList();
    // From here on the checked set is current, as isValidMailbox needs for reward mails. Local
    // mails are read from their file each time, while the configured ones come from the kept
    // parse.
    const std::vector<MailboxData> local = mailsOf(localMailText());
    const std::vector<MailboxData>& source = sourceMailsOf(mailText());
    std::vector<MailboxData> shown;
    const int versionCode = s_versionCode;
    for (const std::vector<MailboxData>* mails : {&local, &source}) {
        for (const MailboxData& mail : *mails) {
            if (isValidMailbox(mail, versionCode)) {
                shown.push_back(mail);
            }
        }
    }
    // Newest start first. Because the sort is stable, mails with the same start keep the order
    // they were gathered in, local ones before configured ones.
    std::stable_sort(shown.begin(), shown.end(), [](const MailboxData& a, const MailboxData& b) {
        return a.startAt > b.startAt;
    });
    return shown;
}

std::vector<MailboxData> SvrMailbox::parseMailboxJson(const std::string& text) {
    // Parsing also refreshes the checked set, so that the mails returned can go straight to
    // isValidMailbox.
    _mailBoxChecked = getMailboxCheckedList();
    return mailsOf(text);
}

std::vector<MailboxData> SvrMailbox::mergeMailboxLocal(const std::vector<MailboxData>& mails) {
    std::vector<MailboxData> merged = parseMailboxJson(localMailText());
    merged.insert(merged.end(), mails.begin(), mails.end());
    return merged;
}

// Decides whether a mail shows now. Version and period apply to all mails, then the type adds its
// own condition; a type without one shows for its whole period.
bool SvrMailbox::isValidMailbox(const MailboxData& mail, const int& versionCode) {
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    // Both ends of the period are inclusive, and an end of 0 or less means the mail does not
    // expire.
    if (versionCode < mail.version || mail.startAt > now || (mail.endAt > 0 && mail.endAt < now)) {
        return false;
    }
    if (mail.type == "function") {
        return mail.data != "ads_killer";
    }
    if (mail.type == "reward") {
        return isValidMailboxReward(mail) && !isMailboxChecked(mail);
    }
    // An update mail shows only while the profile's version code is below the number in its data:
    // with "120" it shows at 119 and is gone at 120.
    if (mail.type == "update") {
        return !mail.data.empty() &&
               SvrUserProfile::getVersionCode() < GameUtils::parseInteger(mail.data);
    }
    return true;
}

bool SvrMailbox::isValidMailboxReward(const MailboxData& mail) {
    // An empty reward list is recognised by its exact text, so this relies on the reward being
    // kept as compact JSON.
    return mail.type == "reward" && !mail.id.empty() && !mail.reward.empty() && mail.reward != "[]";
}

// Looks only at the snapshot, not at the stores, so the answer is as old as the last refresh.
bool SvrMailbox::isMailboxChecked(const MailboxData& mail) {
    const std::string key = mail.key();
    return std::find(_mailBoxChecked.begin(), _mailBoxChecked.end(), key) != _mailBoxChecked.end();
}

std::vector<std::string> SvrMailbox::getMailboxCheckedList() {
    std::vector<std::string> keys;
    // The file's keys come first, in the order they were claimed, and the user defaults add only
    // those the file lacks. removeOldMailboxChecked relies on this order to find the oldest.
    appendKeys(claimedKeysDocument(), keys, false);
    appendKeys(
        JsonHelper::parseStringToJson(GameUtils::getStringForKeyUserDefault(kCheckedKey, "[]")),
        keys, true);
    return keys;
}

void SvrMailbox::setMailboxChecked(const MailboxData& mail) {
    PoolDocument claimed = claimedKeysDocument();
    // Content that is not an array is replaced by an empty one, since PushBack requires an array.
    if (!claimed.IsArray()) {
        claimed.SetArray();
    }
    const std::string key = mail.key();
    claimed.PushBack(textValue(key, claimed.GetAllocator()), claimed.GetAllocator());
    GameUtils::writeStringToFileEncode(GameUtils::kClaimedMailsFile,
                                       JsonHelper::convertDocumentToString(claimed));
    std::vector<std::string> keys;
    appendKeys(claimed, keys, false);
    // With 25 keys the copy starts at index 5 and holds the last 20; with 20 or fewer it holds
    // them all.
    const std::size_t from = keys.size() > kRecentChecked ? keys.size() - kRecentChecked : 0;
    GameUtils::setStringForKeyUserDefault(
        kCheckedKey, arrayText(std::vector<std::string>(keys.begin() + from, keys.end())));
}

void SvrMailbox::removeOldMailboxChecked() {
    std::vector<std::string> keys = getMailboxCheckedList();
    if (keys.empty()) {
        return;
    }
    const int limit = RemoteConfig::getInteger("function_mailbox_checked_limit", 100);
    // A limit below 0 is treated as 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    if (keys.size() <= static_cast<std::size_t>(std::max(limit, 0))) {
        return;
    }
    // With a limit below the margin no key is dropped, and only the joined list is written back.
    if (limit - kTrimMargin >= 0) {
        const std::size_t keep = static_cast<std::size_t>(limit - kTrimMargin);
        // Keys of mails still present in a source must survive: without its key, a reward mail
        // that was already claimed would count as unclaimed and show again.
        const std::unordered_set<std::string> live = keysInSources();
        // With a limit of 100 and 105 keys, 90 are to stay and the excess is 15.
        std::size_t excess = keys.size() - std::min(keys.size(), keep);
        std::vector<std::string> kept;
        kept.reserve(keys.size());
        for (std::string& key : keys) {
            // Walking from the front drops the oldest keys first. Keys still in a source are
            // passed over without lowering the excess, so more than the intended number may
            // remain.
            if (excess > 0 && live.count(key) == 0) {
                --excess;
                continue;
            }
            kept.push_back(std::move(key));
        }
        keys.swap(kept);
    }
    // Writes the joined list, so keys that stood only in the user defaults now enter the file too.
    GameUtils::writeStringToFileEncode(GameUtils::kClaimedMailsFile, arrayText(keys));
}

// Answers the first match, or a shared empty mail when there is none. The reference points into
// _listMailbox, so copy the mail before that list is sorted or changed.
const MailboxData& SvrMailbox::getMailbox(const std::string& type, const std::string& id) {
    static const MailboxData none;
    for (const MailboxData& mail : _listMailbox) {
        if (mail.type == type && mail.id == id) {
            return mail;
        }
    }
    return none;
}

// Pays the rewards and answers whether at least one was paid. The claim itself is not recorded
// here; that takes setMailboxChecked.
bool SvrMailbox::claimMailboxRewards(const PoolDocument& rewards) {
    if (!rewards.IsArray() || rewards.Empty()) {
        return false;
    }
    bool paid = false;
    for (const PoolValue& reward : rewards.GetArray()) {
        // The call stands left of the || on purpose: the other way round, the first paid reward
        // would short-circuit the rest and leave them unpaid.
        paid = claimMailboxReward(JsonHelper::getString(reward, "type", ""),
                                  JsonHelper::getDouble(reward, "value", 0)) ||
               paid;
    }
    return paid;
}

bool SvrMailbox::claimMailboxReward(const std::string& type, double value) {
    // Other reward types are refused, as are zero, negative and NaN values.
    if (type != "money" || !(value > 0)) {
        return false;
    }
    SvrUserProfile::setMoney("ClaimMailboxReward", value);
    return true;
}

double SvrMailbox::getMailboxRewardValue(const MailboxData& mail, const std::string& type) {
    const PoolDocument rewards = JsonHelper::parseStringToJson(mail.reward);
    if (!rewards.IsArray()) {
        return 0.0;
    }
    for (const PoolValue& reward : rewards.GetArray()) {
        // Only the first reward of the type counts: money entries of 500 and 300 give 500, not
        // 800.
        if (JsonHelper::getString(reward, "type", "") == type) {
            return JsonHelper::getDouble(reward, "value", 0);
        }
    }
    return 0.0;
}

void SvrMailbox::sortMailboxList() {
    std::stable_sort(
        _listMailbox.begin(), _listMailbox.end(),
        [](const MailboxData& a, const MailboxData& b) { return a.startAt > b.startAt; });
}

void SvrMailbox::addMailLocal(const MailboxData& mail) {
    PoolDocument mails = JsonHelper::parseStringToJson(localMailText());
    if (!mails.IsArray()) {
        mails.SetArray();
    }
    auto& allocator = mails.GetAllocator();
    PoolValue entry(rapidjson::kObjectType);
    auto text = [&allocator](const std::string& value) { return textValue(value, allocator); };
    entry.AddMember("id", text(mail.id), allocator);
    entry.AddMember("type", text(mail.type), allocator);
    // Title, contents and reward are held as JSON text, so they are parsed back into values.
    // Stored as plain strings they would come back as quoted text instead of objects or arrays.
    entry.AddMember("title", parsedValue(mail.title, allocator), allocator);
    entry.AddMember("content", parsedValue(mail.content, allocator), allocator);
    entry.AddMember("full_content", parsedValue(mail.fullContent, allocator), allocator);
    entry.AddMember("reward", parsedValue(mail.reward, allocator), allocator);
    entry.AddMember("check", mail.check, allocator);
    entry.AddMember("data", text(mail.data), allocator);
    entry.AddMember("start_at", mail.startAt, allocator);
    entry.AddMember("end_at", mail.endAt, allocator);
    entry.AddMember("local", true, allocator);
    // PushBack moves the entry into the array and leaves it null, so members have to be added
    // before this line.
    mails.PushBack(entry, allocator);
    GameUtils::writeStringToFileEncode(GameUtils::kLocalMailsFile,
                                       JsonHelper::convertDocumentToString(mails));
}

void SvrMailbox::removeMailLocal(const MailboxData& mail) {
    PoolDocument mails = JsonHelper::parseStringToJson(localMailText());
    if (!mails.IsArray()) {
        return;
    }
    // Erase shifts the later mails down and returns the position of the next one, so the iterator
    // advances only when nothing was removed, and End() is read anew each round. All mails with
    // the same id and type go, not just the first.
    for (auto it = mails.Begin(); it != mails.End();) {
        if (JsonHelper::getString(*it, "id", "") == mail.id &&
            JsonHelper::getString(*it, "type", "") == mail.type) {
            it = mails.Erase(it);
        } else {
            ++it;
        }
    }
    GameUtils::writeStringToFileEncode(GameUtils::kLocalMailsFile,
                                       JsonHelper::convertDocumentToString(mails));
}
