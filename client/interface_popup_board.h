#pragma once

#include <string>

#include "client/text_manager.h"
#include "engine/base/color.h"
#include "engine/layer.h"
#include "engine/ui/widget_table.h"
#include "engine/value.h"

// The base of every popup and board: a full-window colour layer that dims what lies under it,
// holds one content node (the root of the popup's layout, set by the subclass's own init),
// claims every touch, opens and closes the content with short scale-and-fade animations, closes
// on the back key or on a tap outside the content (each switchable), and re-reads its texts when
// the language changes (notification 107).
//
// Only an OPEN popup reacts to the back key and to taps outside, so neither closes a popup twice
// while its closing animation runs. Removal from the parent ends the popup.
class InterfacePopupBoard : public eng::LayerColor {
  public:
    enum class State : int { OPEN = 0, CLOSED = 1 };

    // Opening scales the content to the screen-fit scale of the frame ratio (client/screen_fit.h);
    // the content starts kOpenScaleStart below its target.
    static constexpr float kOpenScaleStart = 0.25f;
    static constexpr float kOpenFadeSeconds = 0.2f;
    static constexpr float kOpenScaleSeconds = 0.1f;
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr float kCloseScaleBy = 0.95f;
    // The dim colour of the popups (their own set-up applies it).
    static constexpr std::uint8_t kDimAlpha = 175;

    InterfacePopupBoard();
    ~InterfacePopupBoard() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    virtual void changeLanguage(Language language);
    virtual void onNotify(void* sender, int id, const eng::Value& value);
    virtual State getState() const { return state; }
    virtual void setState(State value) { state = value; }
    virtual void open();
    virtual void close(bool immediately);

    // Whether the popup's own set-up found its layout (the factory builds no popup without one).
    bool hasContent() const { return content != nullptr; }
    const eng::Color4B& getColor() const { return color; }
    // Re-initialises the colour layer with a colour that differs from the current one (the
    // node's own tint keeps its name beside it).
    using eng::Node::setColor;
    void setColor(const eng::Color4B& value);
    // Takes the popup from any parent and adds it to this one at that z-order (300 everywhere).
    void attach(eng::Node* parent, int zOrder);

    // The target scale of the content for a frame ratio.
    static float openScaleFor(float ratio);

  protected:
    // Where the common set-up puts the layout's "Root".
    enum class ContentPlacement {
        CENTRE,  // anchored at its centre, at the centre of the popup
        LAYOUT,  // with the anchor and position the layout file gives it
    };
    // The set-up every popup shares: the popup takes the window size and the dim colour
    // (0, 0, 0, kDimAlpha), the child "Root" of the layout file becomes its content at that
    // z-order, and the layout pass runs over the popup. False when the layout or its "Root" is
    // missing: the popup then has no content (and every widget lookup finds nothing).
    static constexpr int kContentZOrder = 100;
    bool initContentFromLayout(const std::string& layout, ContentPlacement placement,
                               int zOrder = kContentZOrder);
    // The same for the layout of the popup's widget table (its first place), whose members are
    // then bound from the content (all null without one).
    template <typename Self>
    bool initContentFromLayout(const eng::ui::WidgetTable<Self>& table, ContentPlacement placement,
                               int zOrder = kContentZOrder) {
        const bool loaded =
            initContentFromLayout(std::string(table.places().front().layout), placement, zOrder);
        table.bind(static_cast<Self&>(*this), content);
        return loaded;
    }
    // Whether the touch lies outside the content's box (false without content).
    bool isTouchOutsideContent(const eng::Touch* touch) const;

    eng::Size size;
    eng::Color4B color{0, 0, 0, 0};
    eng::Size layerSize;
    eng::Node* content = nullptr;  // a child of the popup
    bool closeOnBackKey = true;
    bool closeOnTouchOutside = true;
    State state = State::CLOSED;
};
