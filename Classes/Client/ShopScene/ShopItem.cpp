/*
 * Fills one product tile and turns a tap on it into a selection in the shop. The long
 * setShopItem() packs its arguments into a ShopProduct and calls the short one, which stores the
 * product and lets showPicture() and showPrice() work from the stored copy. On release of a tap,
 * onTouchEnded() passes the same stored values to the parent ShopScene. The tile depends on that
 * parent twice, for the bought mark and for the selection, so it has to be a direct child of the
 * shop.
 */
#include "Client/ShopScene/ShopItem.h"

#include <tinyxml.h>

#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameAnimationManager.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/TolerantFormat.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/ShopScene/ShopItem";

// The quality frames of stars 2 to 5; star 1 shows none.
constexpr const char* kQualityFrames[] = {"n_daojukuang2_guang.png", "n_daojukuang3_guang.png",
                                          "n_daojukuang4_guang.png", "n_daojukuang5_guang.png"};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

ShopItem* ShopItem::create() {
    return engine::create<ShopItem>();
}

bool ShopItem::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void ShopItem::setShopItem(int productId, const std::string& productName, int goldPrice, int diamondPrice,
                           int cash, int couponPrice, int runestonePrice, int crystalPrice, int limit,
                           int itemId, int number) {
    ShopProduct product;
    product.productId = productId;
    product.name = productName;
    product.gold = goldPrice;
    product.diamond = diamondPrice;
    product.cash = cash;
    product.coupon = couponPrice;
    product.runestone = runestonePrice;
    product.crystal = crystalPrice;
    product.limit = limit;
    product.itemId = itemId;
    product.number = number;
    setShopItem(product);
}

void ShopItem::setShopItem(const ShopProduct& product) {
    setVisible(true);
    // Stored before the helpers run, since they read m_product and not the argument.
    m_product = product;

    float scale = 1;
    std::string picture = showPicture(scale);
    if (!picture.empty() && m_shopItemIcon) {
        PopupSupport::showFrame(m_shopItemIcon.get(), picture);
        m_shopItemIcon->setScale(scale);
        // The frame spans the picture as it stands on screen.
        float frameWidth = m_shopItemMask ? m_shopItemMask->getContentSize().width : 0;
        // Both nodes carry their own scale, so the mask needs the icon's shown width divided by
        // its own unscaled width. An icon 100 wide at scale 0.9 under a mask 120 wide gives 0.9 *
        // 100 / 120 = 0.75, and 120 * 0.75 is the icon's 90. The test keeps a missing mask and a
        // zero width out of the division.
        if (frameWidth > 0)
            m_shopItemMask->setScale(scale * m_shopItemIcon->getContentSize().width / frameWidth);
    }
    if (m_shopItemName) m_shopItemName->setString(product.name);
    showPrice();
    if (m_lbmQuota) {
        // A limit of 0 means unlimited, so the text is set but stays hidden.
        m_lbmQuota->setString(tolerantFormat(uiText("ShopItem2"), product.limit));
        m_lbmQuota->setVisible(product.limit != 0);
    }
    if (m_sprQuotaBuy) {
        // The parent is asked at each fill, so a tile filled before it is added to the shop shows
        // no bought mark.
        auto* shop = dynamic_cast<ShopScene*>(getParent());
        m_sprQuotaBuy->setVisible(shop && shop->getPurchaseCount(product.productId) != 0);
    }
}

// Returns the icon name and writes the matching scale to the parameter, setting description, count
// and quality frame on the way. A row in the product table decides alone; the item table is used
// only when the product has none. An item without a row gives an empty name, and the caller then
// leaves the icon untouched.
std::string ShopItem::showPicture(float& scale) {
    // A tile can be refilled, and the glow of an earlier top quality item must not stay behind the
    // new picture.
    GameAnimationManager::HideLightEffect(m_shopItemIcon.get());
    if (const TiXmlElement* row = GameRes::resFindProductData(m_product.productId)) {
        std::string desc = xml::textOr(row, "desc2");
        if (m_lbmDesc2) m_lbmDesc2->setString(desc);
        PopupSupport::show(m_lbmDesc2, !desc.empty());
        PopupSupport::show(m_sprDesc2, !desc.empty());
        PopupSupport::show(m_shopItemMask, false);
        scale = kProductScale;
        return xml::textOr(row, "icon");
    }
    const TiXmlElement* item = GameRes::resFindItemData(m_product.itemId);
    PopupSupport::show(m_lbmDesc2, false);
    PopupSupport::show(m_sprDesc2, false);
    // The description label doubles as the item count: 3 shows "X3", while a single item shows
    // nothing. The label's background stays hidden in both cases.
    if (m_product.number > 1 && m_lbmDesc2) {
        m_lbmDesc2->setString(tolerantFormat("X%d", m_product.number));
        m_lbmDesc2->setVisible(true);
    }
    int star = item ? xml::intOr(item, "star", 0) : 0;
    if (star == 1) {
        PopupSupport::show(m_shopItemMask, false);
    } else if (star >= 2 && star <= kTopQuality && m_shopItemMask) {
        // The frame table begins at star 2, so star 3 reads index 1 and star 5 index 3, the last
        // entry. The range test above keeps the index within the table.
        PopupSupport::showFrame(m_shopItemMask.get(), kQualityFrames[star - 2]);
        m_shopItemMask->setVisible(true);
        if (star == kTopQuality && m_shopItemIcon)
            GameAnimationManager::LightEffectOnBack(kTopQualityGlow, m_shopItemIcon.get(), kGlowScale,
                                                    kGlowZOrder);
    }
    scale = kItemScale;
    return item ? xml::textOr(item, "icon") : std::string();
}

void ShopItem::showPrice() {
    struct Look {
        const char* icon;
        float scale;
    };
    ShopProduct::Currency currency = m_product.currency();
    if (currency == ShopProduct::Currency::None) return;
    if (m_shopItemPriceIcon) m_shopItemPriceIcon->setScale(1.0f);
    bool cash = currency == ShopProduct::Currency::Cash;
    // Cash is held in hundredths, so 499 goes to moneyText() as 4.99. The other prices are whole
    // numbers and are printed as they are.
    if (m_shopItemPrice)
        m_shopItemPrice->setString(cash ? ShopProduct::moneyText(m_product.cash / 100.0)
                                        : std::to_string(m_product.price()));
    PopupSupport::show(m_shopItemPriceIcon, !cash);
    PopupSupport::show(m_labIcon, cash);
    if (cash) return;
    // The enum value is the index, so the entries must follow the order of Currency. The entry
    // without an icon holds the place of Cash, which has already returned.
    static const Look kLooks[] = {
        {"n_jinbixiao.png", 1.0f}, {"n_zhuanshi.png", 1.0f}, {nullptr, 1.0f},
        {"n_longjing.png", 1.0f},  {"n_fushi.png", 1.0f},    {"Icon/item/hechenshi_s.png", kCrystalIconScale},
    };
    const Look& look = kLooks[static_cast<int>(currency)];
    PopupSupport::showFrame(m_shopItemPriceIcon.get(), look.icon);
    if (m_shopItemPriceIcon) m_shopItemPriceIcon->setScale(look.scale);
}

// The touch is converted into the tile's own space first, so the rectangle starts at 0, 0 wherever
// the tile stands and however it is scaled.
bool ShopItem::contains(const engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool ShopItem::onTouchBegan(engine::Touch* touch) {
    return isVisibleInTree() && contains(touch);
}

void ShopItem::onTouchEnded(engine::Touch* touch) {
    // Tested again on release: a finger that slid off the tile selects nothing, and neither does a
    // tile hidden in the meantime or one whose product id is 0.
    if (!contains(touch) || !isVisible() || m_product.productId == 0) return;
    auto* shop = dynamic_cast<ShopScene*>(getParent());
    if (!shop) return;
    shop->selectShopItem(m_product.productId, m_product.name, m_product.gold, m_product.diamond,
                         m_product.cash, m_product.coupon, m_product.runestone, m_product.crystal,
                         m_product.limit, m_product.itemId);
}

bool ShopItem::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopItemIcon", m_shopItemIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopItemMask", m_shopItemMask);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopItemName", m_shopItemName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopItemPrice", m_shopItemPrice);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopItemPriceIcon", m_shopItemPriceIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labIcon", m_labIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmQuota", m_lbmQuota);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprQuotaBuy", m_sprQuotaBuy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmDesc2", m_lbmDesc2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprDesc2", m_sprDesc2);
    return false;
}

void ShopItem::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_shopItemName) m_shopItemName->setString(uiText("ShopItem1"));
    // Set once here, because showPrice() only shows or hides the money sign and never changes its
    // text.
    if (m_labIcon) m_labIcon->setString(uiText("Shop3"));
    setVisible(false);
}
