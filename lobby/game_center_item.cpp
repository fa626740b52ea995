/*
 * Shows one game of the more-games list in a given layout and reports taps on it. create copies
 * the game's data and calls initLayout, which binds the widgets and fills in the icon, name and
 * price; lookOf turns the status into the look of the status button. The look follows the status
 * held in _data when initLayout runs. A tap goes through onButtonClick, which passes the stored
 * data to the call-back if the status allows it.
 */
#include "lobby/game_center_item.h"

#include <cstdio>

#include "client/download_manager.h"
#include "client/sound_manager.h"
#include "client/text_ids.h"
#include "client/text_manager.h"
#include "core/game_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "lobby/board_widgets.h"
#include "lobby/game_center_popup.h"

namespace {

// Gathers all that varies with a game's status, so initLayout can apply it without branching on
// the status itself. The three pictures are sprite-frame names.
struct StatusLook {
    const char* normal;
    const char* pressed;
    const char* disabled;
    bool enabled;
    int opacity;  // -1: left as it is
    eng::Color3B labelColor;
    int text;
    bool showNew;
};

StatusLook lookOf(int status) {
    const eng::Color3B white(255, 255, 255);
    switch (status) {
        // Dimmed to 160 of 255, about 63 percent, and not enabled, since there is nothing to
        // install yet.
        case NOT_RELEASED:
            return {"ui/ImagesCommon/button_3.png",
                    "ui/ImagesCommon/button_3_click.png",
                    "ui/ImagesCommon/button_4.png",
                    false,
                    160,
                    white,
                    text_id::kComingSoon,
                    true};
        case INSTALLED:
            return {"ui/ImagesCommon/button_2.png",
                    "ui/ImagesCommon/button_2_click.png",
                    "ui/ImagesCommon/button_4.png",
                    true,
                    -1,
                    eng::Color3B(75, 47, 0),
                    text_id::kOpen,
                    false};
        // One picture serves all three button states and the opacity drops to 100 of 255, about 39
        // percent, so the button reads as a plain mark.
        case SELF:
            return {"ui/ImagesCommon/button_4.png",
                    "ui/ImagesCommon/button_4.png",
                    "ui/ImagesCommon/button_4.png",
                    false,
                    100,
                    white,
                    text_id::kPlaying,
                    false};
        // Takes NOT_INSTALLED and also an int outside the enum, so an unknown status is offered
        // for installing.
        default:
            return {"ui/ImagesCommon/button_3.png",
                    "ui/ImagesCommon/button_3_click.png",
                    "ui/ImagesCommon/button_4.png",
                    true,
                    -1,
                    white,
                    text_id::kInstall,
                    true};
    }
}

}  // namespace

// The item comes back autoreleased, so a caller that keeps it must retain it. Its click listeners
// capture the plain pointer and rely on the item outliving them.
GameCenterItem* GameCenterItem::create(eng::ui::Layout* layout, const GameCenterData& game) {
    auto* item = new GameCenterItem(game);
    item->initLayout(layout);
    item->autorelease();
    return item;
}

GameCenterItem::GameCenterItem(const GameCenterData& game) : _data(game) {}

GameCenterItem::~GameCenterItem() {
    eng::safeRelease(_layout);
}

const eng::ui::WidgetTable<GameCenterItem>& GameCenterItem::widgetTable() {
    using Self = GameCenterItem;
    static const eng::ui::WidgetTable<Self> table({{GameCenterPopup::kItemLayout, "/Root"}},
                                                  {{"//LayoutAvatar", &Self::_layoutAvatar},
                                                   {"//SpriteAvatar", &Self::_spriteAvatar},
                                                   {"//LabelName", &Self::_labelName},
                                                   {"//LabelPrice", &Self::_labelPrice},
                                                   {"//BtnStatus", &Self::_btnStatus},
                                                   {"//LabelStatus", &Self::_labelStatus},
                                                   {"//ImageIconNew", &Self::_imageIconNew},
                                                   {"//ButtonListView", &Self::_buttonListView}});
    return table;
}

void GameCenterItem::initLayout(eng::ui::Layout* layout) {
    // The new layout is retained before the old one is released, so passing in the layout already
    // held does not destroy it in between.
    if (layout) {
        layout->retain();
    }
    eng::safeRelease(_layout);
    _layout = layout;
    widgetTable().bind(*this, _layout);

    const eng::Size iconSize = BoardWidgets::sizeOf(_layoutAvatar);
    // The icon text may be a web address or a sprite-frame name. An address goes to the download
    // manager along with the default icon; a name is looked up in the frame cache at once.
    if (GameUtils::validateURL(_data.icon)) {
        DownloadManager::getInstance()->downloadImage(_spriteAvatar, _data.icon, kDefaultIcon,
                                                      iconSize, nullptr, nullptr);
    } else if (_spriteAvatar) {
        eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
        eng::SpriteFrame* frame = frames->getSpriteFrameByName(_data.icon);
        // An unknown name falls back to the default icon. If that is not loaded either, the sprite
        // keeps the picture from the layout.
        if (frame == nullptr) {
            frame = frames->getSpriteFrameByName(kDefaultIcon);
        }
        if (frame) {
            _spriteAvatar->setSpriteFrame(frame);
        }
        // Read after the frame change, because a sprite takes the size of its new frame. The axes
        // are scaled separately, so the icon fills the box exactly even if that stretches it: a
        // 128 by 64 frame in a 96 by 96 box gets 0.75 and 1.5.
        const eng::Size shown = _spriteAvatar->getContentSize();
        if (shown.width > 0.0f && shown.height > 0.0f) {
            _spriteAvatar->setScaleX(iconSize.width / shown.width);
            _spriteAvatar->setScaleY(iconSize.height / shown.height);
        }
    }

    BoardWidgets::setText(_labelName, _data.name);
    if (_data.price != 0.0) {
        char price[64];
        // Two decimals and no currency sign: 1.5 becomes "1.50". snprintf cuts an overlong number
        // to fit the buffer and still terminates it.
        std::snprintf(price, sizeof(price), "%.2f", _data.price);
        BoardWidgets::setText(_labelPrice, price);
    } else {
        BoardWidgets::setText(_labelPrice, text(text_id::kFree));
    }

    const auto click = [this](eng::Ref* sender) { onButtonClick(sender); };
    // The cast gives the braced list a single element type.
    for (eng::ui::Widget* button : {static_cast<eng::ui::Widget*>(_btnStatus), _buttonListView}) {
        if (button) {
            // Lets the opacity set on the status button below fade its children as well.
            button->setCascadeOpacityEnabled(true);
            button->addClickEventListener(click);
        }
    }
    BoardWidgets::setVisible(_imageIconNew, false);

    const StatusLook look = lookOf(_data.status);
    if (_btnStatus) {
        _btnStatus->loadTextures(look.normal, look.pressed, look.disabled,
                                 eng::ui::TextureResType::PLIST);
        if (look.opacity >= 0) {
            _btnStatus->setOpacity(static_cast<std::uint8_t>(look.opacity));
        }
        _btnStatus->setEnabled(look.enabled);
    }
    BoardWidgets::setColor(_labelStatus, look.labelColor);
    BoardWidgets::setText(_labelStatus, text(look.text));
    BoardWidgets::setVisible(_imageIconNew, look.showNew);
}

void GameCenterItem::onButtonClick(eng::Ref*) {
    // The status button is disabled for these two, but _buttonListView shares this listener and
    // stays enabled, so the check is needed here too. It comes before the sound, which keeps such
    // taps silent.
    if (_data.status == NOT_RELEASED || _data.status == SELF) {
        return;
    }
    SoundManager::playSoundEffect(SoundEvent::BUTTON_CLICK, false, 1.0f);
    if (_callback) {
        _callback(_data);
    }
}
