#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/ref.h"

namespace eng {

class Texture2D;

// A rectangle of a texture drawn as one picture. `rect` is in texture pixels from the texture's
// top left corner; a rotated frame is stored turned a quarter clockwise in the texture (its rect
// then holds the turned size). A frame trimmed of transparent borders keeps the size it had
// before trimming (`originalSize`, the picture's size on screen) and the offset of the trimmed
// part's centre from the original's centre.
class SpriteFrame : public Ref {
  public:
    // A frame of the texture (retained); the original size defaults to the rect's size (its
    // unrotated size for a rotated frame).
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // A frame of the picture file (through the texture cache); null when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    // An autoreleased copy sharing the texture.
    SpriteFrame* clone() const;

  private:
    SpriteFrame() = default;

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
