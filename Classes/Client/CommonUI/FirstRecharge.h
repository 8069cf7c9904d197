#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/text/LabelBMFont.h"

class ItemSingle;
class WebAnswer;

// The first-purchase popup of the hub and the shop: up to five reward
// tiles from item 9 of the item table, the claim button (enabled once a
// first purchase is made, "fstRecharge" 1, until the reward is taken) and
// the way to the shop. A tapped tile opens its item tooltip; nothing below
// the popup takes a touch while it is up.
class FirstRecharge : public engine::Layer,
                      public engine::MemberAssigner,
                      public engine::SelectorResolver,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;
    static constexpr int kTiles = 5;
    static constexpr int kRewardItem = 9;
    static constexpr int kPurchased = 1;
    static constexpr int kTaken = 2;

    static FirstRecharge* create();
    // Registers the tile loader and reads the layout "FirstRecharge"; the
    // opener adds it.
    static FirstRecharge* Load();

    // Fills the tiles from item 9's rewards and the claim button.
    void RefreshItem();
    // Removes the popup from its parent.
    void _onClose();

    void onClose(engine::Ref* sender);
    void onToShop(engine::Ref* sender);
    void onGet(engine::Ref* sender);

    int getTileCount() const { return m_tileCount; }
    ItemSingle* getTile(int index) const { return m_items[index].get(); }
    engine::ControlButton* getGetButton() const { return m_btnGet.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    engine::ControlButton* getShopButton() const { return m_btnToShop.get(); }
    engine::LabelBMFont* getGetCaption() const { return m_labBMBtnGet.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    FirstRecharge() = default;

private:
    void onGetFstRechageRewardResult(WebAnswer& answer);

    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnToShop;
    engine::RefPtr<engine::ControlButton> m_btnGet;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnGet;
    engine::RefPtr<engine::LabelBMFont> m_labBMFirstRecharge[6];
    int m_tileCount = 0;
    engine::RefPtr<ItemSingle> m_items[kTiles];
};
