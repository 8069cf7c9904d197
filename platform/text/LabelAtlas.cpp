#include "platform/text/LabelAtlas.h"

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
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size(static_cast<float>(text.size() * m_itemWidth), static_cast<float>(m_itemHeight)));
}

}  // namespace engine
