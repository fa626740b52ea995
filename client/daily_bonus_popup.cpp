/*
 * Binds the bonus popup to its layout, fills in the amounts and drives its entrance, receive step
 * and exit with timed actions. The expected order is create(), setContent() and then show().
 * Lifting the finger from the receive button schedules receive(), which hands the stored amounts
 * to the callback and ends in hide(). The entrance scales the popup node itself, while the exit
 * scales its content, and the removal is the last step of that exit.
 */
#include "client/daily_bonus_popup.h"

#include <cstdio>

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/media/media_log.h"
#include "engine/ui/action_timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"

DailyBonusPopup* DailyBonusPopup::create() {
    return eng::createNode<DailyBonusPopup>();
}

DailyBonusPopup::DailyBonusPopup() {
    closeOnBackKey = false;
    closeOnTouchOutside = false;
}

DailyBonusPopup::~DailyBonusPopup() = default;

bool DailyBonusPopup::init() {
    if (!InterfacePopupBoard::init()) {
        return false;
    }
    initScreen();
    // initScreen() returns nothing, so a null content is the sign that the layout failed to load;
    // it is turned into a failed init() here.
    if (content == nullptr) {
        eng::logMedia("daily bonus popup not opened: its layout could not be loaded");
        return false;
    }
    return true;
}

const eng::ui::WidgetTable<DailyBonusPopup>& DailyBonusPopup::widgetTable() {
    using Self = DailyBonusPopup;
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root", true}}, {{"//text_money", &Self::textMoney_},
                                     {"//text_next_money", &Self::textNextMoney_},
                                     {"//daily_bonus_title", &Self::title_},
                                     {"//panel_button", &Self::panelButton_},
                                     {"//PanelEventBackground", &Self::panelEventBackground_},
                                     {"//ButtonReceive", &Self::buttonReceive_}});
    return table;
}

void DailyBonusPopup::initScreen() {
    initContentFromLayout(widgetTable(), ContentPlacement::CENTRE, kZOrder);
    checkAndEnableEventDecorLayer();
    changeLanguage(TextManager::getInstance()->getLanguageType());
    if (buttonReceive_) {
        // The click sounds when the finger goes down, while the receive step starts only when it
        // is lifted.
        buttonReceive_->addTouchEventListener([this](eng::Ref*,
                                                     eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::BEGAN) {
                SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
            } else if (type == eng::ui::Widget::TouchEventType::ENDED && !receiving_) {
                // Nothing sets this back to false, so one popup pays out its callback at most
                // once, however often the button is tapped.
                receiving_ = true;
                // Two waits of 0.2 s put receive() 0.4 s after the finger is lifted.
                runAction(eng::Sequence::create({eng::DelayTime::create(kReceiveWait),
                                                 eng::DelayTime::create(kReceiveWait),
                                                 eng::CallFunc::create([this] { receive(); })}));
            }
        });
    }
}

void DailyBonusPopup::checkAndEnableEventDecorLayer() {
    const bool enabled = UserData::getInstance()->isEventDecorEnabled();
    if (panelEventBackground_) {
        panelEventBackground_->setVisible(enabled);
    }
    if (content == nullptr) {
        return;
    }
    // This method runs from initScreen() and again from show(). Stopping the tagged timeline first
    // keeps two of them from running at once, and also leaves none running when the event is off.
    content->stopActionByTag(kDecorationTag);
    if (enabled) {
        if (eng::ui::ActionTimeline* timeline = eng::ui::LayoutLoader::createTimeline(kLayout)) {
            timeline->setTag(kDecorationTag);
            content->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    }
}

void DailyBonusPopup::changeLanguage(Language language) {
    if (title_ == nullptr) {
        return;
    }
    // For a language other than these two the title keeps the picture it already has.
    if (language == Language::ENGLISH) {
        title_->loadTexture(kTitleEnglish, eng::ui::TextureResType::PLIST);
    } else if (language == Language::VIETNAMESE) {
        title_->loadTexture(kTitleVietnamese, eng::ui::TextureResType::PLIST);
    }
}

// Only the bonus and tomorrow's bonus are displayed; money is merely stored for the callback. Call
// it before the button can be pressed, because receive() passes on whatever is stored at that
// moment.
void DailyBonusPopup::setContent(double money, double bonus, double nextBonus,
                                 const ReceiveCallback& callback) {
    money_ = money;
    bonus_ = bonus;
    if (textMoney_) {
        textMoney_->setString(GameUtils::MoneyFormat(bonus, "+"));
    }
    if (textNextMoney_) {
        const std::string next = GameUtils::MoneyFormat(nextBonus, "+");
        const std::string tomorrow = text(text_id::kTomorrow);
        textNextMoney_->setString(tomorrow + " " + next);
    }
    callback_ = callback;
}

eng::FiniteTimeAction* DailyBonusPopup::createShowAction(float delay) {
    return eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::EaseBackOut::create(eng::ScaleTo::create(kScaleSeconds, 1.0f))});
}

eng::FiniteTimeAction* DailyBonusPopup::createHideAction(float delay) {
    return eng::Sequence::create(
        {eng::DelayTime::create(delay),
         eng::EaseBackIn::create(eng::ScaleTo::create(kScaleSeconds, 0.0f))});
}

void DailyBonusPopup::show(eng::Node* parent) {
    attach(parent, kZOrder);
    // Entering ran the base's opening, which stops every action of the content: the decoration's
    // timeline starts again.
    checkAndEnableEventDecorLayer();
    // The popup, the button panel and the title are each set to 0 and grow separately. The two
    // inner parts are children of the popup's tree, so their delays start no earlier than the end
    // of the popup's own growth; otherwise both scales would multiply.
    setScale(0.0f);
    if (panelButton_) {
        panelButton_->setScale(0.0f);
        panelButton_->runAction(createShowAction(kButtonDelay));
    }
    if (title_) {
        title_->setScale(0.0f);
        title_->runAction(createShowAction(kTitleDelay));
    }
    runAction(createShowAction(kPopupDelay));
    // The sound comes at 1.0 s, the moment the title begins to grow.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kOpenSoundDelay), eng::CallFunc::create([] {
             SoundManager::playSoundEffect(SoundEvent::DAILY_BONUS_OPEN, false, 1.0f);
         })}));
}

void DailyBonusPopup::receive() {
    if (callback_) {
        retain();  // the owner may take the popup away from its callback
        autorelease();
        // The callback runs from a local copy, so a call to setContent() from inside it cannot
        // destroy the function being executed.
        const ReceiveCallback callback = callback_;
        callback(money_, bonus_);
        SoundManager::playSoundEffect(SoundEvent::RECEIVE_MONEY, false, 1.0f);
    }
    // The popup closes even when no callback was given.
    hide();
}

void DailyBonusPopup::hide() {
    // Without content there is nothing to shrink, so the popup goes at once.
    if (content == nullptr) {
        removeFromParent();
        return;
    }
    // The removal may destroy the popup, so it comes last, after the 0.25 s shrink.
    content->runAction(eng::Sequence::create(
        {createHideAction(0.0f), eng::CallFunc::create([this] { removeFromParent(); })}));
}
