/*
 * Lays out a text with a font from the font cache and hands it to the draw list as a picture.
 * Setters that change the font go through resolveFont, which ends in relayout; those that change
 * the text or box go to relayout directly. Relayout measures at once, so the content size is
 * current, but only drops the old picture; getTextImage renders the new one when it is first asked
 * for. Measuring and rendering use the same text, pixel size, wrap width and alignment, so the
 * metrics fit the picture.
 */
#include "engine/label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/utf8.h"
#include "engine/draw_list.h"
#include "engine/media/font_cache.h"

namespace eng {

Label* Label::create() {
    return createNode<Label>();
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextAlignment alignment) {
    // The fields are set directly and resolved once at the end, where the setters would measure
    // the text again for each value.
    Label* label = create();
    label->fontName_ = font;
    label->fontSize_ = size;
    label->dimensions_ = dimensions;
    label->alignment_ = alignment;
    label->text_ = text;
    label->resolveFont();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            const Size& dimensions, TextAlignment alignment) {
    return createWithSystemFont(text, fontFile, size, dimensions, alignment);
}

Label* Label::createWithBMFont(const std::string& fontDescription, const std::string& text,
                               TextAlignment alignment, float maxLineWidth) {
    Label* label = create();
    label->descriptionPath_ = fontDescription;
    label->alignment_ = alignment;
    label->maxLineWidth_ = maxLineWidth;
    label->text_ = text;
    label->resolveFont();
    return label;
}

// Counts decoded code points, not bytes: a two-byte letter such as é counts as one. The decoder
// advances i.
std::size_t Label::getStringLength() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text_.size(); ++count) {
        decodeUtf8(text_, i);
    }
    return count;
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the layout and the rendered picture.
    if (text == text_) {
        return;
    }
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    fontName_ = font;
    // The description path is dropped so that the named font is the one resolved.
    descriptionPath_.clear();
    resolveFont();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    // With a font description the pixel size comes from the description, so the new size is just
    // stored until a named font is set.
    if (!usesFontDescription()) {
        resolveFont();
    }
}

void Label::setTTFFont(const std::string& fontFile, float size) {
    fontName_ = fontFile;
    fontSize_ = size;
    descriptionPath_.clear();
    resolveFont();
}

void Label::setBMFontFilePath(const std::string& fontDescription) {
    descriptionPath_ = fontDescription;
    resolveFont();
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void Label::setAlignment(TextAlignment alignment, TextVAlignment vertical) {
    // Stored without a relayout of its own, since the vertical alignment affects neither metrics
    // nor picture, only where draw places it.
    vertical_ = vertical;
    setAlignment(alignment);
}

void Label::setDimensions(float width, float height) {
    // Zero means that side follows the text, and negative values are treated as zero.
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

void Label::resolveFont() {
    FontCache* cache = FontCache::getInstance();
    // Cleared first, so a description that cannot be loaded leaves no font and size 0; the label
    // then measures as empty and draws nothing. The default font steps in only on the named-font
    // path.
    font_.reset();
    pixelSize_ = 0;
    if (usesFontDescription()) {
        if (auto description = cache->getFontDescription(descriptionPath_)) {
            font_ = cache->getFont(description->font);
            pixelSize_ = description->size;
        }
    } else {
        font_ = fontName_.empty() ? nullptr : cache->getFont(fontName_);
        if (!font_) {
            font_ = cache->getDefaultFont();
        }
        // Rounded to whole pixels and kept within the font's range: 17.5 becomes 18 and 0.2
        // becomes 1.
        pixelSize_ = std::clamp(static_cast<int>(std::lround(fontSize_)), 1, Font::kMaxPixelSize);
    }
    relayout();
}

// An explicit box width wins over the maximum line width.
float Label::wrapWidth() const {
    return dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_;
}

void Label::relayout() {
    // The old metrics and picture go before anything else, so a label that has lost its text or
    // font does not keep showing them. A change to anything the picture is made from has to pass
    // through here.
    metrics_ = TextMetrics();
    textImage_.reset();
    textImageReady_ = false;
    const float wrap = wrapWidth();
    if (font_ && pixelSize_ > 0 && !text_.empty()) {
        metrics_ = font_->measure(text_, pixelSize_, wrap, alignment_);
    }
    float width = 0.0f;
    for (const TextLineMetrics& line : metrics_.lines) {
        width = std::max(width, line.width);
    }
    // Rounded up so the box covers the text: a widest line of 40.2 gives 41. Each fixed dimension
    // then replaces its side alone, so 200x0 keeps the width 200 and takes the height from the
    // text.
    Size size(std::ceil(width), std::ceil(metrics_.height));
    if (dimensions_.width > 0.0f) {
        size.width = dimensions_.width;
    }
    if (dimensions_.height > 0.0f) {
        size.height = dimensions_.height;
    }
    setContentSize(size);
}

std::shared_ptr<const Image> Label::getTextImage() const {
    if (!textImageReady_) {
        // Set before rendering, so an empty result is remembered too and is not tried again on
        // every draw.
        textImageReady_ = true;
        if (font_ && pixelSize_ > 0 && !text_.empty()) {
            Image image = font_->render(text_, pixelSize_, wrapWidth(), alignment_);
            if (!image.isEmpty()) {
                textImage_ = std::make_shared<const Image>(std::move(image));
            }
        }
    }
    return textImage_;
}

void Label::draw(DrawList& list, const AffineTransform& nodeToWorld) const {
    std::shared_ptr<const Image> image = getTextImage();
    if (!image) {
        return;
    }
    const Size box = getContentSize();
    const auto width = static_cast<float>(image->getWidth());
    const auto height = static_cast<float>(image->getHeight());
    // Without a width of its own the box is as wide as the widest line, which a wrap box may
    // exceed: the picture then moves left by the room its lines leave on their left.
    float x = 0.0f;
    if (dimensions_.width <= 0.0f && !metrics_.lines.empty()) {
        float left = metrics_.lines.front().x;
        for (const TextLineMetrics& line : metrics_.lines) {
            left = std::min(left, line.x);
        }
        x = -std::floor(left);
    }
    // The y axis points up, so TOP puts the picture's lower edge at the difference in heights. A
    // picture 40 high in a box of 30 gets -10 and sticks out at the bottom; with BOTTOM it sticks
    // out at the top.
    float y = box.height - height;  // TOP
    if (vertical_ == TextVAlignment::CENTER) {
        y = std::floor((box.height - height) * 0.5f);
    } else if (vertical_ == TextVAlignment::BOTTOM) {
        y = 0.0f;
    }
    // The text's own colour and alpha are multiplied by the node's displayed ones at draw time, so
    // tinting or fading needs no new picture.
    const Color3B tint =
        multiply(Color3B(textColor_.r, textColor_.g, textColor_.b), getDisplayedColor());
    const Color4B color(tint, multiply(textColor_.a, getDisplayedOpacity()));
    list.addText(nodeToWorld, Rect(x, y, width, height), color, std::move(image));
}

Node* Label::createCloneInstance() const {
    return Label::create();
}

// The source must be a Label, as the cast is unchecked. The resolved font, metrics and picture are
// copied too, which spares the clone a new layout. Sharing the picture works because it is const
// and a relayout resets only the label's own pointer.
void Label::copyProperties(const Node& source) {
    const auto& other = static_cast<const Label&>(source);
    text_ = other.text_;
    fontName_ = other.fontName_;
    descriptionPath_ = other.descriptionPath_;
    fontSize_ = other.fontSize_;
    alignment_ = other.alignment_;
    vertical_ = other.vertical_;
    dimensions_ = other.dimensions_;
    maxLineWidth_ = other.maxLineWidth_;
    textColor_ = other.textColor_;
    font_ = other.font_;
    pixelSize_ = other.pixelSize_;
    metrics_ = other.metrics_;
    textImage_ = other.textImage_;
    textImageReady_ = other.textImageReady_;
    Node::copyProperties(source);
}

}  // namespace eng
