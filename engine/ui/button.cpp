/*
 * Shows one of three sprites according to the press state of the widget, and optionally zooms it
 * while held. Loading a texture records its file, updates that sprite and the layout, and then
 * replays the current bright style, so the picture on show always matches the files known so far.
 * Press changes arrive in onPressStateChanged, which picks the sprite and starts or ends the zoom.
 * init creates the sprites, so it must have succeeded before textures are loaded.
 */
#include "engine/ui/button.h"

#include "engine/action_interval.h"
#include "engine/sprite.h"

namespace eng::ui {

namespace {
constexpr float kZoomTime = 0.05f;
// A new zoom or a layout stops the running zoom by this tag and leaves other actions on the sprite
// alone.
constexpr int kZoomTag = 0x42544e;  // the picture's zoom action
}  // namespace

Button* Button::create() {
    return createNode<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    Button* button = create();
    if (button) {
        button->loadTextures(normal, pressed, disabled, type);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    // The three share one z order because showPicture leaves at most one of them visible.
    addProtectedChild(normal_, -2);
    addProtectedChild(pressed_, -2);
    addProtectedChild(disabled_, -2);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    showPicture(normal_);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normalFile_ = {name, type};
    loadRendererTexture(normal_, normalFile_);
    updateContentSizeFromRenderer();
    onPressStateChanged(getBrightStyle());
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressedFile_ = {name, type};
    loadRendererTexture(pressed_, pressedFile_);
    layoutRenderers();
    // layoutRenderers has just stopped the zoom, so the style is replayed: a held button zooms
    // again, and a newly given pressed picture replaces the normal one that stood in for it.
    onPressStateChanged(getBrightStyle());
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabledFile_ = {name, type};
    loadRendererTexture(disabled_, disabledFile_);
    layoutRenderers();
    onPressStateChanged(getBrightStyle());
}

Size Button::getVirtualRendererSize() const {
    return normal_ ? normal_->getContentSize() : Size::ZERO;
}

void Button::layoutRenderers() {
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (picture) {
            // A zoom still running would overwrite the fitted scale on its next step.
            picture->stopActionByTag(kZoomTag);
            fitRenderer(picture, picture->getContentSize(), true);
        }
    }
}

void Button::showPicture(Sprite* shown) {
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (picture) {
            picture->setVisible(picture == shown);
        }
    }
}

void Button::zoom(bool in) {
    // The rest scale of a picture is the one that fits it to the button.
    const Size size = getContentSize();
    // The disabled picture is left out, since the DISABLED style lays the pictures out without a
    // zoom.
    for (Sprite* picture : {normal_, pressed_}) {
        const Size own = picture->getContentSize();
        // A 100 x 50 picture on a button sized 200 x 50 rests at scale (2, 1) and, with a zoom
        // scale of 0.1, is held at (2.2, 1.1). An empty picture rests at 1, which avoids a
        // division by zero.
        const bool stretch =
            !isIgnoreContentAdaptWithSize() && own.width > 0.0f && own.height > 0.0f;
        const float restX = stretch ? size.width / own.width : 1.0f;
        const float restY = stretch ? size.height / own.height : 1.0f;
        const float factor = in ? 1.0f + zoomScale_ : 1.0f;
        picture->stopActionByTag(kZoomTag);
        if (picture == pressed_) {
            picture->setScale(restX * factor, restY * factor);  // shown at once
            continue;
        }
        // Starts from the scale the picture has now, so a release in the middle of a zoom turns
        // back without a jump.
        auto* action = ScaleTo::create(kZoomTime, restX * factor, restY * factor);
        action->setTag(kZoomTag);
        picture->runAction(action);
    }
}

void Button::onPressStateChanged(BrightStyle style) {
    if (!normal_) {
        return;  // not initialised yet
    }
    // An empty file name means there is no such picture.
    const bool hasPressed = !pressedFile_.file.empty();
    const bool hasDisabled = !disabledFile_.file.empty();
    switch (style) {
        case BrightStyle::NORMAL:
            showPicture(normal_);
            if (pressedAction_) {
                zoom(false);
            }
            break;
        case BrightStyle::HIGHLIGHT:
            showPicture(hasPressed ? pressed_ : normal_);
            if (pressedAction_) {
                zoom(true);
            }
            break;
        case BrightStyle::DISABLED:
            // A button disabled while held may still be zoomed; this brings its pictures back to
            // their fitted scale.
            layoutRenderers();
            showPicture(hasDisabled ? disabled_ : normal_);
            break;
    }
}

Node* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copyProperties(const Node& source) {
    const auto& other = static_cast<const Button&>(source);
    // The zoom settings come before the loads, because each load replays the press style, which
    // reads them.
    pressedAction_ = other.pressedAction_;
    zoomScale_ = other.zoomScale_;
    loadTextureNormal(other.normalFile_.file, other.normalFile_.type);
    loadTexturePressed(other.pressedFile_.file, other.pressedFile_.type);
    loadTextureDisabled(other.disabledFile_.file, other.disabledFile_.type);
    Widget::copyProperties(source);
}

}  // namespace eng::ui
