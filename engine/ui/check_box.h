#pragma once

#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace eng {

class Sprite;

namespace ui {

// A box that a tap ticks or clears. The tap's touch events and click come first; then the box
// toggles and its listener hears SELECTED or UNSELECTED. `setSelected` changes the box without
// an event. It shows its background picture, and the cross picture over it while selected.
class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED, UNSELECTED };
    using Callback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextureBackGround(const std::string& name,
                               TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name,
                               TextureResType type = TextureResType::LOCAL);
    const ResourceData& getBackGroundFile() const { return backgroundFile_; }
    const ResourceData& getFrontCrossFile() const { return crossFile_; }

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    Sprite* getRendererBackground() const { return background_; }
    Sprite* getRendererFrontCross() const { return cross_; }
    Size getVirtualRendererSize() const override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void layoutRenderers() override;
    void releaseUpEvent() override;

  private:
    Sprite* background_ = nullptr;
    Sprite* cross_ = nullptr;
    ResourceData backgroundFile_;
    ResourceData crossFile_;
    bool selected_ = false;
    Callback callback_;
};

}  // namespace ui
}  // namespace eng
