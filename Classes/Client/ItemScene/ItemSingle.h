#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

// The bag's item tile; it stands in for the tile until the bag screens are
// built: the item's icon with its count over the tile's own picture, and
// the slot it stands for with its lock.
class ItemSingle : public engine::Sprite {
public:
    static ItemSingle* create();

    // The item of the item table with its icon, the count below it.
    void setItemSingle(int itemId, int count, const std::string& text);
    void setlockItemSingleSlot(int index, bool locked);
    // 0 while no item is shown.
    int getItemSingleId() const { return m_itemId; }
    int getSlotIndex() const { return m_slotIndex; }
    bool isLocked() const { return m_locked; }
    engine::Sprite* getIcon() const { return m_icon.get(); }
    engine::LabelBMFont* getCountLabel() const { return m_count.get(); }

    bool init() override;

protected:
    ItemSingle() = default;

private:
    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::LabelBMFont> m_count;
    int m_itemId = 0;
    int m_slotIndex = -1;
    bool m_locked = false;
    std::string m_text;
};
