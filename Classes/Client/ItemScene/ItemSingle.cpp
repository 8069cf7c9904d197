#include "Client/ItemScene/ItemSingle.h"

#include <tinyxml.h>

#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"

namespace {

constexpr const char* kCountFont = "font/gameFont.fnt";
// The count sits at the tile's lower right.
constexpr float kCountInset = 8;

}  // namespace

ItemSingle* ItemSingle::create() {
    return engine::create<ItemSingle>();
}

bool ItemSingle::init() {
    if (!Sprite::init()) return false;
    m_icon = engine::Sprite::create();
    m_icon->setVisible(false);
    addChild(m_icon.get());
    m_count = engine::LabelBMFont::create("", kCountFont);
    m_count->setAnchorPoint(engine::Point(1, 0));
    addChild(m_count.get(), 1);
    return true;
}

void ItemSingle::setItemSingle(int itemId, int count, const std::string& text) {
    m_itemId = itemId;
    m_text = text;
    const engine::Size& size = getContentSize();
    const TiXmlElement* item = GameRes::resFindItemData(itemId);
    std::string icon = item ? xml::textOr(item, "icon") : std::string();
    if (!icon.empty()) PopupSupport::showFrame(m_icon.get(), icon);
    m_icon->setPosition(size.width / 2, size.height / 2);
    m_icon->setVisible(!icon.empty());
    m_count->setString(std::to_string(count));
    m_count->setPosition(size.width - kCountInset, kCountInset);
}

void ItemSingle::setlockItemSingleSlot(int index, bool locked) {
    m_slotIndex = index;
    m_locked = locked;
}
