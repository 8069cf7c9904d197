/*
 * Shows one item as a tile with icon, count, quality colour and lock, and turns a tap on it into a
 * call to the bag that holds it. The owner first sets the lock with setlockItemSingleSlot and then
 * fills an unlocked tile with setItemSingle; resetItemSingle brings it back to empty and locked.
 * The lock and the mark are not stored in fields but read from what the sprites display. A tap
 * selects the item, or on an empty locked tile starts buying places up to the stored slot index.
 */
#include "Client/ItemScene/ItemSingle.h"

#include <tinyxml.h>

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ItemScene/ItemScene.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/ItemScene/ItemSingle";

}  // namespace

ItemSingle* ItemSingle::create() {
    return engine::create<ItemSingle>();
}

bool ItemSingle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void ItemSingle::setItemSingle(int itemId, int count, const std::string& text) {
    // A locked tile ignores the item, so a tile that was reset must be unlocked before it is
    // filled.
    if (isLocked()) return;
    m_itemId = itemId;
    m_count = count;
    m_GUID = text;
    const TiXmlElement* item = GameRes::resFindItemData(itemId);
    std::string icon = item ? xml::textOr(item, "icon") : std::string();
    engine::Texture2D* texture = icon.empty() ? nullptr : findTexture2D(icon);
    if (m_ItemSingleIcon) {
        // A tile shown again for an item without a picture must not keep
        // the last item's.
        if (texture) m_ItemSingleIcon->setTexture(texture);
        m_ItemSingleIcon->setVisible(texture != nullptr);
    }
    if (m_ItemSingleNum) {
        // A gem without a GUID is unidentified and shows a fixed text instead of its number. For
        // other items a count of 1 is hidden, while 5 shows as "5".
        bool unknownGem = text.empty() && Item::isGem(itemId);
        m_ItemSingleNum->setString(unknownGem ? kUnknownGemCount : std::to_string(count));
        m_ItemSingleNum->setVisible(unknownGem || count != 1);
    }
    ItemQuality::show(item ? xml::intOr(item, "star", 0) : 0, nullptr, m_ItemSingleIconColor.get());
}

// Leaves the tile locked with slot index 0, a state in which a tap does nothing until
// setlockItemSingleSlot gives it an index.
void ItemSingle::resetItemSingle() {
    setItemSingleLockSelected(false);
    PopupSupport::show(m_ItemSingleIcon, false);
    PopupSupport::show(m_ItemSingleNum, false);
    PopupSupport::show(m_ItemSingleLock, true);
    PopupSupport::show(m_ItemSingleIconColor, false);
    m_itemId = 0;
    m_count = 0;
    m_slotIndex = 0;
    m_GUID.clear();
}

// The index is what a tap on the locked tile passes to onItemSlotBuy as the target number of
// places.
void ItemSingle::setlockItemSingleSlot(int index, bool locked) {
    m_slotIndex = index;
    PopupSupport::show(m_ItemSingleLock, locked);
}

void ItemSingle::setItemSingleLockSelected(bool selected) {
    PopupSupport::showFrame(m_sprBack.get(), selected ? kMarkedBackFrame : kBackFrame);
}

bool ItemSingle::isLocked() const {
    return m_ItemSingleLock && m_ItemSingleLock->isVisible();
}

bool ItemSingle::isMarked() const {
    // Compares the displayed frame with the marked one, so the answer follows
    // setItemSingleLockSelected without a flag to keep in step.
    return m_sprBack && m_sprBack->isFrameDisplayed(findFrame(kMarkedBackFrame));
}

bool ItemSingle::contains(const engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    // The touch is converted to the tile's own space, where its area starts at 0, 0 wherever the
    // tile sits on the page.
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

// A hidden tile (an empty reward place) is not there to be tapped.
bool ItemSingle::onTouchBegan(engine::Touch* touch) {
    return isVisibleInTree() && contains(touch);
}

void ItemSingle::onTouchEnded(engine::Touch* touch) {
    // Tested again at the end, so a finger that slid off the tile before lifting selects nothing.
    if (contains(touch)) onItemSingleSelected();
}

void ItemSingle::onItemSingleSelected() {
    auto* bag = dynamic_cast<ItemScene*>(getParent());
    // Without an item, only a locked tile in a bag and with a slot index reacts. An unlocked empty
    // place stays silent.
    if (m_itemId == 0) {
        if (bag && isLocked() && m_slotIndex != 0) bag->onItemSlotBuy(m_slotIndex);
        return;
    }
    engine::Audio::getInstance()->playEffect(kTapSound);
    const TiXmlElement* item = GameRes::resFindItemData(m_itemId);
    // A tile whose parent is not the bag plays the sound and does no more.
    if (!bag || !item) return;
    bag->setItemSingleLockDisplay(false);
    setItemSingleLockSelected(true);
    ItemScene::Selection selection = ItemScene::Selection::fromTable(item, m_itemId, m_GUID, m_count);
    // An item whose table entry lacks one of these texts is marked but not handed to the bag.
    if (selection.icon.empty() || selection.name.empty() || selection.intro.empty() ||
        selection.howToGet.empty())
        return;
    bag->selectItemSingle(selection);
}

bool ItemSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSingleIcon", m_ItemSingleIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSingleIconColor", m_ItemSingleIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSingleNum", m_ItemSingleNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSingleLock", m_ItemSingleLock);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack", m_sprBack);
    return false;
}

void ItemSingle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // A freshly loaded tile has no item yet, so its item parts stay hidden until setItemSingle
    // shows them.
    PopupSupport::show(m_ItemSingleIcon, false);
    PopupSupport::show(m_ItemSingleIconColor, false);
    PopupSupport::show(m_ItemSingleNum, false);
}
