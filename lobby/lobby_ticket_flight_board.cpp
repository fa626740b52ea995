/*
 * Runs the bet board from its layout to the join request. init() loads the layout and binds the
 * widgets, then initValue() supplies the bet, city and lucky fraction that the tap handlers read,
 * so it has to follow init(). The flight button and the two touch panels share onButtonTouch(),
 * which tells them apart by the sender pointer, while the close button has a click handler of its
 * own. The table shop and the notices are opened through scene_, which the board holds without
 * retaining. bet_, rule_, city_ and content are inherited state, shared with the chooser base.
 */
#include "lobby/lobby_ticket_flight_board.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "client/board_manager.h"
#include "client/notify_popup.h"
#include "client/screen_shortcuts.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_scene.h"
#include "protocol/message_sender.h"
#include "server/svr_shop.h"

namespace {

constexpr int kPopupZ = 300;
constexpr int kLabelZ = 2;
constexpr float kLuckyNoticeWidth = 650.0f;
constexpr float kLuckyNoticeHeight = 450.0f;
constexpr float kPressed = 0.95f;

void click() {
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
}

// "%.1f %" of the lucky fraction in percent, the product taken in single precision.
std::string luckyText(float lucky) {
    char shown[32];
    // 0.125 becomes 12.5 and shows as "12.5 %". snprintf cuts a text longer than 31 characters
    // instead of writing past the buffer.
    const float percent = lucky * 100.0f;
    std::snprintf(shown, sizeof shown, "%.1f %%", static_cast<double>(percent));
    return shown;
}

// The lucky fraction as a whole percent, truncated (a value no int holds counts as 0).
int wholePercent(float lucky) {
    // The bounds are tested before the cast because converting a NaN, an infinity or a value
    // beyond int's range is undefined. 0.125 gives 12.5 and then 12.
    const float percent = lucky * 100.0f;
    return std::isfinite(percent) && std::fabs(percent) < 1e9f ? static_cast<int>(percent) : 0;
}

}  // namespace

LobbyTicketFlightBoard::LobbyTicketFlightBoard()
    : BetChooserBoard(Options{/*cascadePoints=*/true, /*storeBetOnSelect=*/true,
                              /*clickOnBoxEvent=*/false, /*bounceSelectedBox=*/false}) {}

// The callback registered in onEnter() captures a bare this and must not outlive the board, so
// this also covers a board destroyed without passing through onExit().
LobbyTicketFlightBoard::~LobbyTicketFlightBoard() {
    NotificationManager::unregisterNotification(this);
}

bool LobbyTicketFlightBoard::init() {
    if (!BetChooserBoard::init()) {
        return false;
    }
    initScreen();
    return true;
}

const eng::ui::WidgetTable<LobbyTicketFlightBoard>& LobbyTicketFlightBoard::widgetTable() {
    using Self = LobbyTicketFlightBoard;
    // Built on the first call and then shared by all boards. chooserTable() brings in the base's
    // entries, so the single bind() in initScreen() fills the chooser's widgets along with this
    // class's.
    static const eng::ui::WidgetTable<Self> table(
        {{kLayout, "/Root"}}, {{chooserTable()},
                               {"//ButtonFlightNow", &Self::buttonFlightNow_},
                               {"//TextBMFilghtNow", &Self::textFlightNow_},
                               {"//TextLuckyPercent", &Self::textLuckyPercent_},
                               {"//TextBMTitle", &Self::textTitle_},
                               {"//TextRuleTitle", &Self::textRuleTitle_},
                               {"//TextTableTitle", &Self::textTableTitle_},
                               {"//ButtonClose", &Self::buttonClose_},
                               {"//PanelTouchTable", &Self::panelTouchTable_},
                               {"//PanelTouchTable//ImageTable", &Self::imageTable_},
                               {"//TextLuckyHint", &Self::textLuckyHint_},
                               {"//PanelLucky", &Self::panelLucky_},
                               {"//JackpotTitle", &Self::jackpotTitle_}});
    return table;
}

// bind() fills the widget pointers, so the listeners and labels are set up after it. A widget the
// layout lacks stays null and is skipped, which leaves only that part of the board inactive.
void LobbyTicketFlightBoard::initScreen() {
    content = LobbyActions::loadBoardRoot(this, kLayout);
    widgetTable().bind(*this, content);
    initChooser();
    if (buttonFlightNow_) {
        buttonFlightNow_->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onButtonTouch(sender, type);
            });
    }
    if (textFlightNow_) {
        textFlightNow_->setLocalZOrder(kLabelZ);
    }
    initRuleBoxes();
    if (buttonClose_) {
        buttonClose_->addClickEventListener([this](eng::Ref* sender) { onButtonClick(sender); });
    }
    initBetPointTemplate();
    const auto onTouch = [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onButtonTouch(sender, type);
    };
    if (panelTouchTable_) {
        panelTouchTable_->setTouchEnabled(true);
        panelTouchTable_->addTouchEventListener(onTouch);
    }
    if (panelLucky_) {
        panelLucky_->setTouchEnabled(true);
        panelLucky_->addTouchEventListener(onTouch);
    }
    if (jackpotTitle_) {
        // Hidden until initValue() learns that the city is the jackpot one.
        jackpotTitle_->setVisible(false);
        if (auto* button = dynamic_cast<eng::ui::Button*>(jackpotTitle_)) {
            button->setPressedActionEnabled(true);
        }
        jackpotTitle_->addClickEventListener([this](eng::Ref*) {
            // Tested at tap time because city_ is not yet known when this listener is attached.
            if (city_ == CityType::JACKPOT) {
                click();
                ScreenShortcuts::showJackpotExplain(scene_, {});
            }
        });
    }
    initSoFarPanel();
    changeLanguage(TextManager::getInstance()->getLanguageType());
}

// The language argument is not used: text() supplies the strings, so initScreen() can call this
// for the first fill as well.
void LobbyTicketFlightBoard::changeLanguage(Language) {
    LobbyActions::setText(textTitle_, text(text_id::kChooseBet));
    LobbyActions::setText(textFlightNow_, text(text_id::kFlyNow));
    applyRuleLabels();
    LobbyActions::setText(textRuleTitle_, text(text_id::kRule));
    LobbyActions::setText(textTableTitle_, text(text_id::kTable));
    LobbyActions::setText(textLuckyHint_, text(text_id::kLuckyBonusChance));
}

void LobbyTicketFlightBoard::initValue(int city, double bet, float lucky) {
    bet_ = bet;
    city_ = city;
    // Stored here because setLuckyValue() only changes the label, while the notice behind
    // panelLucky_ works out its percent from lucky_.
    lucky_ = lucky;
    setLuckyValue(lucky);
    UserData* user = UserData::getInstance();
    selectRule(user->getIdRuleSelected());
    setTable(user->getIdTableSelected());
    if (city == CityType::JACKPOT && jackpotTitle_) {
        jackpotTitle_->setVisible(true);
    }
}

void LobbyTicketFlightBoard::setLuckyValue(float lucky) {
    LobbyActions::setText(textLuckyPercent_, luckyText(lucky));
}

void LobbyTicketFlightBoard::setTable(int table) {
    char frame[64];
    // Table 3 gives "ui/ImageLobbyScene/image_mini_table_3.png". The fixed part takes 40
    // characters and an int at most 11, so with the terminator the name needs no more than 52 of
    // the 64 bytes.
    std::snprintf(frame, sizeof frame, "ui/ImageLobbyScene/image_mini_table_%i.png", table);
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(imageTable_)) {
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    }
}

void LobbyTicketFlightBoard::onButtonTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    using Type = eng::ui::Widget::TouchEventType;
    if (sender == nullptr) {
        return;
    }
    // The table panel comes before the ENDED filter because it also reacts to BEGAN and CANCELED:
    // it shrinks while pressed and returns to full size when the touch is cancelled.
    if (sender == panelTouchTable_) {
        switch (type) {
            case Type::BEGAN:
                panelTouchTable_->runAction(LobbyActions::pressScale(kPressed));
                break;
            case Type::CANCELED:
                panelTouchTable_->runAction(LobbyActions::pressScale(1.0f));
                break;
            case Type::ENDED: {
                // The callback captures this copy of the pointer rather than the board, so it
                // reads no board member when the sequence reaches it.
                LobbyScene* scene = scene_;
                // A sequence runs its steps in order, so the shop opens only once the panel has
                // scaled back.
                panelTouchTable_->runAction(eng::Sequence::create(
                    {LobbyActions::pressScale(1.0f), eng::CallFunc::create([scene] {
                         if (scene) {
                             scene->openShopTable();
                         }
                     })}));
                click();
                break;
            }
            default:
                break;
        }
        return;
    }
    if (type != Type::ENDED) {
        return;
    }
    if (sender == buttonFlightNow_) {
        UserData* user = UserData::getInstance();
        // Sends the stored place and table with the bet and rule chosen on this board.
        MessageSender::requestFlightNow(user->getIdPlaceSelected(), user->getIdTableSelected(),
                                        bet_, rule_);
        // Only an open board is closed, so a tap in another state starts no further close.
        if (getState() == State::OPEN) {
            close(false);
        }
        user->setBet(bet_);
        SoundManager::playSoundEffect(SoundEvent::TAKE_OFF, false, 1.0f);
    } else if (sender == panelLucky_) {
        click();
        if (auto* notice = BoardManager::createNotifyPopup()) {
            // The notice takes a whole number, so a lucky value of 0.125 reads 12 here although
            // the label shows 12.5 %.
            const int percent = wholePercent(lucky_);
            notice->initValue(GameUtils::formatTemplate(
                                  text(text_id::kBonusChance),
                                  {GameUtils::getBonusRateText(0.0), std::to_string(percent)}),
                              {});
            notice->setSize(kLuckyNoticeWidth, kLuckyNoticeHeight);
            notice->attach(scene_, kPopupZ);
        }
    }
}

void LobbyTicketFlightBoard::onButtonClick(eng::Ref* sender) {
    click();
    // The null test matters because buttonClose_ is itself null when the layout has no such
    // button, and two null pointers would compare equal.
    if (sender != nullptr && sender == buttonClose_) {
        close(false);
    }
}

void LobbyTicketFlightBoard::onEnter() {
    BetChooserBoard::onEnter();
    NotificationManager::getInstance()->registerNotificationWithData(
        this, SHOP_TABLE_BOARD_EXIT, [this](void* sender, int id, const eng::Value& value) {
            onNotifyEvent(sender, id, value);
        });
}

void LobbyTicketFlightBoard::onExit() {
    BetChooserBoard::onExit();
    // Set here too, so the board ends as CLOSED even when it leaves the scene without close().
    setState(State::CLOSED);
    NotificationManager::unregisterNotification(this, SHOP_TABLE_BOARD_EXIT);
}

void LobbyTicketFlightBoard::onNotifyEvent(void*, int id, const eng::Value&) {
    if (id == SHOP_TABLE_BOARD_EXIT) {
        // The ids are read when the notification arrives, not when the board was filled, so the
        // request carries the table selected by the time the shop has closed.
        UserData* user = UserData::getInstance();
        MessageSender::requestOpenTicket(user->getIdPlaceSelected(), user->getIdTableSelected());
    }
}
