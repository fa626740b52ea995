#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace eng {

class Sprite;

namespace ui {

// A widget that is tapped: it shows its normal picture, the pressed picture while held (the
// normal one when it has no pressed picture) and the disabled picture while disabled (likewise).
// With the pressed action on, the picture grows by the zoom scale while held and shrinks back
// when released; the button node itself keeps its scale. Its caption is an ordinary child
// (the layouts name it "Label"). Touch is on from the start; the size adapts to the normal
// picture unless a size is given.
class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const ResourceData& getNormalFile() const { return normalFile_; }
    const ResourceData& getPressedFile() const { return pressedFile_; }
    const ResourceData& getDisabledFile() const { return disabledFile_; }

    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return pressed_; }
    Sprite* getRendererDisabled() const { return disabled_; }
    Size getVirtualRendererSize() const override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void onPressStateChanged(BrightStyle style) override;
    void layoutRenderers() override;

  private:
    void showPicture(Sprite* shown);
    void zoom(bool in);

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    ResourceData normalFile_;
    ResourceData pressedFile_;
    ResourceData disabledFile_;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace ui
}  // namespace eng
