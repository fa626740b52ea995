/*
 * Plays the part of the dialogs and boards the lobby opens: each popup's methods note their
 * arguments instead of drawing anything. A builder from installStandIns constructs the popup, its
 * init runs setUp to start a record and add a plain content node, and later calls go through
 * call() into both that record and one shared log. Call-backs handed to a popup are kept in its
 * record, where answer, pressOk and claim find and run them. Records, log and knobs are global, so
 * they carry over from one test to the next until reset is called.
 */
#include "lobby/support/stand_ins.h"

#include <map>
#include <sstream>

#include "client/avatar.h"
#include "client/board_manager.h"
#include "client/daily_bonus_popup.h"
#include "client/get_money_to_play_popup.h"
#include "client/notify_popup.h"
#include "client/rating_popup_thank.h"
#include "client/reward_popup.h"
#include "client/screen_shortcuts.h"
#include "client/suggest_update_popup.h"
#include "client/yes_no_confirm_popup.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/game_center_popup.h"
#include "lobby/leaderboard_popup.h"
#include "lobby/lobby_info_user_board.h"
#include "lobby/lobby_setting_board.h"
#include "lobby/mailbox_popup.h"
#include "lobby/news_popup.h"
#include "lobby/video_rewards_popup.h"

namespace stand_in {

// Both knobs are plain globals that reset puts back to false, so a test has to set them after the
// reset.
bool newsShown = false;
bool gameCenterNew = false;

namespace {

// Keyed by the popup's address. Entries stay when a popup is destroyed and go only in reset.
std::map<const eng::Node*, Record>& records() {
    static std::map<const eng::Node*, Record> all;
    return all;
}

// The separator is written only once some text exists, so empty leading parts vanish while later
// ones show: {"a", ""} gives "a|", but {"", "b"} gives "b".
std::string join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += "|";
        }
        text += part;
    }
    return text;
}

// Uses the stream's default six significant digits: 480 gives "480" and 1.5 gives "1.5", but
// 1234567 gives "1.23457e+06". Expected strings in tests must follow this form.
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Writes the call twice: setSize(500, 300) on a notice adds "setSize(500|300)" to its record and
// "NotifyPopup.setSize(500|300)" to the log. The class name comes from the record, so setUp must
// have run first.
void call(const eng::Node* popup, const std::string& method, const std::string& arguments) {
    Record& record = records()[popup];
    record.calls.push_back(method + "(" + arguments + ")");
    log().push_back(record.kind + "." + method + "(" + arguments + ")");
}

// A stand-in's set-up: a record of its kind and a small content node at the window's centre.
template <typename Popup>
bool setUp(Popup* popup, eng::Node*& content, const char* kind) {
    // Assigning a new record matters because a popup can be allocated at the address of a
    // destroyed one and would otherwise inherit its calls and call-backs.
    records()[popup] = Record{};
    records()[popup].kind = kind;
    auto* node = eng::Node::create();
    node->setContentSize(eng::Size(400, 240));
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setPosition(480, 320);
    popup->addChild(node, 100);
    // The parameter is a reference to the popup's own member, so this is what gives the popup its
    // content node.
    content = node;
    // Creation goes into the log alone; the record's list of calls starts empty.
    log().push_back(std::string(kind) + ".init()");
    return true;
}

}  // namespace

// Looking up an unknown popup, or null, inserts an empty record. The reference stays valid while
// other records are added, until reset clears the map.
Record& of(const eng::Node* popup) {
    return records()[popup];
}

std::vector<std::string>& log() {
    static std::vector<std::string> calls;
    return calls;
}

// An entry shorter than the prefix does not match, and an empty prefix returns the whole log. The
// result holds copies, so clearing the log later leaves it intact.
std::vector<std::string> callsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& entry : log()) {
        if (entry.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

// Also destroys the stored call-backs with whatever they captured. The game list is cleared here
// because it is a static member that outlives any popup. Installed builders are not touched.
void reset() {
    records().clear();
    log().clear();
    newsShown = false;
    gameCenterNew = false;
    GameCenterPopup::_listGameItemsData.clear();
}

namespace {

// The builder only constructs the popup; its record gets a kind once init has run.
template <typename Popup>
void install(BoardID id) {
    BoardManager::setBoardBuilder(id, [] { return new Popup(); });
}

}  // namespace

// DailyBonusPopup and NewsPopup have no entry: the first attaches itself in show, the second is
// answered by showNewsPopup. Any id added here must also be added to removeStandIns, or its
// builder outlasts the test.
void installStandIns() {
    install<YesNoConfirmPopup>(YES_NO_CONFIRM_POPUP);
    install<NotifyPopup>(NOTIFY_POPUP);
    install<GetMoneyToPlayPopup>(GET_MONEY_TO_PLAY_POPUP);
    install<RewardPopup>(REWARD_POPUP);
    install<SuggestUpdatePopup>(SUGGEST_UPDATE_POPUP);
    install<RatingPopupThank>(RATING_POPUP_THANK);
    install<LobbySettingBoard>(LOBBY_SETTING_BOARD);
    install<LobbyInfoUserBoard>(LOBBY_INFO_USER_BOARD);
    install<LeaderboardPopup>(LEADERBOARD_POPUP);
    install<ChangeAvatarPopup>(CHANGE_AVATAR_POPUP);
    install<VideoRewardsPopup>(VIDEO_REWARDS_POPUP);
    install<MailboxPopup>(MAILBOX_POPUP);
    install<GameCenterPopup>(GAME_CENTER_POPUP);
}

void removeStandIns() {
    for (BoardID id : {YES_NO_CONFIRM_POPUP, NOTIFY_POPUP, GET_MONEY_TO_PLAY_POPUP, REWARD_POPUP,
                       SUGGEST_UPDATE_POPUP, RATING_POPUP_THANK, LOBBY_SETTING_BOARD,
                       LOBBY_INFO_USER_BOARD, LEADERBOARD_POPUP, CHANGE_AVATAR_POPUP,
                       VIDEO_REWARDS_POPUP, MAILBOX_POPUP, GAME_CENTER_POPUP}) {
        BoardManager::setBoardBuilder(id, nullptr);
    }
}

// The call-back is copied out of the record before it runs, so it may replace or clear that record
// without destroying itself midway. The popup is not closed here.
void answer(eng::Node* yesNo, YesNoConfirmResult result) {
    if (auto callback = of(yesNo).answer) {
        callback(result);
    }
}

// The call-back runs first, while the notice is still open, and the close follows even when no
// call-back was set. Null does nothing beyond creating an empty record.
void pressOk(eng::Node* notice) {
    if (auto callback = of(notice).ok) {
        callback();
    }
    if (auto* popup = dynamic_cast<InterfacePopupBoard*>(notice)) {
        popup->close(false);
    }
}

// Takes the same steps as pressOk, since setClaimRewardCallback stores its function in the same
// field.
void claim(eng::Node* reward) {
    if (auto callback = of(reward).ok) {
        callback();
    }
    if (auto* popup = dynamic_cast<InterfacePopupBoard*>(reward)) {
        popup->close(false);
    }
}

}  // namespace stand_in

using stand_in::call;
using stand_in::join;
using stand_in::number;
using stand_in::of;
using stand_in::setUp;

// ----- The common dialogs -----

YesNoConfirmPopup::~YesNoConfirmPopup() = default;
// The short circuit means a failed base init leaves no record, content node or log entry.
bool YesNoConfirmPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "YesNoConfirmPopup");
}
// Nothing to lay out, as setUp has already made the only content node.
void YesNoConfirmPopup::initScreen() {}
void YesNoConfirmPopup::setCallback(const std::function<void(YesNoConfirmResult)>& callback) {
    of(this).answer = callback;
    call(this, "setCallback", "");
}
// An empty second line still leaves its separator: ("Quit?", "") is recorded as
// "setContent(Quit?|)".
void YesNoConfirmPopup::setContent(const std::string& line1, const std::string& line2) {
    call(this, "setContent", join({line1, line2}));
}
void YesNoConfirmPopup::setButtonLabel(const std::string& yes, const std::string& no) {
    call(this, "setButtonLabel", join({yes, no}));
}
void YesNoConfirmPopup::setSize(float width, float height) {
    of(this).size = eng::Size(width, height);
    call(this, "setSize", join({number(width), number(height)}));
}
// Reports the content node, which setUp makes 400 by 240; setSize changes only the record. A
// default size is returned while there is no content.
eng::Size YesNoConfirmPopup::getSize() const {
    return content ? content->getContentSize() : eng::Size();
}

NotifyPopup::~NotifyPopup() = default;
bool NotifyPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "NotifyPopup");
}
void NotifyPopup::initScreen() {}
void NotifyPopup::initValue(const std::string& text, const std::function<void()>& onOk) {
    of(this).ok = onOk;
    call(this, "initValue", text);
}
void NotifyPopup::setButtonLable(const std::string& label) {
    call(this, "setButtonLable", label);
}
void NotifyPopup::setSize(float width, float height) {
    of(this).size = eng::Size(width, height);
    call(this, "setSize", join({number(width), number(height)}));
}

bool GetMoneyToPlayPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "GetMoneyToPlayPopup");
}
void GetMoneyToPlayPopup::setContent(const std::string& text) {
    call(this, "setContent", text);
}
void GetMoneyToPlayPopup::setEnableFreeGold(bool enable) {
    call(this, "setEnableFreeGold", enable ? "true" : "false");
}
void GetMoneyToPlayPopup::setTextOfGetGold(const std::string& text) {
    call(this, "setTextOfGetGold", text);
}
void GetMoneyToPlayPopup::setEnableViewAds(bool enable) {
    call(this, "setEnableViewAds", enable ? "true" : "false");
}
void GetMoneyToPlayPopup::setTextOfViewAds(const std::string& text) {
    call(this, "setTextOfViewAds", text);
}
void GetMoneyToPlayPopup::onVideoRewardEnable(bool enabled, double availableAt) {
    call(this, "onVideoRewardEnable", join({enabled ? "true" : "false", number(availableAt)}));
}

bool RewardPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "RewardPopup");
}
void RewardPopup::setContent(const std::string& text) {
    call(this, "setContent", text);
}
void RewardPopup::setRewardContent(const std::string& text) {
    call(this, "setRewardContent", text);
}
void RewardPopup::setClaimRewardCallback(const std::function<void()>& callback) {
    of(this).ok = callback;
    call(this, "setClaimRewardCallback", "");
}

bool SuggestUpdatePopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "SuggestUpdatePopup");
}
void SuggestUpdatePopup::initValue(const std::string& text) {
    call(this, "initValue", text);
}

bool RatingPopupThank::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "RatingPopupThank");
}
// The type is logged as the number of its enumerator, so reordering the enum changes the expected
// text.
void RatingPopupThank::setType(Type type) {
    call(this, "setType", std::to_string(static_cast<int>(type)));
}
// Unlike the other setters, this one logs whether a call-back was given, so a test can tell an
// empty one without running it.
void RatingPopupThank::setCallbackOK(const std::function<void()>& callback) {
    of(this).ok = callback;
    call(this, "setCallbackOK", callback ? "set" : "empty");
}

bool DailyBonusPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "DailyBonusPopup");
}
// None of the answering helpers runs this call-back; a test reaches it through the record's
// receive field and supplies both amounts.
void DailyBonusPopup::setContent(double money, double bonus, double nextBonus,
                                 const std::function<void(double, double)>& onReceive) {
    of(this).receive = onReceive;
    call(this, "setContent", join({number(money), number(bonus), number(nextBonus)}));
}
void DailyBonusPopup::show(eng::Node* parent) {
    call(this, "show", "");
    attach(parent, 300);
}

// No popup is created, so only the log has an entry. The call-back is neither kept nor run, just
// noted as set or empty.
void ScreenShortcuts::showJackpotExplain(eng::Node* parent, const std::function<void()>& onClose) {
    stand_in::log().push_back(std::string("ScreenShortcuts.showJackpotExplain(") +
                              (parent ? "parent" : "null") + "|" + (onClose ? "set" : "empty") +
                              ")");
}
void ScreenShortcuts::showRatingPopup(eng::Node* parent, int state, const std::string& condition) {
    stand_in::log().push_back(std::string("ScreenShortcuts.showRatingPopup(") +
                              (parent ? "parent" : "null") + "|" + std::to_string(state) + "|" +
                              condition + ")");
}

// ----- The lobby's other boards -----

bool LobbySettingBoard::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "LobbySettingBoard");
}
void LobbySettingBoard::initValue(int mode) {
    call(this, "initValue", std::to_string(mode));
}

bool LobbyInfoUserBoard::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "LobbyInfoUserBoard");
}
// The avatar becomes a child of the board itself, not of its content node. Null is accepted and
// logged as "null".
void LobbyInfoUserBoard::initValue(const std::string& name, Avatar* avatar) {
    if (avatar) {
        addChild(avatar);
    }
    call(this, "initValue", join({name, avatar ? "avatar" : "null"}));
}

bool LeaderboardPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "LeaderboardPopup");
}

bool ChangeAvatarPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "ChangeAvatarPopup");
}
void ChangeAvatarPopup::initValue() {
    call(this, "initValue", "");
}

bool VideoRewardsPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "VideoRewardsPopup");
}
// Only the message's id is logged, with -1 when it has none: id 42 on a first show gives
// "setData(42|true)".
void VideoRewardsPopup::setData(const MessageDocument& info, bool firstShow) {
    call(this, "setData",
         join({std::to_string(JsonHelper::getInt(info, "message_id", -1)),
               firstShow ? "true" : "false"}));
}

bool MailboxPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "MailboxPopup");
}
void MailboxPopup::initValue(const PoolValue& mails, LobbyScene* lobby) {
    call(this, "initValue",
         join({mails.IsNull() ? "null" : JsonHelper::convertValueToString(mails),
               lobby ? "lobby" : "null"}));
}
// Each pair ends with a semicolon, the last included: ("gift", "7") and ("news", "9") give
// "gift_7;news_9;", and an empty list gives "".
void MailboxPopup::removeMailboxItems(
    const std::vector<std::pair<std::string, std::string>>& mails) {
    std::string pairs;
    for (const auto& [type, id] : mails) {
        pairs += type + "_" + id + ";";
    }
    call(this, "removeMailboxItems", pairs);
}

bool NewsPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "NewsPopup");
}
// Returns the knob and builds nothing, even when the answer is true.
bool NewsPopup::showNewsPopup(eng::Node* parent, bool resetCounters) {
    stand_in::log().push_back(std::string("NewsPopup.showNewsPopup(") +
                              (parent ? "parent" : "null") + "|" +
                              (resetCounters ? "true" : "false") + ")");
    return stand_in::newsShown;
}

// loadItemsData only logs, so this list holds just what is put into it from outside.
std::vector<GameCenterData> GameCenterPopup::_listGameItemsData;
bool GameCenterPopup::init() {
    return InterfacePopupBoard::init() && setUp(this, content, "GameCenterPopup");
}
void GameCenterPopup::onEnter() {
    InterfacePopupBoard::onEnter();
    stand_in::gameCenterNew = false;  // the list counts as seen
}
void GameCenterPopup::loadItemsData() {
    stand_in::log().push_back("GameCenterPopup.loadItemsData()");
}
bool GameCenterPopup::isNew() {
    return stand_in::gameCenterNew;
}
// The first match wins and is returned as a copy. An unknown id yields a default entry that still
// carries the id asked for.
GameCenterData GameCenterPopup::getGameCenterData(const std::string& packageId) {
    for (const GameCenterData& game : _listGameItemsData) {
        if (game.packageId == packageId) {
            return game;
        }
    }
    GameCenterData none;
    none.packageId = packageId;
    return none;
}
