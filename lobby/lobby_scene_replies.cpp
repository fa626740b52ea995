// The lobby's reply dispatcher and the replies that fill the screen and lead to a match: the
// profile (4), the user data (14), the purchases (10, 12), the name and avatar (16, 18), the ticket
// (6) and the join (8), and the two it only hands on (49, 55).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/avatar.h"
#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/download_manager.h"
#include "client/my_actions_manager.h"
#include "client/notify_popup.h"
#include "client/scene_manager.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "lobby/game_center_popup.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_scene_tags.h"
#include "lobby/lobby_table_new.h"
#include "lobby/lobby_ticket_flight_board.h"
#include "lobby/video_rewards_popup.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"

namespace {

using lobby_scene::kAvatarTag;
using lobby_scene::kPopupZ;

constexpr float kMoneyCountSeconds = 1.0f;
constexpr int kMoneyCountSteps = 100;
// Each room panel that is shown starts growing 0.125 seconds after the one before it: at 0.5,
// 0.625 and 0.75 seconds for three panels.
constexpr float kPlaceFirstDelay = 0.5f;
constexpr float kPlaceDelayStep = 0.125f;
constexpr float kPlaceGrowSeconds = 0.6f;
constexpr float kPlaceBounceDelay = 1.2f;
constexpr float kPlaceBounceScale = 0.95f;
constexpr float kPlaceBounceSeconds = 0.3f;
constexpr float kConfirmWidth = 570.0f;
constexpr float kConfirmHeight = 220.0f;
// Stands in when a local icon has no sprite frame, and is also handed to the downloader for icons
// given as a URL.
constexpr const char* kDefaultGameIcon = "ui/ImageGameIcon/ic_default.png";

// Below this money the server offers the out-of-money popup (reply 24).
constexpr double kRescueMoney = 1000.0;

// The slider percent of the experience within the level, 0..100.
int levelPercent(int levelExp, int nextLevelExp) {
    // 150 of 400 gives 37.5. A next-level value of zero cannot be divided by, so any experience
    // then counts as a full bar and none as an empty one.
    const float percent =
        nextLevelExp != 0 ? static_cast<float>(levelExp) * 100.0f / static_cast<float>(nextLevelExp)
                          : (levelExp > 0 ? 100.0f : 0.0f);
    if (!(percent > 0.0f)) {
        return 0;
    }
    // The upper bound is tested before the cast, so 500 of 400 gives 100. The cast cuts the
    // fraction off: 399 of 400 is 99.75 and shows 99, so the bar is full only once the level's
    // experience is reached.
    return percent >= 100.0f ? 100 : static_cast<int>(percent);
}

}  // namespace

// Hands the raw document to the handler for its id, and each handler decodes it into its own reply
// type. Ids without a case are ignored.
void LobbyScene::onServerResponse(MessageID id, const MessageDocument& document) {
    switch (id) {
        case RESPONSE_USER_PROFILE:
            onProfileInit(document);
            break;
        case RESPONSE_OPEN_TICKET:
            onTicket(document);
            break;
        case RESPONSE_JOIN_GAME:
            onJoinGame(document);
            break;
        case RESPONSE_UNLOCK_CITY:
            onUnlockCity(document);
            break;
        case RESPONSE_UNLOCK_TABLE:
            onUnlockTable(document);
            break;
        case RESPONSE_USER_DATA:
            onUserData(document);
            break;
        case RESPONSE_CHANGE_NAME:
            onChangeUserName(document);
            break;
        case RESPONSE_CHANGE_AVATAR:
            onChangeUserAvatar(document);
            break;
        case RESPONSE_BONUS_MONEY_WATCH_VIDEO:
            onGoldBonus(document);
            break;
        case RESPONSE_GOLD_BONUS:
            onSaviorGoldBonus(document);
            break;
        case RESPONSE_GOLD_BONUS_POPUP:
            onSaviorGoldBonusPopup(document);
            break;
        case RESPONSE_VIDEO_ADS_MONEY:
            onVideoAdsMoney(document);
            break;
        case RESPONSE_LOGIN_BONUS:
            onLogInBonus(document);
            break;
        case RESPONSE_HOURLY_BONUS:
            onHourlyBonusData(document);
            break;
        case RESPONSE_CHECK_RATING_POPUP:
            onCheckRatingPopup(document);
            break;
        case RESPONSE_CHECK_SUGGEST_UPDATE:
            onSuggestUpdate(document);
            break;
        case RESPONSE_MAILBOX:
            onMailbox(document);
            break;
        case RESPONSE_CLAIM_MAILBOX_REWARD:
            onClaimMailboxReward(document);
            break;
        case RESPONSE_VIDEO_REWARD_ENABLE:
            onVideoRewardEnable(document);
            break;
        case RESPONSE_VIDEO_REWARD_INFO:
            onVideoRewardInfo(document);
            break;
        case RESPONSE_LOCAL_NOTIFICATION_DATA:
            onGetLocalNotificationData(document);
            break;
        default:
            break;
    }
}

// The old balance is read before the new one is stored, because the label counts from one to the
// other. Set the money first and both ends would be equal.
void LobbyScene::changeMoney(double money) {
    UserData* user = UserData::getInstance();
    const double old = user->getMoney();
    user->setMoney(money);
    MyActionsManager::getInstance()->createActionMoneyChange(_textMoneyUser, kMoneyCountSeconds,
                                                             kMoneyCountSteps, old, money, "", "");
}

void LobbyScene::placeAvatar() {
    if (_panelAvatar == nullptr) {
        return;
    }
    // One avatar at a time: a later profile reply replaces the picture node.
    _panelAvatar->removeChildByTag(kAvatarTag);
    auto* avatar = eng::createNode<Avatar>();
    const eng::Size size = _panelAvatar->getContentSize();
    // The picture's link comes from UserData, so setAvatarLink must run before this method, as it
    // does in onProfileInit.
    avatar->setFrameUrl(UserData::getInstance()->getAvatarLink(), size);
    avatar->setTag(kAvatarTag);
    avatar->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The order of -1 draws the picture beneath the panel's children at 0 and above. The tag is
    // what lets onChangeUserAvatar find the node later.
    _panelAvatar->addChild(avatar, -1, kAvatarTag);
}

// Fills the whole lobby from the profile. Each value goes into UserData before the widgets that
// show it are set, since many of the steps read it back from there. The method can run again for a
// later reply, so it replaces the places and the avatar instead of adding to them.
void LobbyScene::onProfileInit(const MessageDocument& document) {
    const auto profile = decodeMessage<UserProfileReply>(document);
    UserData* user = UserData::getInstance();
    user->setUserName(profile.name);
    LobbyActions::setText(_textNameUser, user->getShownUserName());

    const double money = profile.money;
    user->setMoney(money);
    // Here the label counts up from zero to the balance, unlike changeMoney, which starts from the
    // previous one.
    MyActionsManager::getInstance()->createActionMoneyChange(_textMoneyUser, kMoneyCountSeconds,
                                                             kMoneyCountSteps, 0.0, money, "", "");

    user->setAvatarLink(profile.imagePath);
    placeAvatar();

    user->setLevel(profile.level);
    char level[32];
    std::snprintf(level, sizeof level, "Lv. %d", user->getLevel());
    LobbyActions::setText(_textLevel, level);
    user->setLevelExp(profile.levelExp);
    user->setNextLevelExp(profile.nextExp);
    if (_levelSlider) {
        _levelSlider->setPercent(levelPercent(user->getLevelExp(), user->getNextLevelExp()));
    }

    // The places of an earlier profile go first; otherwise _places would hold two entries for the
    // same panel.
    releasePlaces();
    float delay = kPlaceFirstDelay;
    for (const CityEntry& city : profile.cities) {
        const int id = city.cityId;
        // The room panels in the order of kRoomPanels: cities 1, 3 and 4.
        const int room = id == 1 ? 0 : id == 3 ? 1 : id == 4 ? 2 : -1;
        // A city with any other id gets -1 and is skipped, as is one whose panel is missing.
        // Neither uses up a delay step, so the shown panels follow each other without a gap.
        auto* panel = room >= 0 ? dynamic_cast<eng::ui::Layout*>(_roomPanels[room]) : nullptr;
        if (panel == nullptr) {
            continue;
        }
        panel->setVisible(true);
        auto* place = new LobbyPlace(this, panel);
        // The lobby's price for a city entry without one.
        place->initValue(id, static_cast<LobbyPlace::State>(city.cityStatus), city.cityName,
                         city.cityPrice.value_or(1));
        _places.push_back(place);  // the construction's reference
        // Animations left from an earlier reply would fight with the new ones over the panel's
        // scale.
        panel->stopAllActions();
        // Only the width starts at zero, so the panel unfolds sideways as it grows to full scale.
        panel->setScaleX(0.0f);
        panel->runAction(eng::Sequence::create(
            {eng::DelayTime::create(delay),
             eng::EaseExponentialOut::create(eng::ScaleTo::create(kPlaceGrowSeconds, 1.0f))}));
        // A second action on the same panel: it dips to 0.95 and comes back to 1. Its delay is the
        // same for each panel and does not follow the staggered start above.
        panel->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kPlaceBounceDelay),
             eng::EaseExponentialOut::create(
                 eng::ScaleTo::create(kPlaceBounceSeconds, kPlaceBounceScale)),
             eng::EaseExponentialOut::create(eng::ScaleTo::create(kPlaceBounceSeconds, 1.0f))}));
        delay += kPlaceDelayStep;
    }
    // Passed on after the loop, when the list is complete.
    LobbyPlace::setListPlace(_places);

    for (const TableEntry& table : profile.tables) {
        if (table.tableId == user->getIdTableSelected()) {
            // The selected table's bonus is stored a hundredfold, so 0.25 becomes 25. If the
            // selected table is not in the reply, the old lucky value stays.
            user->setLuckyValue(static_cast<float>(table.bonus * 100));
        }
    }
    // Same rule as in onMoneyChanged: one table with status 0 and a price no higher than the
    // balance is enough. It is worked out here from the decoded reply, as _tablesData is not
    // replaced until after this loop.
    showShopNotify(false);
    for (const TableEntry& table : profile.tables) {
        if (table.tableStatus == 0 && table.tablePrice <= user->getMoney()) {
            showShopNotify(true);
            break;
        }
    }
    // The whole reply is kept as text, and onMoneyChanged decodes it again at each change of the
    // balance.
    _tablesData = JsonHelper::convertDocumentToString(document);

    // A profile without mails stores the text "null", which is not empty, so hasNewMail goes on to
    // parse it. checkNewMail later works from this same stored text.
    _mailboxData = profile.mailsText.value_or("null");
    showMailNotify(hasNewMail(_mailboxData));

    if (user->isEnableGameCenterPopup()) {
        // The items are loaded before isNew and the item list are read below.
        GameCenterPopup::loadItemsData();
        if (_gameCenterNotify) {
            _gameCenterNotify->setVisible(GameCenterPopup::isNew());
        }
        for (const GameCenterData& game : GameCenterPopup::_listGameItemsData) {
            if (game.highlight == 0) {
                continue;
            }
            // An icon is either a URL to download or the name of a sprite frame already in the
            // cache. A named icon falls back to the default frame; if that is missing too, the
            // game is skipped and takes no button.
            const bool url = GameUtils::validateURL(game.icon);
            eng::SpriteFrame* frame = nullptr;
            if (!url) {
                eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
                frame = frames->getSpriteFrameByName(game.icon);
                if (frame == nullptr) {
                    frame = frames->getSpriteFrameByName(kDefaultGameIcon);
                }
                if (frame == nullptr) {
                    continue;
                }
            }
            eng::ui::Widget* target = nullptr;
            eng::Node* picture = nullptr;
            // A hidden button is a free slot. Each highlighted game takes the first free one, so
            // at most two games are shown, and a button still visible from an earlier reply keeps
            // its game.
            if (_buttonPromoteGame1 && !_buttonPromoteGame1->isVisible()) {
                target = _buttonPromoteGame1;
                picture = _spritePromoteGame1;
            } else if (_buttonPromoteGame2 && !_buttonPromoteGame2->isVisible()) {
                target = _buttonPromoteGame2;
                picture = _spritePromoteGame2;
            }
            if (target == nullptr) {
                continue;
            }
            const eng::Size size = target->getContentSize();
            if (auto* sprite = dynamic_cast<eng::Sprite*>(picture)) {
                if (frame) {
                    sprite->setSpriteFrame(frame);
                    const eng::Size shown = sprite->getContentSize();
                    // The icon is stretched to the button on each axis by itself: a 64 wide frame
                    // on a 128 wide button gets a scale of 2. The check keeps an empty frame from
                    // causing a division by zero.
                    if (shown.width > 0 && shown.height > 0) {
                        sprite->setScaleX(size.width / shown.width);
                        sprite->setScaleY(size.height / shown.height);
                    }
                } else {
                    DownloadManager::getInstance()->downloadImage(
                        sprite, game.icon, kDefaultGameIcon, size, {}, nullptr);
                }
            }
            // The button's name carries the package id of its game. Making the button visible also
            // marks the slot as taken for the next round of the loop.
            target->setName(game.packageId);
            target->setVisible(true);
        }
    }

    user->setInterferingAdsEnable(profile.interferingAds);
    // The balance is logged as a named range, not as the exact sum, while the leaderboard below
    // gets the exact one.
    Firebase::logUserProperties(s_versionName, GameUtils::getMoneyRangeName(money),
                                user->getLevel(), s_winNumber, s_loseNumber);
    CallToOtherLanguage::submitLeaderboardMoney(money);
    CallToOtherLanguage::submitLeaderboardLevel(user->getLevel());
}

void LobbyScene::onUserData(const MessageDocument& document) {
    const auto reply = decodeMessage<UserDataReply>(document);
    changeMoney(reply.money);
    UserData::getInstance()->setInterferingAdsEnable(reply.interferingAds);
}

void LobbyScene::showNotEnoughMoneyNotice() {
    if (auto* notice = BoardManager::createNotifyPopup()) {
        notice->initValue(text(text_id::kNotEnoughMoney), {});
        notice->attach(this, kPopupZ);
    }
}

// The common first step of both purchase handlers. It returns true only for result 1; on false the
// caller must stop, since nothing was bought. Result -1 tells the player that money is short, and
// other refusals pass without a message.
bool LobbyScene::acceptPurchaseReply(const MessageDocument& document, int result) {
    if (result == -1) {
        showNotEnoughMoneyNotice();
        return false;
    }
    if (result != 1) {
        return false;
    }
    // From now on onMoneyChanged reads its tables from this reply instead of the profile, so the
    // badge and the rows follow the purchase.
    _tablesData = JsonHelper::convertDocumentToString(document);
    return true;
}

void LobbyScene::onUnlockCity(const MessageDocument& document) {
    const auto reply = decodeMessage<UnlockCityReply>(document);
    if (!acceptPurchaseReply(document, reply.result)) {
        return;
    }
    // Taken before changeMoney overwrites it, because the purchase is logged with the balance the
    // player had when buying.
    const double before = UserData::getInstance()->getMoney();
    changeMoney(reply.money);
    // A city without a place on the screen skips the unlocking and the log entry; the money is
    // updated and the popup requested all the same.
    if (LobbyPlace* place = LobbyPlace::getLobbyPlaceByID(reply.cityId)) {
        place->unlock();
        place->reopenTicket();
        Firebase::logUnlockCity(place->getName(), before);
    }
    MessageSender::requestShowGoldBonusPopup();
}

void LobbyScene::onUnlockTable(const MessageDocument& document) {
    const auto reply = decodeMessage<UnlockTableReply>(document);
    if (!acceptPurchaseReply(document, reply.result)) {
        return;
    }
    const double before = UserData::getInstance()->getMoney();
    changeMoney(reply.money);
    const int bought = reply.tableId;
    // A reply without tables counts as an empty list: no row changes, but the sound, the popup
    // request and the log entry still follow.
    for (const TableEntry& entry : reply.tables.value_or(std::vector<TableEntry>{})) {
        if (LobbyTableNew* row = LobbyTableNew::getLobbyTableByID(entry.tableId)) {
            row->updateDataFromUnlockCityOrTable(entry);
            // Each listed row takes its new data, as one purchase may change other tables too.
            // Only the bought one is then unlocked, after its data is up to date.
            if (row->getId() == bought) {
                row->unlock();
            }
        }
    }
    MessageSender::requestShowGoldBonusPopup();
    SoundManager::playSoundEffect(SoundEvent::UNLOCK_TABLE, false, 1.0f);
    // The log takes the id as text. Sixteen characters are enough for any 32-bit int with its sign
    // and the closing zero.
    char id[16];
    std::snprintf(id, sizeof id, "%d", bought);
    Firebase::logUnlockTable(id, before);
}

void LobbyScene::onChangeUserName(const MessageDocument& document) {
    const auto reply = decodeMessage<ChangeNameReply>(document);
    if (reply.result != 1) {
        return;
    }
    UserData* user = UserData::getInstance();
    user->setUserName(reply.name);
    LobbyActions::setText(_textNameUser, user->getShownUserName());
}

void LobbyScene::onChangeUserAvatar(const MessageDocument& document) {
    const auto reply = decodeMessage<ChangeAvatarReply>(document);
    if (reply.result != 1) {
        return;
    }
    UserData* user = UserData::getInstance();
    user->setAvatarLink(reply.imagePath);
    if (_panelAvatar) {
        // Before the first profile there is no avatar node, and the cast then gives null. The new
        // link is stored by that time, so placeAvatar will use it when it builds the node.
        if (auto* avatar = dynamic_cast<Avatar*>(_panelAvatar->getChildByTag(kAvatarTag))) {
            avatar->setFrameUrl(user->getAvatarLink(), _panelAvatar->getContentSize());
        }
    }
}

// Answers a request for a ticket. Result 1 opens the bet board, -1 names the sum the table asks
// for, and any other value, including a missing result read as 0, shows the locked notice.
void LobbyScene::onTicket(const MessageDocument& document) {
    const auto ticket = decodeMessage<OpenTicketReply>(document);
    const int result = ticket.result.value_or(0);
    if (result == -1) {
        showNotEnoughMoney(ticket.require.value_or(0.0));
        return;
    }
    if (result != 1) {
        // The server refuses a ticket for money only with -1; any other refusal is a city or a
        // table the player does not own.
        ScreenShortcuts::showNotice(this, text(text_id::kTableLocked));
        return;
    }
    // A board that is still open is closed first, so that two of them do not lie on top of each
    // other.
    if (auto* open = dynamic_cast<InterfacePopupBoard*>(getChildByTag(LOBBY_TICKET_FLIGHT_BOARD))) {
        open->close(false);
    }
    auto* board = BoardManager::createLobbyTicketFlightBoard();
    if (board == nullptr) {
        return;
    }
    const double minBet = ticket.minBet;
    const double maxBet = ticket.maxBet;
    // The bet starts halfway between the limits: from 1000 to 5000 it is 1000 + 4000 * 0.5 = 3000.
    board->initValue(ticket.cityId, minBet + (maxBet - minBet) * 0.5,
                     static_cast<float>(ticket.luckyBonus));
    // An alpha of 0 makes this colour fully transparent.
    board->setColor(eng::Color4B(0, 0, 0, 0));
    board->setLobbyScene(this);
    board->attach(this, kPopupZ);
}

// Unlike showNotEnoughMoneyNotice, this names the required sum and offers a way to the jackpot
// explanation. It serves both a refused ticket and a refused join.
void LobbyScene::showNotEnoughMoney(double require) {
    auto* confirm = BoardManager::createYesNoConfirmPopup();
    if (confirm == nullptr) {
        return;
    }
    confirm->setButtonLabel(text(text_id::kLearnMore), "OK");
    confirm->setContent(GameUtils::formatTemplate(text(text_id::kJackpotTableNeeds),
                                                  {GameUtils::MoneyFormatShortCut(require, "$")}),
                        "");
    confirm->setSize(kConfirmWidth, kConfirmHeight);
    // The explanation is opened on the lobby, not on this popup, so it stays when the popup closes
    // right after.
    confirm->setCallback([this, confirm](YesNoConfirmResult result) {
        if (result == YesNoConfirmResult::YES) {
            ScreenShortcuts::showJackpotExplain(this, {});
            confirm->close(true);
        } else {
            confirm->close(false);
        }
    });
    confirm->attach(this, kPopupZ);
}

// Opens the match on result 1 and explains a refusal on -1 and 0. A reply without a result is
// dropped, so it is not mistaken for the refusal 0.
void LobbyScene::onJoinGame(const MessageDocument& document) {
    const auto join = decodeMessage<JoinGameReply>(document);
    if (!join.hasResult) {
        return;
    }
    const int result = join.result;
    if (result == 1) {
        // The lobby's defaults for a join reply that lacks the table's members.
        eng::ValueMapIntKey parameters;
        parameters[GAME_SCENE_CITY] = eng::Value(join.cityId.value_or(1));
        parameters[GAME_SCENE_TABLE] = eng::Value(join.tableId.value_or(1));
        parameters[GAME_SCENE_BET] = eng::Value(join.bet.value_or(1.0));
        parameters[GAME_SCENE_BONUS] = eng::Value(join.bonus.value_or(1.0));
        parameters[GAME_SCENE_RULE] = eng::Value(join.rule.value_or(1));
        parameters[GAME_SCENE_JACKPOT] = eng::Value(join.jackpot.value_or(false));
        // The parameters are moved into the scene's value, so the map must not be read after this
        // call.
        SceneManager::getInstance()->openScene(SceneID::TIENLEN_GAME,
                                               eng::Value(std::move(parameters)));
    } else if (result == -1) {
        showNotEnoughMoney(join.require.value_or(0.0));
    } else if (result == 0) {
        // The bet board has closed: the player learns why nothing opens. The bet is the one the
        // board stored when it asked to join.
        const double bet = UserData::getInstance()->getBet();
        const double money = UserData::getInstance()->getMoney();
        // With a bet of 5000, a balance of 800 leads to the offer, and one of 2000 to the notice
        // about too little money. With a bet of 500 and a balance of 800 the money was enough, so
        // the notice says the table is locked.
        if (bet > money && money < kRescueMoney) {
            MessageSender::requestShowGoldBonusPopup();  // the out-of-money offer (reply 24)
        } else {
            ScreenShortcuts::showNotice(this, text(refusedJoinTextId(bet, money)));
        }
    }
}

// Result 0 is explained by comparing bet and balance. A balance equal to the bet is enough, so
// that case gives the locked text.
int LobbyScene::refusedJoinTextId(double bet, double money) {
    return bet > money ? text_id::kNotEnoughMoney : text_id::kTableLocked;
}

void LobbyScene::onVideoRewardInfo(const MessageDocument& document) {
    removePopup(VIDEO_REWARDS_POPUP);  // one ladder only: each would answer the claim reply
    if (auto* popup = BoardManager::createVideoRewardsPopup()) {
        popup->attach(this, kPopupZ);
        // The popup gets the undecoded document, and only after it has been attached to the scene.
        popup->setData(document, true);
    }
}

void LobbyScene::onGetLocalNotificationData(const MessageDocument& document) {
    const auto reply = decodeMessage<LocalNotificationDataReply>(document);
    // Any other result leaves the notification data stored earlier as it is.
    if (reply.result == 1) {
        UserData::getInstance()->parseLocalNotificationData(reply.notifications);
    }
}
