#pragma once

#include <string>

#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class WebAnswer;

// The tooltip of one item of the item table: icon and quality glow, the
// name coloured by star, description, usage and where to get it. An item
// the shop sells waits hidden for its shop price and offers Buy; an item a
// campaign level drops offers Goto, which travels to that level's map once
// the player has reached it. Any touch outside its buttons closes it, and
// every close raises EV_ItemTipsClose on the client logic's local bus.
class ItemTips : public engine::Touchable<engine::Sprite>,
                 public engine::MemberAssigner,
                 public engine::SelectorResolver,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;
    static constexpr float kCrystalIconScale = 0.6f;

    static ItemTips* create();
    // Registers the shop's purchase popup, then reads the tooltip.
    static ItemTips* Load();

    // Callers add the tooltip to their layer, place it and then fill it.
    void setItemTips(int itemId);
    // The shop's price of the item's product.
    void getShopItemData();
    // Leaves the current walk map on the server.
    void clearMap();
    void onItemTipsClosed();

    void getShopItemDataResult(WebAnswer& answer);

    int getItemId() const { return m_itemId; }
    int getProductId() const { return m_productId; }
    int getGotoMapId() const { return m_gotoMapId; }
    engine::Sprite* getIcon() const { return m_ItemTipsIcon.get(); }
    engine::Sprite* getGlow() const { return m_ItemTipsIconColor.get(); }
    engine::LabelBMFont* getNameLabel() const { return m_ItemTipsName.get(); }
    engine::LabelTTF* getIntro() const { return m_ItemTipsIntro.get(); }
    engine::LabelTTF* getUsage() const { return m_ItemTipsUsage.get(); }
    engine::LabelTTF* getHowToGet() const { return m_ItemTipsHowToGet.get(); }
    engine::Sprite* getPriceIcon() const { return m_ItemTipsPriceIcon.get(); }
    engine::LabelBMFont* getPrice() const { return m_ItemTipsPrice.get(); }
    engine::ControlButton* getGotoButton() const { return m_btnItemTips1.get(); }
    engine::ControlButton* getBuyButton() const { return m_btnItemTips2.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onItemTipsGoto(engine::Ref* sender);
    void onItemTipsBuy(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    ItemTips() = default;

private:
    void showBuy(bool shown);
    // The first price that is not 0, with its currency icon.
    void showPrice();
    // Whether the player has reached the goto level of the item.
    bool gotoReached() const;

    engine::RefPtr<engine::Sprite> m_ItemTipsIcon;
    engine::RefPtr<engine::Sprite> m_ItemTipsIconColor;
    engine::RefPtr<engine::LabelBMFont> m_ItemTipsName;
    engine::RefPtr<engine::LabelTTF> m_ItemTipsIntro;
    engine::RefPtr<engine::LabelTTF> m_ItemTipsUsage;
    engine::RefPtr<engine::LabelTTF> m_ItemTipsHowToGet;
    engine::RefPtr<engine::Sprite> m_ItemTipsPriceIcon;
    engine::RefPtr<engine::LabelBMFont> m_ItemTipsPrice;
    engine::RefPtr<engine::ControlButton> m_btnItemTips1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnItemTips1;
    engine::RefPtr<engine::ControlButton> m_btnItemTips2;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnItemTips2;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::LabelBMFont> m_lbmIntro;
    engine::RefPtr<engine::LabelBMFont> m_lbmUsage;
    engine::RefPtr<engine::LabelBMFont> m_lbmHowToGet;
    engine::RefPtr<engine::LabelBMFont> m_lbmPrice;

    int m_itemId = 0;
    int m_productId = 0;
    int m_gotoMapId = 0;
    std::string m_productName;
    int m_goldPrice = 0;
    int m_diamondPrice = 0;
    int m_cash = 0;
    int m_couponPrice = 0;
    int m_runestonePrice = 0;
    int m_crystalPrice = 0;
    int m_limit = 0;
};
