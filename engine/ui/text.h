#pragma once

#include <string>

#include "engine/label.h"
#include "engine/ui/widget.h"

namespace eng::ui {

// The base of the widgets that show a text run: a label drawn in the content box, placed there by
// its alignments; the widget's size follows the label unless the widget keeps a size of its own.
//
// With a maximum width, a text wider than it is shown smaller, scaled down evenly to that width
// (a long name in a name plate); the widget's size follows the text as shown.
class TextWidget : public Widget {
  public:
    Label* getVirtualRenderer() const { return label_; }
    // The text's size as shown (after the scale a maximum width asks for).
    Size getVirtualRendererSize() const override;

    // 0 (the default): no maximum.
    void setMaxWidth(float width);
    float getMaxWidth() const { return maxWidth_; }

  protected:
    // Initialises the widget around its label.
    bool initWithLabel(Label* label);
    void layoutRenderers() override;
    // The label's scale: below 1 while the text is wider than the maximum width.
    float fitScale() const;

    Label* label_ = nullptr;
    float maxWidth_ = 0.0f;
};

// A widget showing a line (or a box) of text in a system or TrueType font. Its size follows the
// text unless a text area is set, in which case the text wraps inside the area and the widget
// takes the area's size.
class Text : public TextWidget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    std::size_t getStringLength() const { return label_->getStringLength(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getSystemFontSize(); }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return label_->getSystemFontName(); }
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextAlignment alignment);
    TextAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    // A zero size returns to following the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return label_->getDimensions(); }

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
};

// A widget showing text in the font of a font description file (the layouts' bitmap-font texts).
// Its size follows the text.
class TextBMFont : public TextWidget {
  public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fontDescription);
    bool init() override;

    void setFntFile(const std::string& fontDescription);
    const std::string& getFntFile() const { return label_->getBMFontFilePath(); }
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    std::size_t getStringLength() const { return label_->getStringLength(); }

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
};

// Places a text renderer in a widget's content box by its alignments (left, centre or right;
// top, centre or bottom), at the scale given.
void placeTextRenderer(Label* label, const Size& box, float scale = 1.0f);

}  // namespace eng::ui
