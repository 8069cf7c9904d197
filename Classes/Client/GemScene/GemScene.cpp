/*
 * Runs the crafting screen: it shows the selected gem with its recipe, offers to buy the missing
 * materials for diamonds, and asks the server to compose the gem. Load() reads the layout, whose
 * reader binds the members before onNodeLoaded fills the screen and makes the first selection.
 * selectGemSingle is the centre: it draws the recipe and starts a new remedy list, whose prices
 * arrive one by one as web answers. Purchases and crafting write the server's balances and bag
 * into the local role and then select the gem again to redraw the counts. Web requests carry the
 * remedy list's number, so that late answers can be told from current ones.
 */
#include "Client/GemScene/GemScene.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/EquipmentScene/Celebration.h"
#include "Client/GemScene/GemMaterials.h"
#include "Client/GemScene/GemSingle.h"
#include "Client/GemScene/GemView.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

const engine::Point GemScene::kPopupCentre(480, 320);

namespace {

constexpr const char* kSource = "Classes/Client/GemScene/GemScene";
constexpr const char* kItemService = "ItemService.asmx";

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void showMessage(const std::string& key, engine::Node* on) {
    MessageBox2::onSetMessage(uiText(key), on, true, "", nullptr);
}

// A null element or a missing attribute gives an empty string, so data lookups can be passed in
// unchecked.
std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

int intAttribute(const TiXmlElement* element, const char* name) {
    // QueryIntAttribute leaves the value alone when the attribute is missing or not a number, so
    // the result is then 0. calcRemedy relies on this: a material without a productid counts as
    // not for sale.
    int value = 0;
    if (element) element->QueryIntAttribute(name, &value);
    return value;
}

// The gem's effects, one line each in ascending effect id.
std::string effectLines(const Item& gem) {
    std::string lines;
    for (const auto& [id, amount] : gem.m_gemEffects) {
        // An amount of 5 ends the line with "+5". An effect whose data is not found keeps its
        // amount but has no name before it.
        lines += attribute(GameRes::resFindGemEffectData(id), "name") + "+" + std::to_string(amount) + "\r\n";
    }
    return lines;
}

}  // namespace

GemScene* GemScene::create() {
    return engine::create<GemScene>();
}

GemScene* GemScene::Load() {
    // The classes named by the layout must be registered before read() below, which creates the
    // nodes from these names.
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("GemScene", GemSceneLoader::loader());
    engine::registerClass<GemMaterials, engine::SpriteLoader>("GemMaterials");
    engine::registerClass<GemSingle, engine::SpriteLoader>("GemSingle");
    engine::registerClass<GemView, engine::LayerLoader>("GemView");
    return engine::LayoutReader::read<GemScene>("Gem");
}

engine::Scene* GemScene::scene() {
    return screenScene(Load());
}

std::string GemScene::qualityFrame(int star) {
    // Star 3 gives "n_daojukuang3.png". The range is not checked here; callers that pass an item's
    // star test for 1 to 5 first.
    return "n_daojukuang" + std::to_string(star) + ".png";
}

std::shared_ptr<Role> GemScene::hero() const {
    // Looked up on each call and not kept, so callers work on the current role and must expect
    // null.
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

engine::Node* GemScene::getMember(const std::string& member) const {
    // Lookup by layout name. A name that is not in the table and a member that was never bound
    // both give null; the material tiles are not in the table.
    const std::map<std::string, engine::Node*> members = {
        {"gemScrollView", m_gemScrollView.get()},
        {"gemGold", m_gemGold.get()},
        {"gemDiamond", m_gemDiamond.get()},
        {"gemIcon", m_gemIcon.get()},
        {"gemIconFrame", m_gemIconFrame.get()},
        {"gemIconColor", m_gemIconColor.get()},
        {"gemName", m_gemName.get()},
        {"gemIntro", m_gemIntro.get()},
        {"gemCost", m_gemCost.get()},
        {"labBMGem1", m_labBMGem1.get()},
        {"btnGem1", m_btnGem1.get()},
        {"labBMBtnGem1", m_labBMBtnGem1.get()},
        {"btnGem2", m_btnGem2.get()},
        {"sprBtnGem1", m_sprBtnGem1.get()},
        {"labBMBtnGem2", m_labBMBtnGem2.get()},
        {"labBMBtnGem3", m_labBMBtnGem3.get()},
    };
    auto found = members.find(member);
    return found != members.end() ? found->second : nullptr;
}

void GemScene::setGoldAndDiamond() {
    std::shared_ptr<Role> role = hero();
    if (!role) return;
    if (m_gemGold) m_gemGold->setString(std::to_string(role->m_money));
    if (m_gemDiamond) m_gemDiamond->setString(std::to_string(role->m_diamond));
}

void GemScene::setGems() {
    if (!m_view) return;
    int height = 0;
    // setGemView lays out the list and reports its height through the argument. The scroll content
    // takes that height and keeps its width.
    m_view->setGemView(height);
    if (m_gemScrollView)
        m_gemScrollView->setContentSize(
            engine::Size(m_gemScrollView->getContentSize().width, static_cast<float>(height)));
}

void GemScene::setSelectGemSingleVisible(bool visible) {
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_gemIcon.get()), static_cast<engine::Node*>(m_gemName.get()),
          static_cast<engine::Node*>(m_gemIntro.get()), static_cast<engine::Node*>(m_gemCost.get()),
          static_cast<engine::Node*>(m_btnGem2.get()), static_cast<engine::Node*>(m_sprBtnGem1.get()),
          static_cast<engine::Node*>(m_labBMBtnGem2.get()),
          static_cast<engine::Node*>(m_labBMBtnGem3.get())}) {
        if (node) node->setVisible(visible);
    }
    for (const auto& tile : m_gemMaterials) {
        if (tile) tile->setGemMaterialsVisible(visible);
    }
    // Showing enables the buy button just for the moment: selectGemSingle goes on to
    // startRemedyList, which disables it until the prices are in.
    if (m_btnGem2) m_btnGem2->setEnabled(visible);
    if (visible) return;
    // An id of 0 means no selection and makes onMix do nothing. The icon's frame is not hidden but
    // set back to the one of star 1, with the glow off.
    m_selectedId = 0;
    PopupSupport::showFrame(m_gemIconFrame.get(), qualityFrame(1));
    PopupSupport::show(m_gemIconColor, false);
}

void GemScene::selectGemSingle(int id, const std::string& guid) {
    std::shared_ptr<Role> role = hero();
    m_selectedId = id;
    // Shows the purchase controls again, which calcRemedy may have hidden for the gem selected
    // before.
    setSelectGemSingleVisible(true);
    const TiXmlElement* item = GameRes::resFindItemData(id);
    const std::string icon = attribute(item, "icon");
    if (!icon.empty() && m_gemIcon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_gemIcon->setTexture(texture);
    }
    if (m_gemName && !attribute(item, "name").empty()) m_gemName->setString(attribute(item, "name"));
    if (m_gemIntro && !attribute(item, "intro").empty()) m_gemIntro->setString(attribute(item, "intro"));
    std::shared_ptr<Item> entry =
        !guid.empty() && role && role->m_items ? role->m_items->findItemByGUID(guid) : nullptr;
    // An entry from the bag carries its own effects, which replace the general intro text. With an
    // empty guid or an unknown one the intro from the item data stays.
    if (entry && !entry->m_gemEffects.empty() && m_gemIntro) m_gemIntro->setString(effectLines(*entry));
    if (m_gemCost) m_gemCost->setString(std::to_string(intAttribute(item, "gemcost")));
    const int star = intAttribute(item, "star");
    ItemQuality::show(star, m_gemName.get(), m_gemIconColor.get());
    // Outside 1 to 5 there is no frame to show, and the one on screen stays.
    if (star >= 1 && star <= 5) PopupSupport::showFrame(m_gemIconFrame.get(), qualityFrame(star));

    // Must come before the loop, in which calcRemedy adds entries and hides controls; started
    // later, the list would lose those entries.
    startRemedyList();
    int tile = 0;
    const TiXmlElement* materials = item ? item->FirstChildElement("materials") : nullptr;
    // Ends at the last material or when the tiles run out, whichever comes first, so the tile
    // index below stays in range.
    for (const TiXmlElement* material = materials ? materials->FirstChildElement("material") : nullptr;
         material && tile < kMaterialTiles; material = material->NextSiblingElement("material"), ++tile) {
        const int materialId = intAttribute(material, "id");
        const int need = intAttribute(material, "num");
        const TiXmlElement* data = GameRes::resFindItemData(materialId);
        const int held = role && role->m_items ? role->m_items->findItemNum(materialId) : 0;
        // Widened so that the subtraction cannot overflow. Needing 5 and holding 2 gives 3 missing
        // and the text "2/5"; holding 7 gives -2, which is passed on as 0 and counts as enough.
        const long long missing = static_cast<long long>(need) - held;
        calcRemedy(intAttribute(data, "productid"), missing > 0 ? static_cast<int>(missing) : 0, materialId);
        if (GemMaterials* slot = m_gemMaterials[tile].get()) {
            slot->setGemMaterialsVisible(true);
            slot->setGemMaterials(materialId, attribute(data, "icon"), intAttribute(data, "star"),
                                  std::to_string(held) + "/" + std::to_string(need), missing < 1);
        }
    }
    // Goes on from the first unused index: after a recipe of two materials, tiles 2 and up are
    // hidden.
    for (; tile < kMaterialTiles; ++tile) {
        if (m_gemMaterials[tile]) m_gemMaterials[tile]->setGemMaterialsVisible(false);
    }
}

void GemScene::startRemedyList() {
    m_remedy.start();
    // Purchases still under way belong to the former list and no longer count for this one. The
    // price is cleared and the button stays off until onProductDataResult finds the new list
    // complete.
    m_purchasesOutstanding = 0;
    if (m_labBMBtnGem2) m_labBMBtnGem2->setString("");
    PopupSupport::show(m_sprBtnGem1, false);
    if (m_btnGem2) m_btnGem2->setEnabled(false);
}

void GemScene::calcRemedy(int productId, int missing, int itemIndex) {
    // A product id of 0 means the material cannot be bought, so the purchase controls are hidden.
    // This is tested before the missing amount and so applies to a material of which enough is
    // held, too.
    if (productId == 0) {
        for (engine::Node* node : {static_cast<engine::Node*>(m_labBMBtnGem2.get()),
                                   static_cast<engine::Node*>(m_sprBtnGem1.get()),
                                   static_cast<engine::Node*>(m_labBMBtnGem3.get()),
                                   static_cast<engine::Node*>(m_btnGem2.get())}) {
            if (node) node->setVisible(false);
        }
        if (m_btnGem2) m_btnGem2->setEnabled(false);
        return;
    }
    // Nothing missing adds no entry and asks for no price. If that holds for the whole recipe, the
    // button stays disabled as startRemedyList left it.
    if (missing <= 0) return;
    // The entry is added before its price is requested, so it is there when the answer comes.
    // itemIndex holds the material's item id here.
    m_remedy.add(productId, missing, itemIndex);
    getProductData(productId);
}

void GemScene::getProductData(int productId) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The number is taken now and travels with the request; by the time of the answer another gem
    // may be selected.
    const int list = m_remedy.number();
    WebRequest(WebRequest::Host::Game, kItemService, "getShopItemData")
        .field("uid", logic->getUserId())
        .field("productid", productId)
        .send(this, [this, list](WebAnswer& answer) { onProductDataResult(list, answer); });
}

void GemScene::onProductDataResult(int list, WebAnswer& answer) {
    // The order counts: the answer must be readable before its root is used, and its price must be
    // entered before complete() is asked. With three missing materials the first two answers stop
    // here and the third shows the total.
    if (!answer.readable() || !m_remedy.price(list, answer.root()->FirstChildElement("Table")) ||
        !m_remedy.complete())
        return;
    if (m_labBMBtnGem2) m_labBMBtnGem2->setString(std::to_string(m_remedy.diamonds()));
    PopupSupport::show(m_sprBtnGem1, true);
    if (m_btnGem2) m_btnGem2->setEnabled(true);
}

void GemScene::onRemedy(engine::Ref*) {
    std::shared_ptr<Role> role = hero();
    if (!role || !role->m_items || m_purchasesOutstanding > 0) return;
    // With 30 places and 28 in use, 2 are free. RemedyList::check weighs this and the diamonds
    // against the list.
    const int freePlaces = ItemScene::getItemAvailableSlot() - role->m_items->GetRegularItemSize();
    switch (m_remedy.check(*role->m_items, freePlaces, role->m_diamond)) {
        case RemedyList::Check::NoBagPlaces:
            showMessage("OpenBoxError1", this);
            return;
        case RemedyList::Check::TooFewDiamonds:
            MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, true,
                                      engine::CallFunc::create(this, &GemScene::onMessageGotoDiamond), "",
                                      false);
            return;
        case RemedyList::Check::NothingToBuy:
            return;
        case RemedyList::Check::Confirm:
            // Nothing is bought yet; the purchases go out when the player confirms and
            // onMessageRemedy runs.
            MessageBox3::onSetMessage(m_remedy.confirmation(), this, true,
                                      engine::CallFunc::create(this, &GemScene::onMessageRemedy), "", false);
            return;
    }
}

void GemScene::onMessageRemedy() {
    // A second confirmation while purchases are out buys nothing more.
    if (m_purchasesOutstanding > 0 || m_remedy.empty()) return;
    if (m_btnGem2) m_btnGem2->setEnabled(false);
    // Works on a copy, so the loop stays valid even if the list is started anew while requests go
    // out.
    const std::map<int, RemedyList::Entry> purchases = m_remedy.entries();
    // Set to the full count before the first request, so an early answer cannot bring it to zero
    // while others are still to be sent.
    m_purchasesOutstanding = static_cast<int>(purchases.size());
    for (const auto& entry : purchases) onBuyShopItem(entry.first, entry.second.missing);
}

void GemScene::onBuyShopItem(int productId, int num) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    const int list = m_remedy.number();
    WebRequest(WebRequest::Host::Game, kItemService, "buyItem")
        .field("uid", logic->getUserId())
        .field("productid", productId)
        .field("num", num)
        .send(this,
              [this, list](WebAnswer& answer) { onBuyShopItemResult(answer, list == m_remedy.number()); });
}

void GemScene::applyBalances(Role& role, const TiXmlElement* root) {
    // A balance is overwritten just when its element has text, so an answer that leaves one out
    // keeps the role's former value.
    if (WebAnswer::hasText(root->FirstChildElement("gold"))) role.m_money = WebAnswer::childInt(root, "gold");
    if (WebAnswer::hasText(root->FirstChildElement("diamond")))
        role.m_diamond = WebAnswer::childInt(root, "diamond");
    // Declared outside the if so that the document filled by nested() lives until fillData has
    // read the items.
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role.m_items)
        role.m_items->fillData(items);
}

// A purchase of an earlier selection still applies its balances and bag,
// but counts for no list shown now.
void GemScene::onBuyShopItemResult(WebAnswer& answer, bool currentList) {
    if (answer.failed() || !answer.root()) {
        // A scene that is no longer running shows no message.
        if (isRunning()) showMessage("TransferringError1", this);
        return;
    }
    const TiXmlElement* root = answer.result("BuyItemResult");
    std::shared_ptr<Role> role = hero();
    // An answer without a result is dropped here, as it must not reach the test for 0, which
    // stands for success.
    if (!root || !role || !WebAnswer::hasText(root->FirstChildElement("result"))) return;
    const int result = WebAnswer::childInt(root, "result");
    if (result == 1 || result == 2) {
        // Code 2 shows the message "BuyItemError2". Other codes apart from 0 end silently below.
        if (isRunning()) showMessage("BuyItemError" + std::to_string(result), this);
        return;
    }
    if (result != 0) return;
    engine::Audio::getInstance()->playEffect(kPurchaseSound);
    applyBalances(*role, root);
    // Announces the new diamonds to listeners after each successful purchase, while this screen's
    // own labels wait for the last one.
    if (std::shared_ptr<ClientLogic> logic = DC()) {
        auto diamonds = EV_UpdateDiamend::create();
        diamonds->diamond = role->m_diamond;
        logic->notify(diamonds);
    }
    // With two purchases the first answer takes the count from 2 to 1 and the second to 0, which
    // redraws once. Selecting the gem again counts the new bag and starts a fresh remedy list.
    if (currentList && m_purchasesOutstanding > 0 && --m_purchasesOutstanding == 0) {
        setGoldAndDiamond();
        selectGemSingle(m_selectedId, "");
    }
}

void GemScene::onMessageGotoDiamond() {
    // Replaces this scene, unlike onClose, which pops it and returns to the one below.
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

void GemScene::onMix(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    // Materials and gold are not checked here; the server decides, and its result code comes back
    // in onMixResult.
    if (m_selectedId == 0 || !logic) return;
    WebRequest(WebRequest::Host::Game, kItemService, "composeItem")
        .field("uid", logic->getUserId())
        .field("itemID", m_selectedId)
        .overlay(this)
        .send(this, &GemScene::onMixResult);
}

void GemScene::onMixResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.result("ComposeItemResult");
    std::shared_ptr<Role> role = hero();
    if (!root || !role || !WebAnswer::hasText(root->FirstChildElement("result"))) return;
    const int result = WebAnswer::childInt(root, "result");
    // Codes 1 to 3 pick the messages ComposeItemError1 to ComposeItemError3, and role and
    // selection stay as they were.
    if (result >= 1 && result <= 3) {
        showMessage("ComposeItemError" + std::to_string(result), this);
        return;
    }
    if (result != 0) return;
    engine::Audio::getInstance()->playEffect(kCraftSound);
    // The bag must be filled before the selection below, which looks the new item up in it by its
    // GUID to show that item's own effects.
    applyBalances(*role, root);
    setGoldAndDiamond();
    selectGemSingle(m_selectedId, WebAnswer::childText(root, "itemGUID"));
    const engine::Size& size = getContentSize();
    Celebration::play(this, "ComposeItem", engine::Point(size.width / 2, size.height / 2),
                      engine::Selector<engine::Node*, void*>(this, &GemScene::removeChildCallBack));
}

void GemScene::removeChildCallBack(engine::Node*, void* data) {
    auto* node = static_cast<engine::Node*>(data);
    // The node to remove comes in the data pointer, not in the first argument. One that is no
    // direct child of this scene is left alone.
    if (node && node->getParent() == this) removeChild(node, true);
}

void GemScene::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    engine::Director::getInstance()->popScene();
}

void GemScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

bool GemScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemScrollView", m_gemScrollView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemGold", m_gemGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemDiamond", m_gemDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemIcon", m_gemIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemIconFrame", m_gemIconFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemIconColor", m_gemIconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemName", m_gemName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemIntro", m_gemIntro);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "gemCost", m_gemCost);
    // The tiles are named gemMaterials0, gemMaterials1 and so on, with the number as the array
    // index.
    for (int index = 0; index < kMaterialTiles; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("gemMaterials" + std::to_string(index)).c_str(),
                           m_gemMaterials[index]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMGem1", m_labBMGem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGem1", m_btnGem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnGem1", m_labBMBtnGem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGem2", m_btnGem2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBtnGem1", m_sprBtnGem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnGem2", m_labBMBtnGem2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnGem3", m_labBMBtnGem3);
    return false;
}

engine::Selector<engine::Ref*> GemScene::resolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &GemScene::onClose);
    if (selectorName == "onMix") return engine::selector(this, &GemScene::onMix);
    if (selectorName == "onRemedy") return engine::selector(this, &GemScene::onRemedy);
    // An unknown name gives an empty selector.
    return {};
}

void GemScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The cast gives null if the container is no GemView, and setGems then does nothing. It has to
    // come before setGems, which works through m_view.
    if (m_gemScrollView) m_view = dynamic_cast<GemView*>(m_gemScrollView->getContainer());
    if (m_labBMGem1) m_labBMGem1->setString(uiText("Gem1"));
    if (m_labBMBtnGem1) m_labBMBtnGem1->setString(uiText("Gem2"));
    if (m_labBMBtnGem3) m_labBMBtnGem3->setString(uiText("MaterialRemedy2"));
    setGoldAndDiamond();
    setGems();
    if (m_gemScrollView)
        m_gemScrollView->setContentOffset(engine::Point(0, m_gemScrollView->minContainerOffset().y));
    // Lays down the defaults first: if the first item has a star outside 1 to 5, the frame of star
    // 1 set here remains.
    setSelectGemSingleVisible(false);
    selectGemSingle(kFirstShownItem, "");
    // Turns on key events, so that keyBackClicked can ask about leaving.
    setKeypadEnabled(true);
}
