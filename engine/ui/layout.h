#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace eng {

class LayerColor;

namespace ui {

// A panel: a widget holding other widgets, with an optional solid background colour and an
// optional clip of its children (and of touches on them) to its content box. Its size is its own
// (it does not adapt to its children); its anchor point starts at the lower left corner. The
// layout pass (LayoutComponent::doLayout, `forceDoLayout`) places the children that carry a
// layout component.
class Layout : public Widget {
  public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }
    // The colour layer drawn behind the children while the type is SOLID; null otherwise.
    LayerColor* getBackGroundColorRenderer() const { return colorLayer_; }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const override { return clipping_; }
    // The region children are clipped to, in world space.
    Rect getClippingRect() const;
    // With clipping on, the panel and its children draw as a clip region of the content box.
    void visit(DrawList& list, const AffineTransform& parentToWorld) const override;

    // Runs the layout pass over this panel now.
    void forceDoLayout();
    void requestDoLayout() { forceDoLayout(); }

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void layoutRenderers() override;

  private:
    void updateColorLayer();

    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    std::uint8_t backgroundOpacity_ = 255;
    LayerColor* colorLayer_ = nullptr;
    bool clipping_ = false;
};

}  // namespace ui
}  // namespace eng
