#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/node.h"

namespace eng {
class ClippingNode;
class Sprite;
}  // namespace eng

// The round player picture: a picture given as a sprite-frame name, a file name or a web URL,
// fitted to a requested size and cut to a circle by a mask picture (drawn only where the mask,
// an opaque border around a transparent circle, is transparent). Made by construction and init();
// the caller adds it to its parent.
class Avatar : public eng::Node {
  public:
    static constexpr const char* kMaskFrame = "ui/ImagesCommon/avatar_alpha.png";
    static constexpr int kClippingTag = 1;

    ~Avatar() override;
    bool init() override;

    // On: the picture inside the round clipping (as after init); off: the picture shown square.
    void setMask(bool on);
    // The sprite frame of that name, else the picture file of that name, stretched to the size;
    // nothing for an empty name or one that is neither.
    void setFrame(const std::string& name, const eng::Size& size);
    // A URL through the image downloads, anything else as setFrame.
    void setFrameUrl(const std::string& url, const eng::Size& size);

    eng::Sprite* getSprite() const { return _sprite; }
    eng::Sprite* getMask() const { return _mask; }

  private:
    eng::Sprite* _sprite = nullptr;  // retained
    eng::Sprite* _mask = nullptr;    // retained once made
};
