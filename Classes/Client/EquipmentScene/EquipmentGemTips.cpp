/*
 * Shows one gem with its effects and lets the player reset it or extract it into rewards. A caller
 * loads the popup and then fills it through setEquipmentGemTips, which stores the id, GUID, part
 * and slot that the later steps work from; part 0 with slot 0 stands for a gem in the bag. Both
 * actions run from a button through a check or a confirmation box to a server request. The role's
 * data changes in the answer handlers, which update bag and equipment first and redraw the screen
 * afterwards.
 */
#include "Client/EquipmentScene/EquipmentGemTips.h"

#include <tinyxml.h>

#include <map>
#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemQuality.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/EquipmentScene/GemEffectTotals.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopScene.h"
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
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/EquipmentScene/EquipmentGemTips";
constexpr const char* kItemService = "ItemService.asmx";
// These codes are compared both with "RewardType" in the item table and with the type of a reward
// in the server's answer, so the two sources have to keep the same numbering.
constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kDiamondReward = 5;
constexpr int kTutorialClosing = 85;

// Gives null when there is no client logic, so callers test the role before reading from it.
std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

std::string itemName(int index) {
    const TiXmlElement* item = GameRes::resFindItemData(index);
    return item ? xml::textOr(item, "name") : std::string();
}

int heroClass() {
    std::shared_ptr<Role> role = localRole();
    return role ? role->m_party : 0;
}

// The gem's "reward" entries of the item table that apply to the hero.
template <class Visit>
void forEachReward(int gemId, Visit visit) {
    const TiXmlElement* item = GameRes::resFindItemData(gemId);
    const TiXmlElement* rewards = item ? item->FirstChildElement("rewards") : nullptr;
    const int hero = heroClass();
    for (const TiXmlElement* reward = rewards ? rewards->FirstChildElement("reward") : nullptr; reward;
         reward = reward->NextSiblingElement("reward")) {
        // Class 0 marks a reward for everyone. For a hero of class 2, entries of class 0 and 2 are
        // visited and one of class 3 is passed over. Without a local role the hero counts as 0,
        // which leaves just the general entries.
        const int rewardClass = xml::intOr(reward, "RewardClass", 0);
        if (rewardClass == 0 || rewardClass == hero) visit(reward);
    }
}

}  // namespace

EquipmentGemTips* EquipmentGemTips::create() {
    return engine::create<EquipmentGemTips>();
}

EquipmentGemTips* EquipmentGemTips::Load() {
    // The loader is registered before the read so that the layout reader can build this class when
    // it meets its name.
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("EquipmentGemTips",
                                                                 EquipmentGemTipsLoader::loader());
    return engine::LayoutReader::read<EquipmentGemTips>("EquipmentGemTips");
}

std::string EquipmentGemTips::priceText(int star) {
    static const char* const kPrices[] = {"20", "100", "200", "300", "500"};
    // Star 1 maps to the first entry, so star 3 gives "200". A star outside 1 to 5 gives an empty
    // text, which the caller takes as a sign to leave the price label alone.
    return star >= 1 && star <= 5 ? kPrices[star - 1] : "";
}

bool EquipmentGemTips::init() {
    if (!engine::Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

// Every touch that begins while the popup is up is its own.
bool EquipmentGemTips::onTouchBegan(engine::Touch*) {
    return isVisibleInTree();
}

// Fills the popup, and is called again after a reset to show the new effects. It turns effect
// lines on but does not turn leftover ones off, so a repeated call needs
// setEquipmentGemTipsIntroVisible(false) first. On that repeat gemGUID refers to m_gemGUID itself,
// which makes the assignment below a harmless self-assignment.
void EquipmentGemTips::setEquipmentGemTips(int gemId, const std::string& gemGUID, int part, int slot) {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    m_gemId = gemId;
    m_gemGUID = gemGUID;
    m_part = part;
    m_slot = slot;
    const TiXmlElement* data = GameRes::resFindItemData(gemId);
    const std::string icon = data ? xml::textOr(data, "icon") : std::string();
    if (!icon.empty() && m_icon) {
        if (engine::Texture2D* texture = findTexture2D(icon)) m_icon->setTexture(texture);
    }
    const std::string name = data ? xml::textOr(data, "name") : std::string();
    if (!name.empty() && m_lbbmName) m_lbbmName->setString(name);

    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    const std::map<int, int> totals = GemEffectTotals::of(*role);
    std::shared_ptr<Item> gem = GemEffectTotals::socketedGem(*role, gemGUID);
    // For a bag gem this lookup replaces the socket search above. A stackable gem comes without a
    // GUID and is found by its item id; one with a GUID is found by that, since several gems may
    // share an id.
    if (part == 0 && slot == 0 && role->m_items)
        gem = gemGUID.empty() ? role->m_items->findItem(gemId) : role->m_items->findItemByGUID(gemGUID);
    if (!gem && slot != 0) {
        // A stackable gem in a socket has no GUID to look for.
        auto worn = role->m_equipment.find(part);
        if (worn != role->m_equipment.end() && worn->second) gem = worn->second->getGem(slot);
    }
    const int star = data ? xml::intOr(data, "star", 0) : 0;
    if (gem) {
        const std::string price = priceText(star);
        if (!price.empty() && m_bmlADCost) m_bmlADCost->setString(price);
        int line = 0;
        // Each effect takes one row, name on the left array and amounts on the right, up to kLines
        // rows; further effects are not shown. The line counter moves on even when a label is not
        // bound, which keeps names and amounts paired.
        for (const auto& [effect, amount] : gem->m_gemEffects) {
            if (line >= kLines) break;
            auto total = totals.find(effect);
            if (m_intro[line]) {
                m_intro[line]->setString(GemEffectTotals::name(effect));
                m_intro[line]->setVisible(true);
            }
            if (m_introEx[line]) {
                // The first number is the role's total for this effect and the second is this
                // gem's own share. A total of 120 with a gem amount of 15 reads "120(+15)"; an
                // effect absent from the totals starts at 0.
                m_introEx[line]->setString(std::to_string(total != totals.end() ? total->second : 0) + "(+" +
                                           std::to_string(amount) + ")");
                m_introEx[line]->setColor(kAmountColour);
                m_introEx[line]->setVisible(true);
            }
            ++line;
        }
    }
    ItemQuality::show(star, m_lbbmName.get(), m_iconColor.get());
}

void EquipmentGemTips::setEquipmentGemTipsIntroVisible(bool visible) {
    for (int line = 0; line < kLines; ++line) {
        PopupSupport::show(m_intro[line], visible);
        PopupSupport::show(m_introEx[line], visible);
    }
}

// ---- Reset ----

void EquipmentGemTips::onResetGem(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<Role> role = localRole();
    const int held = role && role->m_items ? role->m_items->findItemNum(kDust) : 0;
    const int price = ItemScene::gemResetPrice(m_gemId);
    // Ten dust cover one unit of the price, and a remainder below ten counts for nothing. With 57
    // dust and a price of 8, 57 / 10 gives 5, so the box names the missing 3. From 80 dust on, the
    // reset is sent without asking.
    if (held / 10 >= price) {
        onResetGemOk();
        return;
    }
    const std::string text =
        uiText("EquipmentGemReset2") + std::to_string(price - held / 10) + uiText("EquipmentGemReset3");
    MessageBox3::onSetMessage(text, this, false,
                              engine::CallFunc::create(this, &EquipmentGemTips::onResetGemOk), "", false);
}

void EquipmentGemTips::onResetGemOk() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // Nothing is deducted locally here. The request names the gem by id, GUID, part and slot, and
    // the role is updated when the answer arrives.
    WebRequest(WebRequest::Host::Game, kItemService, "resetGem")
        .field("uid", logic->getUserId())
        .field("gemid", m_gemId)
        .field("gemGUID", m_gemGUID)
        .field("part", m_part)
        .field("slot", m_slot)
        .overlay(this, nullptr, false)
        .send(this, &EquipmentGemTips::onResetGemOkResult);
}

// Copies the bag and the equipment pieces of an answer into the role; reset and extraction share
// it. Either section may be absent, in which case that half is left as it was. The two documents
// are locals of the whole function, so they outlive the elements read from them.
void EquipmentGemTips::applyBagAndEquipment(const TiXmlElement* root) {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    TiXmlDocument bag;
    if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role->m_items)
        role->m_items->fillData(items);
    TiXmlDocument equipment;
    const TiXmlElement* pieces = WebAnswer::nested(root, "equipment", equipment);
    for (const TiXmlElement* element = pieces ? pieces->FirstChildElement("Equipment") : nullptr; element;
         element = element->NextSiblingElement("Equipment")) {
        auto piece = std::make_shared<Equipment>();
        piece->import(element);
        // A part outside 0 to kParts - 1 has no place on the role, so the piece is dropped before
        // it can be added.
        if (piece->m_part < 0 || piece->m_part >= GemEffectTotals::kParts) continue;
        // The unlocked sockets are worked out from the role's glory before the piece is handed
        // over, so the role receives it complete.
        piece->calcGemsUnlock(role->m_glory);
        role->changeEquipment(piece);
    }
}

// Does nothing when the popup hangs under some other parent. Call it after the role's data is
// updated, as the screen is redrawn from there on the gem tab.
void EquipmentGemTips::refreshScreen() {
    auto* screen = dynamic_cast<EquipmentScene*>(getParent());
    if (!screen) return;
    screen->updateItemInfo();
    screen->switchEquipmentOrGem(EquipmentScene::kGemTab);
    screen->setEquipmentGemEffectViewAndSingle(EquipmentScene::kGemTab);
}

void EquipmentGemTips::onResetGemOkResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.result("ResetGemResult");
    // An element without text is turned away before its number is read, because 0 is the code for
    // success.
    if (!root || !WebAnswer::hasText(root->FirstChildElement("result"))) return;
    const int result = WebAnswer::childInt(root, "result");
    // Code 1 means the diamonds do not suffice; confirming that box leads to the shop through
    // onMessageOk2. Codes other than 0 and 1 end the handler without a change.
    if (result == 1) {
        MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, false,
                                  engine::CallFunc::create(this, &EquipmentGemTips::onMessageOk2), "", false);
        return;
    }
    if (result != 0) return;
    engine::Audio::getInstance()->playEffect(kResetSound);
    std::shared_ptr<Role> role = localRole();
    int diamonds = 0;
    if (role && WebAnswer::childInt(root, "diamond", diamonds)) role->m_diamond = diamonds;
    applyBagAndEquipment(root);
    auto* screen = dynamic_cast<EquipmentScene*>(getParent());
    if (!screen) return;
    refreshScreen();
    // The old rows are hidden first because the reset gem may have fewer effects than before, and
    // refilling would leave the surplus rows on show.
    setEquipmentGemTipsIntroVisible(false);
    setEquipmentGemTips(m_gemId, m_gemGUID, m_part, m_slot);
    screen->resetGemEff();
}

void EquipmentGemTips::onMessageOk2() {
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

// ---- Extraction ----

void EquipmentGemTips::onExtract(engine::Ref*) {
    std::string text = uiText("ItemExtractCheck1") + itemName(m_gemId);
    std::shared_ptr<Role> role = localRole();
    int bonus = 0;
    std::shared_ptr<Item> gem =
        role && role->m_items && !m_gemGUID.empty() ? role->m_items->findItemByGUID(m_gemGUID) : nullptr;
    // A gem not found in the bag by GUID is looked up in its socket. Sockets count from 1 to
    // s_gemSlots, so slot 0 never reaches getGem here.
    if (!gem && role && m_part >= 0 && m_part < static_cast<int>(role->m_equipment.size()) && m_slot >= 1 &&
        m_slot <= Equipment::s_gemSlots) {
        auto worn = role->m_equipment.find(m_part);
        if (worn != role->m_equipment.end() && worn->second) gem = worn->second->getGem(m_slot);
    }
    if (gem) bonus = gem->m_addAdust;
    forEachReward(m_gemId, [&](const TiXmlElement* reward) {
        if (xml::intOr(reward, "RewardType", 0) != kItemReward) return;
        const int id = xml::intOr(reward, "RewardId", 0);
        const int most = xml::intOr(reward, "RewardMaxNum", 0);
        // The gem's own dust bonus is added to the dust entry alone. A table maximum of 40 with a
        // bonus of 5 is announced as 45, while other items show the plain table figure.
        text += uiText("ItemExtractCheck2") + std::to_string(id == kDust ? most + bonus : most) +
                uiText("ItemExtractCheck3") + itemName(id);
    });
    text += uiText("ItemExtractCheck4");
    MessageBox3::onSetMessage(text, this, false,
                              engine::CallFunc::create(this, &EquipmentGemTips::onMessageExtract), "", false);
}

void EquipmentGemTips::onMessageExtract() {
    onExtractItem();
}

// Checks that the rewards fit before asking the server. It counts reward entries and not their
// quantities, so an entry worth 20 pieces of one item still needs one slot.
void EquipmentGemTips::onExtractItem() {
    if (m_gemId == 0) return;
    int items = 0;
    int cards = 0;
    forEachReward(m_gemId, [&](const TiXmlElement* reward) {
        const int type = xml::intOr(reward, "RewardType", 0);
        if (type == kItemReward) ++items;
        if (type == kCardReward) ++cards;
    });
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!logic || !role) return;
    const int regular = role->m_items ? role->m_items->GetRegularItemSize() : 0;
    // Compares the free slots with the entries. With 50 slots and 49 regular items, one item
    // reward passes and two bring up the message; an exact fit is accepted.
    if (ItemScene::getItemAvailableSlot() - regular < items) {
        MessageBox2::onSetMessage(uiText("OpenBoxError1"), this, false, "", nullptr);
        return;
    }
    const int held =
        logic->GetCardManager() ? static_cast<int>(logic->GetCardManager()->getCards().size()) : 0;
    // The same test for cards: the base capacity plus the bought or granted extension, less the
    // cards held, must be at least the number of card entries.
    if (kBaseCards + logic->getBagExtend() - held < cards) {
        MessageBox2::onSetMessage(uiText("OpenBoxError2"), this, false, "", nullptr);
        return;
    }
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // Extraction uses the server's box-opening call, with the gem sent in the role of the box.
    WebRequest(WebRequest::Host::Game, kItemService, "openBox")
        .field("uid", logic->getUserId())
        .field("boxid", m_gemId)
        .field("boxGUID", m_gemGUID)
        .overlay(this, nullptr, false)
        .send(this, &EquipmentGemTips::onExtractItemResult);
}

// The server has taken the gem whatever the answer lists: bag and
// equipment always follow it; only the presentation needs "m_boxes".
void EquipmentGemTips::onExtractItemResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.result("OpenBoxResult");
    if (!root || !WebAnswer::hasText(root->FirstChildElement("result")) ||
        WebAnswer::childInt(root, "result") != 0)
        return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!logic || !role) return;
    int gold = 0;
    int diamonds = 0;
    const bool hasGold = WebAnswer::childInt(root, "gold", gold);
    const bool hasDiamonds = WebAnswer::childInt(root, "diamond", diamonds);
    // The answer carries new totals, not gains, so they are compared with the role's old values
    // here, before those are overwritten below.
    if ((hasGold && gold > role->m_money) || (hasDiamonds && diamonds > role->m_diamond))
        engine::Audio::getInstance()->playEffect(kRicherSound);

    const TiXmlElement* boxes = root->FirstChildElement("m_boxes");
    const int hero = role->m_party;
    for (const TiXmlElement* child = boxes ? boxes->FirstChildElement("Reward") : nullptr; child;
         child = child->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(child);
        // The answer may list rewards for other classes; they are neither booked nor shown.
        if (reward->m_class != 0 && reward->m_class != hero) continue;
        logic->getRewardUpdate(reward);
        switch (reward->m_type) {
            case kItemReward:
                RewardItem::onSetRewardItem(this, reward, false);
                break;
            case kCardReward:
                RewardItem::onSetRewardCard(this, reward, false);
                break;
            case kDiamondReward:
                RewardItem::onSetRewardDiamond(this, reward, false);
                break;
            default:
                break;
        }
    }
    // The totals are written after the loop, so the server's figures stand whatever booking the
    // single rewards did to the role. A missing element leaves the old value.
    if (hasGold) role->m_money = gold;
    if (hasDiamonds) role->m_diamond = diamonds;
    applyBagAndEquipment(root);
    if (!dynamic_cast<EquipmentScene*>(getParent())) return;
    // Closing drops the screen's hold and the parent's hold on this popup. The extra reference
    // keeps the object alive until this handler has returned.
    engine::RefPtr<EquipmentGemTips> keep(this);
    refreshScreen();
    onEquipmentGemTipsClosed();
}

// ---- Closing ----

void EquipmentGemTips::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    onEquipmentGemTipsClosed();
}

void EquipmentGemTips::onEquipmentGemTipsClosed() {
    // releaseGemTips and the removal below may both give up a reference, and members are still
    // used in between, so one is held for the length of the call.
    engine::RefPtr<EquipmentGemTips> keep(this);
    engine::Node* parent = getParent();
    if (auto* screen = dynamic_cast<EquipmentScene*>(parent)) screen->releaseGemTips(this);
    if (!parent) return;
    // Closing the popup during step 85 moves the tutorial on to step 86, on the parent, because
    // this node is about to be removed.
    if (Tutorial::getTutorialStep() == kTutorialClosing)
        Tutorial::onSetTutorial(parent, kTutorialClosing + 1);
    removeFromParentAndCleanup(true);
}

bool EquipmentGemTips::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemTipsIcon", m_icon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "equipmentGemTipsIconColor", m_iconColor);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmName", m_lbbmName);
    for (int line = 0; line < kLines; ++line) {
        // Layout names count from 1 and the arrays from 0, so "equipmentGemTipsIntro1" is bound to
        // m_intro[0].
        const std::string number = std::to_string(line + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("equipmentGemTipsIntro" + number).c_str(),
                           m_intro[line]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("equipmentGemTipsIntroEx" + number).c_str(),
                           m_introEx[line]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlADCost", m_bmlADCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlDustDesc", m_bmlDustDesc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEquipmentGemTips1", m_btnReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnEquipmentGemTips1", m_labBMBtnReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnExtract", m_btnExtract);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExtract", m_lbbmExtract);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEquipmentGemTipsClose", m_btnClose);
    return false;
}

engine::Selector<engine::Ref*> EquipmentGemTips::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    // These strings are the handler names the layout refers to; an unknown name yields an empty
    // selector.
    if (selectorName == "onResetGem") return engine::selector(this, &EquipmentGemTips::onResetGem);
    if (selectorName == "onExtract") return engine::selector(this, &EquipmentGemTips::onExtract);
    if (selectorName == "onClose") return engine::selector(this, &EquipmentGemTips::onClose);
    return {};
}

// Sets the fixed texts once the labels are bound. The effect rows start hidden, and
// setEquipmentGemTips reveals as many as the gem needs.
void EquipmentGemTips::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMBtnReset) m_labBMBtnReset->setString(uiText("EquipmentGemTips1"));
    if (m_lbbmExtract) m_lbbmExtract->setString(uiText("EquipmentGemTips2"));
    if (m_bmlDustDesc) m_bmlDustDesc->setString(uiText("EquipmentGemReset4"));
    setEquipmentGemTipsIntroVisible(false);
}
