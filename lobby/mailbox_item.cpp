/*
 * Fills one mailbox row from a mail entry and answers its two buttons. initValue() stores the
 * mail's type, id and data, resolves its localised texts, hides the optional widgets, and then
 * lets the type decide which of them return. A claim goes straight to the server from here, while
 * the action button only calls back to the owner, which reads the mail through the getters. The
 * type and id together also form the key that decides whether the unread dot is shown.
 */
#include "lobby/mailbox_item.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/base/clock.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"
#include "lobby/mailbox_popup.h"
#include "protocol/message_sender.h"

namespace {

// A localised-text JSON text in the player's language; "" when it is empty or no such text.
std::string resolve(const std::string& json) {
    if (json.empty()) {
        return {};
    }
    const PoolDocument texts = JsonHelper::parseStringToJson(json);
    // JSON that is not an object gives an empty text, so malformed data is not shown raw in the
    // row.
    return texts.IsObject() ? TextManager::getInstance()->getTextByJson(texts) : std::string();
}

std::string twoDigits(int value) {
    char out[16];
    // The 2 is a minimum width: 5 becomes "05", while a year such as 2024 keeps its four digits.
    std::snprintf(out, sizeof(out), "%02d", value);
    return out;
}

}  // namespace

const eng::ui::WidgetTable<MailboxItem>& MailboxItem::widgetTable() {
    using Self = MailboxItem;
    static const eng::ui::WidgetTable<Self> table(
        {{MailboxPopup::kLayout, MailboxPopup::kRowTemplate}},
        {{"//ButtonListView", &Self::_buttonListView},
         {"//ButtonClaim", &Self::_buttonClaim},
         {"//ButtonClaim/Label", &Self::_labelClaim},
         {"//ButtonAction", &Self::_buttonAction},
         {"//ButtonAction/Label", &Self::_labelAction},
         {"//ImageNotify", &Self::_imageNotify},
         {"//PanelReward", &Self::_panelReward},
         {"//PanelReward//LabelMoney", &Self::_labelMoney},
         {"//TextTitle", &Self::_textTitle},
         {"//TextContent", &Self::_textContent},
         {"//ImageIcon", &Self::_imageIcon},
         {"//TextStartAt", &Self::_textStartAt},
         {"//TextEndAt", &Self::_textEndAt}});
    return table;
}

MailboxItem::MailboxItem(eng::ui::Layout* row) : _layout(row) {
    if (_layout) {
        // The controller's own reference keeps the row valid after the list drops it, as happens
        // in MailboxPopup::removeMailboxItems().
        _layout->retain();
    }
    widgetTable().bind(*this, _layout);
    // The creator's reference goes to the autorelease pool, so an owner that wants to keep the
    // item must retain it.
    autorelease();
}

MailboxItem::~MailboxItem() {
    eng::safeRelease(_layout);
}

void MailboxItem::initValue(const PoolValue& mail, const ActionCallback& action) {
    initValue(decodeEntry<MailEntry>(mail), action);
}

void MailboxItem::initValue(const MailEntry& mail, const ActionCallback& action) {
    _actionCallback = action;
    _id = mail.mailboxId;
    _type = mail.mailboxType;
    _data = mail.mailboxData;
    setTitle(resolve(mail.mailboxTitle));
    setContent(resolve(mail.mailboxContent));
    setFullContent(resolve(mail.mailboxFullContent));

    // Starts from a row with no buttons, reward or dot, so the type branches below only switch
    // things on. A mail of an unknown type therefore keeps its texts but gets no button.
    BoardWidgets::setEnabled(_buttonListView, false);
    const auto click = [this](eng::Ref* sender) { onButtonClick(sender); };
    BoardWidgets::onClick(_buttonClaim, click);
    BoardWidgets::onClick(_buttonAction, click);
    BoardWidgets::setVisible(_buttonClaim, false);
    BoardWidgets::setVisible(_buttonAction, false);
    BoardWidgets::setVisible(_imageNotify, false);
    BoardWidgets::setText(_labelClaim, text(text_id::kMailClaim));
    BoardWidgets::setText(_labelAction, "");
    BoardWidgets::setVisible(_panelReward, false);
    initIcon();

    if (_type == "read") {
        // Relies on setFullContent() having run above: with no full text there is nothing to open,
        // so the button stays hidden.
        BoardWidgets::setVisible(_buttonAction, !_fullContent.empty());
        BoardWidgets::setText(_labelAction, text(text_id::kMailRead));
    } else if (_type == "reward") {
        BoardWidgets::setVisible(_buttonClaim, true);
        setRewards(mail.mailboxRewards);
    } else if (_type == "share" || _type == "update" || _type == "function") {
        BoardWidgets::setVisible(_buttonAction, true);
        const int label = _type == "share"    ? text_id::kMailShare
                          : _type == "update" ? text_id::kMailUpdate
                                              : text_id::kMailGo;
        BoardWidgets::setText(_labelAction, text(label));
    }
    setTimeStart(mail.mailboxStartAt);
    setTimeEnd(mail.mailboxEndAt);

    // The stored keys look like "read_15" for type "read" and id "15". A reward mail shows its dot
    // even when its key is among them.
    bool read = false;
    for (const std::string& key : UserData::getInstance()->getMailRead()) {
        if (key == getKey()) {
            read = true;
            break;
        }
    }
    BoardWidgets::setVisible(_imageNotify, !read || _type == "reward");
}

void MailboxItem::setTitle(const std::string& title) {
    _title = title;
    BoardWidgets::setText(_textTitle, _title);
}

void MailboxItem::setContent(const std::string& content) {
    _content = content;
    BoardWidgets::setText(_textContent, _content);
}

void MailboxItem::setFullContent(const std::string& content) {
    _fullContent = content;
}

void MailboxItem::initIcon() {
    eng::Node* icon = _imageIcon;
    // White removes the tint, so a row filled earlier with a reward mail does not pass its colour
    // on to another type.
    BoardWidgets::setColor(icon, eng::Color3B::WHITE);
    if (_type == "reward") {
        BoardWidgets::setFrame(icon, "ui/ImagesCommon/icon_rewards.png");
        BoardWidgets::setColor(icon, eng::Color3B(255, 245, 182));
    } else {
        BoardWidgets::setFrame(icon, "ui/ImagesCommon/icon_mail.png");
    }
}

void MailboxItem::setRewards(const std::string& rewardsJson) {
    const PoolDocument rewards = JsonHelper::parseStringToJson(rewardsJson);
    if (!rewards.IsArray() || rewards.Empty()) {
        return;
    }
    // The first money entry with a positive value wins and the rest are ignored. With money
    // entries of 0 and then 500, the row shows the 500; when none fits, the reward panel stays as
    // initValue() left it, hidden.
    for (const PoolValue& reward : rewards.GetArray()) {
        const double value = JsonHelper::getDouble(reward, "value", 0);
        if (JsonHelper::getString(reward, "type", "") == "money" && value > 0) {
            BoardWidgets::setVisible(_panelReward, true);
            BoardWidgets::setVisible(_labelMoney, true);
            BoardWidgets::setText(_labelMoney, GameUtils::MoneyFormatShortCut(value, "+"));
            return;
        }
    }
}

void MailboxItem::setTimeStart(double startAt) {
    eng::Node* label = _textStartAt;
    BoardWidgets::setText(label, "");
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(startAt > 0)) {
        return;
    }
    const int elapsed =
        BoardWidgets::wholeSeconds(static_cast<double>(GameUtils::getCurrentTime()) - startAt);
    // A start still in the future shows no text.
    if (elapsed < 0) {
        return;
    }
    int count = elapsed;
    std::string unit;
    // The largest unit that fits is used, rounded down, and each second limit is twice the unit,
    // so the singular goes with a count of 1. 90000 seconds give 1 and the singular day; 7300
    // seconds give 2 and the plural hours.
    if (elapsed >= 86400) {
        count = elapsed / 86400;
        unit = text(elapsed < 172800 ? text_id::kDay : text_id::kDays);
    } else if (elapsed >= 3600) {
        count = elapsed / 3600;
        unit = text(elapsed < 7200 ? text_id::kHour : text_id::kHours);
    } else if (elapsed >= 60) {
        count = elapsed / 60;
        unit = text(elapsed < 120 ? text_id::kMinute : text_id::kMinutes);
    } else if (elapsed >= 2) {
        unit = text(text_id::kSeconds);
    } else if (elapsed == 1) {
        unit = text(text_id::kSecond);
    }
    BoardWidgets::setText(
        label, GameUtils::formatTemplate(text(text_id::kTimeAgo), {std::to_string(count), unit}));
}

// The int64 maximum rounds up to 2^63 as a double, so the limit is tested with >=: a value equal
// to it would no longer fit the cast below.
void MailboxItem::setTimeEnd(double endAt) {
    eng::Node* label = _textEndAt;
    BoardWidgets::setText(label, "");
    // Beyond the int64 range no calendar date exists; such an end shows nothing.
    if (!(endAt > 0) || endAt >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return;
    }
    std::tm local{};
    if (!eng::toLocalTime(static_cast<std::int64_t>(endAt), local)) {
        return;
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 become "2024", "03" and "05".
    // The template receives them as year, month, day.
    const std::string date = GameUtils::formatTemplate(
        text(text_id::kDate),
        {twoDigits(local.tm_year + 1900), twoDigits(local.tm_mon + 1), twoDigits(local.tm_mday)});
    BoardWidgets::setText(label, GameUtils::formatTemplate(text(text_id::kEndsAt), {date}));
}

void MailboxItem::onButtonClick(eng::Ref* sender) {
    if (sender == nullptr) {
        return;
    }
    // An action may close the mailbox, which releases its rows: this one stays for the call.
    retain();
    // A claim only sends the request; the row itself is left unchanged here.
    if (sender == _buttonClaim) {
        MessageSender::requestClaimMailboxReward(_type, _id);
    } else if (sender == _buttonAction && _actionCallback) {
        _actionCallback(this);
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    release();
}
