/*
 * Builds autoreleased textures around a shared decoded image, taking their alpha answer from that
 * image.
 */
#include "engine/texture_2d.h"

#include "engine/media/image.h"

namespace eng {

Texture2D* Texture2D::createWithImage(std::shared_ptr<const Image> image, const std::string& key) {
    if (!image || image->isEmpty()) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->path_ = key;
    texture->width_ = image->getWidth();
    texture->height_ = image->getHeight();
    // Moved last, because the size above is read through this same pointer.
    texture->image_ = std::move(image);
    texture->autorelease();
    return texture;
}

bool Texture2D::hasAlpha() const {
    return image_ && image_->hasAlpha();
}

}  // namespace eng
