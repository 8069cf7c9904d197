// The bag's box operations on the selected item: opening a box (after
// checking that bag, card collection and gem store have room for what it
// can give), extracting item 7 after a confirmation, and resetting or
// identifying a gem.
#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/FloatingGainText.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/ParticleSystem.h"

namespace {

constexpr const char* kItemService = "ItemService.asmx";
// Codes compared with the "result" number of an answer. The handlers start from -1, which is
// neither of them, so a code that was never filled in cannot pass for success.
constexpr int kDone = 0;
constexpr int kDiamondsShort = 1;
// These numbers serve twice: as "RewardType" in the item table and as m_type of the rewards in the
// server's answer. Only types 3 and 4 take up places, so roomOf lets gold, diamonds and coupons
// fall to its default case.
constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kGoldReward = 2;
constexpr int kDiamondReward = 5;
constexpr int kCouponReward = 6;

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

// Falls back to 0 when there is no logic or no local role. With hero 0, appliesTo accepts only the
// rewards of class 0.
int heroClass() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    return role ? role->m_party : 0;
}

// Class 0 is for everybody: a hero of class 2 gets rewards of class 0 and 2 but not those of class
// 1.
bool appliesTo(int rewardClass, int hero) {
    return rewardClass == 0 || rewardClass == hero;
}

// The box's rewards of the item table, "reward" children of "rewards".
const TiXmlElement* firstReward(int itemIndex) {
    // An unknown item, or one without "rewards", yields null, so the loops over its rewards simply
    // do not run.
    const TiXmlElement* item = GameRes::resFindItemData(itemIndex);
    const TiXmlElement* rewards = item ? item->FirstChildElement("rewards") : nullptr;
    return rewards ? rewards->FirstChildElement("reward") : nullptr;
}

// The places a box needs, over the rewards that apply to the hero. Rewards
// that come with a probability count while no ordinary item has been
// counted yet (items), or as at most one card.
struct Room {
    int ordinary = 0;
    int cards = 0;
    int gems = 0;
};

// The count depends on the order in the table. A probable ordinary item followed by a certain one
// gives 2 places, while the certain one first gives 1, because the probable one is then skipped.
// Cards behave the same way: probable then certain is 2, certain then probable is 1.
Room roomOf(int itemIndex, int hero) {
    Room room;
    for (const TiXmlElement* reward = firstReward(itemIndex); reward;
         reward = reward->NextSiblingElement("reward")) {
        if (!appliesTo(xml::intOr(reward, "RewardClass", 0), hero)) continue;
        // Only the presence of the attribute matters here; its value is not read.
        bool probable = reward->Attribute("RewardProb") != nullptr;
        switch (xml::intOr(reward, "RewardType", 0)) {
            case kItemReward:
                // This leaves the switch, not the loop. It also skips a probable gem once an
                // ordinary item is counted. Gems do not raise the ordinary count, so probable gems
                // that come before any ordinary item are each counted.
                if (probable && room.ordinary > 0) break;
                if (Item::isGem(xml::intOr(reward, "RewardId", 0))) {
                    ++room.gems;
                } else {
                    ++room.ordinary;
                }
                break;
            case kCardReward:
                if (!probable) {
                    ++room.cards;
                } else if (room.cards == 0) {
                    room.cards = 1;
                }
                break;
            default:
                break;
        }
    }
    return room;
}

}  // namespace

// ---- Opening ----

void ItemScene::onItemOpen(engine::Ref*) {
    openItem();
}

// Runs from the open button and, through onMessageExtract, after the extraction question. The room
// is therefore worked out when the request is about to go out, from the selection as it stands
// then.
void ItemScene::openItem() {
    if (m_selection.index == 0) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<ItemManager> items = bagItems();
    if (!logic || !items) return;
    Room room = roomOf(m_selection.index, heroClass());
    // Each of the three rooms can be negative. With 40 places and 42 regular items this one is -2,
    // which is less than a need of 0, so an overfull bag refuses even a box that gives no ordinary
    // item.
    int ordinaryRoom = s_itemAvailableSlot - items->GetRegularItemSize();
    int cardRoom =
        kBaseCards + logic->getBagExtend() - static_cast<int>(logic->GetCardManager()->getCards().size());
    int gemRoom = kGemPlaces - items->GetGemSize();
    // The first shortage in the order bag, cards, gems picks the message. An exact fit passes: 2
    // free places are enough for 2 items. Null means that everything fits.
    const char* full = ordinaryRoom < room.ordinary ? "OpenBoxError1"
                       : cardRoom < room.cards      ? "OpenBoxError2"
                       : gemRoom < room.gems        ? "OpenBoxError3"
                                                    : nullptr;
    if (full) {
        showMessage(uiText(full));
        return;
    }
    playSound(kButtonSound);
    WebRequest(WebRequest::Host::Game, kItemService, "openBox")
        .field("uid", logic->getUserId())
        .field("boxid", m_selection.index)
        .field("boxGUID", m_selection.guid)
        .overlay(this)
        .send(this, &ItemScene::openItemResult);
}

// The server opened the box whatever the answer lists: balances, bag and
// page always follow it; only the presentation needs "m_boxes".
void ItemScene::openItemResult(WebAnswer& answer) {
    int code = -1;
    const TiXmlElement* root = resultOf(answer, "OpenBoxResult", code);
    if (!root || code != kDone) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    int gold = 0;
    int diamonds = 0;
    int coupons = 0;
    bool hasGold = answered(root, "gold", gold);
    bool hasDiamonds = answered(root, "diamond", diamonds);
    bool hasCoupons = answered(root, "coupon", coupons);
    // Compared before the role takes the new balances further down; afterwards the old amounts
    // would be gone. With 500 gold in the role, an answer of 650 plays the coins and one of 400
    // does not.
    bool richer = role && ((hasGold && gold > role->m_money) || (hasDiamonds && diamonds > role->m_diamond));
    if (richer && onStage()) playSound(kCoinsSound);

    const TiXmlElement* boxes = root->FirstChildElement("m_boxes");
    int hero = heroClass();
    for (const TiXmlElement* child = boxes ? boxes->FirstChildElement("Reward") : nullptr; child && logic;
         child = child->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(child);
        if (!appliesTo(reward->m_class, hero)) continue;
        // Comes before the stage test, so a reward is still accounted for when the player has left
        // the bag; only its display is skipped then.
        logic->getRewardUpdate(reward);
        if (!onStage()) continue;
        switch (reward->m_type) {
            case kGoldReward:
                RewardItem::onSetRewardGold(this, reward, false);
                break;
            case kItemReward:
                RewardItem::onSetRewardItem(this, reward, true);
                break;
            case kCardReward:
                RewardItem::onSetRewardCard(this, reward, true);
                break;
            case kDiamondReward:
                RewardItem::onSetRewardDiamond(this, reward, true);
                break;
            case kCouponReward:
                RewardItem::onSetRewardCoupon(this, reward, true);
                break;
            default:
                break;
        }
    }
    // The answer's balances are totals, not gains, and are written after the loop, so they stand
    // whatever getRewardUpdate did to the same amounts. A balance missing from the answer leaves
    // the role's value alone.
    if (role && hasGold) role->m_money = gold;
    if (role && hasDiamonds) role->m_diamond = diamonds;
    if (role && hasCoupons) role->m_coupon = coupons;
    fillBag(root);
    if (!onStage()) return;
    setMoney();
    // The opened box may no longer be in the refilled bag, so the selection is hidden before the
    // tiles are drawn again.
    setSelectItemSingleVisible(false);
    setItemDisplay();
}

// ---- Extraction ----

void ItemScene::onExtract(engine::Ref*) {
    // The question is put together as opening words, item name, then one part for each item reward
    // that fits the hero, then closing words. Rewards of other types are not mentioned.
    std::string text = uiText("ItemExtractCheck1") + m_selection.name;
    int hero = heroClass();
    for (const TiXmlElement* reward = firstReward(m_selection.index); reward;
         reward = reward->NextSiblingElement("reward")) {
        if (xml::intOr(reward, "RewardType", 0) != kItemReward) continue;
        if (!appliesTo(xml::intOr(reward, "RewardClass", 0), hero)) continue;
        const TiXmlElement* item = GameRes::resFindItemData(xml::intOr(reward, "RewardId", 0));
        // The number shown is the reward's "RewardMaxNum". If the table lacks the rewarded item,
        // the name is left empty and the rest of the question still appears.
        text += uiText("ItemExtractCheck2") + std::to_string(xml::intOr(reward, "RewardMaxNum", 0)) +
                uiText("ItemExtractCheck3") + (item ? xml::textOr(item, "name") : std::string());
    }
    text += uiText("ItemExtractCheck4");
    MessageBox3::onSetMessage(text, this, true, engine::CallFunc::create(this, &ItemScene::onMessageExtract),
                              "", false);
}

void ItemScene::onMessageExtract() {
    openItem();
}

// ---- Gem reset ----

void ItemScene::onItemReset(engine::Ref*) {
    if (m_selection.index == 0) return;
    // A gem without a GUID is not identified yet, and its request goes out without a question.
    // Everything else is asked about first, with the price in the text.
    if (m_selection.guid.empty() && Item::isGem(m_selection.index)) {
        onItemResetOk();
        return;
    }
    std::string text = uiText("EquipmentGemReset2") + std::to_string(gemResetPrice(m_selection.index)) +
                       uiText("EquipmentGemReset3");
    MessageBox3::onSetMessage(text, this, true, engine::CallFunc::create(this, &ItemScene::onItemResetOk), "",
                              false);
}

// Reads the selection when it runs, so after a question it acts on what is selected at that
// moment. The price from the question is not part of the request.
void ItemScene::onItemResetOk() {
    WebRequest(WebRequest::Host::Game, kItemService, "resetGem")
        .field("uid", DC() ? DC()->getUserId() : std::string())
        .field("gemid", m_selection.index)
        .field("gemGUID", m_selection.guid)
        .field("part", 0)
        .field("slot", 0)
        .overlay(this)
        .send(this, &ItemScene::onItemResetOkResult);
}

void ItemScene::onItemResetOkResult(WebAnswer& answer) {
    int code = -1;
    const TiXmlElement* root = resultOf(answer, "ResetGemResult", code);
    if (!root) return;
    // This code comes with a message of its own and ends here, before balances, bag or equipment
    // are touched.
    if (code == kDiamondsShort) {
        if (onStage()) showDiamondsShort();
        return;
    }
    if (code != kDone) return;
    if (onStage()) playSound(kGemResetSound);
    std::shared_ptr<Role> role = localRole();
    int value = 0;
    if (role && answered(root, "diamond", value)) role->m_diamond = value;
    fillBag(root);
    // Declared outside the loop because the elements walked below may belong to this document,
    // which must then outlive them.
    TiXmlDocument equipment;
    const TiXmlElement* pieces = WebAnswer::nested(root, "equipment", equipment);
    for (const TiXmlElement* element = pieces ? pieces->FirstChildElement("Equipment") : nullptr;
         element && role; element = element->NextSiblingElement("Equipment")) {
        auto piece = std::make_shared<Equipment>();
        piece->import(element);
        // The unlocked gem places follow from the role's glory, so they are worked out before the
        // role receives the piece.
        piece->calcGemsUnlock(role->m_glory);
        role->changeEquipment(piece);
    }
    // The model is up to date by now. What follows touches only the scene, so it is left out when
    // the bag is no longer shown.
    if (!onStage()) return;
    setMoney();
    setItemDisplay();

    std::string newGuid = WebAnswer::childText(root, "gemGUID");
    std::shared_ptr<ItemManager> items = bagItems();
    std::shared_ptr<Item> gem;
    // Searches the bag that fillBag has just refilled. A selected GUID is looked up directly. For
    // a gem that had none, the answer's "gemGUID" leads to it, and without that the item index has
    // to do.
    if (items && !m_selection.guid.empty()) {
        gem = items->findItemByGUID(m_selection.guid);
    } else if (items) {
        gem = newGuid.empty() ? items->findItem(m_selection.index) : items->findItemByGUID(newGuid);
    }
    if (gem) {
        // The panel now stands for the identified gem, so a second reset
        // acts on it and asks first.
        if (!gem->m_GUID.empty()) {
            m_selection.guid = gem->m_GUID;
            m_selection.count = gem->m_count;
        }
        showGemEffects(gem->m_GUID, gem->m_itemIndex);
        if (m_labBMItemReset) m_labBMItemReset->setString(uiText("Item8"));
        if (m_lbbmPrice) m_lbbmPrice->setString(uiText("Item11"));
    }

    const engine::Size& size = engine::Director::getInstance()->getWinSize();
    if (engine::ParticleSystem* effect = engine::ParticleSystem::create(kGemResetEffect)) {
        // The effect removes itself when it has played, so the scene keeps no pointer to it.
        effect->setAutoRemoveOnFinish(true);
        effect->setPosition(size.width / 2, size.height / 2);
        addChild(effect, FloatingGainText::kZOrder);
    }
    showNotice(uiText("EquipmentGemReset"));
}
