#pragma once

#include <string>

#include "Client/ShopScene/ShopProduct.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

// One product tile of a shop page, from the layout "ShopItem": picture
// with its quality frame, name, price with its currency icon (a money sign
// for cash prices), purchase limit, a mark for a product already bought,
// and a short description or the item count. Hidden until it is filled; a
// tap passes its product to the shop it sits in.
class ShopItem : public engine::Touchable<engine::Sprite>,
                 public engine::MemberAssigner,
                 public engine::SelectorResolver,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr float kProductScale = 0.45f;
    static constexpr float kItemScale = 0.9f;
    static constexpr float kCrystalIconScale = 0.6f;
    static constexpr int kTopQuality = 5;
    static constexpr int kTopQualityGlow = 12001;
    static constexpr float kGlowScale = 2.0f;
    static constexpr int kGlowZOrder = -1;

    static ShopItem* create();

    void setShopItem(int productId, const std::string& productName, int goldPrice, int diamondPrice, int cash,
                     int couponPrice, int runestonePrice, int crystalPrice, int limit, int itemId,
                     int number);
    void setShopItem(const ShopProduct& product);
    const ShopProduct& getProduct() const { return m_product; }

    engine::Sprite* getIcon() const { return m_shopItemIcon.get(); }
    engine::Sprite* getMask() const { return m_shopItemMask.get(); }
    engine::LabelTTF* getNameLabel() const { return m_shopItemName.get(); }
    engine::LabelTTF* getPriceLabel() const { return m_shopItemPrice.get(); }
    engine::Sprite* getPriceIcon() const { return m_shopItemPriceIcon.get(); }
    engine::LabelTTF* getMoneySign() const { return m_labIcon.get(); }
    engine::LabelBMFont* getQuota() const { return m_lbmQuota.get(); }
    engine::Sprite* getBoughtMark() const { return m_sprQuotaBuy.get(); }
    engine::LabelBMFont* getDesc() const { return m_lbmDesc2.get(); }
    engine::Sprite* getDescBack() const { return m_sprDesc2.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    ShopItem() = default;

private:
    bool contains(const engine::Touch* touch) const;
    // The picture and its scale from the product or the item table.
    std::string showPicture(float& scale);
    void showPrice();

    engine::RefPtr<engine::Sprite> m_shopItemIcon;
    engine::RefPtr<engine::Sprite> m_shopItemMask;
    engine::RefPtr<engine::LabelTTF> m_shopItemName;
    engine::RefPtr<engine::LabelTTF> m_shopItemPrice;
    engine::RefPtr<engine::Sprite> m_shopItemPriceIcon;
    engine::RefPtr<engine::LabelTTF> m_labIcon;
    engine::RefPtr<engine::LabelBMFont> m_lbmQuota;
    engine::RefPtr<engine::Sprite> m_sprQuotaBuy;
    engine::RefPtr<engine::LabelBMFont> m_lbmDesc2;
    engine::RefPtr<engine::Sprite> m_sprDesc2;

    ShopProduct m_product;
};

// Registered under "ShopItem" by the shop's Load().
class ShopItemLoader : public engine::NodeLoaderFor<ShopItem, engine::SpriteLoader> {
public:
    static ShopItemLoader* loader() { return engine::create<ShopItemLoader>(); }
};
