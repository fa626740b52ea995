/*
 * Shows one sprite and lets the widget's size follow it. loadTexture records the file, updates the
 * sprite and then has the base class refresh the content size, for which getVirtualRendererSize
 * supplies the sprite's size.
 */
#include "engine/ui/image_view.h"

#include "engine/sprite.h"

namespace eng::ui {

ImageView* ImageView::create() {
    return createNode<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    if (view) {
        view->loadTexture(name, type);
    }
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    picture_ = Sprite::create();
    addProtectedChild(picture_, -1);
    ignoreContentAdaptWithSize(true);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    file_ = {name, type};
    loadRendererTexture(picture_, file_);
    updateContentSizeFromRenderer();
}

Size ImageView::getVirtualRendererSize() const {
    return picture_ ? picture_->getContentSize() : Size::ZERO;
}

void ImageView::layoutRenderers() {
    fitRenderer(picture_, getVirtualRendererSize(), true);
}

Node* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copyProperties(const Node& source) {
    const auto& other = static_cast<const ImageView&>(source);
    // The clone loads the picture again by its recorded name and type into its own sprite; the
    // base properties follow, so they have the last word over the size.
    loadTexture(other.file_.file, other.file_.type);
    Widget::copyProperties(source);
}

}  // namespace eng::ui
