/*
 * Drives one picture cell: binds its widgets, swaps the picture shown in it and turns a finished
 * tap into a callback. The constructor must find the cell at its normal scale, because that scale
 * is stored and later press animations return to it. Touches run from the cell's listener through
 * onClick into an action on the cell, and the callback fires only when that action reaches its
 * last step.
 */
#include "lobby/avatar_item.h"

#include "client/avatar.h"
#include "client/sound_manager.h"
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_interval.h"
#include "engine/ui/check_box.h"
#include "engine/ui/layout.h"
#include "lobby/board_widgets.h"
#include "lobby/change_avatar_popup.h"

const eng::ui::WidgetTable<AvatarItem>& AvatarItem::widgetTable() {
    using Self = AvatarItem;
    static const eng::ui::WidgetTable<Self> table(
        {{ChangeAvatarPopup::kLayout, std::string("/Root") + ChangeAvatarPopup::kCellTemplate}},
        {{"//CheckBox", &Self::_checkBox, eng::ui::Need::OPTIONAL},
         {"//LayoutAvatar", &Self::_frame}});
    return table;
}

AvatarItem::AvatarItem(eng::ui::Layout* cell) : _cell(cell) {
    if (_cell) {
        // Held until the destructor, so the cell stays valid even if its parent drops it first.
        _cell->retain();
        _restScale = _cell->getScale();
    }
    widgetTable().bind(*this, _cell);
    autorelease();
}

AvatarItem::~AvatarItem() {
    eng::safeRelease(_cell);
}

void AvatarItem::initValue(const std::function<void(AvatarItem*)>& callback) {
    _callback = callback;
    if (_cell) {
        _cell->setTouchEnabled(true);
        // The listener captures this without retaining it, so whoever owns the item must keep it
        // while the cell can still be touched.
        _cell->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onClick(sender, type);
            });
    }
}

void AvatarItem::setAvatar(const std::string& path) {
    _avatarPath = path;
    eng::ui::Layout* frame = _frame;
    if (frame == nullptr) {
        return;
    }
    // Removing the earlier picture first lets setAvatar be called again without stacking pictures
    // in the frame.
    frame->removeChildByTag(kAvatarTag, true);
    frame->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::NONE);
    Avatar* avatar = eng::createNode<Avatar>();
    if (avatar == nullptr) {
        return;
    }
    avatar->setFrameUrl(path, frame->getContentSize());
    avatar->setPosition(BoardWidgets::centreOf(frame));
    avatar->setTag(kAvatarTag);
    avatar->setMask(false);
    frame->addChild(avatar, -1);
}

void AvatarItem::setChecked(bool checked) {
    if (_checkBox) {
        _checkBox->setSelected(checked);
    }
}

bool AvatarItem::isChecked() const {
    return _checkBox && _checkBox->isSelected();
}

void AvatarItem::onClick(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (sender == nullptr || sender != _cell) {
        return;
    }
    // Any new touch event ends the running animation, and with it a callback that has not fired
    // yet.
    _cell->stopAllActions();
    if (type == eng::ui::Widget::TouchEventType::ENDED) {
        // With a rest scale of 1.0 the cell shrinks to 0.9 and returns to 1.0, each in 0.1 s, so
        // the callback comes about 0.2 s after the finger lifts.
        _cell->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.1f, _restScale - 0.1f),
             eng::EaseExponentialOut::create(eng::ScaleTo::create(0.1f, _restScale)),
             eng::CallFunc::create([this] {
                 SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
                 if (_callback) {
                     _callback(this);
                 }
             })}));
    } else if (type == eng::ui::Widget::TouchEventType::CANCELED) {
        _cell->runAction(eng::EaseExponentialOut::create(eng::ScaleTo::create(0.1f, _restScale)));
    }
}
