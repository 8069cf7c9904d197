#pragma once

#include <string>

#include "platform/nodes/Sprite.h"

// The item tile of the bag and the reward lists; it stands in for the tile
// until the bag screens are built. It keeps what it was asked to show.
class ItemSingle : public engine::Sprite {
public:
    static ItemSingle* create();

    void setItemSingle(int itemId, int count, const std::string& text);
    void setlockItemSingleSlot(int index, bool locked);
    // 0 when the tile shows no item.
    int getItemSingleId() const { return m_itemId; }
    int getCount() const { return m_count; }
    const std::string& getText() const { return m_text; }
    int getSlotIndex() const { return m_slotIndex; }
    bool isLocked() const { return m_locked; }

protected:
    ItemSingle() = default;

private:
    int m_itemId = 0;
    int m_count = 0;
    std::string m_text;
    int m_slotIndex = -1;
    bool m_locked = false;
};
