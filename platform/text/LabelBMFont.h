#pragma once

#include <string>

#include "platform/nodes/Node.h"
#include "platform/text/TextAlignment.h"

namespace engine {

// A text in a bitmap font file (".fnt", text form). Headless: measured with
// TextMetric at the font's size, read from the file's "info ... size=N"
// line. A font file that cannot be read logs "%s not found" and the label
// measures at kDefaultFontSize, so screens still lay out.
class LabelBMFont : public Node {
public:
    static constexpr float kDefaultFontSize = 24;

    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fontFile, float width = 0,
                               TextAlignment alignment = TextAlignment::Left);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float width, TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFntFile(const std::string& fontFile);
    const std::string& getFntFile() const { return m_fontFile; }
    float getFontSize() const { return m_fontSize; }
    // Wraps the text to the width (0: no wrapping).
    void setWidth(float width);
    void setAlignment(TextAlignment alignment) { m_alignment = alignment; }
    TextAlignment getAlignment() const { return m_alignment; }

protected:
    LabelBMFont() = default;

    // Set in the labels' typeface at the font's size.
    void draw(Canvas& canvas) override;

private:
    void layout();

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = kDefaultFontSize;
    float m_width = 0;
    TextAlignment m_alignment = TextAlignment::Left;
};

}  // namespace engine
