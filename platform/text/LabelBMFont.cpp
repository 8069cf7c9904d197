/*
 * Lays out and draws a text at the size named in a bitmap font file. Setting the font file looks
 * up its size, and a change of text, font or width runs layout(), which sets the content size.
 * draw() wraps again with the same text, size and width, so its lines agree with that measure.
 */
#include "platform/text/LabelBMFont.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/draw/Canvas.h"
#include "platform/files/FileMemo.h"
#include "platform/files/FileUtils.h"
#include "platform/text/TextMetric.h"

namespace engine {
namespace {
// The size on the font's "info" line; the default when there is none.
float sizeOnInfoLine(const std::string& bytes) {
    // A missing "info " carries npos on to the check below, which then gives the default.
    size_t info = bytes.find("info ");
    size_t size = info == std::string::npos ? info : bytes.find(" size=", info);
    if (size == std::string::npos) return LabelBMFont::kDefaultFontSize;
    // Parsing stops at the first character that is not part of the number. The sign is dropped, so
    // "size=-32" gives 32; zero or unreadable text gives the default.
    float value = std::abs(std::strtof(bytes.c_str() + size + std::strlen(" size="), nullptr));
    return value > 0 ? value : LabelBMFont::kDefaultFontSize;
}

// Every label of a list names the same few fonts.
float fontSizeOf(const std::string& fontFile) {
    // Static, so labels share one table of sizes. The parser always yields a value: a font without
    // a size still counts as found.
    static FileMemo<float> sizes(
        [](const std::string& bytes) { return std::optional<float>(sizeOnInfoLine(bytes)); });
    std::optional<float> size = sizes.get(FileUtils::getInstance()->fullPathForFilename(fontFile));
    if (!size) {
        log("%s not found", fontFile.c_str());
        return LabelBMFont::kDefaultFontSize;
    }
    return *size;
}
}  // namespace

LabelBMFont* LabelBMFont::create() {
    return engine::create<LabelBMFont>();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fontFile, float width,
                                 TextAlignment alignment) {
    return engine::create<LabelBMFont>(text, fontFile, width, alignment);
}

bool LabelBMFont::init() {
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool LabelBMFont::init(const std::string& text, const std::string& fontFile, float width,
                       TextAlignment alignment) {
    init();
    m_text = text;
    m_width = width;
    m_alignment = alignment;
    // Comes last because it runs layout(), which needs the text and width set above.
    setFntFile(fontFile);
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    m_text = text;
    layout();
}

void LabelBMFont::setFntFile(const std::string& fontFile) {
    m_fontFile = fontFile;
    // An empty name takes the default size without a lookup, so nothing is logged for it.
    m_fontSize = fontFile.empty() ? kDefaultFontSize : fontSizeOf(fontFile);
    layout();
}

void LabelBMFont::setWidth(float width) {
    m_width = width;
    layout();
}

void LabelBMFont::layout() {
    setContentSize(TextMetric::measure(m_text, m_fontSize, m_width));
}

void LabelBMFont::draw(Canvas& canvas) {
    const Size& size = getContentSize();
    canvas.drawText(TextMetric::wrap(m_text, m_fontSize, m_width), m_fontSize,
                    Rect(0, 0, size.width, size.height), m_alignment, VerticalTextAlignment::Top,
                    getDisplayedColor(), getDisplayedOpacity());
}

}  // namespace engine
