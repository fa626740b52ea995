// The lobby's notifications (money, language, closed interstitials, games-service sign-out, the
// rating flow), the hourly bonus button's states and slides, and the shop and mail badges.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/rating_popup_thank.h"
#include "client/screen_shortcuts.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "client/yes_no_confirm_popup.h"
#include "core/game_utils.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/base/kv_store.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "lobby/lobby_actions.h"
#include "lobby/lobby_place.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_scene_tags.h"
#include "lobby/lobby_table_new.h"
#include "protocol/server_messages.h"

namespace {

using lobby_scene::kBadgeRepeats;
using lobby_scene::kHourlyCountdownTag;
using lobby_scene::kPopupZ;

// The countdown's tick only sets how often the text is refreshed. The time left is worked out from
// the clock on each tick, so a late tick does not add up to drift.
constexpr float kTickSeconds = 1.0f;
constexpr float kBumpSeconds = 0.2f;
constexpr float kBumpScale = 1.1f;
constexpr float kSlideDelay = 0.2f;
constexpr float kSlideSeconds = 0.5f;
// Added to the button's width when it slides out, so that the button travels past its own width.
constexpr float kSlideGap = 100.0f;

constexpr const char* kSignedOutKey = "pgsignout";
constexpr const char* kExitGame = "exitgame";

double now() {
    return static_cast<double>(GameUtils::getCurrentTime());
}

// A missing key gives the shared Null value instead of adding an entry. The result is a reference
// into the given value, so it must not be kept longer than that value lives.
const eng::Value& member(const eng::Value& value, const std::string& key) {
    const eng::ValueMap& map = value.asValueMap();
    const auto found = map.find(key);
    return found == map.end() ? eng::Value::Null : found->second;
}

}  // namespace

void LobbyScene::onNotify(void*, int id, const eng::Value& value) {
    switch (id) {
        case MONEY_CHANGED:
            onMoneyChanged();
            break;
        case CHANGE_LANGUAGE:
            changeLanguage(TextManager::getInstance()->getLanguageType());
            break;
        case INTERSTITIAL_HIDE: {
            const eng::Value& name = member(value, "name_function");
            // Only a closed interstitial that carries the exit name leads to the quit question.
            // The type is checked before the text is read, so a missing name, which comes back as
            // Null, ends here too.
            if (name.getType() != eng::Value::Type::STRING || name.asString() != kExitGame) {
                break;
            }
            auto* confirm = BoardManager::createYesNoConfirmPopup();
            // The popup hangs on the scene's parent, not on the scene, so without a parent there
            // is nowhere to show it.
            if (confirm == nullptr || getParent() == nullptr) {
                break;
            }
            confirm->setContent(text(text_id::kQuitQuestion), "");
            confirm->setButtonLabel(text(text_id::kQuit), text(text_id::kNo));
            // YES ends the whole application through the director. Any other answer closes only
            // the popup and leaves the lobby as it was.
            confirm->setCallback([confirm](YesNoConfirmResult result) {
                if (result == YesNoConfirmResult::YES) {
                    eng::Director::getInstance()->end();
                } else {
                    confirm->close(false);
                }
            });
            confirm->attach(getParent(), kPopupZ);
            break;
        }
        case PLAY_GAME_SERVICE_SIGNED_OUT:
            if (eng::KeyValueStore* store = eng::KeyValueStore::getInstance()) {
                store->setBoolForKey(kSignedOutKey, true);
            }
            break;
        case SHOW_RATING_AND_REVIEW: {
            const int state = member(value, "state").asInt();
            const std::string condition = member(value, "condition").asString();
            // The popup opens from an action, not inside the notification call itself. State and
            // condition are captured by value because the notification's value is only a reference
            // and may be gone when the action runs.
            runAction(eng::CallFunc::create([this, state, condition] {
                ScreenShortcuts::showRatingPopup(this, state, condition);
            }));
            break;
        }
        case COMPLETED_APP_REVIEW:
            if (auto* thanks = BoardManager::createRatingThankPopup()) {
                thanks->setType(RatingPopupThank::Type::STORE_REVIEW);
                thanks->setCallbackOK({});
                thanks->attach(this, kPopupZ);
            }
            break;
        default:
            break;
    }
}

// Refreshes all that depends on the balance: the shop badge, the table rows and the places' buy
// badges. It works from the text that onProfileInit or acceptPurchaseReply stored, so before the
// first such reply it does nothing, not even for the places.
void LobbyScene::onMoneyChanged() {
    if (_tablesData.empty()) {
        return;
    }
    // The tables of the stored profile or purchase reply.
    const std::vector<TableEntry> tables =
        decodeMessage<UserProfileReply>(JsonHelper::parseStringToJson(_tablesData)).tables;
    // The badge is cleared first and shown again if one table with status 0 can be paid for. A
    // price equal to the balance counts: with 500 in money, a table at 500 lights it and the
    // search stops.
    showShopNotify(false);
    const double money = UserData::getInstance()->getMoney();
    for (const TableEntry& table : tables) {
        if (table.tableStatus == 0 && table.tablePrice <= money) {
            showShopNotify(true);
            break;
        }
    }
    for (const TableEntry& table : tables) {
        // A table of the stored reply may have no row at the moment; such an entry is skipped.
        if (LobbyTableNew* row = LobbyTableNew::getLobbyTableByID(table.tableId)) {
            row->updateDataFromUnlockCityOrTable(table);
        }
    }
    for (LobbyPlace* place : _places) {
        place->showBuyNotify(money >= static_cast<double>(place->getPrice()));
    }
}

// Switches the button between ready and counting down. remainingSeconds feeds just the first text;
// the later ones come from _nextHourlyTime, so that field must be set before a call with
// kHourlyCounting. Any state but these two stops the countdown, hides the particles and leaves the
// other widgets as they are.
void LobbyScene::setHourlyBonusButtonState(int state, double remainingSeconds, double amount) {
    // Stopping the old countdown first keeps two of them from writing the same label when the
    // state is set again.
    stopActionByTag(kHourlyCountdownTag);
    if (_panelParticle) {
        _panelParticle->setVisible(false);
    }
    if (state != kHourlyReady && state != kHourlyCounting) {
        return;
    }
    const bool ready = state == kHourlyReady;
    if (_buttonHourlyBonus) {
        _buttonHourlyBonus->setCascadeColorEnabled(true);
        _buttonHourlyBonus->setEnabled(ready);
    }
    if (_panelParticle && ready) {
        _panelParticle->setVisible(true);
    }
    if (_hourlyGetNow) {
        _hourlyGetNow->setVisible(ready);
    }
    if (_hourlyMoney) {
        _hourlyMoney->setVisible(true);
        _hourlyMoney->setString(GameUtils::MoneyFormat(amount, "+"));
    }
    if (_hourlyTitle) {
        _hourlyTitle->setVisible(!ready);
    }
    if (_hourlyGet) {
        _hourlyGet->setVisible(ready);
    }
    if (_hourlyCountDown) {
        _hourlyCountDown->setVisible(!ready);
    }
    if (ready) {
        if (_buttonHourlyBonus) {
            // ScaleBy multiplies the current scale by 1.1 and its reverse divides it again, so the
            // button ends at the scale it started from.
            auto* bump = eng::ScaleBy::create(kBumpSeconds, kBumpScale);
            _buttonHourlyBonus->runAction(
                eng::Sequence::create({eng::EaseBackOut::create(bump), bump->reverse()}));
        }
        return;
    }
    // The repeating action below starts with a one-second delay, so the first text is set here;
    // otherwise the label would show its old text for that second.
    if (_hourlyCountDown) {
        _hourlyCountDown->setString(GameUtils::getTimeTextFromNumber(remainingSeconds, "", ""));
    }
    eng::Action* tick = runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::DelayTime::create(kTickSeconds), eng::CallFunc::create([this, amount] {
             // With _nextHourlyTime at 1000 and the clock at 940, the label shows 60 seconds. At
             // exactly 0 it still counts; the first tick below zero turns the button ready.
             const double remaining = _nextHourlyTime - now();
             if (remaining >= 0) {
                 if (_hourlyCountDown) {
                     _hourlyCountDown->setString(
                         GameUtils::getTimeTextFromNumber(remaining, "", ""));
                 }
             } else {
                 // This call reaches stopActionByTag with the countdown's own tag, which is how
                 // the endless repeat ends.
                 setHourlyBonusButtonState(kHourlyReady, 0, amount);
             }
         })})));
    tick->setTag(kHourlyCountdownTag);
}

// Builds the slide and leaves it to the caller to run it. Direction 1 brings the button home and
// fades it in; any other value moves it to the right and fades it out.
eng::ActionInterval* LobbyScene::createMoveHourlyBonusButton(int direction) {
    if (direction == 1) {
        return eng::Sequence::create(
            {eng::DelayTime::create(kSlideDelay),
             eng::Spawn::create({eng::EaseBackInOut::create(
                                     eng::MoveTo::create(kSlideSeconds, _hourlyButtonPosition)),
                                 eng::FadeTo::create(kSlideSeconds, 255)})});
    }
    float width = 0.0f;
    if (_buttonHourlyBonus) {
        // The slide out starts from the home position, and the button is put there at once, while
        // the action is being built, not when it runs.
        _buttonHourlyBonus->setPosition(_hourlyButtonPosition);
        width = _buttonHourlyBonus->getContentSize().width;
    }
    // With home at x 600 and a width of 200, the target is 600 + 200 + 100 = 900. The height stays
    // the same.
    const eng::Vec2 away(_hourlyButtonPosition.x + width + kSlideGap, _hourlyButtonPosition.y);
    return eng::Sequence::create(
        {eng::DelayTime::create(kSlideDelay),
         eng::Spawn::create({eng::EaseBackInOut::create(eng::MoveTo::create(kSlideSeconds, away)),
                             eng::FadeTo::create(kSlideSeconds, 0)})});
}

void LobbyScene::showShopNotify(bool show) {
    LobbyActions::showBadge(_shopNotify, show, kBadgeRepeats);
}

void LobbyScene::showMailNotify(bool show) {
    LobbyActions::showBadge(_mailNotify, show, kBadgeRepeats);
}

void LobbyScene::checkNewMail() {
    showMailNotify(hasNewMail(_mailboxData));
}

// Tells whether the list holds a mail the player should be drawn to: a reward, or a mail whose key
// is not among the read ones. An empty text or an empty list gives false.
bool LobbyScene::hasNewMail(const std::string& mailList) {
    if (mailList.empty()) {
        return false;
    }
    const std::vector<MailKey> mails =
        decodeEntries<MailKey>(JsonHelper::parseStringToJson(mailList));
    if (mails.empty()) {
        return false;
    }
    std::vector<std::string> keys;
    for (const MailKey& mail : mails) {
        // A reward counts as new even if its key is in the read list, which is why this returns
        // before that list is fetched.
        if (mail.mailboxType == "reward") {
            return true;
        }
        // The key joins type and id, so type "news" with id "7" gives "news_7". It has to match
        // the form of the keys in getMailRead, or read mails would show as new.
        keys.push_back(mail.mailboxType + "_" + mail.mailboxId);
    }
    const std::vector<std::string> read = UserData::getInstance()->getMailRead();
    const std::set<std::string> seen(read.begin(), read.end());
    return std::any_of(keys.begin(), keys.end(),
                       [&seen](const std::string& key) { return seen.count(key) == 0; });
}
