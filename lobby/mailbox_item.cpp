#include "lobby/mailbox_item.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

#include "client/sound_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "engine/base/clock.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "lobby/board_widgets.h"
#include "protocol/message_sender.h"

namespace {

std::string text(int id) {
    return TextManager::getInstance()->getTextById(id);
}

// A localised-text JSON text in the player's language; "" when it is empty or no such text.
std::string resolve(const std::string& json) {
    if (json.empty()) {
        return {};
    }
    const PoolDocument texts = JsonHelper::parseStringToJson(json);
    return texts.IsObject() ? TextManager::getInstance()->getTextByJson(texts) : std::string();
}

std::string twoDigits(int value) {
    char out[16];
    std::snprintf(out, sizeof(out), "%02d", value);
    return out;
}

}  // namespace

MailboxItem::MailboxItem(eng::ui::Layout* row) : _layout(row) {
    if (_layout) {
        _layout->retain();
    }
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

    using W = eng::ui::Widget;
    _buttonListView = BoardWidgets::below<W>(_layout, "ButtonListView");
    BoardWidgets::setEnabled(_buttonListView, false);
    _buttonClaim = BoardWidgets::below<W>(_layout, "ButtonClaim");
    _buttonAction = BoardWidgets::below<W>(_layout, "ButtonAction");
    _imageNotify = BoardWidgets::below(_layout, "ImageNotify");
    const auto click = [this](eng::Ref* sender) { onButtonClick(sender); };
    BoardWidgets::onClick(_buttonClaim, click);
    BoardWidgets::onClick(_buttonAction, click);
    BoardWidgets::setVisible(_buttonClaim, false);
    BoardWidgets::setVisible(_buttonAction, false);
    BoardWidgets::setVisible(_imageNotify, false);
    BoardWidgets::setLabel(_buttonClaim, text(92));
    BoardWidgets::setLabel(_buttonAction, "");
    BoardWidgets::setVisible(BoardWidgets::below(_layout, "PanelReward"), false);
    initIcon();

    if (_type == "read") {
        BoardWidgets::setVisible(_buttonAction, !_fullContent.empty());
        BoardWidgets::setLabel(_buttonAction, text(90));
    } else if (_type == "reward") {
        BoardWidgets::setVisible(_buttonClaim, true);
        setRewards(mail.mailboxRewards);
    } else if (_type == "share" || _type == "update" || _type == "function") {
        BoardWidgets::setVisible(_buttonAction, true);
        const int label = _type == "share" ? 94 : _type == "update" ? 91 : 93;
        BoardWidgets::setLabel(_buttonAction, text(label));
    }
    setTimeStart(mail.mailboxStartAt);
    setTimeEnd(mail.mailboxEndAt);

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
    BoardWidgets::setText(BoardWidgets::below(_layout, "TextTitle"), _title);
}

void MailboxItem::setContent(const std::string& content) {
    _content = content;
    BoardWidgets::setText(BoardWidgets::below(_layout, "TextContent"), _content);
}

void MailboxItem::setFullContent(const std::string& content) {
    _fullContent = content;
}

void MailboxItem::initIcon() {
    eng::Node* icon = BoardWidgets::below(_layout, "ImageIcon");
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
    for (const PoolValue& reward : rewards.GetArray()) {
        const double value = JsonHelper::getDouble(reward, "value", 0);
        if (JsonHelper::getString(reward, "type", "") == "money" && value > 0) {
            eng::Node* panel = BoardWidgets::below(_layout, "PanelReward");
            BoardWidgets::setVisible(panel, true);
            eng::Node* money = BoardWidgets::below(panel, "LabelMoney");
            BoardWidgets::setVisible(money, true);
            BoardWidgets::setText(money, GameUtils::MoneyFormatShortCut(value, "+"));
            return;
        }
    }
}

void MailboxItem::setTimeStart(double startAt) {
    eng::Node* label = BoardWidgets::below(_layout, "TextStartAt");
    BoardWidgets::setText(label, "");
    if (!(startAt > 0)) {
        return;
    }
    const int elapsed =
        BoardWidgets::wholeSeconds(static_cast<double>(GameUtils::getCurrentTime()) - startAt);
    if (elapsed < 0) {
        return;
    }
    int count = elapsed;
    std::string unit;
    if (elapsed >= 86400) {
        count = elapsed / 86400;
        unit = text(elapsed < 172800 ? 95 : 96);
    } else if (elapsed >= 3600) {
        count = elapsed / 3600;
        unit = text(elapsed < 7200 ? 97 : 98);
    } else if (elapsed >= 60) {
        count = elapsed / 60;
        unit = text(elapsed < 120 ? 99 : 100);
    } else if (elapsed >= 2) {
        unit = text(102);
    } else if (elapsed == 1) {
        unit = text(101);
    }
    BoardWidgets::setText(label,
                          GameUtils::formatTemplate(text(103), {std::to_string(count), unit}));
}

void MailboxItem::setTimeEnd(double endAt) {
    eng::Node* label = BoardWidgets::below(_layout, "TextEndAt");
    BoardWidgets::setText(label, "");
    // Beyond the int64 range no calendar date exists; such an end shows nothing.
    if (!(endAt > 0) || endAt >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return;
    }
    std::tm local{};
    if (!eng::toLocalTime(static_cast<std::int64_t>(endAt), local)) {
        return;
    }
    const std::string date = GameUtils::formatTemplate(
        text(105),
        {twoDigits(local.tm_year + 1900), twoDigits(local.tm_mon + 1), twoDigits(local.tm_mday)});
    BoardWidgets::setText(label, GameUtils::formatTemplate(text(104), {date}));
}

void MailboxItem::onButtonClick(eng::Ref* sender) {
    if (sender == nullptr) {
        return;
    }
    // An action may close the mailbox, which releases its rows: this one stays for the call.
    retain();
    if (sender == _buttonClaim) {
        MessageSender::requestClaimMailboxReward(_type, _id);
    } else if (sender == _buttonAction && _actionCallback) {
        _actionCallback(this);
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    release();
}
