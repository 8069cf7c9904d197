/*
 * Shows the rewards for a first purchase and lets the player collect them once. Loading fills the
 * tiles from the reward item's data and enables the collect button only while the purchase state
 * is kPurchased. Collecting asks the game service, and a usable answer is credited to the client
 * logic, presented on the parent node and recorded as kTaken. A touch on a filled tile opens its
 * item tips, and the shop button closes the panel before it opens the shop.
 */
#include "Client/CommonUI/FirstRecharge.h"

#include <tinyxml.h>

#include <memory>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/FirstRecharge";
constexpr const char* kGameService = "velmora.asmx";

// The reward types the server pays out and the presentation shows.
constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kDiamondReward = 5;
// Accepts 1 to 5 and 8. Types 1, 2 and 8 are credited like the others but get no presentation
// here.
bool isKnownReward(int type) {
    return (type >= 1 && type <= 5) || type == 8;
}

std::string ui(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

FirstRecharge* FirstRecharge::create() {
    return engine::create<FirstRecharge>();
}

FirstRecharge* FirstRecharge::Load() {
    // The layout holds ItemSingle tiles, so their class has to be registered before the read.
    engine::registerClass<ItemSingle, engine::SpriteLoader>("ItemSingle");
    return engine::LayoutReader::read<FirstRecharge>("FirstRecharge");
}

bool FirstRecharge::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool FirstRecharge::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnToShop", m_btnToShop);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGet", m_btnGet);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnGet", m_labBMBtnGet);
    for (int k = 0; k < 6; ++k) {
        // Layout names count from 1 and the array from 0: labBMFirstRecharge1 goes to index 0,
        // labBMFirstRecharge6 to index 5.
        std::string name = "labBMFirstRecharge" + std::to_string(k + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name.c_str(), m_labBMFirstRecharge[k]);
    }
    for (int k = 0; k < kTiles; ++k) {
        // The tiles, unlike the labels, are numbered from 0 in the layout as well.
        std::string name = "Item_" + std::to_string(k);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name.c_str(), m_items[k]);
    }
    return false;
}

engine::Selector<engine::Ref*> FirstRecharge::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &FirstRecharge::onClose);
    if (selectorName == "onToShop") return engine::selector(this, &FirstRecharge::onToShop);
    if (selectorName == "onGet") return engine::selector(this, &FirstRecharge::onGet);
    return {};
}

void FirstRecharge::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMBtnGet) m_labBMBtnGet->setString(ui("FirstRecharge1"));
    // Text 1 belongs to the button, so the labels use texts 2 to 7: index 0 shows FirstRecharge2.
    for (int k = 0; k < 6; ++k)
        if (m_labBMFirstRecharge[k])
            m_labBMFirstRecharge[k]->setString(ui("FirstRecharge" + std::to_string(k + 2)));
    for (const auto& button : {m_btnClose, m_btnGet, m_btnToShop})
        if (button) button->setTouchPriority(kButtonPriority);
    // RefreshItem only ever enables this button, so it has to start out disabled.
    if (m_btnGet) m_btnGet->setEnabled(false);
    m_tileCount = 0;
    RefreshItem();
}

// Fills the tiles in the order of the reward elements and stops at kTiles; further rewards are not
// shown. Without item data or a rewards element no tile is filled and m_tileCount becomes 0, so
// touches find nothing.
void FirstRecharge::RefreshItem() {
    PopupSupport::playOpenSound();
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic && logic->getFstRecharge() == kPurchased && m_btnGet) m_btnGet->setEnabled(true);
    const TiXmlElement* item = GameRes::resFindItemData(kRewardItem);
    const TiXmlElement* rewards = item ? item->FirstChildElement("rewards") : nullptr;
    int filled = 0;
    for (const TiXmlElement* reward = rewards ? rewards->FirstChildElement("reward") : nullptr;
         reward && filled < kTiles; reward = reward->NextSiblingElement("reward")) {
        ItemSingle* tile = m_items[filled].get();
        if (tile) {
            // The query leaves its target unchanged when the attribute is missing, so the zeros
            // serve as defaults.
            int id = 0;
            int count = 0;
            reward->QueryIntAttribute("RewardId", &id);
            reward->QueryIntAttribute("RewardMaxNum", &count);
            tile->setlockItemSingleSlot(filled, false);
            tile->setItemSingle(id, count, "");
        }
        // Counted even when the tile is missing, so reward and tile keep the same index. With
        // three rewards and no Item_1, tiles 0 and 2 are filled and the count is 3.
        ++filled;
    }
    m_tileCount = filled;
}

// Claiming the touch keeps it from the screen below and is also what brings onTouchEnded here.
bool FirstRecharge::onTouchBegan(engine::Touch*) {
    return true;
}

void FirstRecharge::onTouchEnded(engine::Touch* touch) {
    // The point is converted to the panel's own space, while a tile's bounding box is in that of
    // its parent, so the test relies on the tiles being direct children of the panel.
    engine::Point at = convertToNodeSpace(touch->getLocation());
    for (int k = 0; k < m_tileCount; ++k) {
        ItemSingle* tile = m_items[k].get();
        if (!tile || !tile->getBoundingBox().containsPoint(at)) continue;
        // A tile with no item has nothing to explain; the search goes on with the next one.
        if (tile->getItemSingleId() <= 0) continue;
        ItemTips* tips = ItemTips::Load();
        if (!tips) return;
        addChild(tips);
        tips->setPosition(0, 0);
        tips->setItemTips(tile->getItemSingleId());
        return;
    }
}

void FirstRecharge::onGet(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    PopupSupport::playButtonSound();
    WebRequest(WebRequest::Host::Game, kGameService, "GetFstRechageReward")
        .field("uid", logic->getUserId())
        .overlay(this, nullptr, false)
        .send(this, &FirstRecharge::onGetFstRechageRewardResult);
}

// The root's text is itself a document of one reward; only a reward the
// server can pay out marks the first purchase taken.
void FirstRecharge::onGetFstRechageRewardResult(WebAnswer& answer) {
    // Each early return leaves the purchase state and the button as they were, so the reward can
    // still be asked for.
    if (!answer.readable() || !answer.hasRootText()) return;
    TiXmlDocument inner;
    std::string error;
    if (!WebAnswer::parse(answer.rootText(), inner, error) || !inner.RootElement()) return;
    auto reward = std::make_shared<Reward>();
    reward->fromLocalXml(inner.RootElement());
    // Type 6, for example, stops here: nothing is credited and the state does not become kTaken.
    if (!isKnownReward(reward->m_type)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    logic->getRewardUpdate(reward);
    // The reward display goes on the parent, so it does not vanish when this panel closes. Without
    // a parent the reward is still credited, just not shown.
    engine::Node* parent = getParent();
    if (parent && reward->m_type == kItemReward) RewardItem::onSetRewardItem(parent, reward, true);
    if (parent && reward->m_type == kCardReward) RewardItem::onSetRewardCard(parent, reward, true);
    if (parent && reward->m_type == kDiamondReward) RewardItem::onSetRewardDiamond(parent, reward, true);
    logic->setFstRecharge(kTaken);
    if (m_btnGet) m_btnGet->setEnabled(false);
}

void FirstRecharge::onToShop(engine::Ref*) {
    // _onClose can release the last reference, and the method still has work to do after it.
    engine::RefPtr<FirstRecharge> keep(this);
    PopupSupport::playButtonSound();
    _onClose();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The shop is recognised by the first child of the running scene; the count is checked first
    // because an empty scene has no element 0.
    bool inShop = running && running->getChildrenCount() > 0 &&
                  dynamic_cast<ShopScene*>(running->getChildren()[0]) != nullptr;
    // Pushing keeps the current scene underneath for the return. When the shop is already running,
    // closing the panel is enough, and a second shop is not stacked on it.
    if (!inShop) engine::Director::getInstance()->pushScene(ShopScene::scene());
}

void FirstRecharge::onClose(engine::Ref*) {
    engine::RefPtr<FirstRecharge> keep(this);
    PopupSupport::playButtonSound();
    _onClose();
}

// Callers hold their own reference, because the panel may be destroyed by this removal.
void FirstRecharge::_onClose() {
    removeFromParentAndCleanup(true);
}
