/*
 * Draws a string as a row of equal cells cut from one picture. init() loads the picture and sets
 * the cell size, setString() derives the content size from the text, and draw() maps each byte to
 * a cell, or draws plain text when there is no picture to show.
 */
#include "platform/text/LabelAtlas.h"

#include <algorithm>

#include "platform/draw/Canvas.h"
#include "platform/draw/PictureCache.h"
#include "platform/textures/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    return engine::create<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startCharMap) {
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    setAnchorPoint(Point(0, 0));
    m_charMapFile = charMapFile;
    m_texture = TextureCache::getInstance()->addImage(charMapFile);
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startCharMap;
    // Must follow the cell size, which it multiplies by the text length.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size(static_cast<float>(text.size() * m_itemWidth), static_cast<float>(m_itemHeight)));
}

void LabelAtlas::draw(Canvas& canvas) {
    const Size& size = getContentSize();
    if (!PictureCache::getInstance()->pictureOf(m_texture.get()) || m_itemWidth <= 0 || m_itemHeight <= 0) {
        // A text line is 1.2 font sizes high, so dividing makes it fill the cell height: 24 gives
        // size 20.
        canvas.drawText({m_text}, m_itemHeight / 1.2f, Rect(0, 0, size.width, size.height),
                        TextAlignment::Left, VerticalTextAlignment::Center, getDisplayedColor(),
                        getDisplayedOpacity());
        return;
    }
    // At least one column, since the modulo and division below would fail on zero when the picture
    // is narrower than a cell.
    int columns = std::max(1, m_texture->getPixelsWide() / m_itemWidth);
    float width = static_cast<float>(m_itemWidth), height = static_cast<float>(m_itemHeight);
    for (size_t i = 0; i < m_text.size(); ++i) {
        // The cast keeps bytes from 0x80 up positive. With '0' as the first character, '5' is cell
        // 5; in 4 columns that is column 1, row 1.
        int cell = static_cast<unsigned char>(m_text[i]) - m_startChar;
        // Characters below the first one have no cell.
        if (cell < 0) continue;
        Rect source(static_cast<float>(cell % columns) * width, static_cast<float>(cell / columns) * height,
                    width, height);
        // Placed by index in the text, so a skipped character leaves an empty cell's width.
        canvas.drawTexture(m_texture.get(), source, false,
                           Rect(static_cast<float>(i) * width, 0, width, height), false, false,
                           getDisplayedColor(), getDisplayedOpacity());
    }
}

}  // namespace engine
