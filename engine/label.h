#pragma once

#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/media/font.h"
#include "engine/node.h"

namespace eng {

enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A node showing a text run. The font is a system font by name, a TrueType file, or a font
// description file (the screens' bitmap-font paths such as "ui/fonts/font_normal.fnt", naming a
// TrueType font and its size; docs/media_formats.md). Fonts come from the FontCache; a font name
// that cannot be found falls back to the default font, a description that cannot be read leaves
// the label without a font (it then measures 0 x 0; the cache logs why).
//
// The content size follows the text: the widest line by the lines' height, or, with dimensions
// set, the dimensions (a width of 0 takes the text's width, a height of 0 the text's height).
// Lines wrap at the dimensions' width or at the maximum line width. The anchor point starts at
// the centre.
//
// Drawn, the text is rendered through its font into a picture of white glyphs once (again only
// after the text or its layout changed) and tinted by the text colour times the displayed colour
// and opacity; it sits at the left of the content box (lines aligned within it) and at its top,
// centre or bottom by the vertical alignment.
class Label : public Node {
  public:
    static Label* create();
    bool init() override;
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size::ZERO,
                                       TextAlignment alignment = TextAlignment::LEFT);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& dimensions = Size::ZERO,
                                TextAlignment alignment = TextAlignment::LEFT);
    static Label* createWithBMFont(const std::string& fontDescription, const std::string& text,
                                   TextAlignment alignment = TextAlignment::LEFT,
                                   float maxLineWidth = 0.0f);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (code points) of the text.
    std::size_t getStringLength() const;

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setTTFFont(const std::string& fontFile, float size);
    void setBMFontFilePath(const std::string& fontDescription);
    const std::string& getBMFontFilePath() const { return descriptionPath_; }
    bool usesFontDescription() const { return !descriptionPath_.empty(); }

    void setAlignment(TextAlignment alignment);
    void setAlignment(TextAlignment alignment, TextVAlignment vertical);
    TextAlignment getHorizontalAlignment() const { return alignment_; }
    void setVerticalAlignment(TextVAlignment vertical) { vertical_ = vertical; }
    TextVAlignment getVerticalAlignment() const { return vertical_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // The font and pixel size the text is laid out with (null when there is none), and the
    // layout of the text.
    const std::shared_ptr<Font>& getFont() const { return font_; }
    int getPixelSize() const { return pixelSize_; }
    const TextMetrics& getMetrics() const { return metrics_; }
    // The rendered text (null for an empty text or a label without a font); rendered on first
    // use and kept until the text or its layout changes.
    std::shared_ptr<const Image> getTextImage() const;

  protected:
    Node* createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) const override;

  private:
    void resolveFont();
    void relayout();
    float wrapWidth() const;

    std::string text_;
    std::string fontName_;         // system font or TrueType file
    std::string descriptionPath_;  // font description file, when used
    float fontSize_ = 12.0f;
    TextAlignment alignment_ = TextAlignment::LEFT;
    TextVAlignment vertical_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    Color4B textColor_{255, 255, 255, 255};
    std::shared_ptr<Font> font_;
    int pixelSize_ = 0;
    TextMetrics metrics_;
    mutable std::shared_ptr<const Image> textImage_;
    mutable bool textImageReady_ = false;
};

}  // namespace eng
