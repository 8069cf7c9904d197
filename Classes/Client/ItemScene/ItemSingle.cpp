#include "Client/ItemScene/ItemSingle.h"

#include "Client/StandInLog.h"

ItemSingle* ItemSingle::create() {
    return engine::create<ItemSingle>();
}

void ItemSingle::setItemSingle(int itemId, int count, const std::string& text) {
    StandInLog::record("ItemSingle::setItemSingle " + std::to_string(itemId) + " " + std::to_string(count));
    m_itemId = itemId;
    m_count = count;
    m_text = text;
}

void ItemSingle::setlockItemSingleSlot(int index, bool locked) {
    m_slotIndex = index;
    m_locked = locked;
}
