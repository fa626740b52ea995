/*
 * Wraps a Label in a widget whose size can follow the text. The setters for text and font change
 * the label first and then call updateContentSizeFromRenderer, which measures through
 * getVirtualRendererSize and places the label through layoutRenderers. fitScale feeds both steps,
 * so the measured size and the drawn size agree under a maximum width. Text and font live in the
 * label itself; only maxWidth_ is kept beside it.
 */
#include "engine/ui/text.h"

#include <algorithm>

namespace eng::ui {

namespace {
constexpr float kDefaultFontSize = 20.0f;
}

Text* Text::create() {
    return createNode<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    if (widget) {
        widget->setFontName(fontName);
        widget->setFontSize(fontSize);
        widget->setString(text);
    }
    return widget;
}

bool TextWidget::initWithLabel(Label* label) {
    if (!Widget::init() || !label) {
        return false;
    }
    // Set before ignoreContentAdaptWithSize, which measures the widget at once through
    // getVirtualRendererSize, and that reads label_.
    label_ = label;
    addProtectedChild(label_, -1);
    ignoreContentAdaptWithSize(true);
    return true;
}

void TextWidget::layoutRenderers() {
    if (label_) {
        placeTextRenderer(label_, getContentSize(), fitScale());
    }
}

float TextWidget::fitScale() const {
    const float width = label_ ? label_->getContentSize().width : 0.0f;
    if (maxWidth_ > 0.0f && width > maxWidth_) {
        // A label 250 wide under a maximum of 100 gets 0.4, so a height of 30 is shown as 12. The
        // divisor is greater than maxWidth_ and therefore above zero.
        return maxWidth_ / width;
    }
    return 1.0f;
}

Size TextWidget::getVirtualRendererSize() const {
    const Size size = label_->getContentSize();
    const float scale = fitScale();
    return Size(size.width * scale, size.height * scale);
}

void TextWidget::setMaxWidth(float width) {
    // A negative width becomes 0, which fitScale takes as no maximum.
    maxWidth_ = std::max(0.0f, width);
    updateContentSizeFromRenderer();
}

bool Text::init() {
    return initWithLabel(Label::createWithSystemFont("", "", kDefaultFontSize));
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    updateContentSizeFromRenderer();
}

void Text::setFontSize(float size) {
    label_->setSystemFontSize(size);
    updateContentSizeFromRenderer();
}

void Text::setFontName(const std::string& name) {
    label_->setSystemFontName(name);
    label_->setSystemFontSize(label_->getSystemFontSize());
    updateContentSizeFromRenderer();
}

void Text::setTextHorizontalAlignment(TextAlignment alignment) {
    label_->setAlignment(alignment);
    updateContentSizeFromRenderer();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
    // The content size is left alone; only the label's place in the box is worked out again.
    layoutRenderers();
}

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    // Turns size-following back on even if a custom size was in force, so the widget takes the
    // size the label reports with its new dimensions.
    ignoreContentAdaptWithSize(true);
}

// The same fractions serve as anchor and position, so the chosen edge of the label meets that edge
// of the box: right and top in a 200 by 40 box put the anchor (1, 1) at (200, 40). y grows
// upwards, so TOP is 1.
void placeTextRenderer(Label* label, const Size& box, float scale) {
    float ax = 0.5f, ay = 0.5f;
    switch (label->getHorizontalAlignment()) {
        case TextAlignment::LEFT:
            ax = 0.0f;
            break;
        case TextAlignment::CENTER:
            ax = 0.5f;
            break;
        case TextAlignment::RIGHT:
            ax = 1.0f;
            break;
    }
    switch (label->getVerticalAlignment()) {
        case TextVAlignment::TOP:
            ay = 1.0f;
            break;
        case TextVAlignment::CENTER:
            ay = 0.5f;
            break;
        case TextVAlignment::BOTTOM:
            ay = 0.0f;
            break;
    }
    label->setAnchorPoint(Vec2(ax, ay));
    label->setPosition(box.width * ax, box.height * ay);
    label->setScale(scale);
}

Node* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copyProperties(const Node& source) {
    const auto& other = static_cast<const Text&>(source);
    Label* from = other.label_;
    // Writes to the label directly instead of through the setters, so the widget is not measured
    // and laid out again after each property.
    label_->setSystemFontName(from->getSystemFontName());
    label_->setSystemFontSize(from->getSystemFontSize());
    label_->setAlignment(from->getHorizontalAlignment(), from->getVerticalAlignment());
    label_->setDimensions(from->getDimensions().width, from->getDimensions().height);
    label_->setTextColor(from->getTextColor());
    label_->setString(from->getString());
    maxWidth_ = other.maxWidth_;
    Widget::copyProperties(source);
    // Comes after Widget::copyProperties has taken over the source's size mode: a widget that
    // follows its text is measured again, one with its own size only has the label placed.
    updateContentSizeFromRenderer();
}

TextBMFont* TextBMFont::create() {
    return createNode<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fontDescription) {
    TextBMFont* widget = create();
    if (widget) {
        widget->setFntFile(fontDescription);
        widget->setString(text);
    }
    return widget;
}

bool TextBMFont::init() {
    return initWithLabel(Label::create());
}

void TextBMFont::setFntFile(const std::string& fontDescription) {
    label_->setBMFontFilePath(fontDescription);
    updateContentSizeFromRenderer();
}

void TextBMFont::setString(const std::string& text) {
    label_->setString(text);
    updateContentSizeFromRenderer();
}

Node* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copyProperties(const Node& source) {
    const auto& other = static_cast<const TextBMFont&>(source);
    // The font path is copied only when the source uses one; otherwise this label's font is left
    // as it is.
    if (other.label_->usesFontDescription()) {
        label_->setBMFontFilePath(other.label_->getBMFontFilePath());
    }
    label_->setString(other.label_->getString());
    maxWidth_ = other.maxWidth_;
    Widget::copyProperties(source);
    updateContentSizeFromRenderer();
}

}  // namespace eng::ui
