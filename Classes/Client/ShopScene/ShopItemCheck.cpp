/*
 * Takes a purchase from the confirm popup to the new balances. setShopItemCheck() fills the popup
 * and onCheck() starts quickCheck(), which goes to checkEx() directly or by way of a PaySelect
 * popup. checkEx() posts the request, and checkExResult() acts on the result code: paid, refused,
 * or a store order for handOff(). m_busy locks the buttons from quickCheck() on, m_posted stops a
 * second request while one is under way, and endPurchase() clears both once the answer is in.
 */
#include "Client/ShopScene/ShopItemCheck.h"

#include <tinyxml.h>

#include <cstdio>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ServerInfo.h"
#include "Client/ShopScene/OrderManager.h"
#include "Client/ShopScene/PaySelect.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/ShopScene/StorePayment.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/ShopScene/ShopItemCheck";
constexpr const char* kItemService = "ItemService.asmx";
constexpr int kRewardItem = 3;

struct Look {
    const char* icon;
    float scale;
};
// By currency, in the paying order.
const Look kLooks[] = {
    {"jinbi.png", 1.0f},
    {"shuijing_B.png", 1.0f},
    {"ui/commonui/xianjingtubiao.png", 1.0f},
    {"n_longjing.png", 1.0f},
    {"n_fushi.png", 1.0f},
    {"Icon/item/hechenshi_s.png", ShopItemCheck::kCrystalIconScale},
};

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

// A balance the answer carries; one it leaves out keeps its value.
void applyBalance(const TiXmlElement* result, const char* name, int& balance) {
    const TiXmlElement* child = result->FirstChildElement(name);
    // An element that is present but empty counts as left out too.
    if (WebAnswer::hasText(child)) balance = WebAnswer::number(child);
}

}  // namespace

ShopItemCheck* ShopItemCheck::create() {
    return engine::create<ShopItemCheck>();
}

ShopItemCheck* ShopItemCheck::Load() {
    // Unlike PaySelect::Load() this registers no loader, so the one for this popup has to be
    // registered before the call.
    return engine::LayoutReader::read<ShopItemCheck>("ShopItemCheck");
}

bool ShopItemCheck::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void ShopItemCheck::setShopItemCheck(int productId, std::string productName, int goldPrice, int diamondPrice,
                                     int cash, int couponPrice, int runestonePrice, int crystalPrice,
                                     int limit, int itemId) {
    PopupSupport::playOpenSound();
    // Starting from a blank product keeps fields without a parameter here, such as the item count,
    // from carrying over from the product shown before.
    m_product = ShopProduct();
    m_product.productId = productId;
    // productName is moved from here, so the lines below must use m_product.name.
    m_product.name = std::move(productName);
    m_product.gold = goldPrice;
    m_product.diamond = diamondPrice;
    m_product.cash = cash;
    m_product.coupon = couponPrice;
    m_product.runestone = runestonePrice;
    m_product.crystal = crystalPrice;
    m_product.limit = limit;
    m_product.itemId = itemId;
    m_quantity = 1;

    if (m_labName) m_labName->setString(m_product.name);
    if (m_labQuota) {
        m_labQuota->setString(tolerantFormat(uiText("ShopItem2"), limit));
        m_labQuota->setVisible(limit != 0);
    }
    std::string picture;
    std::string desc;
    float scale = kProductScale;
    // The product table goes first and the item table is only the fallback, each with its own text
    // column and scale. If neither has a row the description is cleared and the picture is left
    // alone.
    if (const TiXmlElement* row = GameRes::resFindProductData(productId)) {
        picture = xml::textOr(row, "icon");
        desc = xml::textOr(row, "desc");
    } else if (const TiXmlElement* item = GameRes::resFindItemData(itemId)) {
        picture = xml::textOr(item, "icon");
        desc = xml::textOr(item, "intro");
        scale = kItemScale;
    }
    if (!picture.empty() && m_sprPic) {
        PopupSupport::showFrame(m_sprPic.get(), picture);
        m_sprPic->setScale(scale);
    }
    if (m_labDesc) m_labDesc->setString(desc);
    if (m_counter) m_counter->setString("1");
    if (m_sprIcon) m_sprIcon->setScale(1.0f);
    if (m_sprSumIcon) m_sprSumIcon->setScale(1.0f);
    showUnitPrice();
    setVisible(true);
}

// Works out the price of the given number of units. Cash is in hundredths, so 499 times 3 units is
// 1497 and is shown from 14.97. The others are multiplied as long long, because 30,000,000 times
// 99 is 2,970,000,000 and would not fit an int of 32 bits.
std::string ShopItemCheck::priceText(long long units) const {
    if (m_product.currency() == ShopProduct::Currency::Cash)
        return ShopProduct::moneyText(static_cast<double>(m_product.cash) * static_cast<double>(units) / 100);
    return std::to_string(static_cast<long long>(m_product.price()) * units);
}

void ShopItemCheck::showUnitPrice() {
    ShopProduct::Currency currency = m_product.currency();
    if (currency == ShopProduct::Currency::None) return;
    const Look& look = kLooks[static_cast<int>(currency)];
    for (engine::Sprite* icon : {m_sprIcon.get(), m_sprSumIcon.get()}) {
        PopupSupport::showFrame(icon, look.icon);
        if (icon) icon->setScale(look.scale);
    }
    // The total and the unit price get the same text, which holds because setShopItemCheck() has
    // just put the quantity back to 1.
    std::string text = priceText(1);
    if (m_lbmPrice) m_lbmPrice->setString(text);
    if (m_labPricePer) m_labPricePer->setString(text);
}

// Only the counter and the total follow the quantity; the unit price label keeps the text from
// showUnitPrice().
void ShopItemCheck::showQuantity() {
    if (m_counter) m_counter->setString(std::to_string(m_quantity));
    if (m_lbmPrice) m_lbmPrice->setString(priceText(m_quantity));
}

void ShopItemCheck::addClick(engine::Ref*) {
    PopupSupport::playButtonSound();
    // checkEx() reads m_quantity only after the channel is chosen, so the number must not move
    // while a purchase is running.
    if (m_busy) return;
    // The smaller of the two bounds stops the count: with a limit of 3 a tap at 3 changes nothing.
    // A limit of 0 sets no bound, which is why it is tested before the comparison.
    if (m_quantity >= kMaxQuantity || (m_product.limit != 0 && m_quantity >= m_product.limit)) return;
    ++m_quantity;
    showQuantity();
}

void ShopItemCheck::subClick(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (m_busy || m_quantity <= 1) return;
    --m_quantity;
    showQuantity();
}

void ShopItemCheck::onCheck(engine::Ref*) {
    PopupSupport::playButtonSound();
    quickCheck(m_quantity, false);
}

void ShopItemCheck::onCancel(engine::Ref*) {
    PopupSupport::playButtonSound();
    // Cancelling is refused during a purchase, so the popup is still in place when the channel
    // choice or the answer comes back to it.
    if (m_busy) return;
    close();
}

// The shop keeps this popup for the next product, so there it is only hidden. Anywhere else it is
// removed, which may destroy it, so callers make this their last step.
void ShopItemCheck::close() {
    if (dynamic_cast<ShopScene*>(getParent())) {
        setVisible(false);
        return;
    }
    removeFromParentAndCleanup(true);
}

// Starts a purchase of the given quantity, which replaces the one picked with the buttons. On a
// server that mixes channels a cash product first opens PaySelect, and the request waits until
// that popup calls checkEx().
void ShopItemCheck::quickCheck(int quantity, bool) {
    if (m_busy) return;
    // Locked before the channel popup opens, so a second tap cannot open another one. Clearing
    // m_channelChosen makes checkEx() disregard a choice until this purchase's own popup reports
    // one.
    m_busy = true;
    m_channelChosen = false;
    m_quantity = quantity;
    if (!ClientLogic::isUseMixMyCardGPPay() || m_product.cash < 1) {
        checkEx();
        return;
    }
    PaySelect* channel = PaySelect::Load(this);
    engine::Node* host = getParent();
    // The lock is released when the channel popup cannot be shown, since nothing would come back
    // to do it and the popup could not even be cancelled.
    if (!channel || !host) {
        m_busy = false;
        return;
    }
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    channel->setPosition(window.width / 2, window.height / 2);
    host->addChild(channel);
}

void ShopItemCheck::onChannelChosen() {
    m_channelChosen = true;
}

void ShopItemCheck::onChannelClosed() {
    // Once a request is out, only its answer may unlock the popup.
    if (!m_posted) m_busy = false;
}

void ShopItemCheck::checkEx() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_posted || !logic) return;
    // quickCheck() has set this already; setting it here as well locks the buttons for a caller
    // that comes straight to checkEx().
    m_busy = true;
    m_posted = true;
    // Only this purchase's own channel popup recorded a choice; one left
    // by an earlier purchase is not this one's.
    bool myCard = m_channelChosen && logic->isSelectMyCardPay(false);
    WebRequest request(WebRequest::Host::Game, kItemService, myCard ? "buyItemWithMyCard2" : "buyItem2");
    request.field("uid", logic->getUserId()).field("productid", m_product.productId).field("num", m_quantity);
    // Only the MyCard request names the server, with 0 if there is no current one.
    if (myCard) {
        std::shared_ptr<ServerInfo> server = logic->getCurrentServerInfo();
        request.field("serverId", server ? server->m_serverID : 0);
    }
    request.field("plantform", kPlatform).send(this, &ShopItemCheck::checkExResult);
}

void ShopItemCheck::endPurchase() {
    m_busy = false;
    m_posted = false;
    m_channelChosen = false;
}

void ShopItemCheck::checkExResult(WebAnswer& answer) {
    // Cleared before the result is looked at, so each return below leaves a popup that can be used
    // again.
    endPurchase();
    // The popup stays open after a failed or unreadable answer, and the player can press the
    // button again.
    if (answer.failed() || !answer.readable()) {
        // The purchase opened no busy overlay, so the shared failure path
        // would show nothing.
        WebAnswer::showMessage("TransferringError1", getParent());
        return;
    }
    const TiXmlElement* result = answer.result("BuyItemResult");
    const TiXmlElement* code = result ? result->FirstChildElement("result") : nullptr;
    // An answer that can be read but carries no result code closes the popup without a message.
    if (!WebAnswer::hasText(code)) {
        close();
        return;
    }
    int value = WebAnswer::number(code);
    // Paid, refused and store order each have their branch, and a code outside them just closes
    // the popup. A refusal also closes it, after its message has been put up.
    if (value == kResultPaid) {
        applyPaid(result);
    } else if (value >= kFirstRefusal && value <= kLastRefusal) {
        // The code becomes part of the text key, so 5 would look up "BuyItemError5". The prefix
        // takes 12 characters, an int of 32 bits at most 11 and the terminator 1, which fits in
        // 32.
        char key[32];
        std::snprintf(key, sizeof key, "BuyItemError%d", value);
        MessageBox2::onSetMessage(uiText(key), this, false, "", nullptr);
    } else if (value == kResultStoreOrder && !handOff(result)) {
        // The store call did not go through, so the popup stays open.
        return;
    }
    close();
}

// Applies a completed purchase: balances first, then the shop page if the popup sits in a running
// one, then the bag and the diamond event. The last two do not depend on the shop, so they also
// take place when the popup was opened elsewhere.
void ShopItemCheck::applyPaid(const TiXmlElement* result) {
    engine::Audio::getInstance()->playEffect(kPaidSound);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    applyBalance(result, "gold", role->m_money);
    applyBalance(result, "diamond", role->m_diamond);
    applyBalance(result, "coupon", role->m_coupon);
    applyBalance(result, "runestone", role->m_runestone);
    applyBalance(result, "crystal", role->m_crystal);

    auto* shop = dynamic_cast<ShopScene*>(getParent());
    if (shop && shop->isRunning()) {
        // Owns the tree root points into, so it must live until the counts have been taken over.
        TiXmlDocument limits;
        if (const TiXmlElement* root = WebAnswer::nested(result, "shopLimit", limits))
            shop->replacePurchaseCounts(root);
        shop->setMoney();
        int itemId = WebAnswer::childInt(result, "itemID");
        // A missing or zero itemID means there is no item to present, and the reward popup is left
        // out.
        if (itemId != 0) {
            auto reward = std::make_shared<Reward>();
            reward->m_type = kRewardItem;
            reward->m_id = itemId;
            reward->m_value = WebAnswer::childInt(result, "itemNum");
            RewardItem::onSetRewardItem(shop, reward, true);
        }
        // Comes after the counts are replaced, because a tile reads its purchase count for the
        // bought mark when it is filled.
        shop->setShopItemDisplay();
    }
    TiXmlDocument bag;
    if (const TiXmlElement* root = WebAnswer::nested(result, "item", bag)) {
        if (role->m_items) role->m_items->fillData(root);
    }
    // Sent after the balances are written, so a listener that looks at the role finds the same
    // amount as in the event. If the answer left the diamonds out, the unchanged amount is sent.
    auto diamonds = EV_UpdateDiamend::create();
    diamonds->diamond = role->m_diamond;
    logic->notify(diamonds);
}

// The Java calls come before the order is registered, so an order the
// activity never took is not polled.
bool ShopItemCheck::handOff(const TiXmlElement* result) {
    engine::Node* host = getParent();
    // A popup whose parent is no longer on a running scene uses the running scene for the overlay
    // instead.
    if (!host || !host->isRunning()) host = engine::Director::getInstance()->getRunningScene();
    // The ticket identifies this overlay for the closing call after the payment has been handed
    // over.
    int ticket = Transferring::onTransferring(host, true, nullptr);
    StorePayment::Order order;
    order.orderId = WebAnswer::childText(result, "snID");
    if (order.orderId.empty()) return true;
    order.productId = WebAnswer::childText(result, "productId");
    // The answer gives the price in hundredths; dividing by 100.0 and not by 100 keeps the
    // fraction, so 499 becomes 4.99.
    order.price = static_cast<float>(WebAnswer::childInt(result, "price") / 100.0);
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic) {
        if (const std::shared_ptr<Role>& own = logic->getOwnRole()) order.roleName = own->m_name;
        order.userId = logic->getUserId();
        if (std::shared_ptr<ServerInfo> server = logic->getCurrentServerInfo()) {
            order.serverId = std::to_string(server->m_serverID);
            order.serverName = server->m_serverName;
        }
    }
    // A refused hand-over leaves before addNewOrder(), and the false result makes checkExResult()
    // skip close().
    if (!StorePayment::pay(order)) return false;
    Transferring::onTransferringClosed(true, ticket);
    OrderManager::getInstance()->addNewOrder(order.orderId);
    return true;
}

// While shown the popup takes every touch, so nothing behind it reacts.
bool ShopItemCheck::onTouchBegan(engine::Touch*) {
    return isVisibleInTree();
}

bool ShopItemCheck::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDesc", m_labDesc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labQuota", m_labQuota);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCount", m_labCount);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labPricePer", m_labPricePer);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmPrice", m_lbmPrice);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmSum", m_lbmSum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmDone", m_lbmDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmCancel", m_lbmCancel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprIcon", m_sprIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSumIcon", m_sprSumIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSubClick", m_btnSubClick);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAddClick", m_btnAddClick);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnDone", m_btnDone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCancel", m_btnCancel);
    return false;
}

engine::Selector<engine::Ref*> ShopItemCheck::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "addClick") return engine::selector(this, &ShopItemCheck::addClick);
    if (selectorName == "subClick") return engine::selector(this, &ShopItemCheck::subClick);
    if (selectorName == "onCheck") return engine::selector(this, &ShopItemCheck::onCheck);
    if (selectorName == "onCancel") return engine::selector(this, &ShopItemCheck::onCancel);
    return {};
}

void ShopItemCheck::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbmSum) m_lbmSum->setString(uiText("ShopItemCheckSum"));
    if (m_lbmDone) m_lbmDone->setString(uiText("ShopItemCheck5"));
    if (m_lbmCancel) m_lbmCancel->setString(uiText("ShopItemCheck6"));
    // The counter is built in code and only borrows its place from the layout's labCount. Its
    // character strip starts at '0', so the digits of the quantity map straight onto it.
    m_counter = engine::LabelAtlas::create("1", kCounterFont, kCounterWidth, kCounterHeight, '0');
    if (m_counter) {
        // Centred, so the number stays in the middle when it grows from 9 to 10.
        m_counter->setAnchorPoint(engine::Point(0.5f, 0.5f));
        if (m_labCount) m_counter->setPosition(m_labCount->getPosition());
        addChild(m_counter.get());
    }
    for (engine::ControlButton* button :
         {m_btnSubClick.get(), m_btnAddClick.get(), m_btnDone.get(), m_btnCancel.get()}) {
        // The popup claims touches over the whole screen, so its buttons need a priority of their
        // own to be reached.
        if (button) button->setTouchPriority(kButtonPriority);
    }
}
