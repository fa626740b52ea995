// The lobby's bonus and service replies: the video bonus (20), the savior gold (22) and its
// out-of-money popup (24), the next video amount (27), the log-in bonus (29), the hourly bonus
// (33), the rating check (37), the video-reward switch (47), the update suggestion (41), the
// mailbox (43) and a mail reward claim (45).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/daily_bonus_popup.h"
#include "client/get_money_to_play_popup.h"
#include "client/reward_popup.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/suggest_update_popup.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "lobby/change_avatar_popup.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_globals.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_scene_tags.h"
#include "lobby/mailbox_popup.h"
#include "lobby/news_popup.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"

namespace {

using lobby_scene::kHourlyButtonMoveTag;
using lobby_scene::kPopupZ;
using lobby_scene::kVideoPulseDelayTag;

// Each handler decodes its document into a typed reply, then changes the money, the widgets or a
// popup. Popups are children of the scene, so a later reply finds an open one by its tag and
// updates it. The handlers also leave state for later steps: the hourly time and amount, which the
// claim callback reads, the pending rating, which the log-in reply consumes, and the mail list
// text. The rating check reply therefore has to arrive before the log-in reply to have an effect
// on it. Several reward popups leave the money alone and ask for the user data again once the
// player claims.
constexpr float kInterstitialDelay = 1.0f;
constexpr float kRatingDelay = 1.5f;
constexpr float kAvatarBoardDelay = 1.0f;
// Seconds the hourly button stays off screen after a claim before it slides back in.
constexpr float kHourlyReturnDelay = 2.0f;
constexpr float kPulseSeconds = 0.4f;
constexpr float kPulseWide = 1.1f;
constexpr float kPulseNarrow = 0.9f;
constexpr float kGlowTurnSeconds = 20.0f;
constexpr float kGlowTurn = 360.0f;

// Widened to double so that it can be subtracted directly from the server's times; the differences
// are used as seconds.
double now() {
    return static_cast<double>(GameUtils::getCurrentTime());
}

// A count of days as the server writes it: any JSON number (a double with a fraction as well as
// an integer), whole days taken; 0 for anything else or a number out of range.
int wholeDays(const JsonNumber& days) {
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. NaN fails both comparisons and gives 0; 2.9 gives 2, and the limit 1e9 still fits
    // a 32-bit int.
    return days.value >= 0.0 && days.value <= 1e9 ? static_cast<int>(days.value) : 0;
}

}  // namespace

// Uses no scene state, so a delayed callback can call it without capturing the scene. The player's
// own ad setting is passed on, not tested here.
void LobbyScene::showRewardInterstitial(const std::string& name) {
    if (RemoteConfig::getBoolean("function_ads_show_get_rewards_enable", true)) {
        AdsManager::getInstance()->showInterferingAds(
            UserData::getInstance()->isEnableInterferingAds(), false, name);
    }
}

void LobbyScene::onGoldBonus(const MessageDocument& document) {
    const auto reply = decodeMessage<BonusMoneyWatchVideoReply>(document);
    // Runs before the result is tested, so the free-gold label takes the next amount from a
    // refusal as well.
    onVideoAdsMoney(document);
    if (reply.result != 1) {
        // The day's limit is reached: nothing was paid, so nothing is counted or heard, the
        // out-of-money popup offers no further video and the player is told why.
        auto* popup = dynamic_cast<GetMoneyToPlayPopup*>(getChildByTag(GET_MONEY_TO_PLAY_POPUP));
        if (popup && popup->getParent()) {
            popup->setEnableViewAds(false);
        }
        ScreenShortcuts::showNotice(this, text(text_id::kVideoLimit));
        return;
    }
    UserData* user = UserData::getInstance();
    // Read before changeMoney, which replaces the model's money. With 5000 before and 7000 in the
    // reply, the logged gain is 2000; read afterwards it would be 0.
    const double before = user->getMoney();
    const double money = reply.money;
    changeMoney(money);
    SoundManager::playSoundEffect(SoundEvent::RECEIVE_MONEY, false, 1.0f);
    ++s_watchVideoCount;
    Firebase::logGetMoneyWatchVideo("lobby", s_watchVideoCount, static_cast<float>(money - before));
    // Raised before the save and the log, so that the logged total includes this video.
    ++s_totalWatchVideoCount;
    user->saveWatchVideoNumber();
    Firebase::logTotalWatchVideoNumber(s_totalWatchVideoCount);
    auto* popup = dynamic_cast<GetMoneyToPlayPopup*>(getChildByTag(GET_MONEY_TO_PLAY_POPUP));
    if (popup && popup->getParent()) {
        popup->setEnableViewAds(true);
        // The amount shown is adsMoney, what the next video pays, not the gain just received.
        popup->setTextOfViewAds(GameUtils::MoneyFormat(reply.adsMoney, "+"));
    }
}

// The reply carries the new total, not the gain, so the logged amount is the difference from the
// money held before changeMoney.
void LobbyScene::onSaviorGoldBonus(const MessageDocument& document) {
    const auto reply = decodeMessage<GoldBonusReply>(document);
    const double before = UserData::getInstance()->getMoney();
    const double money = reply.money;
    changeMoney(money);
    SoundManager::playSoundEffect(SoundEvent::RECEIVE_MONEY, false, 1.0f);
    // The ad waits a second, which lets the sound and the money count start first. It runs as an
    // action of the scene.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kInterstitialDelay),
         eng::CallFunc::create([] { showRewardInterstitial("getmoneydefault"); })}));
    Firebase::logGetMoneyDefault("lobby", static_cast<float>(money - before));
}

void LobbyScene::onSaviorGoldBonusPopup(const MessageDocument& document) {
    const auto reply = decodeMessage<GoldBonusPopupReply>(document);
    if (reply.result != 1) {
        return;
    }
    auto* popup = BoardManager::createGetMoneyToPlayPopupBoard();
    if (popup == nullptr) {
        return;
    }
    popup->attach(this, kPopupZ);
    // This tag is how onGoldBonus and onVideoRewardEnable find the popup while it is open.
    popup->setTag(GET_MONEY_TO_PLAY_POPUP);
    if (!reply.saviors) {
        return;
    }
    // The offers' numbers are taken by type here.
    for (const SaviorEntry& entry : *reply.saviors) {
        const int type = entry.saviorType.typedInt(0);
        const bool available = entry.saviorStatus.typedInt(0) == 1;
        const std::string amount = GameUtils::MoneyFormat(entry.freeMoney.value, "+");
        // Type 0 is the free gold and type 1 the video; entries of other types are ignored.
        if (type == 0) {
            popup->setEnableFreeGold(available);
            popup->setTextOfGetGold(amount);
        } else if (type == 1) {
            // When the video reward is switched on, the popup gets only its start time (0.0 if
            // absent), and the entry's status and amount are not shown.
            if (entry.videoRewardEnable.value_or(false)) {
                popup->onVideoRewardEnable(true, entry.videoRewardAvailableAt.value_or(0.0));
            } else {
                popup->setEnableViewAds(available);
                popup->setTextOfViewAds(amount);
            }
        }
    }
}

void LobbyScene::onVideoAdsMoney(const MessageDocument& document) {
    // Reply 27, or reply 20, which carries the same member.
    const auto reply = decodeMessage<VideoAdsMoneyReply>(document);
    LobbyActions::setText(_textFreeGold, "+" + GameUtils::MoneyFormat(reply.adsMoney, ""));
}

// Reads the pending fields when it runs, 1.5 s after the log-in reply. Clearing the condition
// marks the prompt as done, so a later log-in reply of kind 0 moves on to the news.
void LobbyScene::showRatingPrompt() {
    GameUtils::showRatingAndReview(_pendingRatingState, _pendingRatingCondition);
    _pendingRatingCondition.clear();
    _pendingRatingState = 0;
}

// The result picks the case: 0 pays nothing and leaves room for a prompt, 1 is the daily bonus, 2
// the welcome back, 3 the first welcome. Kind 1 takes the new money from its popup's callback;
// kinds 2 and 3 ask for the user data on claim.
void LobbyScene::onLogInBonus(const MessageDocument& document) {
    const auto reply = decodeMessage<LogInBonusReply>(document);
    const int kind = reply.result;
    const double money = reply.money;
    const double bonus = reply.bonusMoney.value;
    const double nextBonus = reply.nextBonusMoney.value;
    UserData* user = UserData::getInstance();
    switch (kind) {
        case 0:
            // At most one of three follows, in this order: the pending rating, the news, the
            // update check. showNewsPopup both tries to show the news and reports it, so it must
            // not be called when a rating is pending.
            if (!_pendingRatingCondition.empty()) {
                runAction(
                    eng::Sequence::create({eng::DelayTime::create(kRatingDelay),
                                           eng::CallFunc::create([this] { showRatingPrompt(); })}));
            } else if (!NewsPopup::showNewsPopup(this, false) && user->isEnableSuggestUpdate()) {
                MessageSender::requestCheckSuggestUpdate();
            }
            break;
        case 1: {
            auto* popup = eng::createNode<DailyBonusPopup>();
            if (popup == nullptr) {
                break;
            }
            // The money changes only when the popup calls back with the received total; until then
            // the model keeps the old value.
            popup->setContent(money, bonus, nextBonus, [this](double received, double) {
                changeMoney(received);
                showRewardInterstitial("getmoneybonus");
                if (UserData::getInstance()->isEnableSuggestUpdate()) {
                    MessageSender::requestCheckSuggestUpdate();
                }
            });
            popup->show(this);
            break;
        }
        case 2: {
            if (auto* popup = BoardManager::createRewardPopup()) {
                popup->attach(this, kPopupZ);
                popup->setContent(text(text_id::kWelcomeBack));
                popup->setRewardContent(GameUtils::MoneyFormat(bonus, "+"));
                popup->setClaimRewardCallback([] {
                    MessageSender::requestUserData();
                    if (UserData::getInstance()->isEnableSuggestUpdate()) {
                        MessageSender::requestCheckSuggestUpdate();
                    }
                });
            }
            // Logged when the reply arrives, whether or not the popup could be created or is
            // claimed.
            Firebase::logGetMoneyWelcomeBack("lobby", wholeDays(reply.welcomeBackDay),
                                             static_cast<float>(bonus));
            break;
        }
        case 3:
            if (auto* popup = BoardManager::createRewardPopup()) {
                popup->attach(this, kPopupZ);
                popup->setContent(
                    GameUtils::formatTemplate(text(text_id::kWelcome), {GameUtils::getGameName()}));
                popup->setRewardContent(GameUtils::MoneyFormat(bonus, "+"));
                popup->setClaimRewardCallback([this] {
                    runAction(eng::Sequence::create(
                        {eng::DelayTime::create(kAvatarBoardDelay), eng::CallFunc::create([this] {
                             auto* board = BoardManager::createChangeAvatarPopup();
                             // The board goes on the scene's parent, not on the scene. The parent
                             // is tested after the delay, because the scene may have been detached
                             // in the meantime.
                             if (board && getParent()) {
                                 board->initValue();
                                 board->attach(getParent(), kPopupZ);
                             }
                         })}));
                    MessageSender::requestUserData();
                });
            }
            break;
        default:
            break;
    }
}

// Result 1 means the bonus was just paid: the button slides out, and the claim brings it back
// counting down. Any other result only sets the button's state.
void LobbyScene::onHourlyBonusData(const MessageDocument& document) {
    const auto reply = decodeMessage<HourlyBonusReply>(document);
    // Kept in fields, not locals, because the claim callback reads them long after the reply is
    // gone.
    _nextHourlyTime = reply.countDownTime;
    _hourlyAmount = reply.freeMoney;
    if (reply.result != 1) {
        // With a countdown end of 1000 and a clock of 940, 60 seconds remain and the button
        // counts; from 1000 on the remainder is 0 or less and it is ready.
        const double remaining = _nextHourlyTime - now();
        setHourlyBonusButtonState(remaining <= 0 ? kHourlyReady : kHourlyCounting, remaining,
                                  _hourlyAmount);
        return;
    }
    if (auto* popup = BoardManager::createRewardPopup()) {
        popup->attach(this, kPopupZ);
        popup->setContent(text(text_id::kRewardReceived));
        // The model still holds the old total here, since this handler does not call changeMoney:
        // 8000 in the reply against 5000 held shows a gain of 3000. The new total reaches the
        // model through the user data requested on claim.
        const double gain = reply.money - UserData::getInstance()->getMoney();
        popup->setRewardContent(GameUtils::MoneyFormat(gain, "+"));
        popup->setClaimRewardCallback([this] {
            MessageSender::requestUserData();
            if (_buttonHourlyBonus) {
                const double claimedAt = now();
                // Stops a slide still under way; two moves at once would both set the button's
                // position.
                _buttonHourlyBonus->stopActionByTag(kHourlyButtonMoveTag);
                // The state switches to counting while the button is out of view, then after 2 s
                // it slides in. The remaining time is measured from the moment of the claim.
                eng::Action* back = _buttonHourlyBonus->runAction(eng::Sequence::create(
                    {eng::CallFunc::create([this, claimedAt] {
                         setHourlyBonusButtonState(kHourlyCounting, _nextHourlyTime - claimedAt,
                                                   _hourlyAmount);
                     }),
                     eng::DelayTime::create(kHourlyReturnDelay), createMoveHourlyBonusButton(1)}));
                back->setTag(kHourlyButtonMoveTag);
            }
            showRewardInterstitial("");
            if (UserData::getInstance()->isEnableLocalNotification()) {
                MessageSender::requestLocalNotificationData();
            }
        });
    }
    if (_buttonHourlyBonus) {
        // The button leaves as soon as the reply arrives, replacing any slide in progress; the
        // claim callback above brings it back.
        _buttonHourlyBonus->stopActionByTag(kHourlyButtonMoveTag);
        eng::Action* away = createMoveHourlyBonusButton(0);
        away->setTag(kHourlyButtonMoveTag);
        _buttonHourlyBonus->runAction(away);
    }
}

// Nothing is shown here; the result waits for a log-in reply of kind 0. Both fields are reset
// first, so a result of 0 or less drops an earlier pending rating. onLogInBonus tests only the
// condition, so an empty one counts as nothing pending.
void LobbyScene::onCheckRatingPopup(const MessageDocument& document) {
    const auto reply = decodeMessage<CheckRatingPopupReply>(document);
    _pendingRatingState = 0;
    _pendingRatingCondition.clear();
    if (reply.result > 0) {
        _pendingRatingState = reply.ratingState;
        _pendingRatingCondition = reply.ratingCondition;
    }
}

// Shows either the free-gold button or the video bonus button, never both. The handler can run
// repeatedly: it first stops all earlier animation, then sets up the new one from a known state.
void LobbyScene::onVideoRewardEnable(const MessageDocument& document) {
    const auto reply = decodeMessage<VideoRewardEnableReply>(document);
    const bool enabled = reply.result;
    const double availableAt = reply.videoRewardAvailableAt;
    // Cancels a start that is still waiting. Left alone, it would fire later and add a second
    // pulse and turn on top of the new ones.
    stopActionByTag(kVideoPulseDelayTag);
    for (eng::Node* node : {_imageBox, _imageGlow0, _imageGlow1}) {
        if (node) {
            node->stopAllActions();
        }
    }
    if (_buttonFreeGold) {
        _buttonFreeGold->setVisible(!enabled);
    }
    if (_buttonVideoBonusReward) {
        _buttonVideoBonusReward->setVisible(enabled);
    }
    if (enabled) {
        if (_imageBox) {
            // Stopping a pulse halfway leaves the box stretched, so the base scale is put back.
            _imageBox->setScale(_videoBoxScaleX, _videoBoxScaleY);
        }
        for (eng::Node* glow : {_imageGlow0, _imageGlow1}) {
            if (glow) {
                glow->setVisible(false);
            }
        }
        // A negative time shows the button with the box at rest and the glows hidden.
        if (availableAt >= 0) {
            // A time 30 s ahead delays the pulse by 30 s; one already past gives 0, so it starts
            // at once.
            const float delay = static_cast<float>(std::max(availableAt - now(), 0.0));
            eng::Action* pulse = runAction(eng::Sequence::create(
                {eng::DelayTime::create(delay), eng::CallFunc::create([this] {
                     const float sx = _videoBoxScaleX;
                     const float sy = _videoBoxScaleY;
                     if (_imageBox) {
                         // One cycle lasts 0.8 s: 1.1 wide by 0.9 high, then the reverse, both
                         // relative to the base scale so that the box does not drift.
                         _imageBox->runAction(eng::RepeatForever::create(eng::Sequence::create(
                             {eng::ScaleTo::create(kPulseSeconds, kPulseWide * sx,
                                                   kPulseNarrow * sy),
                              eng::ScaleTo::create(kPulseSeconds, kPulseNarrow * sx,
                                                   kPulseWide * sy)})));
                     }
                     for (eng::Node* glow : {_imageGlow0, _imageGlow1}) {
                         if (glow) {
                             glow->setVisible(true);
                             // A full turn per repeat ends at the angle where it began, so the
                             // rotation runs on without a jump, at 18 degrees a second.
                             glow->runAction(eng::RepeatForever::create(
                                 eng::RotateBy::create(kGlowTurnSeconds, kGlowTurn)));
                         }
                     }
                 })}));
            pulse->setTag(kVideoPulseDelayTag);
        }
    }
    auto* popup = dynamic_cast<GetMoneyToPlayPopup*>(getChildByTag(GET_MONEY_TO_PLAY_POPUP));
    if (popup && popup->getParent()) {
        popup->onVideoRewardEnable(enabled, availableAt);
    }
}

// Suggests a version at most once, and only if it is newer than both the running one and the last
// one recorded.
void LobbyScene::onSuggestUpdate(const MessageDocument& document) {
    const auto reply = decodeMessage<SuggestUpdateReply>(document);
    UserData* user = UserData::getInstance();
    if (!user->isEnableSuggestUpdate()) {
        return;
    }
    const int version = s_versionCode;
    const int suggested = reply.suggestVersion;
    int seen = user->getSuggestUpdateVersionCode();
    // -1 stands for nothing recorded yet, and the running version becomes the starting point.
    // Running 12 with 15 suggested: seen becomes 12 and the popup opens; the same reply again
    // finds seen at 15 and stops.
    if (seen == -1) {
        user->setSuggestUpdateVersionCode(version);
        seen = version;
    }
    if (!(version < suggested && seen < suggested)) {
        return;
    }
    // Recorded before the popup is created, so the suggestion counts as seen even if creation
    // fails.
    user->setSuggestUpdateVersionCode(suggested);
    const std::string content = reply.suggestContent.value_or("");
    const std::string shown =
        content.empty()
            ? std::string()
            : TextManager::getInstance()->getTextByJson(JsonHelper::parseStringToJson(content));
    if (auto* popup = BoardManager::createSuggestUpdatePopup()) {
        popup->initValue(shown);
        popup->attach(this, kPopupZ);
    }
}

void LobbyScene::onMailbox(const MessageDocument& document) {
    const auto reply = decodeMessage<MailboxReply>(document);
    // An open mailbox is refilled in place, so a repeated reply does not stack a second one.
    auto* popup = dynamic_cast<MailboxPopup*>(getChildByTag(MAILBOX_POPUP));
    if (popup == nullptr) {
        popup = BoardManager::createMailboxPopup();
        if (popup) {
            popup->attach(this, kPopupZ);
        }
    }
    if (popup) {
        popup->initValue(reply.mails.value_or(std::vector<MailEntry>{}), this);
    }
    // Kept even when no popup could be created. A reply without the list stores the JSON word
    // null, so the field still holds valid JSON.
    _mailboxData = reply.mailsText.value_or("null");
}

void LobbyScene::onClaimMailboxReward(const MessageDocument& document) {
    const auto reply = decodeMessage<ClaimMailboxRewardReply>(document);
    const std::string type = reply.mailboxType;
    const std::string id = reply.mailboxId;
    const double bonus = reply.bonusMoney;
    // Other mail types and empty bonuses bring no popup and no log, but the mail list text below
    // is still updated.
    if (type == "reward" && bonus > 0) {
        if (auto* popup = BoardManager::createRewardPopup()) {
            popup->attach(this, kPopupZ);
            popup->setContent(text(text_id::kRewardReceived));
            popup->setRewardContent(GameUtils::MoneyFormat(bonus, "+"));
            // The type and id are copied into the callback because the reply no longer exists when
            // the player claims.
            popup->setClaimRewardCallback([this, type, id] {
                MessageSender::requestUserData();
                // Looked up again at the claim, since the mailbox may have been closed while the
                // reward popup was open.
                auto* mailbox = dynamic_cast<MailboxPopup*>(getChildByTag(MAILBOX_POPUP));
                if (mailbox && mailbox->getParent() == this) {
                    mailbox->removeMailboxItems({{type, id}});
                }
            });
        }
        Firebase::logClaimMailboxReward(id, bonus);
    }
    _mailboxData = reply.mailsText.value_or("null");
}
