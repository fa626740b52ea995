/*
 * Keeps the typed text in text_ and derives from it what the label shows, adding the caret or
 * substituting the placeholder. Changes to the text, the placeholder, the limit or the focus all
 * end in apply, which cuts, stores and redraws. The focus itself is held by TextInput: a release
 * on the field asks for it, and the didAttachWithIME and didDetachWithIME hooks refresh the label.
 */
#include "engine/ui/text_field.h"

#include <algorithm>

#include "engine/base/utf8.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {

constexpr float kDefaultFontSize = 20.0f;
constexpr const char* kCaret = "|";

// The first `count` code points of the text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    // A byte index that decodeUtf8 moves past one whole code point per turn, so the cut does not
    // split a multi-byte character: the first character of "éa" is 2 bytes.
    std::size_t index = 0;
    for (std::size_t n = 0; n < count && index < text.size(); ++n) {
        decodeUtf8(text, index);
    }
    return text.substr(0, index);
}

}  // namespace

TextField* TextField::create() {
    return createNode<TextField>();
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
    TextField* field = create();
    if (field) {
        field->setFontName(fontName);
        field->setFontSize(fontSize);
        field->setPlaceHolder(placeholder);
    }
    return field;
}

bool TextField::init() {
    if (!initWithLabel(Label::createWithSystemFont("", "", kDefaultFontSize))) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

std::size_t TextField::getStringLength() const {
    std::size_t count = 0;
    // decodeUtf8 moves i while the loop itself only counts: the 3 bytes of "éa" give 2. The caret
    // and the placeholder are not counted, since apply adds them to the label's string only.
    for (std::size_t i = 0; i < text_.size(); ++count) {
        decodeUtf8(text_, i);
    }
    return count;
}

// Takes the text by value, so passing text_ itself works on a copy. With a limit of 3, "hello" is
// stored as "hel"; the cut part is not kept, so raising the limit later does not bring it back. A
// limit of 0 empties the text.
void TextField::apply(std::string text) {
    if (maxLengthEnabled_) {
        text = firstCharacters(text, static_cast<std::size_t>(std::max(0, maxLength_)));
    }
    text_ = std::move(text);
    std::string shown = text_;
    // A focused empty field shows the caret alone, not the placeholder.
    if (isAttachedWithIME()) {
        shown += kCaret;
    } else if (shown.empty()) {
        shown = placeholder_;
    }
    label_->setString(shown);
    updateContentSizeFromRenderer();
}

void TextField::setString(const std::string& text) {
    apply(text);
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    apply(text_);
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    apply(text_);
}

void TextField::setMaxLength(int length) {
    maxLength_ = std::max(0, length);
    apply(text_);
}

void TextField::insertText(const std::string& text) {
    apply(text_ + text);
}

void TextField::deleteBackward() {
    const std::size_t length = getStringLength();
    // Keeps the unsigned length - 1 from wrapping on empty text. One code point goes at a time, so
    // an accent stored as a combining mark is removed before its letter.
    if (length > 0) {
        apply(firstCharacters(text_, length - 1));
    }
}

void TextField::attachWithIME() {
    TextInput::attach(this);
}

void TextField::detachWithIME() {
    TextInput::detach(this);
}

void TextField::didAttachWithIME() {
    // apply asks TextInput who has the focus, so the caret appears only if the focus is already
    // recorded when this runs.
    apply(text_);
}

void TextField::didDetachWithIME() {
    apply(text_);
}

bool TextField::takesTouchAt(const Vec2& worldPoint) const {
    return hitTest(worldPoint);
}

void TextField::releaseUpEvent() {
    // Comes before the base call, so the touch and click callbacks run after the field has asked
    // for the focus.
    attachWithIME();
    Widget::releaseUpEvent();
}

void TextField::onExit() {
    detachWithIME();
    TextWidget::onExit();
}

void TextField::setFontName(const std::string& name) {
    label_->setSystemFontName(name);
    updateContentSizeFromRenderer();
}

void TextField::setFontSize(float size) {
    label_->setSystemFontSize(size);
    updateContentSizeFromRenderer();
}

void TextField::setTextHorizontalAlignment(TextAlignment alignment) {
    label_->setAlignment(alignment);
    updateContentSizeFromRenderer();
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
    layoutRenderers();
}

Node* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copyProperties(const Node& source) {
    const auto& other = static_cast<const TextField&>(source);
    label_->setSystemFontName(other.label_->getSystemFontName());
    label_->setSystemFontSize(other.label_->getSystemFontSize());
    label_->setAlignment(other.label_->getHorizontalAlignment(),
                         other.label_->getVerticalAlignment());
    label_->setTextColor(other.label_->getTextColor());
    placeholder_ = other.placeholder_;
    maxLengthEnabled_ = other.maxLengthEnabled_;
    maxLength_ = other.maxLength_;
    maxWidth_ = other.maxWidth_;
    // Needs the placeholder and the limit copied above, as apply reads them.
    apply(other.text_);
    Widget::copyProperties(source);
    updateContentSizeFromRenderer();
}

}  // namespace eng::ui
