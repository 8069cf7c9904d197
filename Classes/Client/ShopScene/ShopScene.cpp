/*
 * Runs the shop screen: it asks the server for the product list, keeps the rows of the selected
 * tab and spreads them page by page over a fixed set of tiles. Selecting a tab, turning a page or
 * refreshing changes the static s_displayType and s_page and then calls setShopItemDisplay(); the
 * answer comes back through showList(), which reads both again. The list passes leave their total
 * in m_rowCount, on which the page buttons and the page limit depend. A chosen tile ends in
 * selectShopItem(), which fills the purchase popup or, for a cash price, starts the purchase at
 * once.
 */
#include "Client/ShopScene/ShopScene.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/ShopScene/ShopProduct.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/ShopScene/ShopScene";
constexpr const char* kItemService = "ItemService.asmx";
constexpr int kResultShown = 0;
constexpr int kResultNoDiamonds = 1;
constexpr int kFirstRechargeClaimed = 2;
constexpr int kRuneTab = 4;
constexpr int kCrystalTab = 5;
// One key per tab, in tab order. Raising kTabs without adding a key leaves a null pointer here,
// which onNodeLoaded() would pass on to uiText().
constexpr const char* kTabCaptions[ShopScene::kTabs] = {"Shop4", "Shop5", "Shop6", "Shop7", "Shop8"};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

// Null both before there is a ClientLogic and while it has no local role, so callers test the
// result once for both cases.
std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// The tabs on which setMenuState() offers the refresh button.
bool refreshTab(int tab) {
    return tab == kRuneTab || tab == kCrystalTab;
}

}  // namespace

// Tab and page both count from 1. Being static they outlive the scene object, so a shop built
// again opens where the last one stood unless reset() ran in between.
int ShopScene::s_displayType = 1;
int ShopScene::s_page = 1;

#include <string>

ShopScene* ShopScene::create() {
    return engine::create<ShopScene>();
}

// The loaders are registered before the read because the reader needs them to build the tiles and
// the popup placed inside the "Shop" layout.
ShopScene* ShopScene::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("ShopScene", ShopSceneLoader::loader());
    library->registerNodeLoader("ShopItem", ShopItemLoader::loader());
    library->registerNodeLoader("ShopItemCheck", ShopItemCheckLoader::loader());
    engine::registerClass<FirstRecharge, engine::LayerLoader>("FirstRecharge");
    return engine::LayoutReader::read<ShopScene>("Shop");
}

engine::Scene* ShopScene::scene() {
    return screenScene(Load());
}

void ShopScene::reset() {
    s_displayType = 1;
    s_page = 1;
}

bool ShopScene::init() {
    if (!engine::Layer::init()) return false;
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Shop, true);
    m_touchEnabled = true;
    m_touchPriority = kTouchPriority;
    return true;
}

// After a normal exit this is a second uninstall; it matters for a scene destroyed without
// onExit(), whose handler would otherwise still point at it.
ShopScene::~ShopScene() {
    bindDiamonds(false);
}

void ShopScene::onEnter() {
    engine::Layer::onEnter();
    bindDiamonds(true);
}

void ShopScene::onExit() {
    bindDiamonds(false);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Shop, false);
    engine::Layer::onExit();
}

// Install and uninstall are given the same object and method, so the pair names one handler. It is
// in place between onEnter() and onExit() and changes nothing when there is no ClientLogic.
void ShopScene::bindDiamonds(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    EventCallback callback(this, &ShopScene::onUpdateDiamend);
    if (install) {
        logic->installLocalEventHandle(callback);
    } else {
        logic->uninstallLocalEventHandle(callback);
    }
}

// Updates the diamond label alone; the other balances change on screen when setMoney() runs.
void ShopScene::onUpdateDiamend(EV_UpdateDiamend* event) {
    if (m_labDiamond) m_labDiamond->setString(std::to_string(event->diamond));
}

void ShopScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// ---- Currency and tabs ----

void ShopScene::setMoney() {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
    struct Third {
        int amount;
        engine::Color3B colour;
        const char* icon;
    };
    // The third balance follows the tab: coupons by default, crystals on tab 5, runestones on tab
    // 4. All three share m_labCoupon and m_sprCoupon, so s_displayType must be set before this
    // method is called.
    Third third{role->m_coupon, engine::Color3B{255, 58, 222}, "jm_jingbil.png"};
    if (s_displayType == kCrystalTab) {
        third = {role->m_crystal, engine::Color3B{255, 0, 0}, "ui/commonui/hechengshi_hb.png"};
    } else if (s_displayType == kRuneTab) {
        third = {role->m_runestone, engine::Color3B{0, 255, 0}, "jm_jingbif.png"};
    }
    if (m_labCoupon) {
        m_labCoupon->setString(std::to_string(third.amount));
        m_labCoupon->setColor(third.colour);
    }
    PopupSupport::showFrame(m_sprCoupon.get(), third.icon);
}

// Puts every tab and the refresh controls into their resting state first and then raises the
// current tab, so the result doesn't depend on which tab was selected before.
void ShopScene::setMenuState() {
    for (int tab = 1; tab <= kTabs; ++tab) {
        if (engine::MenuItemImage* item = getTabItem(tab)) item->unselected();
        if (engine::LabelBMFont* caption = getTabCaption(tab)) caption->setOpacity(kUnselectedOpacity);
    }
    PopupSupport::show(m_titleRefresh, false);
    PopupSupport::show(m_btnRefresh, false);
    if (m_btnRefresh) m_btnRefresh->setEnabled(false);
    // The tab number comes from a node's tag in onSelectDisplay(). A value outside 1 to kTabs
    // leaves all tabs unselected and the refresh button off.
    if (s_displayType < 1 || s_displayType > kTabs) return;
    if (engine::MenuItemImage* item = getTabItem(s_displayType)) item->selected();
    if (engine::LabelBMFont* caption = getTabCaption(s_displayType)) caption->setOpacity(255);
    if (!refreshTab(s_displayType)) return;
    PopupSupport::show(m_titleRefresh, true);
    PopupSupport::show(m_btnRefresh, true);
    if (m_btnRefresh) m_btnRefresh->setEnabled(true);
}

void ShopScene::onSelectDisplay(engine::Ref* sender) {
    playSound(kTabSound);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // The layout gives each tab item its tab number as tag. It is stored before setMoney() and
    // setMenuState(), which both read it.
    s_displayType = item->getTag();
    setMoney();
    setMenuState();
    // Set before the request, since showList() cuts the page out of the list by s_page. A page
    // kept from a longer tab could lie past the end of this one and show no tiles.
    s_page = 1;
    setShopItemDisplay();
}

// ---- The list ----

void ShopScene::setShopItemDisplay() {
    // The request names the player but neither tab nor page, so both are applied to the answer on
    // this side. They are read when the answer arrives, not when the request is sent.
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kItemService, "getShopItemList")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &ShopScene::getShopItemListResult);
}

void ShopScene::getShopItemListResult(WebAnswer& answer) {
    showList(answer);
}

// Gives false just for an unreadable answer; a refusal counts as handled. Also used for the answer
// to a refresh, which can carry the same lists.
bool ShopScene::showList(WebAnswer& answer) {
    if (!answer.readable()) return false;
    TiXmlElement* root = answer.root();
    int result = WebAnswer::childInt(root, "result");
    if (result == kResultNoDiamonds) {
        MessageBox2::onSetMessage(uiText("DiamendNotEnough"), this, false, "", nullptr);
        return true;
    }
    // Any other result leaves the tiles, the counts and the page buttons as they were.
    if (result != kResultShown) return true;
    TiXmlDocument limits;
    if (const TiXmlElement* limitRoot = WebAnswer::nested(root, "shopLimit", limits))
        setPurchaseCounts(limitRoot);
    // The page as a half-open range of row indexes: with 6 tiles, page 2 covers rows 6 up to but
    // not including 12.
    int from = (s_page - 1) * kTilesPerPage;
    int to = s_page * kTilesPerPage;
    TiXmlDocument regular;
    setPageDisplay(WebAnswer::nested(root, "shopLst", regular), from, to, 0);
    TiXmlDocument random;
    // The random rows continue the numbering of the regular ones, from the m_rowCount the first
    // pass has just stored. Swapping the two passes or starting this one at 0 would put random
    // products over the regular tiles.
    setPageDisplay(WebAnswer::nested(root, "randomShopItem", random), from, to, m_rowCount);
    // Comes after both passes because it needs the total of the two lists.
    setNextPageBtn();
    return true;
}

// Numbers the rows of the current tab from start and fills the tiles whose rows fall in the page.
// A null list still runs the hiding loop and sets m_rowCount to start, so tiles of an earlier page
// don't stay behind.
void ShopScene::setPageDisplay(const TiXmlElement* rows, int from, int to, int start) {
    int i = start;
    for (const TiXmlElement* row = rows ? rows->FirstChildElement("Table") : nullptr; row;
         row = row->NextSiblingElement("Table")) {
        // Rows of other tabs are skipped before the count, so they leave no gaps in the page.
        if (WebAnswer::childInt(row, "type") != s_displayType) continue;
        if (i >= from && i < to) {
            ShopProduct product = ShopProduct::fromRow(row);
            if (ShopItem* tile = m_shopItem[static_cast<size_t>(i - from)].get()) {
                // A counted row a tile cannot show would leave the last
                // page's product on sale there.
                if (product.showable()) {
                    tile->setShopItem(product);
                } else {
                    tile->setVisible(false);
                }
            }
        }
        // Rows outside the page are counted too, which makes m_rowCount the length of the whole
        // tab and not of the page.
        ++i;
    }
    for (int k = 0; k < kTilesPerPage; ++k) {
        // Hides the tiles past the last row. With 6 tiles on page 2, 8 regular rows fill tiles 0
        // and 1 and hide 2 to 5; 3 random rows then take tiles 2 to 4 and only tile 5 is hidden by
        // the second pass. When i is below from, the difference is negative and every tile is
        // hidden.
        if (k >= i - from) PopupSupport::show(m_shopItem[static_cast<size_t>(k)], false);
    }
    m_rowCount = i;
}

void ShopScene::setNextPageBtn() {
    PopupSupport::show(m_btnLeft, s_page > 1);
    // With 6 tiles and 12 rows, page 2 gives 12 < 12 and hides the button, in line with a
    // getShopMaxPage() of 2.
    PopupSupport::show(m_btnRight, s_page * kTilesPerPage < m_rowCount);
}

// Division rounded up: 13 rows on 6 tiles make 2 + 1 = 3 pages. No rows make 0 pages, at which
// turnRight() stays where it is.
int ShopScene::getShopMaxPage() const {
    return m_rowCount / kTilesPerPage + (m_rowCount % kTilesPerPage != 0 ? 1 : 0);
}

int ShopScene::getPurchaseCount(int productId) const {
    // Looks up with find() because the method is const and a product never counted must read 0
    // without gaining an entry.
    auto count = m_purchaseCounts.find(productId);
    return count == m_purchaseCounts.end() ? 0 : count->second;
}

// Merges into the stored counts: a product named here is overwritten, one not named keeps its
// count. Use replacePurchaseCounts() when absent products should drop back to 0.
void ShopScene::setPurchaseCounts(const TiXmlElement* root) {
    for (const TiXmlElement* entry = root ? root->FirstChildElement("ShopLimit") : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        int productId = 0;
        int count = 0;
        // A missing attribute leaves the 0 set above, so an entry without "num" records no
        // purchases.
        entry->QueryIntAttribute("productId", &productId);
        entry->QueryIntAttribute("num", &count);
        m_purchaseCounts[productId] = count;
    }
}

void ShopScene::replacePurchaseCounts(const TiXmlElement* root) {
    // A null root therefore leaves no counts at all.
    m_purchaseCounts.clear();
    setPurchaseCounts(root);
}

// ---- Paging ----

void ShopScene::turnLeft() {
    // The limit is tested here and not just by hiding the button, because a swipe also comes this
    // way.
    if (s_page <= 1) return;
    --s_page;
    setShopItemDisplay();
}

void ShopScene::turnRight() {
    // Goes by the m_rowCount of the last list shown; the page turned to is then cut from a freshly
    // requested list.
    if (s_page >= getShopMaxPage()) return;
    ++s_page;
    setShopItemDisplay();
}

void ShopScene::onLeft(engine::Ref*) {
    playSound(kButtonSound);
    turnLeft();
}

void ShopScene::onRight(engine::Ref*) {
    playSound(kButtonSound);
    turnRight();
}

void ShopScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
}

bool ShopScene::onTouchBegan(engine::Touch*) {
    // Cleared once per touch, so that one drag turns at most one page however long it goes on.
    // Returning true claims the touch, without which no moves would follow.
    m_swipeTurned = false;
    return true;
}

void ShopScene::onTouchMoved(engine::Touch* touch) {
    if (m_swipeTurned) return;
    // The distance since the previous move event, not since the touch began, so a slow drag made
    // of small steps turns nothing.
    engine::Point delta = touch->getDelta();
    int x = static_cast<int>(std::abs(delta.x));
    int y = static_cast<int>(std::abs(delta.y));
    if (x < kSwipeStep && y < kSwipeStep) return;
    // Accepts a clearly sideways step only. A delta of (-40.7, 5.2) gives x = 40 and y = 5; the
    // difference of 35 has to exceed kSwipeSlant, and the negative direction then turns to the
    // next page.
    if (std::abs(x - y) <= kSwipeSlant || y >= x) return;
    // Set even if the turn is refused at the first or last page, which ends this touch's swipe as
    // well.
    m_swipeTurned = true;
    if (delta.x > 0) {
        turnLeft();
    } else {
        turnRight();
    }
}

// ---- Tiles ----

void ShopScene::selectShopItem(int productId, const std::string& productName, int goldPrice, int diamondPrice,
                               int cash, int couponPrice, int runestonePrice, int crystalPrice, int limit,
                               int itemId) {
    ShopItemCheck* popup = m_shopItemCheck.get();
    // A busy popup still holds the product being bought, so it must not be refilled before that
    // purchase ends.
    if (!popup || popup->isBusy()) return;
    popup->setShopItemCheck(productId, productName, goldPrice, diamondPrice, cash, couponPrice,
                            runestonePrice, crystalPrice, limit, itemId);
    // A cash product skips the quantity popup: one unit is bought straight away. The popup has to
    // be filled first, since quickCheck() receives only a quantity, and it is hidden here while
    // the purchase goes on.
    if (cash != 0) {
        popup->quickCheck(1, false);
        popup->setVisible(false);
        return;
    }
    // With a limit of 3, a count of 3 shows the message and hides the popup, while a count of 2
    // leaves it open. A limit of 0 skips the test, and count() is asked first so that the lookup
    // adds no entry.
    if (limit != 0 && m_purchaseCounts.count(productId) && m_purchaseCounts[productId] >= limit) {
        MessageBox2::onSetMessage(uiText("BuyItemError3"), this, true, "", nullptr);
        popup->setVisible(false);
    }
}

// ---- Buttons ----

void ShopScene::onClose(engine::Ref*) {
    playSound(kButtonSound);
    // Leaving by this button makes the next shop start on tab 1, page 1. Opening the VIP page
    // doesn't reset, so the tab and page are kept for the return.
    reset();
    engine::Director::getInstance()->popScene();
}

void ShopScene::onShopVipView(engine::Ref*) {
    playSound(kButtonSound);
    engine::Director::getInstance()->pushScene(ShopVipPage::scene());
}

void ShopScene::onFirstRechargeView(engine::Ref*) {
    playSound(kButtonSound);
    FirstRecharge* offer = FirstRecharge::Load();
    if (!offer) return;
    addChild(offer);
    offer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void ShopScene::onRefresh(engine::Ref*) {
    playSound(kButtonSound);
    std::shared_ptr<Role> role = localRole();
    // Stays null without a role or without a bag, and the text then quotes the diamond price.
    std::shared_ptr<Item> refresher = role && role->m_items ? role->m_items->findItem(kRefreshItem) : nullptr;
    // Only the wording depends on the refresh item: with 2 of them the text names the 2, with none
    // it names kRefreshPrice. The request is the same either way and doesn't say how the refresh
    // is paid.
    std::string text = refresher && refresher->m_count > 0
                           ? tolerantFormat(uiText("ShopRefreshItem"), refresher->m_count)
                           : tolerantFormat(uiText("ShopRefreshItemD"), kRefreshPrice);
    // The request is handed over as an action, so asking the question sends nothing by itself.
    MessageBox3::onSetMessage(text, this, false,
                              engine::CallFunc::create(this, &ShopScene::refreshRandomItem), "", false);
}

void ShopScene::refreshRandomItem() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kItemService, "refreshRandomItem")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &ShopScene::refreshRandomItemResult);
}

void ShopScene::refreshRandomItemResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    const TiXmlElement* diamonds = root->FirstChildElement("diamend");
    // An answer without a diamond value keeps the old balance instead of setting it to 0.
    if (role && logic && WebAnswer::hasText(diamonds)) {
        role->m_diamond = WebAnswer::number(diamonds);
        auto event = EV_UpdateDiamend::create();
        event->diamond = role->m_diamond;
        // The event brings the new balance to onUpdateDiamend(), so the label changes without a
        // call to setMoney().
        logic->notify(event);
    }
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag)) {
        if (role && role->m_items) role->m_items->fillData(items);
    }
    // Reports a lack of diamonds or shows the new rows on the page still open. The steps below run
    // after a refusal too.
    showList(answer);
    // This request's overlay is closed before setShopItemDisplay() puts one for its own request on
    // the same scene.
    answer.closeOverlay(true);
    setMenuState();
    s_page = 1;
    setShopItemDisplay();
}

// ---- Layout ----

bool ShopScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // Layout names count from 1 and the arrays from 0, so "shopItem1" goes to index 0. The tab
    // names below follow the same scheme.
    for (int k = 1; k <= kTilesPerPage; ++k) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("shopItem" + std::to_string(k)).c_str(),
                           m_shopItem[static_cast<size_t>(k - 1)]);
    }
    for (int tab = 1; tab <= kTabs; ++tab) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("mii" + std::to_string(tab)).c_str(),
                           m_mii[static_cast<size_t>(tab - 1)]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lbmMii" + std::to_string(tab)).c_str(),
                           m_lbmMii[static_cast<size_t>(tab - 1)]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCoupon", m_labCoupon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCoupon", m_sprCoupon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmVipView", m_lbbmVipView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnVipView", m_btnVipView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "titleRefresh", m_titleRefresh);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnRefresh", m_btnRefresh);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnLeft", m_btnLeft);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnRight", m_btnRight);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnShopFirstRecharge", m_btnShopFirstRecharge);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprVipBack", m_sprVipBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprVip", m_sprVip);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprVipRank", m_sprVipRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "shopItemCheck", m_shopItemCheck);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    return false;
}

engine::Selector<engine::Ref*> ShopScene::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    struct Handler {
        const char* name;
        void (ShopScene::*method)(engine::Ref*);
    };
    // A button of the layout works only if its selector name has a row here; an unknown name gets
    // an empty selector. The tabs are menu items and are resolved in resolveMenuItemSelector().
    static const Handler kHandlers[] = {
        {"onClose", &ShopScene::onClose},
        {"onLeft", &ShopScene::onLeft},
        {"onRight", &ShopScene::onRight},
        {"onShopVipView", &ShopScene::onShopVipView},
        {"onFirstRechargeView", &ShopScene::onFirstRechargeView},
        {"onRefresh", &ShopScene::onRefresh},
    };
    for (const Handler& handler : kHandlers) {
        if (selectorName == handler.name) return engine::selector(this, handler.method);
    }
    return {};
}

engine::Selector<engine::Ref*> ShopScene::resolveMenuItemSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onSelectDisplay") return engine::selector(this, &ShopScene::onSelectDisplay);
    return {};
}

// Needs the members bound by assignMember(). It prepares the screen in its state without products;
// the tiles are filled later, when the answer to the request made here arrives.
void ShopScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    struct Caption {
        engine::LabelBMFont* label;
        const char* key;
    };
    const Caption captions[] = {
        {m_lbbmTitle.get(), "Shop1"},
        {m_lbbmVipView.get(), "Shop2"},
        {m_titleRefresh.get(), "ShopRefresh"},
    };
    for (const Caption& caption : captions) {
        if (caption.label) caption.label->setString(uiText(caption.key));
    }
    for (int tab = 1; tab <= kTabs; ++tab) {
        if (engine::LabelBMFont* caption = getTabCaption(tab))
            caption->setString(uiText(kTabCaptions[tab - 1]));
    }
    PopupSupport::show(m_titleRefresh, false);
    PopupSupport::show(m_btnRefresh, false);
    if (m_btnRefresh) m_btnRefresh->setEnabled(false);
    // The popup is part of the shop's layout and would otherwise cover the shop from the start.
    PopupSupport::show(m_shopItemCheck, false);

    std::shared_ptr<ClientLogic> logic = DC();
    // Once the first recharge is claimed its button is disabled as well as hidden, so that it
    // can't be pressed.
    if (logic && logic->getFstRecharge() == kFirstRechargeClaimed && m_btnShopFirstRecharge) {
        m_btnShopFirstRecharge->setVisible(false);
        m_btnShopFirstRecharge->setEnabled(false);
    }
    setMoney();
    setMenuState();
    setShopItemDisplay();

    // The VIP badge is hidden and the VIP button shown whatever visibility the layout gave them.
    PopupSupport::show(m_sprVipBack, false);
    PopupSupport::show(m_sprVip, false);
    PopupSupport::show(m_sprVipRank, false);
    PopupSupport::show(m_btnVipView, true);
    if (m_btnVipView) m_btnVipView->setEnabled(true);
    PopupSupport::show(m_lbbmVipView, true);
    // Without this the scene gets no key events and keyBackClicked() would not be called.
    setKeypadEnabled(true);
}
