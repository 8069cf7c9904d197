// The bag's requests for the selected item and for the bag itself: selling,
// using, going to the dropping level, throwing the surplus away and buying
// places.
#include <tinyxml.h>

#include <cctype>
#include <memory>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"

namespace {

constexpr const char* kItemService = "ItemService.asmx";
constexpr const char* kGameService = "velmora.asmx";
constexpr int kDone = 0;
constexpr int kDiamondsShort = 1;
// Selling a better item asks first.
constexpr int kConfirmedSaleStar = 3;
// In the order of Selection::adds: the add at index k is announced with the key at index k, so
// both must be changed together.
constexpr const char* kNoticeKeys[ItemScene::kAddValues] = {
    "UtilizeItem1", "UtilizeItem2", "UtilizeItem3", "UtilizeItem4",
    "UtilizeItem5", "UtilizeItem6", "UtilizeItem7", "UtilizeItem8",
};
constexpr size_t kAddBag = 1;
// Bounds of a valid map id. kLevels also decides in onItemGotoEx when the next scene opens.
constexpr int kDifficulties = 3;
constexpr int kScenes = 8;
constexpr int kLevels = 10;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

std::string userId() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getUserId() : std::string();
}

// A map id's difficulty, scene and level; false outside the campaign.
bool campaignLevel(int mapId, int& difficulty, int& scene, int& level) {
    // Map id 20307 splits into difficulty 2, scene 3 and level 7. The three outputs are written
    // even when the answer is false, so a caller must not go on using them then.
    difficulty = mapId / 10000;
    scene = mapId % 10000 / 100;
    level = mapId % 100;
    return difficulty >= 1 && difficulty <= kDifficulties && scene >= 1 && scene <= kScenes && level >= 1 &&
           level <= kLevels;
}

}  // namespace

// Tells a missing or non-numeric field from a real 0, and writes value only when it returns true.
// That lets callers reuse one variable for several fields.
bool ItemScene::answered(const TiXmlElement* result, const char* name, int& value) {
    const TiXmlElement* child = result ? result->FirstChildElement(name) : nullptr;
    std::string text = WebAnswer::text(child);
    // A sign moves the test to the next character: "-5" is accepted by its 5, while a lone "-" is
    // refused because nothing follows.
    size_t digit = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (digit >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digit]))) return false;
    value = WebAnswer::number(child);
    return true;
}

// Gives the root only if the answer is readable and carries a numeric "result". A non-null return
// therefore means that code is filled in, though not that the request succeeded.
const TiXmlElement* ItemScene::resultOf(WebAnswer& answer, const char* rootName, int& code) {
    if (!answer.readable()) return nullptr;
    const TiXmlElement* root = answer.result(rootName);
    return answered(root, "result", code) ? root : nullptr;
}

// An answer without an item list leaves the bag as it was, so handlers can call this whether or
// not the list is there.
void ItemScene::fillBag(const TiXmlElement* result) {
    TiXmlDocument document;
    const TiXmlElement* items = WebAnswer::nested(result, "item", document);
    std::shared_ptr<ItemManager> bag = bagItems();
    if (items && bag) bag->fillData(items);
}

// ---- Selling ----

void ItemScene::onItemSell(engine::Ref*) {
    if (m_selection.index == 0 || m_selection.count == 0) return;
    if (m_selection.forsale == 0) {
        showMessage(uiText("SellItemError1"));
        return;
    }
    // Two stars sell at once; three or more go through the question, whose callback is the same
    // sellItem.
    if (m_selection.star < kConfirmedSaleStar) {
        sellItem();
        return;
    }
    MessageBox3::onSetMessage(uiText("ItemSellCheck1"), this, true,
                              engine::CallFunc::create(this, &ItemScene::sellItem), "", false);
}

void ItemScene::sellItem() {
    playSound(kButtonSound);
    WebRequest(WebRequest::Host::Game, kItemService, "sellItem")
        .field("uid", userId())
        .field("itemid", m_selection.index)
        .field("num", m_selection.count)
        .field("price", m_selection.price)
        .field("itemGUID", m_selection.guid)
        .overlay(this)
        .send(this, &ItemScene::sellItemResult);
}

void ItemScene::sellItemResult(WebAnswer& answer) {
    int code = -1;
    const TiXmlElement* root = resultOf(answer, "SellItemResult", code);
    if (!root || code != kDone) return;
    if (onStage()) playSound(kCoinsSound);
    std::shared_ptr<Role> role = localRole();
    int value = 0;
    if (role && answered(root, "gold", value)) role->m_money = value;
    if (role && answered(root, "diamond", value)) role->m_diamond = value;
    fillBag(root);
    if (!onStage()) return;
    setMoney();
    setSelectItemSingleVisible(false);
    setItemDisplay();
}

// ---- Using ----

void ItemScene::onItemFunc(engine::Ref*) {
    if (!m_selection.usable()) return;
    // An item that adds bag places is refused when the bag already has the most it can have,
    // before the request could use it up.
    if (m_selection.adds[kAddBag] != 0 && s_itemAvailableSlot >= kMaxSlots) {
        showMessage(uiText("UtilizeItemError2"));
        return;
    }
    playSound(kButtonSound);
    WebRequest(WebRequest::Host::Game, kItemService, "utilizeItem")
        .field("uid", userId())
        .field("itemid", m_selection.index)
        .overlay(this)
        .send(this, &ItemScene::onItemFuncResult);
}

// Each field of the answer is optional and changes only its own value. The model is updated even
// when the bag has been left; the notice needs the stage.
void ItemScene::onItemFuncResult(WebAnswer& answer) {
    int code = -1;
    const TiXmlElement* root = resultOf(answer, "UtilizeItemResult", code);
    if (!root || code != kDone) return;
    if (onStage()) playSound(kUsedSound);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    int value = 0;
    if (answered(root, "reap", value)) LevelSelectScene::setReapAmount(value);
    // For this field and "addCardBag" a 0 counts as no change, unlike energy or reap, where 0 is a
    // real value.
    if (logic && answered(root, "skillsix", value) && value != 0) logic->setSkillSix(value);
    if (logic && answered(root, "addCardBag", value) && value != 0) logic->setBagExtend(value);
    fillBag(root);
    if (role && answered(root, "energy", value)) role->m_enegy = value;
    if (answered(root, "bagSlot", value)) storeItemAvailableSlot(value);
    if (!onStage()) return;

    // Copied before the selection is hidden, so the notice does not depend on what that leaves in
    // m_selection.
    Selection used = m_selection;
    setSelectItemSingleVisible(false);
    setItemDisplay();
    for (int k = 0; k < kAddValues; ++k) {
        int add = used.adds[static_cast<size_t>(k)];
        // Only the first non-zero add is announced: with adds 0, 0, 5, 2 the notice is the third
        // text followed by 5.
        if (add == 0) continue;
        showNotice(uiText(kNoticeKeys[k]) + std::to_string(add));
        break;
    }
}

// ---- Going to the dropping level ----

void ItemScene::onItemGoto(engine::Ref*) {
    // If askDitch takes over, nothing more happens here; ditchRemainItemsResult continues the
    // departure once the surplus is gone.
    if (askDitch(Departure::Goto)) return;
    onItemGotoEx();
}

// Open are the levels up to the one after the last cleared level of the
// difficulty: the next scene's first after a scene's tenth, the first
// level when none is cleared.
void ItemScene::onItemGotoEx() {
    if (m_selection.go == 0) return;
    int difficulty = 0;
    int scene = 0;
    int level = 0;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !campaignLevel(m_selection.go, difficulty, scene, level)) {
        showMessage(uiText("EnterMapError4"));
        return;
    }
    int cleared = logic->getSceneRecord().getFinished(difficulty);
    int clearedDifficulty = 0;
    int openScene = 1;
    int openLevel = 1;
    // With 10210 cleared, scene 2 level 10 becomes scene 3 level 1, so 10301 may be entered and
    // 10302 may not. After 10810 the open scene is 9, beyond the last one, and every level of the
    // difficulty passes.
    if (campaignLevel(cleared, clearedDifficulty, openScene, openLevel)) {
        if (openLevel == kLevels) {
            ++openScene;
            openLevel = 1;
        } else {
            ++openLevel;
        }
    } else {
        // Needed because campaignLevel has already overwritten both: a cleared id of 0 leaves
        // scene 0 and level 0 here.
        openScene = 1;
        openLevel = 1;
    }
    if (scene > openScene || (scene == openScene && level > openLevel)) {
        showMessage(uiText("EnterMapError4"));
        return;
    }
    // Sent without a handler: the change of scene does not wait for the answer.
    WebRequest(WebRequest::Host::Game, kGameService, "userLeaveMap")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send();
    // Set before the level selection is loaded, so that anything reading them while it loads finds
    // the new target.
    logic->m_scene = scene;
    logic->m_difficulty = difficulty;
    LevelSelectScene* levels = LevelSelectScene::Load();
    if (!levels) return;
    levels->selectScene(difficulty, scene, level);
    engine::Director::getInstance()->replaceScene(screenScene(levels));
}

// ---- The surplus ----

void ItemScene::ditchRemainItems() {
    playSound(kButtonSound);
    WebRequest(WebRequest::Host::Game, kItemService, "ditchItem")
        .field("uid", userId())
        .overlay(this)
        .send(this, &ItemScene::ditchRemainItemsResult);
}

void ItemScene::ditchRemainItemsResult(WebAnswer& answer) {
    int code = -1;
    const TiXmlElement* root = resultOf(answer, "DitchItemResult", code);
    if (!root || code != kDone) return;
    if (onStage()) playSound(kDitchedSound);
    fillBag(root);
    if (!onStage()) return;
    setItemDisplay();
    // A pending shop visit wins over a pending goto, and with neither the bag closes. The choice
    // is taken before the flags are cleared, and they are cleared so that a later throwing away
    // does not repeat this departure.
    Departure departure = m_shopPending   ? Departure::Shop
                          : m_gotoPending ? Departure::Goto
                                          : Departure::Close;
    m_shopPending = false;
    m_gotoPending = false;
    leave(departure);
}

// ---- Buying places ----

void ItemScene::onItemSlotBuy(int target) {
    // Pages count from 1 and places from 0, so with 16 tiles to a page, page 2 would begin at
    // place 16.
    int first = kTilesPerPage * (s_page - 1);
    for (int j = 0; j < kTilesPerPage; ++j) {
        int place = first + j;
        if (ItemSingle* tile = m_ItemSingle[static_cast<size_t>(j)].get())
            tile->setItemSingleLockSelected(place >= s_itemAvailableSlot && place < target);
    }
    if (m_itemBuySlotCheck) m_itemBuySlotCheck->showItemBuySlotCheck(target, s_itemAvailableSlot);
}

void ItemScene::buySlot(int target) {
    WebRequest(WebRequest::Host::Game, kItemService, "buySlot")
        .field("uid", userId())
        .field("iSlotNumber", target)
        .send(this, &ItemScene::buySlotResult);
}

// No overlay waits for this answer: a failed or unreadable one says so
// itself, and every answer lets the popup confirm again.
void ItemScene::buySlotResult(WebAnswer& answer) {
    // Stands before every return, so that the button also comes back after an error or a shortage
    // of diamonds.
    if (m_itemBuySlotCheck) m_itemBuySlotCheck->setConfirmEnabled(true);
    if (answer.failed() || !answer.root()) {
        if (onStage()) WebAnswer::showMessage("TransferringError1", this);
        return;
    }
    const TiXmlElement* root = answer.result("BuySlotResult");
    int code = -1;
    if (!answered(root, "result", code)) return;
    if (code == kDiamondsShort) {
        if (onStage()) showDiamondsShort();
        return;
    }
    if (code != kDone) return;
    if (onStage()) playSound(kSlotsBoughtSound);
    std::shared_ptr<Role> role = localRole();
    int value = 0;
    if (role && answered(root, "gold", value)) role->m_money = value;
    if (role && answered(root, "diamond", value)) role->m_diamond = value;
    // The new number of places must be stored before setItemDisplay draws the tiles again, or they
    // would be drawn from the old one.
    if (answered(root, "slot", value)) storeItemAvailableSlot(value);
    if (!onStage()) return;
    setMoney();
    setSelectItemSingleVisible(false);
    setItemDisplay();
    // Closed only after a successful purchase; the other outcomes leave the popup open for another
    // try.
    if (m_itemBuySlotCheck) m_itemBuySlotCheck->closeItemBuySlotCheck();
}
