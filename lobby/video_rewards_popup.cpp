/*
 * Builds the reward ladder from a server document, follows the claim and skip replies for its
 * current step, and animates the collecting of a reward. init binds the layout, detaches the two
 * row templates and subscribes to the replies; setData then clones the templates into rows and
 * starts the reset countdown. A successful claim is copied into _claimDocument and sets _isBusy,
 * then either a reward popup or the gift box sequence runs. Both end by counting the money up,
 * rebuilding the ladder from that copy and clearing _isBusy, which until then blocks the close
 * button and the back key.
 */
#include "lobby/video_rewards_popup.h"

#include <vector>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/my_actions_manager.h"
#include "client/reward_popup.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/host/call_to_other_language.h"
#include "core/host/firebase.h"
#include "core/host/remote_config.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/event.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"
#include "lobby/reward_item.h"
#include "protocol/catalogue.h"
#include "protocol/message_sender.h"
#include "protocol/server_messages.h"

namespace {

// Counts the label up to the balance UserData holds at the time of the call, working the start
// back from it: a balance of 1500 with a bonus of 200 counts from 1300 to 1500. A null label, or
// one that is not a bitmap font text, is left as it is.
void countMoney(eng::Node* label, double bonus) {
    auto* font = dynamic_cast<eng::ui::TextBMFont*>(label);
    if (font == nullptr) {
        return;
    }
    const double money = UserData::getInstance()->getMoney();
    MyActionsManager::getInstance()->createActionMoneyChange(font, 1.0f, 100, money - bonus, money,
                                                             "", "");
}

}  // namespace

VideoRewardsPopup::VideoRewardsPopup() {
    // Players leave through the close button or the back key, and both check _isBusy first.
    closeOnTouchOutside = false;
}

VideoRewardsPopup::~VideoRewardsPopup() {
    // Subscribed from init: a ladder freed without ever leaving a screen must not stay on the bus.
    MessageHandler::unregisterHandleMessage(this);
    // Balances the retain in initScreen; the templates hang in no tree that would release them.
    eng::safeRelease(_itemTemplate);
    eng::safeRelease(_lotteryTemplate);
}

bool VideoRewardsPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    // The widgets are bound before the handlers are registered, so a reply finds the list and
    // labels in place.
    initScreen();
    // Rows are tagged from 0, so -1 matches none and replies arriving before the first setData are
    // dropped.
    _currentStep = -1;
    _rewardLevel = 0;
    _lotteryCallback = nullptr;
    _isBusy = false;
    const auto replies = [this](MessageID id, const MessageDocument& reply) {
        onServerResponse(id, reply);
    };
    MessageHandler* bus = MessageHandler::getInstance();
    // The popup itself is the key of each registration, which lets onExit and the destructor
    // remove them all with one call. The handler captures this, so it must be off the bus before
    // the popup is freed.
    for (MessageID id : messagesHeardBy(kVideoRewardsPopup)) {
        bus->registerHandleMessage(this, id, replies);
    }
    return true;
}

const eng::ui::WidgetTable<VideoRewardsPopup>& VideoRewardsPopup::widgetTable() {
    using Self = VideoRewardsPopup;
    // Built once, on the first call, and shared by later popups. The step template is listed
    // twice: once for the panel that gets cloned, and once with RewardItem's own table for the
    // widgets inside it, whose background gives setData the row width.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root", true}},
        {{"//PanelRewardInfo", &Self::_panelRewardInfo},
         {"//PanelRewardInfo//PanelContent", &Self::_panelContent},
         {"//PanelRewardInfo//ButtonClose", &Self::_buttonClose},
         {kItemTemplate, &Self::_itemTemplate},
         {kItemTemplate, &Self::_itemTemplateWidgets, RewardItem::widgetTable()},
         {kLotteryTemplate, &Self::_lotteryTemplate},
         {"//PanelMoney", &Self::_panelMoney},
         {"//PanelMoney//TextBMMoneyUser", &Self::_textMoneyUser},
         {"//PanelRewardInfo//PanelContent//ListViewContent", &Self::_listView},
         {{"//PanelRewardInfo//LabelNotice1", "//PanelRewardInfo//LabelNotice2",
           "//PanelRewardInfo//LabelNotice3", "//PanelRewardInfo//LabelNotice4",
           "//PanelRewardInfo//LabelNotice5", "//PanelRewardInfo//LabelNotice6"},
          &Self::_labelNotices},
         {"//PanelRewardInfo//PanelResetInfo", &Self::_panelResetInfo},
         {"//PanelRewardInfo//PanelResetInfo//LabelResetNotice", &Self::_labelResetNotice},
         {"//PanelRewardInfo//PanelResetInfo//LabelResetCountdown", &Self::_labelResetCountdown},
         {"//PanelLotteryAnim", &Self::_panelLotteryAnim},
         {"//PanelLotteryAnim//ImageBox", &Self::_imageBox},
         {"//PanelLotteryAnim//PanelReward", &Self::_panelReward},
         {"//PanelLotteryAnim//ImageBackground", &Self::_lotteryBackground},
         {"//PanelLotteryAnim//LabelValue", &Self::_labelValue},
         {"//PanelLotteryAnim//ButtonOpen", &Self::_buttonOpen},
         {"//PanelLotteryAnim//LabelText", &Self::_lotteryText},
         {"//PanelEventBackground", &Self::_panelEventBackground}});
    return table;
}

// Loads and centres the layout, binds the widgets, then puts them in their starting state. The
// order matters: whatever follows the binding works on the bound members.
void VideoRewardsPopup::initScreen() {
    setColor(eng::Color4B(0, 0, 0, 255));
    _root = eng::ui::LayoutLoader::loadRoot(kLayout).root;
    content = _root;
    if (_root) {
        _root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        _root->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(_root, 300);
        _root->setCascadeOpacityEnabled(true);
    }
    // With cascading on here and on the root, the fades in open and close reach the widgets and
    // not just the popup node.
    setCascadeOpacityEnabled(true);
    eng::ui::Helper::doLayout(this);

    // Must come before the templates are detached below, since their paths run through the panel
    // they hang in.
    widgetTable().bind(*this, _root);
    if (_panelContent) {
        // Shrinks the content on layouts narrower than 960 and never enlarges it: a width of 720
        // gives a scale of 0.75, a width of 1200 gives 1.
        const float width = _root->getContentSize().width;
        _panelContent->setScale(width < 960.0f ? width / 960.0f : 1.0f);
    }
    if (auto* close = dynamic_cast<eng::ui::Button*>(_buttonClose)) {
        close->setPressedActionEnabled(true);
    }
    BoardWidgets::onClick(_buttonClose, [this](eng::Ref* sender) { onButtonClick(sender); });
    for (eng::ui::Layout* kept : {_itemTemplate, _lotteryTemplate}) {
        if (kept) {
            // Retained before the removal, which drops the parent's reference and could otherwise
            // free the template. setData clones from these for as long as the popup lives.
            kept->retain();
            kept->removeFromParentAndCleanup(false);
        }
    }
    BoardWidgets::setText(_textMoneyUser,
                          GameUtils::MoneyFormat(UserData::getInstance()->getMoney(), ""));
    BoardWidgets::onClick(_buttonOpen, [this](eng::Ref* sender) { onButtonClick(sender); });

    if (_listView) {
        _listView->setGravity(eng::ui::ListView::Gravity::CENTER_HORIZONTAL);
        _listView->setMagneticType(eng::ui::ListView::MagneticType::BOTH_END);
        _listView->setMagneticAllowedOutOfBoundary(false);
        _listView->setItemsMargin(10.0f);
        _listView->setScrollBarEnabled(false);
    }
    BoardWidgets::setVisible(_panelLotteryAnim, false);
    // Hides the labels at index 2 to 5; showNotices picks the right set once setData knows whether
    // the ladder is enabled.
    for (int i = 2; i < 6; ++i) {
        BoardWidgets::setVisible(_labelNotices[i], false);
    }
    BoardWidgets::setVisible(_panelResetInfo, false);
    changeLanguage(TextManager::getInstance()->getLanguageType());
    checkAndEnableEventDecorLayer();
}

void VideoRewardsPopup::changeLanguage(Language) {
    // The six notices use consecutive text ids, label i taking kLadderNoticeFirst + i, so those
    // ids must stay together and in order.
    for (int i = 0; i < 6; ++i) {
        BoardWidgets::setText(_labelNotices[i], text(text_id::kLadderNoticeFirst + i));
    }
    BoardWidgets::setText(_labelResetNotice, text(text_id::kResetsIn));
    // Left blank here; the next tick writes the remaining time.
    BoardWidgets::setText(_labelResetCountdown, "");
    BoardWidgets::setText(_lotteryText, text(text_id::kOpenBox));
}

void VideoRewardsPopup::checkAndEnableEventDecorLayer() {
    const bool on = UserData::getInstance()->isEventDecorEnabled();
    BoardWidgets::setVisible(_panelEventBackground, on);
    if (_root == nullptr) {
        return;
    }
    // Stops the running timeline by its tag first, so that a repeated call neither stacks a second
    // one nor leaves one playing when the decoration is off.
    _root->stopActionByTag(kDecorationTag);
    if (!on) {
        return;
    }
    if (eng::ui::ActionTimeline* timeline = eng::ui::LayoutLoader::createTimeline(kLayout)) {
        timeline->setTag(kDecorationTag);
        _root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}

// Switches between two sets: an enabled ladder shows labels 0, 1, 4 and 5 with the reset panel, a
// disabled one shows labels 2 and 3 instead.
void VideoRewardsPopup::showNotices(bool on) {
    BoardWidgets::setVisible(_itemTemplate, on);
    BoardWidgets::setVisible(_lotteryTemplate, on);
    for (int i : {0, 1, 4, 5}) {
        BoardWidgets::setVisible(_labelNotices[i], on);
    }
    BoardWidgets::setVisible(_panelResetInfo, on);
    BoardWidgets::setVisible(_labelNotices[2], !on);
    BoardWidgets::setVisible(_labelNotices[3], !on);
}

// Replaces the whole ladder rather than updating rows, so row pointers obtained earlier must not
// be used after this call. A disabled ladder ends with an empty list and no tick, and the step,
// level and reset time keep their previous values.
void VideoRewardsPopup::setData(const MessageDocument& info, bool firstShow) {
    // The ladder's members of reply 49 or of a claim (51), read from among the reply's own.
    const auto ladder = decodeEntry<VideoRewardInfo>(info);
    // Stopped before the early return below, so a disabled ladder is not left with a running
    // countdown.
    unschedule(kTickKey);
    if (_listView) {
        _listView->removeAllItems();
    }
    const bool on = ladder.enable;
    showNotices(on);
    if (!on) {
        return;
    }
    const int currentStep = ladder.currentStep;
    const double countDown = ladder.countDown;
    const bool skippable = ladder.skippable;
    const double resetAt = ladder.videoRewardResetAt;
    const int rewardLevel = ladder.rewardLevel;
    const std::vector<double>& rewards = ladder.data;

    const float width = BoardWidgets::sizeOf(_itemTemplateWidgets._imageBackground).width;
    const eng::Size before = _listView ? _listView->getInnerContainerSize() : eng::Size();
    const int count = static_cast<int>(rewards.size());
    for (int i = 0; i < count && _listView; ++i) {
        // The last reward is the lottery step: with seven rewards, indexes 0 to 5 clone the step
        // template and 6 the lottery one. A single reward gives just the lottery row.
        eng::ui::Layout* source = i == count - 1 ? _lotteryTemplate : _itemTemplate;
        auto* clone = source ? dynamic_cast<eng::ui::Layout*>(source->clone()) : nullptr;
        if (clone == nullptr) {
            // A step that cannot be cloned is left out; the others keep their own index as tag, so
            // getRow still finds them.
            continue;
        }
        RewardItem* row = RewardItem::createRewardItem(this, clone);
        if (row == nullptr) {
            continue;
        }
        // The server sends one skippable flag for the ladder, and it is passed on as true to the
        // current step alone.
        row->setData(rewards[static_cast<std::size_t>(i)], i, currentStep, countDown,
                     skippable && i == currentStep, i == count - 1);
        // The tag is the step's index and is what getRow searches for.
        row->setTag(i);
        _listView->pushBackCustomItem(row);
    }
    if (_listView) {
        _listView->doLayout();
        if (before.width > 5.0f * width) {
            // Room for five rows and the four margins of 10 between them: rows 150 wide give 5 *
            // 150 + 40 = 790.
            _listView->setContentSize(eng::Size(5.0f * width + 40.0f, before.height));
        }
    }
    _resetAt = resetAt;
    _currentStep = currentStep;
    _rewardLevel = rewardLevel;
    // Called directly so the label is right at once instead of after the first second. This comes
    // after _resetAt is set, which tick reads. If the reset time has already passed, the schedule
    // below still starts and its first tick ends it.
    tick(0.0f);
    schedule([this](float dt) { tick(dt); }, 1.0f, kTickKey);
    if (firstShow) {
        playInfoListAppearAnimation(0.3f, 0.05f);
    }
}

// Searches by tag and not by list position, as the two differ when a row was skipped in setData.
// Returns null for a step without a row, including before the first setData and while the ladder
// is disabled.
RewardItem* VideoRewardsPopup::getRow(int step) const {
    if (_listView == nullptr) {
        return nullptr;
    }
    for (eng::ui::Widget* item : _listView->getItems()) {
        if (item->getTag() == step) {
            if (auto* row = dynamic_cast<RewardItem*>(item)) {
                return row;
            }
        }
    }
    return nullptr;
}

void VideoRewardsPopup::tick(float) {
    // Worked out from the clock on each call instead of counting down, so late or missed ticks add
    // no drift.
    double left = _resetAt - static_cast<double>(GameUtils::getCurrentTime());
    if (left < 0.0) {
        left = 0.0;
    }
    BoardWidgets::setText(_labelResetCountdown, GameUtils::getTimeTextFromNumber(left, "", ""));
    // Turns red below 1800 left: exactly 1800 is still grey, 1799 is red. At zero the tick
    // unschedules itself and the label stays at zero.
    BoardWidgets::setColor(_labelResetCountdown,
                           left >= 1800.0 ? eng::Color3B(229, 229, 229) : eng::Color3B(255, 0, 0));
    if (left <= 0.0) {
        unschedule(kTickKey);
    }
}

// Applies a reply to the row of the current step; without such a row the reply is ignored. A skip
// reply can lead to a claim request, and a successful claim reply starts the collecting.
void VideoRewardsPopup::onServerResponse(MessageID id, const MessageDocument& reply) {
    RewardItem* row = getRow(_currentStep);
    if (row == nullptr) {
        return;
    }
    if (id == RESPONSE_VIDEO_REWARD_SKIP) {
        const auto skipped = decodeMessage<VideoRewardSkipReply>(reply);
        // Done for every skip reply, whatever countdown it carries, so the player can tap the
        // video button again.
        row->setButtonVideoEnable(true);
        const double countDown = skipped.countDown;
        if (countDown - static_cast<double>(GameUtils::getCurrentTime()) == 0.0) {
            MessageSender::requestVideoRewardClaim(true);
        }
        return;
    }
    if (id != RESPONSE_VIDEO_REWARD_CLAIM) {
        return;
    }
    const auto claim = decodeMessage<VideoRewardClaimReply>(reply);
    // Enabled before the result is checked, so a refused claim can be tried again.
    row->setButtonClaimEnable(true);
    if (!claim.result) {
        return;
    }
    // The step is won: its countdown ends and both buttons go, so it cannot be claimed again while
    // the reward is collected. setData later replaces the row.
    row->stopTick();
    row->setButtonVideoVisible(false);
    row->setButtonClaimVisible(false);
    const double bonus = claim.bonusMoney.value_or(0.0);
    // The reward is collected in a later callback, after this reply's handler has returned, so the
    // document is copied into a member that outlives the call.
    _claimDocument = JsonHelper::copyDocument(reply);
    const bool lottery = claim.isLottery.value_or(false);
    const bool skip = claim.isSkipWaitingPhase.value_or(false);
    MessageSender::requestUserData();
    // From here the close button and the back key do nothing. Each way of collecting below must
    // clear the flag, or the player could not leave the popup.
    _isBusy = true;
    if (lottery) {
        // The callback waits until the gift box sequence has ended, which needs the player to tap
        // the open button.
        playLotteryShowAnimation(bonus, [this, bonus] {
            countMoney(_textMoneyUser, bonus);
            setData(_claimDocument, false);
            _isBusy = false;
            SoundManager::playSoundEffect(SoundEvent::RECEIVE_MONEY, false, 1.0f);
        });
    } else if (RewardPopup* popup = BoardManager::createRewardPopup()) {
        popup->attach(this, 300);
        popup->setContent(text(text_id::kLadderReward));
        popup->setRewardContent(GameUtils::MoneyFormat(bonus, "+"));
        popup->setClaimRewardCallback([this, skip] { collectReward(skip); });
    } else {
        collectReward(skip);  // no popup to collect from: collect at once
    }
    Firebase::logClaimTimeBonus(_currentStep, bonus, skip, _rewardLevel);
    if (UserData::getInstance()->isEnableLocalNotification()) {
        MessageSender::requestLocalNotificationData();
    }
}

void VideoRewardsPopup::collectReward(bool skipped) {
    countMoney(_textMoneyUser,
               decodeMessage<VideoRewardClaimReply>(_claimDocument).bonusMoney.value_or(0.0));
    // The claim reply carries the ladder's new state as well as the bonus, so the same document
    // rebuilds the rows.
    setData(_claimDocument, false);
    _isBusy = false;
    // A claim that skipped the wait goes straight to the network check. Otherwise an interstitial
    // may follow after 1 second, and the network check 0.5 seconds later.
    if (skipped) {
        checkToRemindUserTurnOnNetwork();
        return;
    }
    eng::Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    // On the scene, so the steps run even when the popup has been closed by then.
    parent->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.0f), eng::CallFunc::create([] {
             if (RemoteConfig::getBoolean("function_ads_show_get_rewards_enable", true)) {
                 AdsManager::getInstance()->showInterferingAds(
                     UserData::getInstance()->isEnableInterferingAds(), false, "getmoneytimebonus");
             }
         }),
         eng::DelayTime::create(0.5f),
         eng::CallFunc::create([] { VideoRewardsPopup::checkToRemindUserTurnOnNetwork(); })}));
}

void VideoRewardsPopup::checkToRemindUserTurnOnNetwork() {
    if (!CallToOtherLanguage::checkInternet()) {
        CallToOtherLanguage::showAlert(text(text_id::kNoInternetForVideo).c_str());
        AdsManager::getInstance()->scheduleFetchVideo();
    }
}

void VideoRewardsPopup::onButtonClick(eng::Ref* sender) {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (sender == nullptr) {
        return;
    }
    if (sender == _buttonClose) {
        // While a reward is being collected the tap still clicks but does not close.
        if (!_isBusy) {
            closeByUser();
        }
    } else if (sender == _buttonOpen) {
        playLotteryOpenAnimation();
    }
}

// The shared way out for the close button and the back key: starts the fade, sends the request and
// ends the reset countdown.
void VideoRewardsPopup::closeByUser() {
    close(false);
    MessageSender::requestVideoRewardEnable();
    unschedule(kTickKey);
}

void VideoRewardsPopup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    // The state check ignores further presses while the closing fade runs. The event is stopped in
    // either case, so a back press that closes nothing does not travel on to other listeners.
    if (closeOnBackKey && state == State::OPEN && !_isBusy) {
        closeByUser();
    }
    event->stopPropagation();
}

void VideoRewardsPopup::onEnter() {
    InterfacePopupBoard::onEnter();
    // Ads are fetched as soon as the popup appears, ahead of the tap that needs them; offline, the
    // player gets the alert instead.
    if (CallToOtherLanguage::checkInternet()) {
        AdsManager::getInstance()->loadInterstitialAds();
        AdsManager::getInstance()->fetchRewardedAds();
    } else {
        checkToRemindUserTurnOnNetwork();
    }
}

void VideoRewardsPopup::onExit() {
    InterfacePopupBoard::onExit();
    // Registration happens in init, not in onEnter, so once the popup has left the screen it hears
    // no further replies.
    MessageHandler::unregisterHandleMessage(this);
}

// Fully visible after 0.3 seconds: a wait of 0.1 and a fade of 0.2. The state is OPEN at once, so
// the popup can already be closed during the fade.
void VideoRewardsPopup::open() {
    setOpacity(0);
    eng::Action* show =
        eng::Sequence::create({eng::DelayTime::create(0.1f), eng::FadeTo::create(0.2f, 255)});
    show->setTag(kOpenActionTag);
    runAction(show);
    state = State::OPEN;
}

// Immediate closing works in whatever state the popup is and removes it on the spot. Otherwise it
// must be OPEN, and it is removed after a 0.1 second wait and a 0.1 second fade.
void VideoRewardsPopup::close(bool immediately) {
    if (immediately) {
        state = State::CLOSED;
        if (_root) {
            _root->stopAllActions();
        }
        removeFromParent();
        return;
    }
    if (state != State::OPEN) {
        return;
    }
    // Set before the fade and not at its end, so a second close in the meantime returns at the
    // check above.
    state = State::CLOSED;
    if (_root == nullptr) {
        removeFromParent();
        return;
    }
    // Ends the looping decoration as well; it must precede the fade, which runs on the same node
    // and would be stopped too.
    _root->stopAllActions();
    _root->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::FadeOut::create(0.1f), eng::CallFunc::create([this] {
             state = State::CLOSED;
             removeFromParent();  // last: it may end the popup
         })}));
}

// Fades the rows in one after another: row i starts at firstDelay + i * stepDelay, so with 0.3 and
// 0.05 row 4 starts at 0.5 seconds.
void VideoRewardsPopup::playInfoListAppearAnimation(float firstDelay, float stepDelay) {
    if (_listView == nullptr) {
        return;
    }
    const std::vector<eng::ui::Widget*> rows = _listView->getItems();
    eng::ui::ListView* list = _listView;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        eng::ui::Widget* row = rows[i];
        row->setOpacity(0);
        list->doLayout();
        row->runAction(eng::Sequence::create(
            {eng::DelayTime::create(static_cast<float>(i) * stepDelay + firstDelay),
             eng::FadeIn::create(0.1f), eng::CallFunc::create([list] { list->doLayout(); })}));
    }
}

eng::Action* VideoRewardsPopup::createShowAction(float delay) {
    return eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeTo::create(0.2f, 255)});
}

// Sets the stage with the prize and button hidden, swaps the info panel for the lottery panel and
// drops the gift box in. The sequence then rests until the open button is tapped; done is kept for
// onLotteryRevealEnded.
void VideoRewardsPopup::playLotteryShowAnimation(double prize, const std::function<void()>& done) {
    _lotteryCallback = done;
    BoardWidgets::setVisible(_buttonOpen, false);
    BoardWidgets::setFrame(_imageBox, "ui/ImagesCommon/gift_box.png");
    BoardWidgets::setOpacity(_imageBox, 0);
    BoardWidgets::setOpacity(_panelReward, 0);
    BoardWidgets::setVisible(_panelReward, false);
    BoardWidgets::setText(_labelValue, GameUtils::MoneyFormat(prize, "+"));
    BoardWidgets::setOpacity(_labelValue, 0);
    if (_lotteryBackground) {
        // Sized after the prize text is set, because the width follows the label: a label 120 wide
        // gives a background of 240, with the height unchanged.
        BoardWidgets::resize(_lotteryBackground,
                             eng::Size(2.0f * BoardWidgets::sizeOf(_labelValue).width,
                                       _lotteryBackground->getContentSize().height));
    }
    BoardWidgets::setVisible(_panelRewardInfo, true);
    BoardWidgets::setOpacity(_panelLotteryAnim, 255);
    // Stays hidden until the info panel has faded out, 0.25 seconds later, so the two never
    // overlap.
    BoardWidgets::setVisible(_panelLotteryAnim, false);
    if (_panelRewardInfo) {
        eng::Node* info = _panelRewardInfo;
        eng::Node* lottery = _panelLotteryAnim;
        _panelRewardInfo->runAction(eng::Sequence::create(
            {eng::FadeOut::create(0.25f), eng::CallFunc::create([info, lottery] {
                 info->setVisible(false);
                 BoardWidgets::setVisible(lottery, true);
             })}));
    }
    if (_imageBox == nullptr) {
        return;
    }
    const eng::Vec2 p = _imageBox->getPosition();
    const float sx = _imageBox->getScaleX();
    const float sy = _imageBox->getScaleY();
    // Starts the box high above its place, which was saved first as the target of the drop: y 100
    // starts at 550 and bounces back to 100.
    _imageBox->setPosition(p.x, p.y * 5.5f);
    _imageBox->runAction(
        eng::Spawn::create({eng::FadeTo::create(0.25f, 255),
                            eng::EaseBounceOut::create(eng::MoveTo::create(0.75f, p))}));
    eng::Node* box = _imageBox;
    eng::ui::Widget* button = _buttonOpen;
    // Runs alongside the drop: squashing starts at 0.5 seconds and ends at 0.75, the moment the
    // drop ends.
    _imageBox->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.1f, sx * 0.75f, sy * 1.25f),
         eng::ScaleTo::create(0.1f, sx * 1.25f, sy * 0.75f), eng::ScaleTo::create(0.05f, sx, sy),
         eng::CallFunc::create([box, button] {
             if (button) {
                 button->setOpacity(0);
                 // Disabled until its short fade-in is over, so the box cannot be opened before
                 // the button is fully shown.
                 button->setEnabled(false);
                 button->setVisible(true);
                 button->runAction(eng::Sequence::create(
                     {eng::FadeIn::create(0.1f),
                      eng::CallFunc::create([button] { button->setEnabled(true); })}));
             }
             const float px = box->getScaleX();
             const float py = box->getScaleY();
             eng::Action* pulse = eng::RepeatForever::create(
                 eng::Sequence::create({eng::ScaleTo::create(0.5f, px * 1.1f, py * 0.9f),
                                        eng::ScaleTo::create(0.5f, px * 0.9f, py * 1.1f)}));
             // The pulse repeats without end; the tag is how playLotteryOpenAnimation stops it.
             pulse->setTag(kBoxPulseTag);
             box->runAction(pulse);
         })}));
}

void VideoRewardsPopup::playLotteryOpenAnimation() {
    // Hidden at the first tap, so the opening cannot be started twice.
    BoardWidgets::setVisible(_buttonOpen, false);
    if (_imageBox) {
        _imageBox->stopActionByTag(kBoxPulseTag);
        const float s = _imageBox->getScaleX();
        // Three shakes of 0.4 seconds, then 0.5 and 0.1 of stretching, bring the box open at 1.8
        // seconds. The panel's own sequence below starts fading at 5 seconds and ends the reveal
        // at 5.5.
        _imageBox->runAction(eng::Sequence::create(
            {eng::Repeat::create(
                 eng::Sequence::create({eng::ScaleTo::create(0.25f, s * 1.25f, s * 0.75f),
                                        eng::ScaleTo::create(0.15f, s * 0.75f, s * 1.25f)}),
                 3),
             eng::ScaleTo::create(0.5f, s * 2.25f, s * 0.5f),
             eng::ScaleTo::create(0.1f, s * 0.5f, s * 2.25f),
             eng::CallFunc::create([this] { onLotteryBoxOpened(); }),
             eng::ScaleTo::create(0.1f, s * 1.25f, s * 0.75f),
             eng::ScaleTo::create(0.1f, s * 0.75f, s * 1.25f), eng::ScaleTo::create(0.1f, s, s)}));
    }
    if (_panelLotteryAnim) {
        _panelLotteryAnim->runAction(
            eng::Sequence::create({eng::DelayTime::create(5.0f), eng::FadeOut::create(0.5f),
                                   eng::CallFunc::create([this] { onLotteryRevealEnded(); })}));
    } else {
        // Without the panel there is no fade to wait for, but the callback must still run, as it
        // clears _isBusy.
        onLotteryRevealEnded();
    }
}

// Swaps in the open box and lets the reward panel grow out of it to its own place. Scale and
// position are saved before being overwritten, as they are the targets of the animation.
void VideoRewardsPopup::onLotteryBoxOpened() {
    BoardWidgets::setFrame(_imageBox, "ui/ImagesCommon/gift_box_open.png");
    if (_panelReward && _imageBox) {
        const float k = _panelReward->getScale();
        const eng::Vec2 q = _panelReward->getPosition();
        eng::Vec2 start = _imageBox->getPosition();
        if (_panelReward->getParent() && _imageBox->getParent() &&
            _panelReward->getParent() != _imageBox->getParent()) {
            // Positions are relative to the parent, so with different parents the box's position
            // goes through world space to become a start point in the reward panel's parent.
            start = _panelReward->getParent()->convertToNodeSpace(
                _imageBox->getParent()->convertToWorldSpace(start));
        }
        _panelReward->setPosition(start);
        _panelReward->setScale(0.0f);
        _panelReward->setVisible(true);
        _panelReward->runAction(eng::Spawn::create(
            {eng::FadeTo::create(0.5f, 255), eng::EaseSineIn::create(eng::MoveTo::create(0.5f, q)),
             eng::EaseSineIn::create(eng::ScaleTo::create(0.5f, k))}));
    }
    if (_labelValue) {
        const float m = _labelValue->getScale();
        // Starts at double size and, after the 0.5 seconds the reward panel needs to arrive,
        // springs back to its normal scale while fading in.
        _labelValue->setScale(2.0f * m);
        _labelValue->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.5f),
             eng::Spawn::create({eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, m)),
                                 eng::FadeTo::create(0.1f, 255)})}));
    }
    SoundManager::playSoundEffect(SoundEvent::LOTTERY_OPEN, false, 1.0f);
}

void VideoRewardsPopup::onLotteryRevealEnded() {
    if (_panelRewardInfo) {
        // Made transparent before it is shown, so that it fades in below instead of appearing at
        // full strength.
        _panelRewardInfo->setOpacity(0);
        _panelRewardInfo->setVisible(true);
    }
    BoardWidgets::setVisible(_panelLotteryAnim, false);
    if (_panelRewardInfo) {
        _panelRewardInfo->runAction(eng::FadeIn::create(0.5f));
    }
    if (_lotteryCallback) {
        // Runs a copy, so the function being executed survives even if the callback leads to
        // _lotteryCallback being assigned anew.
        const std::function<void()> callback = _lotteryCallback;
        callback();
    }
}
