/*
 * Fills a tooltip from the item table and, for an item with a product id, from a shop request as
 * well. setItemTips shows the table data at once, but hides such a tooltip until
 * getShopItemDataResult has stored the prices. Those stored values are what Buy later hands to the
 * purchase popup, while Goto works from the map id read from the table. The parent node carries
 * the web overlays and the popups opened from here, so the tooltip must be attached before it is
 * filled. Every way of closing it runs through onItemTipsClosed.
 */
#include "Client/CommonUI/ItemTips.h"

#include <tinyxml.h>

#include <cstdio>

#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/IClientLogic.h"
#include "Model/XmlRead.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/ItemTips";

}  // namespace

ItemTips* ItemTips::create() {
    return engine::create<ItemTips>();
}

ItemTips* ItemTips::Load() {
    engine::registerClass<ShopItemCheck, engine::SpriteLoader>("ShopItemCheck");
    return engine::LayoutReader::read<ItemTips>("ItemTips");
}

// The tooltip listens at -10 and its buttons at -11; the lower number is asked first, so a button
// gets its tap before onTouchBegan closes the tooltip.
bool ItemTips::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// An id that isn't in the table gives product 0: the Buy controls are hidden, no request goes out
// and the texts stay as they were.
void ItemTips::setItemTips(int itemId) {
    PopupSupport::playOpenSound();
    m_itemId = itemId;
    const TiXmlElement* item = GameRes::resFindItemData(itemId);
    m_productId = item ? xml::intOr(item, "productid", 0) : 0;
    showBuy(m_productId != 0);
    // Hidden before the request starts, so the player doesn't see a Buy button without its price;
    // getShopItemDataResult makes it visible again.
    if (m_productId != 0) {
        setVisible(false);
        getShopItemData();
    }
    if (!item) return;

    std::string icon = xml::textOr(item, "icon");
    m_gotoMapId = xml::intOr(item, "goto", 0);
    // When no texture is found, the icon keeps its present picture.
    if (!icon.empty() && m_ItemTipsIcon) {
        if (engine::Texture2D* texture =
                findTexture2D(engine::FileUtils::getInstance()->fullPathForFilename(icon)))
            m_ItemTipsIcon->setTexture(texture);
    }
    std::string name = xml::textOr(item, "name");
    if (!name.empty() && m_ItemTipsName) m_ItemTipsName->setString(name);
    // An empty or missing attribute leaves the label's present text in place.
    for (auto [attribute, label] :
         {std::pair{"intro", m_ItemTipsIntro.get()}, std::pair{"usage", m_ItemTipsUsage.get()},
          std::pair{"howtoget", m_ItemTipsHowToGet.get()}}) {
        std::string text = xml::textOr(item, attribute);
        if (!text.empty() && label) label->setString(text);
    }
    // A missing star reads 0, which leaves the name's colour and the glow unchanged.
    ItemQuality::show(xml::intOr(item, "star", 0), m_ItemTipsName.get(), m_ItemTipsIconColor.get());
}

void ItemTips::showBuy(bool shown) {
    if (m_btnItemTips2) {
        m_btnItemTips2->setVisible(shown);
        m_btnItemTips2->setEnabled(shown);
    }
    PopupSupport::show(m_labBMBtnItemTips2, shown);
    PopupSupport::show(m_lbmPrice, shown);
    PopupSupport::show(m_ItemTipsPriceIcon, shown);
    PopupSupport::show(m_ItemTipsPrice, shown);
}

// Asks with the product id from the item table. The overlay goes on the parent, as the tooltip
// itself is hidden while it waits.
void ItemTips::getShopItemData() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, "ItemService.asmx", "getShopItemData")
        .field("uid", logic ? logic->getUserId() : std::string())
        .field("productid", m_productId)
        .overlay(getParent())
        .send(this, &ItemTips::getShopItemDataResult);
}

// A failed request has already closed its overlay as failed, and only that.
void ItemTips::getShopItemDataResult(WebAnswer& answer) {
    // Without a parent the tooltip was closed while the request was under way, and the answer no
    // longer matters.
    if (answer.failed() || !getParent()) return;
    const TiXmlElement* table = answer.table();
    if (!table) return;
    // The product id from the answer replaces the one from the item table, and Buy uses it from
    // here on.
    m_productId = WebAnswer::childInt(table, "productId");
    m_productName = WebAnswer::childText(table, "productName");
    m_goldPrice = WebAnswer::childInt(table, "goldPrice");
    m_diamondPrice = WebAnswer::childInt(table, "diamendPrice");
    m_cash = WebAnswer::childInt(table, "cash");
    m_couponPrice = WebAnswer::childInt(table, "coupon");
    m_runestonePrice = WebAnswer::childInt(table, "runestone");
    m_crystalPrice = WebAnswer::childInt(table, "crystal");
    m_limit = WebAnswer::childInt(table, "limit");
    // The price is set before the tooltip appears, so the first visible frame already shows it.
    showPrice();
    setVisible(true);
}

// The order of the table decides which currency is shown when several prices are set: with 500
// gold and 20 diamonds, only "500" and the gold icon appear. If all are 0, the price label keeps
// its text.
void ItemTips::showPrice() {
    struct Price {
        int amount;
        const char* icon;
        float scale;
        // Cash is in cents.
        bool cents;
    };
    const Price prices[] = {
        {m_goldPrice, "jinbi.png", 1, false},
        {m_diamondPrice, "shuijing_B.png", 1, false},
        {m_cash, "ui/commonui/xianjingtubiao.png", 1, true},
        {m_couponPrice, "n_longjing.png", 1, false},
        {m_runestonePrice, "n_fushi.png", 1, false},
        {m_crystalPrice, "Icon/item/hechenshi_s.png", kCrystalIconScale, false},
    };
    if (m_ItemTipsPriceIcon) m_ItemTipsPriceIcon->setScale(1.0f);
    for (const Price& price : prices) {
        if (price.amount == 0) continue;
        std::string text = std::to_string(price.amount);
        if (price.cents) {
            char cash[32];
            // Cents become a decimal amount: 1999 shows as "19.99". Dividing as a double keeps the
            // fraction.
            std::snprintf(cash, sizeof cash, "%0.2f", static_cast<double>(price.amount) / 100);
            text = cash;
        }
        if (m_ItemTipsPriceIcon) {
            if (engine::SpriteFrame* frame = findFrame(price.icon))
                m_ItemTipsPriceIcon->setDisplayFrame(frame);
            m_ItemTipsPriceIcon->setScale(price.scale);
        }
        if (m_ItemTipsPrice) m_ItemTipsPrice->setString(text);
        return;
    }
}

// Does nothing beyond the sound when there is no product or no parent. The purchase popup gets
// copies of all prices, not just the one shown, and is centred in the parent before the tooltip
// closes itself.
void ItemTips::onItemTipsBuy(engine::Ref*) {
    PopupSupport::playButtonSound();
    engine::Node* parent = getParent();
    if (m_productId == 0 || !parent) return;
    // The parent may hold the last reference, and closing at the end gives it up; this one keeps
    // the object alive until the handler returns.
    engine::RefPtr<ItemTips> keep(this);
    ShopItemCheck* purchase = ShopItemCheck::Load();
    if (!purchase) return;
    purchase->setShopItemCheck(m_productId, m_productName, m_goldPrice, m_diamondPrice, m_cash, m_couponPrice,
                               m_runestonePrice, m_crystalPrice, m_limit, m_itemId);
    const engine::Size& size = parent->getContentSize();
    purchase->setPosition(size.width / 2, size.height / 2);
    parent->addChild(purchase);
    onItemTipsClosed();
}

// Map ids pack difficulty, scene and level as decimal digits: 20304 is difficulty 2, scene 3,
// level 4. With 20303 finished, the scenes match and 3 + 1 >= 4, so the level counts as reached;
// with 20302, 3 >= 4 fails. A later scene passes whatever its level. The finished id is fetched
// per difficulty, so its own difficulty digit is cut off.
bool ItemTips::gotoReached() const {
    int difficulty = m_gotoMapId / 10000;
    int scene = m_gotoMapId % 10000 / 100;
    int level = m_gotoMapId % 100;
    int finished = 0;
    IClientLogic* logic = IClientLogic::getInstance();
    if (logic && difficulty >= 1 && difficulty <= 3) finished = logic->getFinished(difficulty);
    int reachedScene = finished % 10000 / 100;
    int reachedLevel = finished % 100;
    return reachedScene > scene || (reachedScene == scene && reachedLevel + 1 >= level);
}

void ItemTips::onItemTipsGoto(engine::Ref*) {
    PopupSupport::playButtonSound();
    engine::RefPtr<ItemTips> keep(this);
    engine::Node* parent = getParent();
    // With no map to go to, or when already on the level select or the reward view, Goto only
    // closes the tooltip.
    if (m_gotoMapId == 0 || dynamic_cast<LevelSelectScene*>(parent) || dynamic_cast<RewardView*>(parent)) {
        onItemTipsClosed();
        return;
    }
    if (!gotoReached()) {
        // The box opens over the tooltip's parent and the tooltip stays open beneath it.
        MessageBox2::onSetMessage(GameRes::resGetUIMessage("EnterMapError4", true), this, false, "", nullptr);
        return;
    }
    int difficulty = m_gotoMapId / 10000;
    int scene = m_gotoMapId % 10000 / 100;
    int level = m_gotoMapId % 100;
    // Must run while the tooltip still has its parent, which carries the overlay, so it comes
    // before the scene is replaced.
    clearMap();
    engine::Scene* next = engine::Scene::create();
    LevelSelectScene* levels = LevelSelectScene::Load();
    if (std::shared_ptr<ClientLogic> logic = DC()) {
        logic->m_scene = scene;
        logic->m_difficulty = difficulty;
    }
    if (levels) {
        levels->selectScene(difficulty, scene, level);
        next->addChild(levels);
    }
    engine::Director::getInstance()->replaceScene(next);
}

// Sent without a result handler: onItemTipsGoto changes the scene without waiting for the answer.
void ItemTips::clearMap() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "userLeaveMap")
        .field("uid", logic ? logic->getUserId() : std::string())
        .overlay(getParent())
        .send();
}

// Notifies even when the tooltip had no parent. Removal comes first, so listeners find it already
// detached, and the reference taken here keeps it alive until they have run.
void ItemTips::onItemTipsClosed() {
    engine::RefPtr<ItemTips> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->notify(EV_ItemTipsClose::create());
}

void ItemTips::onClose(engine::Ref*) {
    PopupSupport::playButtonSound();
    onItemTipsClosed();
}

// The touch position isn't checked, so a touch on the tooltip's own picture closes it as well.
// Returning true claims the touch.
bool ItemTips::onTouchBegan(engine::Touch*) {
    onItemTipsClosed();
    return true;
}

// The strings are the member names used in the layout and must keep matching it; a name that
// matches none of them ends in false.
bool ItemTips::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsIcon", m_ItemTipsIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsIconColor", m_ItemTipsIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsName", m_ItemTipsName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsIntro", m_ItemTipsIntro);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsUsage", m_ItemTipsUsage);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsHowToGet", m_ItemTipsHowToGet);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsPriceIcon", m_ItemTipsPriceIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemTipsPrice", m_ItemTipsPrice);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnItemTips1", m_btnItemTips1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnItemTips1", m_labBMBtnItemTips1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnItemTips2", m_btnItemTips2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnItemTips2", m_labBMBtnItemTips2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmIntro", m_lbmIntro);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmUsage", m_lbmUsage);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmHowToGet", m_lbmHowToGet);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmPrice", m_lbmPrice);
    return false;
}

// An unknown name gives an empty selector. Renaming a handler here doesn't rename it in the
// layout, so the strings have to stay.
engine::Selector<engine::Ref*> ItemTips::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onItemTipsGoto") return engine::selector(this, &ItemTips::onItemTipsGoto);
    if (selectorName == "onItemTipsBuy") return engine::selector(this, &ItemTips::onItemTipsBuy);
    if (selectorName == "onClose") return engine::selector(this, &ItemTips::onClose);
    return {};
}

void ItemTips::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    struct Caption {
        engine::LabelBMFont* label;
        const char* key;
    };
    // The name label gets a caption as well; setItemTips replaces it once the item has a name of
    // its own.
    const Caption captions[] = {
        {m_ItemTipsName.get(), "ItemTips1"},      {m_labBMBtnItemTips1.get(), "ItemTips2"},
        {m_labBMBtnItemTips2.get(), "ItemTips3"}, {m_lbmIntro.get(), "ItemTips4"},
        {m_lbmUsage.get(), "ItemTips5"},          {m_lbmHowToGet.get(), "ItemTips6"},
        {m_lbmPrice.get(), "ItemTips7"},
    };
    for (const Caption& caption : captions) {
        if (caption.label) caption.label->setString(GameRes::resGetUIMessage(caption.key, true));
    }
    for (engine::ControlButton* button : {m_btnClose.get(), m_btnItemTips1.get(), m_btnItemTips2.get()}) {
        if (button) button->setTouchPriority(kButtonPriority);
    }
}
