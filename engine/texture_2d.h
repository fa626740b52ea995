#pragma once

#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/ref.h"

namespace eng {

class Image;

// A picture ready to be drawn: its pixel size and the decoded RGBA image behind it, recorded under
// the key the texture cache knows it by (the file's full path, or the key it was added under).
// One design unit is one texture pixel.
class Texture2D : public Ref {
  public:
    // Null for an empty image.
    static Texture2D* createWithImage(std::shared_ptr<const Image> image, const std::string& key);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    const std::shared_ptr<const Image>& getImage() const { return image_; }
    bool hasAlpha() const;

    // Smooth (the default) or nearest-pixel sampling when drawn scaled.
    void setAntiAliasTexParameters() { antialiased_ = true; }
    void setAliasTexParameters() { antialiased_ = false; }
    bool isAntialiased() const { return antialiased_; }

  private:
    Texture2D() = default;

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const Image> image_;
    bool antialiased_ = true;
};

}  // namespace eng
