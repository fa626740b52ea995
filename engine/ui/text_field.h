#pragma once

#include <string>

#include "engine/label.h"
#include "engine/text_input.h"
#include "engine/ui/text.h"

namespace eng::ui {

// An editable line of text. It shows its text, or the placeholder while the text is empty. With
// the maximum length on, the text never holds more characters (code points) than the maximum:
// a longer text set or typed is cut there. Touch is on from the start; the size follows the text
// shown unless a size is given.
//
// A tap on the field (released on it) gives it the keyboard focus (`TextInput`): the platform's
// text input then types into it through `insertText` and `deleteBackward`, and a caret ("|")
// follows the text. It loses the focus at Enter, at a touch that begins anywhere else, and when
// it leaves the scene.
class TextField : public TextWidget, public TextInputDelegate {
  public:
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // Appends typed text (cut at the maximum length) or removes the last character.
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // Takes or gives up the keyboard focus.
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return TextInput::getFocused() == this; }
    // The text the field shows: the text (or the placeholder while it is empty), with the caret
    // while the field has the focus.
    const std::string& getShownString() const { return label_->getString(); }

    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    void setTextHorizontalAlignment(TextAlignment alignment);
    TextAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

    void onExit() override;

  protected:
    Node* createCloneInstance() const override;
    void releaseUpEvent() override;
    bool takesTouchAt(const Vec2& worldPoint) const override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void copyProperties(const Node& source) override;

  private:
    void apply(std::string text);

    std::string text_;
    std::string placeholder_;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
};

}  // namespace eng::ui
