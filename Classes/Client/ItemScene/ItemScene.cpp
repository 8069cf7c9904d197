/*
 * Runs the item bag screen: paging, the detail panel, the surplus check before leaving and the
 * wiring to the layout. Load() registers the node classes and reads the layout, after which
 * onNodeLoaded sets the captions, hides panel and popup and draws page 1. Page turns go through
 * turnPage to setItemDisplay, which redraws the tiles from the local role's ItemManager and the
 * static place count. A Selection passed to selectItemSingle decides which texts and buttons the
 * panel shows. Departures pass askDitch first, and leave() changes the scene only when the bag
 * fits its places.
 */
#include "Client/ItemScene/ItemScene.h"

#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/FloatingGainText.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/ItemScene/ItemScene";
// Position k here fills adds[k] of a Selection, so the order must stay in step with the code that
// reads adds, and the count with kAddValues.
constexpr const char* kAddKeys[ItemScene::kAddValues] = {
    "addenergy",    "addbag",       "addReap",    "addOffLinePvP",
    "addSkillSlot", "addRunestone", "addCardBag", "addQuickBattleDay",
};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

template <class T>
void showNode(const engine::RefPtr<T>& node, bool visible) {
    PopupSupport::show(node, visible);
}

// Accepts a label the layout did not bind, so callers need no null check of their own.
template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

// Static, so other screens can read the count without a bag on stage. The page is static too, but
// onNodeLoaded turns back to page 1 each time the layout is loaded.
int ItemScene::s_itemAvailableSlot = ItemScene::kInitialSlots;
int ItemScene::s_page = 1;

ItemScene::Selection ItemScene::Selection::fromTable(const TiXmlElement* item, int index,
                                                     const std::string& guid, int count) {
    Selection selection;
    selection.index = index;
    selection.guid = guid;
    selection.count = count;
    // An item without a table entry still keeps its index, guid and count; its price, flags and
    // texts stay at their defaults, so it is neither for sale nor usable.
    if (!item) return selection;
    selection.price = xml::intOr(item, "price", 0);
    selection.forsale = xml::intOr(item, "forsale", 0);
    selection.star = xml::intOr(item, "star", 0);
    selection.go = xml::intOr(item, "goto", 0);
    for (int k = 0; k < kAddValues; ++k)
        selection.adds[static_cast<size_t>(k)] = xml::intOr(item, kAddKeys[k], 0);
    selection.icon = xml::textOr(item, "icon");
    selection.name = xml::textOr(item, "name");
    selection.intro = xml::textOr(item, "intro");
    selection.howToGet = xml::textOr(item, "howtoget");
    const TiXmlElement* rewards = item->FirstChildElement("rewards");
    // An empty "rewards" element does not make a box; at least one "reward" child is needed.
    selection.boxed = rewards && rewards->FirstChildElement("reward");
    return selection;
}

// One non-zero add value is enough, whatever its sign.
bool ItemScene::Selection::usable() const {
    for (int add : adds) {
        if (add != 0) return true;
    }
    return false;
}

ItemScene* ItemScene::create() {
    return engine::create<ItemScene>();
}

// The three classes are registered before the read, because the layout's nodes are built through
// the loaders found under these names.
ItemScene* ItemScene::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("ItemScene", ItemSceneLoader::loader());
    library->registerNodeLoader("ItemSingle", ItemSingleLoader::loader());
    library->registerNodeLoader("ItemBuySlotCheck", ItemBuySlotCheckLoader::loader());
    return engine::LayoutReader::read<ItemScene>("Item");
}

engine::Scene* ItemScene::scene() {
    return screenScene(Load());
}

// For values that may be out of date: with 40 places unlocked, 25 changes nothing and 45 is taken.
// Use storeItemAvailableSlot when the count must be able to fall.
void ItemScene::setItemAvailableSlot(int slots) {
    if (slots > s_itemAvailableSlot) s_itemAvailableSlot = slots;
}

void ItemScene::storeItemAvailableSlot(int slots) {
    // 120 is stored as 100, and 30 is stored as 30 even when 40 was there before.
    s_itemAvailableSlot = slots < kMaxSlots ? slots : kMaxSlots;
}

void ItemScene::reset() {
    s_itemAvailableSlot = kInitialSlots;
    s_page = 1;
}

// The price is looked up by distance from 1001: gem 1003 gives position 2 and costs 20. The range
// check keeps the lookup inside the table.
int ItemScene::gemResetPrice(int gemIndex) {
    static constexpr int kPrices[] = {2, 10, 20, 30, 50};
    constexpr int kFirst = 1001;
    constexpr int kLast = 1005;
    if (gemIndex < kFirst || gemIndex > kLast) return 0;
    return kPrices[gemIndex - kFirst];
}

// Reports the screen as open to the client logic; onExit takes that back. Without a client logic
// the screen still loads.
bool ItemScene::init() {
    if (!engine::Layer::init()) return false;
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Item, true);
    return true;
}

void ItemScene::onExit() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Item, false);
    engine::Layer::onExit();
}

// The back key brings up the exit box and does not close the bag. It arrives here because
// onNodeLoaded switches the keypad on.
void ItemScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// Null when there is no client logic or no role yet; callers check before use.
std::shared_ptr<Role> ItemScene::localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Null whenever localRole() is, and also when the role has no item manager.
std::shared_ptr<ItemManager> ItemScene::bagItems() {
    std::shared_ptr<Role> role = localRole();
    return role ? role->m_items : nullptr;
}

// ---- Pages ----

void ItemScene::setItemDisplay() {
    // All tiles are cleared first, because setPageDisplay fills only those that have an item; a
    // tile whose item is gone would otherwise keep showing it.
    for (const auto& tile : m_ItemSingle) {
        if (tile) tile->resetItemSingle();
    }
    // Places count from 0 here: page 3 covers 40 up to, but not including, 60.
    int first = kTilesPerPage * (s_page - 1);
    setPageDisplay(first, first + kTilesPerPage);
    showRemainItems();
}

// Draws the places from `first` up to but not including `end`. The range must not be wider than
// kTilesPerPage, since k - first is used as the tile's position.
void ItemScene::setPageDisplay(int first, int end) {
    if (s_page < 1 || s_page > kPages) return;
    // The tile gets its place number counted from 1, while the lock test counts from 0. With 25
    // places unlocked, page 2 starts at 20: tile 4 is place 25 and open, tile 5 is place 26 and
    // locked.
    for (int j = 0; j < kTilesPerPage; ++j) {
        if (ItemSingle* tile = m_ItemSingle[static_cast<size_t>(j)].get())
            tile->setlockItemSingleSlot(first + j + 1, first + j >= s_itemAvailableSlot);
    }
    std::shared_ptr<ItemManager> items = bagItems();
    // Leaves after the locks are drawn, so a bag without a role still shows which places are open.
    if (!items) return;
    // Empty entries keep their place, so an item stays where it was.
    int k = 0;
    for (const std::shared_ptr<Item>& item : items->getItems()) {
        // Skipped before k is raised, so entries that are not regular items take up no place and
        // leave no gap on the page.
        if (!Item::isRegular(item->m_itemIndex)) continue;
        if (k >= end) break;
        // The place count is not checked here, so a surplus item is still handed to its tile
        // although that tile is locked.
        if (k >= first && item->m_itemIndex != 0 && item->m_count != 0) {
            if (ItemSingle* tile = m_ItemSingle[static_cast<size_t>(k - first)].get())
                tile->setItemSingle(item->m_itemIndex, item->m_count, item->m_GUID);
        }
        ++k;
    }
}

// Shows by how much the bag is overfull: 27 regular items with 25 places give 2 between the two
// text parts. When everything fits, the label is hidden and its old text does not matter.
void ItemScene::showRemainItems() {
    std::shared_ptr<ItemManager> items = bagItems();
    int held = items ? items->GetRegularItemSize() : 0;
    bool over = s_itemAvailableSlot < held;
    if (over)
        setText(m_ItemRemain,
                uiText("ItemRemain1") + std::to_string(held - s_itemAvailableSlot) + uiText("ItemRemain2"));
    showNode(m_ItemRemain, over);
}

// Does not check the range; the page buttons do that before calling. The page is stored first
// because setItemDisplay reads it to find the first place.
void ItemScene::turnPage(int page) {
    s_page = page;
    setText(m_labBMItemPageCount, std::to_string(s_page) + "/" + std::to_string(kPages));
    setItemDisplay();
}

void ItemScene::onItemPageLeft(engine::Ref*) {
    playSound(kButtonSound);
    // The sound is played even on the first page, where nothing turns.
    if (s_page <= 1) return;
    turnPage(s_page - 1);
}

void ItemScene::onItemPageRight(engine::Ref*) {
    playSound(kButtonSound);
    if (s_page >= kPages) return;
    turnPage(s_page + 1);
}

// Affects the tiles of the shown page only. The purchase popup passes false on cancel to take the
// marks away.
void ItemScene::setItemSingleLockDisplay(bool marked) {
    for (const auto& tile : m_ItemSingle) {
        if (tile) tile->setItemSingleLockSelected(marked);
    }
}

void ItemScene::setMoney(int, int) {
    std::shared_ptr<Role> role = localRole();
    // Without a role the labels keep their last amounts.
    if (!role) return;
    setText(m_labCoupon, std::to_string(role->m_coupon));
    setText(m_labGold, std::to_string(role->m_money));
    setText(m_labDiamond, std::to_string(role->m_diamond));
}

// ---- Detail panel ----

void ItemScene::setSelectItemSingleVisible(bool visible) {
    // Showing turns on every widget of the panel except the quality glow, including buttons that
    // may not apply; selectItemSingle then hides what the item does not need.
    showNode(m_ItemSell, visible);
    showNode(m_labBMBtnItemSell, visible);
    showNode(m_ItemIcon, visible);
    showNode(m_ItemName, visible);
    showNode(m_lbbmPrice, visible);
    showNode(m_ItemSumLBBM, visible);
    showNode(m_ItemSum, visible);
    showNode(m_ItemSumIcon, visible);
    showNode(m_ItemIntro, visible);
    showNode(m_ItemHowToGet, visible);
    showNode(m_ItemOpen, visible);
    showNode(m_labBMItemOpen, visible);
    showNode(m_ItemGoto, visible);
    showNode(m_labBMItemGoto, visible);
    showNode(m_ItemFunc, visible);
    showNode(m_labBMItemFunc, visible);
    showNode(m_ItemReset, visible);
    showNode(m_labBMItemReset, visible);
    showNode(m_btnExtract, visible);
    showNode(m_lbbmExtract, visible);
    if (visible) return;
    // Hiding also drops the selection, but only these five fields. The guid, texts and add values
    // stay until selectItemSingle replaces the whole selection, so check the index or count, not
    // the guid, to learn whether an item is selected.
    showNode(m_ItemIconColor, false);
    m_selection.index = 0;
    m_selection.count = 0;
    m_selection.price = 0;
    m_selection.forsale = 0;
    m_selection.star = 0;
}

bool ItemScene::showGemEffects(const std::string& guid, int index) {
    std::shared_ptr<ItemManager> items = bagItems();
    if (!items) return false;
    // An entry with a guid is looked up by it, since several entries can share one index; a
    // stackable one has only its index.
    std::shared_ptr<Item> entry = guid.empty() ? items->findItem(index) : items->findItemByGUID(guid);
    // Returning before setText leaves the intro from the item table in place.
    if (!entry || entry->m_gemEffects.empty()) return false;
    std::string lines;
    for (const auto& [effect, amount] : entry->m_gemEffects) {
        const TiXmlElement* data = GameRes::resFindGemEffectData(effect);
        // An effect missing from the table still gets its line, with the amount but no name, such
        // as "+5".
        lines += (data ? xml::textOr(data, "name") : std::string()) + "+" + std::to_string(amount) + "\r\n";
    }
    setText(m_ItemIntro, lines);
    return true;
}

// Turns the whole panel on and then hides what does not apply. The order matters, as later steps
// overwrite texts set by earlier ones, the price line above all.
void ItemScene::selectItemSingle(const Selection& selection) {
    m_selection = selection;
    setSelectItemSingleVisible(true);
    if (m_ItemIcon) {
        // When no texture is found, the icon keeps the picture of the item selected before.
        if (engine::Texture2D* texture = findTexture2D(selection.icon)) m_ItemIcon->setTexture(texture);
    }
    setText(m_ItemName, selection.name);
    // A price of 30 and a count of 4 give "30x4" after the caption, and 120 as the sum below.
    setText(m_lbbmPrice,
            uiText("Item13") + std::to_string(selection.price) + "x" + std::to_string(selection.count));
    // Widened before multiplying: 100000 times 30000 is 3000000000, more than a 32-bit int holds.
    setText(m_ItemSum, std::to_string(static_cast<long long>(selection.price) * selection.count));
    setText(m_ItemIntro, selection.intro);
    // Must follow the intro text above, which it replaces when the entry has gem effects. The
    // result is not needed, since without effects the table's intro simply stays.
    showGemEffects(selection.guid, selection.index);
    setText(m_ItemHowToGet, selection.howToGet);
    ItemQuality::show(selection.star, m_ItemName.get(), m_ItemIconColor.get());

    bool forSale = selection.forsale != 0;
    if (forSale) {
        setText(m_ItemSumLBBM, uiText("SellItemPrice"));
    } else {
        // The price line now says that the item cannot be sold, in place of price and count.
        setText(m_lbbmPrice, uiText("SellItemError1"));
    }
    showNode(m_ItemSum, forSale);
    showNode(m_ItemSumIcon, forSale);
    showNode(m_ItemSell, forSale);
    showNode(m_labBMBtnItemSell, forSale);
    showNode(m_ItemSumLBBM, forSale);

    // Item 7 is extracted: its open button stays as shown above.
    if (!selection.boxed) {
        showNode(m_ItemOpen, false);
        showNode(m_labBMItemOpen, false);
    }
    // Only box 7 offers extraction; any other box shows just the open button.
    bool extracts = selection.boxed && selection.index == kBoxReward;
    showNode(m_btnExtract, extracts);
    showNode(m_lbbmExtract, extracts);

    showNode(m_ItemGoto, selection.go != 0);
    showNode(m_labBMItemGoto, selection.go != 0);
    showNode(m_ItemFunc, selection.usable());
    showNode(m_labBMItemFunc, selection.usable());

    bool gem = Item::isGem(selection.index);
    // Replaces the price line once more, including the text for items that cannot be sold, so it
    // has to come after the sale block. The guid is tested first: a gem that has one gets the guid
    // captions, and only a gem without one gets the gem captions.
    if (!selection.guid.empty()) {
        setText(m_labBMItemReset, uiText("Item8"));
        setText(m_lbbmPrice, uiText("Item11"));
    } else if (gem) {
        setText(m_labBMItemReset, uiText("Item10"));
        setText(m_lbbmPrice, uiText("Item12"));
    }
    bool resettable = !selection.guid.empty() || gem;
    showNode(m_ItemReset, resettable);
    showNode(m_labBMItemReset, resettable);
}

// ---- Leaving ----

void ItemScene::onClose(engine::Ref*) {
    playSound(kButtonSound);
    // True means the box is up and has taken over; leaving now would skip the question.
    if (askDitch(Departure::Close)) return;
    leave(Departure::Close);
}

// True means the box was opened, so the caller must stay on the screen. The OK runs
// ditchRemainItems; the comparison is the same one showRemainItems uses for its label.
bool ItemScene::checkRemainItems() {
    std::shared_ptr<ItemManager> items = bagItems();
    int held = items ? items->GetRegularItemSize() : 0;
    if (s_itemAvailableSlot >= held) return false;
    std::string text = uiText("ItemRemain1") + std::to_string(held - s_itemAvailableSlot) +
                       uiText("ItemRemain2") + uiText("ItemRemain3");
    MessageBox3::onSetMessage(text, this, true, engine::CallFunc::create(this, &ItemScene::ditchRemainItems),
                              "", false);
    return true;
}

// Each departure that has to ask first says where the ditch leads; the
// latest one asked wins, so a declined ditch leaves no stale way behind.
bool ItemScene::askDitch(Departure departure) {
    if (!checkRemainItems()) return false;
    // Close has no flag of its own: both being false stands for it. The flags are written only
    // after the box was opened, so a bag that fits leaves them unchanged.
    m_shopPending = departure == Departure::Shop;
    m_gotoPending = departure == Departure::Goto;
    return true;
}

// Goes straight to the destination, so the surplus check must already have passed. The shop takes
// the bag's place on the scene stack, while closing returns to the scene that lies beneath the
// bag.
void ItemScene::leave(Departure departure) {
    engine::Director* director = engine::Director::getInstance();
    switch (departure) {
        case Departure::Shop:
            director->replaceScene(ShopScene::scene());
            break;
        case Departure::Goto:
            onItemGotoEx();
            break;
        case Departure::Close:
            director->popScene();
            break;
    }
}

// Takes the same route as onClose, so the way to the shop cannot bypass the surplus question.
void ItemScene::onMessageOk2() {
    if (askDitch(Departure::Shop)) return;
    leave(Departure::Shop);
}

void ItemScene::showMessage(const std::string& text) {
    MessageBox2::onSetMessage(text, this, true, "", nullptr);
}

// The OK does not open the shop directly but runs onMessageOk2, which may put the surplus box in
// between.
void ItemScene::showDiamondsShort() {
    MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, true,
                              engine::CallFunc::create(this, &ItemScene::onMessageOk2), "", false);
}

void ItemScene::showNotice(const std::string& text) {
    const engine::Size& size = engine::Director::getInstance()->getWinSize();
    FloatingGainText::show(this, text, engine::Point(size.width / 2, size.height / 2));
}

// The bag's tab is already marked as selected in onNodeLoaded, so a tap on it has nothing to
// switch.
void ItemScene::onSelectBag(engine::Ref*) {}

// ---- Layout ----

bool ItemScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // The layout numbers its tiles from 1 and the array from 0: "ItemSingle1" goes to position 0
    // and "ItemSingle20" to position 19.
    for (int tile = 1; tile <= kTilesPerPage; ++tile) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("ItemSingle" + std::to_string(tile)).c_str(),
                           m_ItemSingle[static_cast<size_t>(tile - 1)]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labCoupon", m_labCoupon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemPageCount", m_labBMItemPageCount);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemIcon", m_ItemIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemIconColor", m_ItemIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemName", m_ItemName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmPrice", m_lbbmPrice);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSumLBBM", m_ItemSumLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSum", m_ItemSum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSumIcon", m_ItemSumIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemIntro", m_ItemIntro);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemHowToGet", m_ItemHowToGet);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemSell", m_ItemSell);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnItemSell", m_labBMBtnItemSell);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemOpen", m_ItemOpen);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemOpen", m_labBMItemOpen);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemGoto", m_ItemGoto);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemGoto", m_labBMItemGoto);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemFunc", m_ItemFunc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemFunc", m_labBMItemFunc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemReset", m_ItemReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItemReset", m_labBMItemReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnExtract", m_btnExtract);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExtract", m_lbbmExtract);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ItemRemain", m_ItemRemain);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemBag1", m_menuItemBag1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmBag1", m_lbbmBag1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItem1", m_labBMItem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMItem2", m_labBMItem2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "itemBuySlotCheck", m_itemBuySlotCheck);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnPageLeft", m_btnPageLeft);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnPageRight", m_btnPageRight);
    return false;
}

engine::Selector<engine::Ref*> ItemScene::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    struct Handler {
        const char* name;
        void (ItemScene::*method)(engine::Ref*);
    };
    // The names are those the layout gives its control buttons. A new button needs its line here
    // as well as a method with this signature; a name not listed gets an empty selector.
    static const Handler kHandlers[] = {
        {"onClose", &ItemScene::onClose},
        {"onItemPageLeft", &ItemScene::onItemPageLeft},
        {"onItemPageRight", &ItemScene::onItemPageRight},
        {"onItemSell", &ItemScene::onItemSell},
        {"onItemOpen", &ItemScene::onItemOpen},
        {"onItemGoto", &ItemScene::onItemGoto},
        {"onItemFunc", &ItemScene::onItemFunc},
        {"onItemReset", &ItemScene::onItemReset},
        {"onExtract", &ItemScene::onExtract},
    };
    for (const Handler& handler : kHandlers) {
        if (selectorName == handler.name) return engine::selector(this, handler.method);
    }
    return {};
}

// Menu items are resolved apart from control buttons, so the bag tab's handler is named here and
// not in the table above.
engine::Selector<engine::Ref*> ItemScene::resolveMenuItemSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onSelectBag") return engine::selector(this, &ItemScene::onSelectBag);
    return {};
}

void ItemScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    struct Caption {
        engine::LabelBMFont* label;
        const char* key;
    };
    // Starting texts only: selectItemSingle replaces the sum caption for an item that can be sold,
    // and the reset caption for a gem or an entry with a guid.
    const Caption captions[] = {
        {m_lbbmTitle.get(), "Item14"},       {m_ItemSumLBBM.get(), "Item1"},
        {m_labBMBtnItemSell.get(), "Item2"}, {m_labBMItemOpen.get(), "Item3"},
        {m_labBMItemGoto.get(), "Item6"},    {m_labBMItemFunc.get(), "Item7"},
        {m_labBMItemReset.get(), "Item8"},   {m_lbbmExtract.get(), "Item9"},
        {m_lbbmBag1.get(), "Item14"},        {m_labBMItem1.get(), "Item4"},
        {m_labBMItem2.get(), "Item5"},
    };
    for (const Caption& caption : captions) {
        if (caption.label) caption.label->setString(uiText(caption.key));
    }
    if (m_menuItemBag1) m_menuItemBag1->selected();
    // No item is selected yet, so the panel starts hidden with its selection cleared.
    setSelectItemSingleVisible(false);
    // Hidden directly instead of through closeItemBuySlotCheck, which would play the button sound
    // while the screen loads.
    if (m_itemBuySlotCheck) {
        m_itemBuySlotCheck->setVisible(false);
        m_itemBuySlotCheck->setPosition(ItemBuySlotCheck::kHiddenX, ItemBuySlotCheck::kHiddenY);
    }
    setMoney();
    // Sets the page label and draws the tiles in one go, and also discards the page left over from
    // an earlier visit.
    turnPage(1);
    setKeypadEnabled(true);
}
