#pragma once

#include <string>

#include "Client/ShopScene/ShopProduct.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class WebAnswer;
class TiXmlElement;

// The purchase popup, from the layout "ShopItemCheck": one product with
// its picture, description, unit price and limit, a quantity of 1 to 99
// (or up to the limit), confirm and cancel. Confirming posts the purchase
// ("buyItemWithMyCard2" when the player chose MyCard in this purchase's
// own channel popup, else "buyItem2"): answer 0 applies the new balances
// and bag, answer 99 hands the store order to the Java activity and
// registers it with the order poller.
//
// Hosted by the shop, which binds it from its layout and hides it after
// use, or by the item tooltip, which adds a loaded one to its parent, from
// which it removes itself after use. A purchase answered after its shop
// left acts as in the tooltip host.
//
// From the start of a purchase until its answer (or until its channel
// popup closes without a choice) the popup is busy: its buttons, a new
// purchase and the shop's tiles do nothing, so one tap buys once.
class ShopItemCheck : public engine::Touchable<engine::Sprite>,
                      public engine::MemberAssigner,
                      public engine::SelectorResolver,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kButtonPriority = -11;
    static constexpr int kMaxQuantity = 99;
    static constexpr float kProductScale = 0.45f;
    static constexpr float kItemScale = 0.9f;
    static constexpr float kCrystalIconScale = 0.6f;
    static constexpr const char* kCounterFont = "font/number.png";
    static constexpr int kCounterWidth = 22;
    static constexpr int kCounterHeight = 35;
    static constexpr const char* kPlatform = "vovizovo6";
    static constexpr int kResultPaid = 0;
    static constexpr int kResultStoreOrder = 99;
    static constexpr int kFirstRefusal = 1;
    static constexpr int kLastRefusal = 7;
    static constexpr const char* kPaidSound = "soundeff/soundeff_0010.mp3";

    static ShopItemCheck* create();
    // Reads the layout "ShopItemCheck" (the caller registers the loader).
    static ShopItemCheck* Load();

    void setShopItemCheck(int productId, std::string productName, int goldPrice, int diamondPrice, int cash,
                          int couponPrice, int runestonePrice, int crystalPrice, int limit, int itemId);
    // Starts the purchase of the quantity (confirm is not used).
    void quickCheck(int quantity, bool confirm);
    // Posts the purchase.
    void checkEx();
    // The channel popup's choice was recorded; the purchase reads it.
    void onChannelChosen();
    // The channel popup closed without a choice: nothing is bought.
    void onChannelClosed();
    void checkExResult(WebAnswer& answer);

    bool isBusy() const { return m_busy; }
    const ShopProduct& getProduct() const { return m_product; }
    int getQuantity() const { return m_quantity; }
    engine::LabelAtlas* getCounter() const { return m_counter.get(); }
    engine::LabelTTF* getNameLabel() const { return m_labName.get(); }
    engine::LabelTTF* getDescLabel() const { return m_labDesc.get(); }
    engine::LabelTTF* getQuotaLabel() const { return m_labQuota.get(); }
    engine::LabelTTF* getUnitPriceLabel() const { return m_labPricePer.get(); }
    engine::LabelBMFont* getPriceLabel() const { return m_lbmPrice.get(); }
    engine::Sprite* getPicture() const { return m_sprPic.get(); }
    engine::Sprite* getIcon() const { return m_sprIcon.get(); }
    engine::Sprite* getSumIcon() const { return m_sprSumIcon.get(); }
    engine::ControlButton* getAddButton() const { return m_btnAddClick.get(); }
    engine::ControlButton* getSubButton() const { return m_btnSubClick.get(); }
    engine::ControlButton* getDoneButton() const { return m_btnDone.get(); }
    engine::ControlButton* getCancelButton() const { return m_btnCancel.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void addClick(engine::Ref* sender);
    void subClick(engine::Ref* sender);
    void onCheck(engine::Ref* sender);
    void onCancel(engine::Ref* sender);

protected:
    ShopItemCheck() = default;

private:
    // Hidden in the shop, removed elsewhere.
    void close();
    void showQuantity();
    void showUnitPrice();
    // The price text of a number of units.
    std::string priceText(long long units) const;
    // Game-currency purchase: balances, bag, and in a live shop its
    // counts, reward and list.
    void applyPaid(const TiXmlElement* result);
    // False when the Java side could not take the order.
    bool handOff(const TiXmlElement* result);
    void endPurchase();

    engine::RefPtr<engine::LabelTTF> m_labName;
    engine::RefPtr<engine::LabelTTF> m_labDesc;
    engine::RefPtr<engine::LabelTTF> m_labQuota;
    engine::RefPtr<engine::LabelTTF> m_labCount;
    engine::RefPtr<engine::LabelTTF> m_labPricePer;
    engine::RefPtr<engine::LabelBMFont> m_lbmPrice;
    engine::RefPtr<engine::LabelBMFont> m_lbmSum;
    engine::RefPtr<engine::LabelBMFont> m_lbmDone;
    engine::RefPtr<engine::LabelBMFont> m_lbmCancel;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprIcon;
    engine::RefPtr<engine::Sprite> m_sprSumIcon;
    engine::RefPtr<engine::ControlButton> m_btnSubClick;
    engine::RefPtr<engine::ControlButton> m_btnAddClick;
    engine::RefPtr<engine::ControlButton> m_btnDone;
    engine::RefPtr<engine::ControlButton> m_btnCancel;
    engine::RefPtr<engine::LabelAtlas> m_counter;

    ShopProduct m_product;
    int m_quantity = 1;
    bool m_busy = false;
    bool m_posted = false;
    bool m_channelChosen = false;
};

// Registered under "ShopItemCheck" by the shop's and the tooltip's Load().
class ShopItemCheckLoader : public engine::NodeLoaderFor<ShopItemCheck, engine::SpriteLoader> {
public:
    static ShopItemCheckLoader* loader() { return engine::create<ShopItemCheckLoader>(); }
};
