#pragma once

#include <string>

#include "engine/label.h"
#include "engine/ui/text.h"

namespace eng::ui {

// An editable line of text. It shows its text, or the placeholder while the text is empty. With
// the maximum length on, the text never holds more characters (code points) than the maximum:
// a longer text set or typed is cut there. Typing comes from the platform's text input through
// `insertText` and `deleteBackward`. Touch is on from the start; the size follows the text shown
// unless a size is given.
class TextField : public TextWidget {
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
    void insertText(const std::string& text);
    void deleteBackward();

    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    void setTextHorizontalAlignment(TextAlignment alignment);
    TextAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;

  private:
    void apply(std::string text);

    std::string text_;
    std::string placeholder_;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
};

}  // namespace eng::ui
