#pragma once

#include <string>
#include <vector>

#include "platform/nodes/Sprite.h"
#include "platform/text/TextAlignment.h"

namespace engine {

// A text in a TrueType font. Headless: measured with TextMetric. Without
// dimensions the content size is the text's size on one line per "\n";
// with dimensions the text wraps to their width and the content size is
// the dimensions (a zero dimension height takes the wrapped text's height).
class LabelTTF : public Sprite {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment alignment,
                            VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextAlignment alignment, VerticalTextAlignment verticalAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name) { m_fontName = name; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextAlignment alignment) { m_alignment = alignment; }
    TextAlignment getHorizontalAlignment() const { return m_alignment; }
    void setVerticalAlignment(VerticalTextAlignment alignment) { m_verticalAlignment = alignment; }
    VerticalTextAlignment getVerticalAlignment() const { return m_verticalAlignment; }
    // The text as it is laid out, one entry per line.
    const std::vector<std::string>& getLines() const { return m_lines; }

    // The lines in the content box, with the font size, colour and
    // alignments.
    void draw(Canvas& canvas) override;

protected:
    LabelTTF() = default;

private:
    void layout();

    std::string m_text;
    std::string m_fontName = "Arial";
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlignment m_alignment = TextAlignment::Left;
    VerticalTextAlignment m_verticalAlignment = VerticalTextAlignment::Top;
    std::vector<std::string> m_lines;
};

}  // namespace engine
