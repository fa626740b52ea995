#pragma once

#include <string>

#include "engine/node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A node showing one picture: a sprite frame (a rectangle of a texture). Its content size is the
// frame's original size; its anchor point starts at its centre. The creators return null when the
// picture cannot be had (a missing file or frame name); an empty sprite (`create()`) shows nothing
// until given a frame.
class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;
    bool init() override;

    // Shows the frame (retained) and takes its original size as content size; null shows nothing
    // (content size 0 x 0).
    void setSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the sprite-frame cache; nothing changes when there is none.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Shows the whole texture.
    void setTexture(Texture2D* texture);
    // The picture file through the texture cache; nothing changes when it cannot be loaded.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const;
    // Shows that rectangle of the current texture.
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    // The frame's picture over its place in the content box; nothing without a texture.
    void draw(DrawList& list, const AffineTransform& nodeToWorld) const override;

  private:
    SpriteFrame* frame_ = nullptr;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
