/*
 * Gives popups their shared life cycle: a dimmed layer that catches input, content loaded from a
 * layout, and animated opening and closing. Entering the scene calls open(), and close() ends by
 * removing the popup from its parent. The state changes at the start of both, ahead of the
 * animations, and the input handlers rely on it. The animations run on the content node, not on
 * the layer, so the dimming does not scale or fade with them.
 */
#include "client/interface_popup_board.h"

#include "client/screen_fit.h"
#include "core/app_globals.h"
#include "core/notification_manager.h"
#include "engine/action.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/touch.h"
#include "engine/ui/helper.h"
#include "engine/ui/layout_loader.h"

// layerSize copies size, which works because size is declared before it in the class; members are
// initialised in declaration order.
InterfacePopupBoard::InterfacePopupBoard()
    : size(eng::Director::getInstance()->getWinSize()), layerSize(size) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas call virtual methods, so a subclass's overrides receive the touches.
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    NotificationManager::getInstance()->registerNotificationWithData(
        this, CHANGE_LANGUAGE,
        [this](void* sender, int id, const eng::Value& value) { onNotify(sender, id, value); });
}

InterfacePopupBoard::~InterfacePopupBoard() {
    // The registered lambda captures this, so it must be gone before the object is.
    NotificationManager::unregisterNotification(this);
}

bool InterfacePopupBoard::init() {
    return LayerColor::init() && initWithColor(color, layerSize.width, layerSize.height);
}

// Runs on each entry, so attaching the popup to another running parent plays the opening again and
// sets the state back to OPEN.
void InterfacePopupBoard::onEnter() {
    LayerColor::onEnter();
    open();
}

void InterfacePopupBoard::onExit() {
    LayerColor::onExit();
}

void InterfacePopupBoard::setColor(const eng::Color4B& value) {
    if (value == color) {
        return;
    }
    color = value;
    initWithColor(color, layerSize.width, layerSize.height);
}

bool InterfacePopupBoard::initContentFromLayout(const std::string& layout,
                                                ContentPlacement placement, int zOrder) {
    setContentSize(size);
    setColor(eng::Color4B(0, 0, 0, kDimAlpha));
    eng::Node* root = eng::ui::LayoutLoader::loadRoot(layout).root;
    if (root) {
        if (placement == ContentPlacement::CENTRE) {
            root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // In a 1280 by 720 window the root's centre lands at (640, 360).
            root->setPosition(size.width * 0.5f, size.height * 0.5f);
        }
        addChild(root, zOrder);
        content = root;
    }
    eng::ui::Helper::doLayout(this);
    return root != nullptr;
}

void InterfacePopupBoard::attach(eng::Node* parent, int zOrder) {
    retain();  // removal from the old parent must not end the popup
    removeFromParentAndCleanup(false);
    if (parent) {
        parent->addChild(this, zOrder);
    }
    // With a null parent nothing has taken a new reference, so this release may destroy the popup;
    // the caller must not use it afterwards unless it holds a reference of its own.
    release();
}

bool InterfacePopupBoard::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void InterfacePopupBoard::onTouchMoved(eng::Touch*, eng::Event*) {}

void InterfacePopupBoard::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (closeOnTouchOutside && state == State::OPEN && isTouchOutsideContent(touch)) {
        close(false);
    }
}

bool InterfacePopupBoard::isTouchOutsideContent(const eng::Touch* touch) const {
    // The content is a child of the popup, so its bounding box and the converted touch are both in
    // the popup's coordinates.
    return content != nullptr &&
           !content->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

void InterfacePopupBoard::onTouchCancelled(eng::Touch*, eng::Event*) {}

void InterfacePopupBoard::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    if (closeOnBackKey && state == State::OPEN) {
        close(false);
    }
    // The back key stops here even when the popup does not close, so listeners after it do not act
    // on it.
    event->stopPropagation();
}

void InterfacePopupBoard::onNotify(void*, int id, const eng::Value& value) {
    if (id != CHANGE_LANGUAGE) {
        return;
    }
    const eng::ValueMap& map = value.asValueMap();
    const auto found = map.find("language_type");
    // A missing entry counts as 0. Only 1 selects English; 0, 2 or another number gives
    // Vietnamese.
    const int language = found == map.end() ? 0 : found->second.asInt();
    changeLanguage(language == 1 ? Language::ENGLISH : Language::VIETNAMESE);
}

void InterfacePopupBoard::changeLanguage(Language) {}

float InterfacePopupBoard::openScaleFor(float ratio) {
    return screenFitScale(ratio);
}

void InterfacePopupBoard::open() {
    const float target = openScaleFor(s_resolution_ratio);
    state = State::OPEN;
    if (content == nullptr) {
        return;
    }
    // For a target of 1.0 the content starts at 0.75 and reaches full size after 0.1 s, while the
    // fade goes on until 0.2 s.
    content->setScale(target - kOpenScaleStart);
    // Also cancels a closing animation still under way, together with the removal at its end.
    content->stopAllActions();
    content->setOpacity(0);
    content->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeIn::create(kOpenFadeSeconds),
                             eng::ScaleTo::create(kOpenScaleSeconds, target)})}));
}

void InterfacePopupBoard::close(bool immediately) {
    state = State::CLOSED;
    if (content) {
        content->stopAllActions();
    }
    // The animation needs a content node to run on; without one the popup is removed directly.
    if (immediately || content == nullptr) {
        removeFromParent();
        return;
    }
    // ScaleBy works from the current scale, so content at 1.2 shrinks to 1.14. The removal follows
    // in sequence, after both the shrinking and the fade are over.
    content->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleBy::create(kCloseSeconds, kCloseScaleBy),
                             eng::FadeOut::create(kCloseSeconds)}),
         eng::CallFunc::create([this] {
             state = State::CLOSED;
             removeFromParent();  // last: it may end the popup
         })}));
}
