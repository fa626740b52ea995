#pragma once

#include <functional>
#include <string>

#include "core/json_helper.h"
#include "engine/node.h"
#include "engine/ui/widget_table.h"
#include "protocol/server_messages.h"

namespace eng::ui {
class Layout;
class Widget;
}  // namespace eng::ui

// One row of the mailbox: a controller over a clone of the row template that shows a mail's
// title, short text, icon, reward, start and end texts and unread dot, with a claim button for a
// reward mail and an action button for the kinds that have an action. It retains the row.
class MailboxItem : public eng::Ref {
  public:
    using ActionCallback = std::function<void(MailboxItem*)>;

    // Retains the row and auto-releases itself.
    explicit MailboxItem(eng::ui::Layout* row);
    ~MailboxItem() override;
    // The widgets of a row (a clone of the popup's row template).
    static const eng::ui::WidgetTable<MailboxItem>& widgetTable();

    // Fills the row from one mail of the mailbox reply.
    void initValue(const MailEntry& mail, const ActionCallback& action);
    // The mail read from its JSON object.
    void initValue(const PoolValue& mail, const ActionCallback& action);
    void setTitle(const std::string& title);
    void setContent(const std::string& text);
    void setFullContent(const std::string& text);
    void initIcon();
    void setRewards(const std::string& rewardsJson);
    void setTimeStart(double startAt);
    void setTimeEnd(double endAt);
    void onButtonClick(eng::Ref* sender);

    const std::string& getId() const { return _id; }
    const std::string& getType() const { return _type; }
    const std::string& getData() const { return _data; }
    const std::string& getTitle() const { return _title; }
    const std::string& getContent() const { return _content; }
    const std::string& getFullContent() const { return _fullContent; }
    // The mail's key in the read list: type, "_", id.
    std::string getKey() const { return _type + "_" + _id; }
    eng::ui::Layout* getLayout() const { return _layout; }
    eng::ui::Widget* getButtonAction() const { return _buttonAction; }
    eng::ui::Widget* getButtonClaim() const { return _buttonClaim; }
    eng::Node* getImageNotify() const { return _imageNotify; }

  private:
    eng::ui::Widget* _buttonListView = nullptr;
    eng::ui::Layout* _layout = nullptr;  // retained
    eng::ui::Widget* _buttonAction = nullptr;
    eng::ui::Widget* _buttonClaim = nullptr;
    eng::Node* _imageNotify = nullptr;
    eng::Node* _labelClaim = nullptr;
    eng::Node* _labelAction = nullptr;
    eng::Node* _panelReward = nullptr;
    eng::Node* _labelMoney = nullptr;
    eng::Node* _textTitle = nullptr;
    eng::Node* _textContent = nullptr;
    eng::Node* _imageIcon = nullptr;
    eng::Node* _textStartAt = nullptr;
    eng::Node* _textEndAt = nullptr;
    ActionCallback _actionCallback;
    std::string _id;
    std::string _type;
    std::string _data;
    std::string _title;
    std::string _content;
    std::string _fullContent;
};
