/*
 * Drives one city panel: it binds the panel's widgets, fills in the price, title and lock state,
 * and turns a touch into a ticket request or a shake. Touches come from the scene's listener or
 * from the action button; both meet in touchEnd(), which waits briefly and lets select() decide by
 * state_. The press and the fades run on the whole panel, the shake and the spin on the inner city
 * panel, so either node can be stopped without disturbing the other.
 */
#include "lobby/lobby_place.h"

#include <algorithm>

#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_scene.h"
#include "protocol/message_sender.h"
#include "server/svr_shop.h"

namespace {

constexpr int kBadgeRepeats = 2;
// The shake: six steps to these offsets from the centre.
constexpr float kShakeOffsets[] = {3.75f, -3.0f, 2.25f, -1.5f, 0.75f, 0.0f};
// The spin after an unlock.
constexpr float kSpinSeconds = 0.5f;
constexpr float kSpinBackSeconds = 0.1f;
// 840 degrees are two full turns and 120 more. The spin then jumps to 300 and turns the last 60
// degrees to 360, which faces the same way as 0.
constexpr float kSpinTurn = 840.0f;
constexpr float kSpinMidway = 300.0f;
constexpr float kSpinEnd = 360.0f;
constexpr float kSpinRest = 0.5f;
// The ripple of the spin.
constexpr std::uint8_t kRippleOpacity = 90;
constexpr float kRippleScale = 1.5f;
constexpr float kRippleSeconds = 0.75f;

// The title texts of cities 1 to 4, and the action button's text.
constexpr int kCityTitleTexts[] = {text_id::kTwoPlayerTables, text_id::kThreePlayerTables,
                                   text_id::kFourPlayerTables, text_id::kJackpotTables};

void click() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

}  // namespace

std::vector<LobbyPlace*> LobbyPlace::_listPlace;

const eng::ui::WidgetTable<LobbyPlace>& LobbyPlace::widgetTable() {
    using Self = LobbyPlace;
    const std::string root = "/Root";
    // One set of widget paths serves three room panels, so a controller can bind to whichever of
    // them the scene hands it. The panels must keep the same inner names.
    static const eng::ui::WidgetTable<Self> table(
        {{LobbyScene::kLayout, root + LobbyScene::kRoomPanels[0]},
         {LobbyScene::kLayout, root + LobbyScene::kRoomPanels[1]},
         {LobbyScene::kLayout, root + LobbyScene::kRoomPanels[2]}},
        {{"//PanelCity", &Self::panelCity_},
         {"//PanelUnlock", &Self::panelUnlock_},
         {"//PanelLock", &Self::panelLock_},
         {"//PanelLock//ButtonUnlock", &Self::buttonUnlock_},
         {"//PanelLock//Label", &Self::lockLabel_},
         {"//PanelLock//ImageNotify", &Self::lockNotify_},
         {"//PanelUnlock//ButtonAction", &Self::buttonAction_},
         {"//PanelUnlock//ButtonAction/Label", &Self::actionLabel_},
         {"//ButtonGuide", &Self::buttonGuide_, eng::ui::Need::OPTIONAL},
         {"//TextTitle", &Self::textTitle_},
         {"//Background", &Self::background_}});
    return table;
}

LobbyPlace::LobbyPlace(LobbyScene* scene, eng::ui::Layout* layout)
    : scene_(scene), layout_(layout) {
    // The bound widgets are plain pointers into this panel, so the retain has to last as long as
    // the controller; the destructor gives it back.
    if (layout_) {
        layout_->retain();
    }
    widgetTable().bind(*this, layout_);
    // Both panels stay hidden until setState() picks one.
    for (eng::ui::Widget* panel : {panelUnlock_, panelLock_}) {
        if (panel) {
            panel->setVisible(false);
        }
    }
    if (buttonUnlock_) {
        buttonUnlock_->addClickEventListener([this](eng::Ref*) {
            click();
            MessageSender::requestUnlockCity(id_);
        });
    }
    if (buttonAction_) {
        // No click() here: select() plays the sound at the end of touchEnd(), and a second call
        // would double it.
        buttonAction_->addClickEventListener([this](eng::Ref*) { touchEnd(); });
    }
    if (buttonGuide_) {
        buttonGuide_->addClickEventListener([this](eng::Ref*) {
            // The id is read at the click, not at construction, because initValue() sets it later.
            if (id_ == CityType::JACKPOT) {
                click();
                ScreenShortcuts::showJackpotExplain(scene_, {});
            }
        });
    }
    NotificationManager::getInstance()->registerNotificationWithData(
        this, CHANGE_LANGUAGE,
        [this](void* sender, int id, const eng::Value& value) { onNotify(sender, id, value); });
}

LobbyPlace::~LobbyPlace() {
    // The registered handler captures this, so it has to go before the object does.
    NotificationManager::unregisterNotification(this);
    _listPlace.erase(std::remove(_listPlace.begin(), _listPlace.end(), this), _listPlace.end());
    // The panel stays in the lobby's layout: nothing on it may call back into this controller.
    for (eng::ui::Widget* button : {buttonUnlock_, buttonAction_, buttonGuide_}) {
        if (button) {
            button->addClickEventListener(nullptr);
        }
    }
    // Waiting steps capture this too: the delayed select() on the panel and the callbacks of the
    // spin on the city panel. They are stopped before the release, which may free the nodes.
    if (panelCity_) {
        panelCity_->stopAllActions();
    }
    if (layout_) {
        layout_->stopAllActions();
        layout_->release();
    }
}

void LobbyPlace::initValue(int id, State state, const std::string& name, long price) {
    id_ = id;
    setState(state);
    name_ = name;
    price_ = price;
    LobbyActions::setText(lockLabel_, GameUtils::MoneyFormat(price_, "$"));
    // The badge appears as soon as the money equals the price: with a price of 5000, 5000 shows it
    // and 4999 hides it.
    if (UserData::getInstance()->getMoney() >= static_cast<double>(price_)) {
        showBuyNotify(true);
    } else if (eng::Node* badge = lockNotify_) {
        badge->setVisible(false);
    }
    // Comes after id_ is set, because the title is chosen by the id.
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

void LobbyPlace::setState(State state) {
    state_ = state;
    bool unlocked = false;
    switch (state) {
        case State::UNLOCKED:
            unlocked = true;
            break;
        case State::PURCHASABLE:
        case State::CONDITION_NOT_MET:
            break;
        default:
            // A value outside the enum, such as 2, is kept in state_ but leaves the panels as they
            // were; select() then treats it as locked.
            return;
    }
    if (panelLock_) {
        panelLock_->setVisible(!unlocked);
    }
    if (panelUnlock_) {
        panelUnlock_->setVisible(unlocked);
    }
    if (panelCity_) {
        panelCity_->setColor(eng::Color3B::WHITE);
    }
}

void LobbyPlace::unlock() {
    setState(State::UNLOCKED);
}

void LobbyPlace::showBuyNotify(bool show) {
    LobbyActions::showBadge(lockNotify_, show, kBadgeRepeats);
}

void LobbyPlace::changeLanguage(Language) {
    // Ids 1 to 4 map to indexes 0 to 3, so id 4 takes the last title, the jackpot one. Another id
    // leaves the title untouched instead of reading past the array.
    if (id_ >= 1 && id_ <= 4) {
        LobbyActions::setText(textTitle_, text(kCityTitleTexts[id_ - 1]));
    }
    if (buttonAction_) {
        LobbyActions::setText(actionLabel_, text(text_id::kPlayNow));
    }
}

void LobbyPlace::onNotify(void*, int id, const eng::Value&) {
    if (id == CHANGE_LANGUAGE) {
        changeLanguage(TextManager::getInstance()->getLanguageType());
    }
}

bool LobbyPlace::checkTouchCity(eng::ui::Layout* layout) const {
    // Without the null test, a controller that has no panel would match a sender that is not a
    // layout.
    return layout != nullptr && layout == layout_;
}

void LobbyPlace::touchBegin() {
    playActionTouchBegin();
}

void LobbyPlace::playActionTouchBegin() {
    if (layout_) {
        layout_->runAction(LobbyActions::pressScale(kPressScale));
    }
}

void LobbyPlace::touchEnd() {
    playActionTouchEnd();
    if (layout_) {
        // Starts together with the scale back, so select() runs 0.1 seconds after the release. It
        // is an action of the panel, which lets the destructor cancel it.
        layout_->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kSelectDelay), eng::CallFunc::create([this] { select(); })}));
    }
}

void LobbyPlace::playActionTouchEnd() {
    if (layout_) {
        layout_->runAction(LobbyActions::pressScale(1.0f));
    }
}

void LobbyPlace::select() {
    if (state_ == State::UNLOCKED) {
        UserData* user = UserData::getInstance();
        user->setIdPlaceSelected(id_);
        MessageSender::requestOpenTicket(id_, user->getIdTableSelected());
    } else {
        playActionVibration();
    }
    click();
}

void LobbyPlace::playActionVibration() {
    if (panelCity_ == nullptr || layout_ == nullptr) {
        return;
    }
    panelCity_->stopAllActions();
    const eng::Size size = layout_->getContentSize();
    const eng::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // The moves go to absolute positions, so a shake cut short by a new one restarts from the
    // centre. In a panel 200 wide, x runs through 103.75, 97, 102.25, 98.5, 100.75 and 100, in six
    // steps of 0.075 seconds.
    panelCity_->setPosition(centre);
    std::vector<eng::FiniteTimeAction*> steps;
    for (float offset : kShakeOffsets) {
        steps.push_back(eng::EaseExponentialInOut::create(
            eng::MoveTo::create(kShakeStepSeconds, eng::Vec2(centre.x + offset, centre.y))));
    }
    panelCity_->runAction(eng::Sequence::create(steps));
}

void LobbyPlace::stopActionVibration() {
    if (panelCity_ == nullptr || layout_ == nullptr) {
        return;
    }
    panelCity_->stopAllActions();
    const eng::Size size = layout_->getContentSize();
    // A shake stopped halfway would leave the city off centre.
    panelCity_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void LobbyPlace::reopenTicket() {
    if (panelCity_ == nullptr) {
        return;
    }
    panelCity_->stopAllActions();
    eng::Node* city = panelCity_;
    panelCity_->runAction(eng::Sequence::create({
        eng::EaseCubicIn::create(eng::RotateBy::create(kSpinSeconds, eng::Vec3(0, kSpinTurn, 0))),
        eng::CallFunc::create([this, city] {
            city->setRotation3D(eng::Vec3(0, kSpinMidway, 0));
            UserData::getInstance()->setIdPlaceSelected(id_);
        }),
        eng::EaseCubicIn::create(
            eng::RotateTo::create(kSpinBackSeconds, eng::Vec3(0, kSpinEnd, 0))),
        eng::CallFunc::create([this] {
            // The ripple is a copy of the background, one z step behind it, that grows to 1.5
            // times its size while fading from 90 to 0 and then removes itself. Its actions belong
            // to the copy and use nothing of the controller.
            eng::ui::Widget* background = background_;
            eng::Node* parent = background ? background->getParent() : nullptr;
            if (parent == nullptr) {
                return;
            }
            eng::ui::Widget* ripple = background->clone();
            ripple->setPosition(background->getPosition());
            ripple->setScale(1.0f);
            ripple->setCascadeOpacityEnabled(true);
            ripple->setOpacity(kRippleOpacity);
            parent->addChild(ripple, background->getLocalZOrder() - 1);
            ripple->runAction(eng::Sequence::create(
                {eng::Spawn::create({eng::ScaleTo::create(kRippleSeconds, kRippleScale),
                                     eng::FadeTo::create(kRippleSeconds, 0)}),
                 eng::RemoveSelf::create()}));
        }),
        eng::DelayTime::create(kSpinRest),
    }));
}

void LobbyPlace::fadeOut() {
    if (layout_) {
        layout_->runAction(
            eng::Sequence::create({eng::FadeOut::create(kFadeSeconds), eng::Hide::create()}));
    }
}

void LobbyPlace::fadeIn() {
    if (layout_) {
        // fadeOut() ends by hiding the panel, so it must be made visible again before the fade can
        // be seen.
        layout_->setVisible(true);
        layout_->runAction(eng::FadeIn::create(kFadeSeconds));
    }
}

void LobbyPlace::setListPlace(const std::vector<LobbyPlace*>& places) {
    // Replaces the whole list without retaining its entries; the destructor takes each controller
    // out again.
    _listPlace = places;
}

LobbyPlace* LobbyPlace::getLobbyPlaceByID(int id) {
    for (LobbyPlace* place : _listPlace) {
        if (place->id_ == id) {
            return place;
        }
    }
    return nullptr;
}
