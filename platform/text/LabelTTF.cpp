/*
 * Wraps and measures a text when its content, font size or dimensions change, and draws the stored
 * lines in the content box. The setters for these call layout(), which refreshes the lines and the
 * content size together. Alignments and the font name play no part in measuring, so their setters
 * skip it.
 */
#include "platform/text/LabelTTF.h"

#include "platform/draw/Canvas.h"
#include "platform/text/TextMetric.h"

namespace engine {

LabelTTF* LabelTTF::create() {
    return engine::create<LabelTTF>();
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment,
                           VerticalTextAlignment verticalAlignment) {
    return engine::create<LabelTTF>(text, fontName, fontSize, dimensions, alignment, verticalAlignment);
}

bool LabelTTF::init() {
    // Differs from the field initialiser in centring the text horizontally.
    return init("", "Arial", 12, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

bool LabelTTF::init(const std::string& text, const std::string& fontName, float fontSize,
                    const Size& dimensions, TextAlignment alignment,
                    VerticalTextAlignment verticalAlignment) {
    // The base sprite is set up first, so the content size that layout() sets at the end is the
    // one that stays.
    Sprite::init();
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_alignment = alignment;
    m_verticalAlignment = verticalAlignment;
    layout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    m_text = text;
    layout();
}

void LabelTTF::setFontSize(float size) {
    m_fontSize = size;
    layout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    layout();
}

void LabelTTF::layout() {
    m_lines = TextMetric::wrap(m_text, m_fontSize, m_dimensions.width);
    Size measured = TextMetric::measure(m_text, m_fontSize, m_dimensions.width);
    // Without a width nothing wraps and the measured size is used: "Hello" at size 20 is 50 by 24.
    if (m_dimensions.width <= 0) {
        setContentSize(measured);
        return;
    }
    // The box keeps the full width even when the lines are narrower, which leaves room for
    // alignment. "Hello" at size 20 in 200 by 0 becomes 200 by 24.
    setContentSize(Size(m_dimensions.width, m_dimensions.height > 0 ? m_dimensions.height : measured.height));
}

void LabelTTF::draw(Canvas& canvas) {
    const Size& size = getContentSize();
    canvas.drawText(m_lines, m_fontSize, Rect(0, 0, size.width, size.height), m_alignment,
                    m_verticalAlignment, getDisplayedColor(), getDisplayedOpacity());
}

}  // namespace engine
