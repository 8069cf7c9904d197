#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

// The square tile of one bag place or one item, from the layout
// "ItemSingle": the item's icon with its quality glow and count, a lock
// over a place not bought yet, and a background that marks the selected or
// to-be-bought place. Inside the bag (its parent) a tap opens the item's
// detail panel or, on a locked place, the place purchase; other screens
// embed it to show reward items, where a tap only plays its sound.
class ItemSingle : public engine::Touchable<engine::Sprite>,
                   public engine::MemberAssigner,
                   public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr const char* kBackFrame = "n_zuanshidi.png";
    static constexpr const char* kMarkedBackFrame = "n_zuanshidil.png";
    static constexpr const char* kTapSound = "soundeff/soundeff_0002.mp3";
    // Shown instead of the count of a gem not identified yet.
    static constexpr const char* kUnknownGemCount = "?";

    static ItemSingle* create();

    // Shows an item; nothing while the tile shows its lock. The text is the
    // item's GUID (empty for a stackable item).
    void setItemSingle(int itemId, int count, const std::string& text);
    // An empty unbought place: no item, the lock shown.
    void resetItemSingle();
    // The place number the tile stands for, and its lock.
    void setlockItemSingleSlot(int index, bool locked);
    // The marked background (selected, or to be bought) or the normal one.
    void setItemSingleLockSelected(bool selected);
    // 0 while the tile shows no item.
    int getItemSingleId() const { return m_itemId; }
    int getCount() const { return m_count; }
    const std::string& getGUID() const { return m_GUID; }
    // 0 for none.
    int getSlotIndex() const { return m_slotIndex; }
    bool isLocked() const;
    bool isMarked() const;

    engine::Sprite* getIcon() const { return m_ItemSingleIcon.get(); }
    engine::Sprite* getGlow() const { return m_ItemSingleIconColor.get(); }
    engine::LabelBMFont* getCountLabel() const { return m_ItemSingleNum.get(); }
    engine::Sprite* getLock() const { return m_ItemSingleLock.get(); }
    engine::Sprite* getBack() const { return m_sprBack.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // A tap: the item's panel, or the purchase up to this place.
    void onItemSingleSelected();

protected:
    ItemSingle() = default;

private:
    bool contains(const engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_ItemSingleIcon;
    engine::RefPtr<engine::Sprite> m_ItemSingleIconColor;
    engine::RefPtr<engine::LabelBMFont> m_ItemSingleNum;
    engine::RefPtr<engine::Sprite> m_ItemSingleLock;
    engine::RefPtr<engine::Sprite> m_sprBack;

    int m_itemId = 0;
    std::string m_GUID;
    int m_count = 0;
    int m_slotIndex = 0;
};

// Registered under "ItemSingle" by the bag's Load() and by the screens that
// embed the tile.
class ItemSingleLoader : public engine::NodeLoaderFor<ItemSingle, engine::SpriteLoader> {
public:
    static ItemSingleLoader* loader() { return engine::create<ItemSingleLoader>(); }
};
