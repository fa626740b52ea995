#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace eng {

class Sprite;

namespace ui {

// A widget showing one picture, from a file or a sprite frame. Its size follows the picture
// unless a size is given (the picture is then stretched to it).
class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // The picture of that file or frame; nothing (an empty picture) when it cannot be had.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const ResourceData& getRenderFile() const { return file_; }

    Sprite* getVirtualRenderer() const { return picture_; }
    Size getVirtualRendererSize() const override;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void layoutRenderers() override;

  private:
    Sprite* picture_ = nullptr;
    ResourceData file_;
};

}  // namespace ui
}  // namespace eng
