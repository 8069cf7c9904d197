/*
 * Lets the player put cards into slots and trade them at the server for rewards. CardBeTouched
 * adds or removes a card, and onCardExtract adds up costs and possible rewards from the creature
 * data and opens the confirmation dialog. When the player confirms, the dialog calls
 * updateExtract, and onUpdateExtractRecord applies the answer and closes the dialog. Filled slots
 * stay packed at the front, so m_count is both the number of cards and the index of the next free
 * slot.
 */
#include "Client/CardMenu/CardExtractPage.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <vector>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardExtractCardData.h"
#include "Client/CardMenu/CardExtractCheck.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/layout/SpriteLoader.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardExtractPage";
constexpr int kDone = 1;
constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kDiamondReward = 5;
const engine::Point kCheckPosition(480, 320);

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Gives null when there is no client logic, so callers have a single pointer to test.
std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// The creature's extractive for the card's star, or null.
const TiXmlElement* extractiveOf(const CardData& card) {
    const TiXmlElement* creature = GameRes::resFindCreatureData(card.m_cardIndex);
    const TiXmlElement* list = creature ? creature->FirstChildElement("extractives") : nullptr;
    for (const TiXmlElement* extractive = list ? list->FirstChildElement("extractive") : nullptr; extractive;
         extractive = extractive->NextSiblingElement("extractive")) {
        // The star must match exactly: a card of star 3 whose creature lists entries for 4 and 5
        // gets null. CardBeTouched relies on this to refuse cards that cannot be extracted.
        if (xml::intOr(extractive, "star", 0) == card.m_star) return extractive;
    }
    return nullptr;
}

}  // namespace

CardExtractPage* CardExtractPage::create() {
    return engine::create<CardExtractPage>();
}

CardExtractPage::~CardExtractPage() {
    // Detaches the animation manager from cards still in slots, as UnLoadCard does for those taken
    // off earlier.
    for (auto& card : m_cards) {
        if (card) card->setAnimationManager(nullptr);
    }
}

CardExtractPage* CardExtractPage::Load() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("CardInfo", CardInfoLoader::loader());
    // The dialog's own class is registered here; CardExtractCheck::Load adds only the class of its
    // rows.
    engine::registerClass<CardExtractCheck, engine::SpriteLoader>("CardExtractCheck");
    return engine::LayoutReader::read<CardExtractPage>("CardExtract");
}

void CardExtractPage::setOwner(CardMenuScene* owner) {
    // The scene is held weakly, so each use of m_owner has to test for null.
    m_owner.reset(owner);
}

CardMenuScene* CardExtractPage::getOwner() const {
    return m_owner.get();
}

void CardExtractPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMBtnCardExtract1) m_labBMBtnCardExtract1->setString(uiText("CardExtract1"));
    m_count = 0;
    // The card detail panel is created once, hidden, and kept as a child of the page with its OK
    // button disabled.
    if (CardInfo* info = CardInfo::Load()) {
        info->setPosition(kCheckPosition);
        addChild(info);
        info->setVisible(false);
        info->SetShowType(1);
        if (info->getBtnOk()) info->getBtnOk()->setEnabled(false);
        m_cardInfo = info;
    }
}

// Compares the card's bag slot and not the widget, because the page shows its own copy of the
// tapped card. Returns the page slot, or -1 when the card is not on the page.
int CardExtractPage::FindPuttedCard(int cardSlot) const {
    for (int index = 0; index < kSlots; ++index) {
        if (m_cards[index] && m_cards[index]->getCardData() &&
            m_cards[index]->getCardData()->m_slot == cardSlot)
            return index;
    }
    return -1;
}

// Works as a toggle: the first tap on a card puts it on the page, the next takes it off. Cards
// that are equipped, being cultivated or on fate are refused before that. The result is 0 on every
// path, so it tells the caller nothing.
int CardExtractPage::CardBeTouched(CreatureCard* card) {
    std::shared_ptr<Role> role = localRole();
    if (!role || !card || !card->getCardData()) return 0;
    const std::shared_ptr<CardData>& data = card->getCardData();
    if (CardManager::IsCardBeEquiped(role, data) || CardManager::isCardCultivating(data->m_slot) ||
        CardManager::isCardOnFate(data->m_slot))
        return 0;
    const int put = FindPuttedCard(data->m_slot);
    if (put >= 0) {
        engine::Audio::getInstance()->playEffect(kPutSound);
        UnLoadCard(put);
        return 0;
    }
    if (m_count >= kSlots || !extractiveOf(*data)) return 0;
    // Makes a second widget from the same data, so the tapped one stays where it is and is only
    // marked as selected.
    CreatureCard* widget = CardManager::CreateCreCardByData(data, false, false);
    if (!widget) return 0;
    engine::Audio::getInstance()->playEffect(kPutSound);
    CardMenuScene::PosCardOnBack(m_backs[m_count].get(), widget);
    m_cards[m_count] = widget;
    if (CardMenuScene* owner = m_owner.get()) owner->SetCardSelected(data->m_slot, true);
    ++m_count;
    return 0;
}

// Takes a card off and closes the gap behind it. Without an owner, with an index out of range or
// on an empty slot it changes nothing.
void CardExtractPage::UnLoadCard(int index) {
    CardMenuScene* owner = m_owner.get();
    if (!owner || index < 0 || index >= kSlots || !m_cards[index]) return;
    // The selection is cleared first, while the slot still holds the card whose bag slot is
    // needed.
    if (m_cards[index]->getCardData()) owner->SetCardSelected(m_cards[index]->getCardData()->m_slot, false);
    m_cards[index]->setAnimationManager(nullptr);
    if (m_cards[index]->getParent()) m_cards[index]->removeFromParentAndCleanup(true);
    m_cards[index] = nullptr;
    --m_count;
    // The filled slots stay contiguous.
    for (int k = index; k + 1 < kSlots && m_cards[k + 1]; ++k) {
        // Holds the card across its move, since leaving the old parent drops that parent's
        // reference; it is removed without cleanup because it goes straight onto another back.
        // With A, B and C in slots 0 to 2, unloading 0 leaves B in 0, C in 1 and slot 2 empty,
        // with m_count at 2.
        engine::RefPtr<CreatureCard> moved = m_cards[k + 1];
        moved->removeFromParentAndCleanup(false);
        CardMenuScene::PosCardOnBack(m_backs[k].get(), moved.get());
        m_cards[k] = moved;
        m_cards[k + 1] = nullptr;
    }
}

void CardExtractPage::onCardExtract(engine::Ref*) {
    if (m_count == 0) return;
    // Costs are summed in a wider type before they are compared with what the role has.
    long long gold = 0;
    long long diamonds = 0;
    std::map<int, int> items;
    std::vector<std::shared_ptr<CardExtractCardData>> cards;
    for (const auto& put : m_cards) {
        if (!put || !put->getCardData()) continue;
        const TiXmlElement* extractive = extractiveOf(*put->getCardData());
        if (!extractive) continue;
        gold += xml::intOr(extractive, "goldcost", 0);
        diamonds += xml::intOr(extractive, "diamondcost", 0);
        const TiXmlElement* rewards = extractive->FirstChildElement("rewards");
        for (const TiXmlElement* reward = rewards ? rewards->FirstChildElement("reward") : nullptr; reward;
             reward = reward->NextSiblingElement("reward")) {
            const int type = xml::intOr(reward, "RewardType", 0);
            if (type == kItemReward) {
                // Equal items from different cards share one entry, and the maximum is used
                // because the real amount is not known yet. Two cards giving at most 2 and 3 of
                // item 7 are listed as item 7 with 5.
                items[xml::intOr(reward, "RewardId", 0)] += xml::intOr(reward, "RewardMaxNum", 0);
            } else if (type == kCardReward) {
                // Card rewards are listed one by one and not merged. Their star is read from the
                // attribute spelled "start". Other reward types are left out of the list.
                const TiXmlElement* card = reward->FirstChildElement("Card");
                if (card)
                    cards.push_back(std::make_shared<CardExtractCardData>(xml::intOr(card, "cardIndex", 0),
                                                                          xml::intOr(card, "start", 0)));
            }
        }
    }
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    // Gold is tested before diamonds, so a player short of both sees only the gold message.
    if (role->m_money < gold) {
        MessageBox2::onSetMessage(uiText("EquipmentUpdateError2"), this, false, "", nullptr);
        return;
    }
    if (role->m_diamond < diamonds) {
        // This box gets onMessageOk as its callback, which leads to the shop.
        MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, false,
                                  engine::CallFunc::create(this, &CardExtractPage::onMessageOk), "", false);
        return;
    }
    // Closes a dialog left from an earlier press, so the page has at most one open.
    closeCheck();
    CardExtractCheck* check = CardExtractCheck::Load();
    if (!check || !getParent()) return;
    check->setCardExtractCheck(static_cast<int>(diamonds), static_cast<int>(gold), items, cards);
    check->setPosition(kCheckPosition);
    // The dialog goes beside the page, not inside it: its onCheck expects its parent to be the
    // card menu, and confirming would do nothing if it were a child of the page.
    getParent()->addChild(check);
    m_check = check;
}

void CardExtractPage::closeCheck() {
    if (!m_check) return;
    // The member is cleared before the dialog closes, and the local reference keeps the dialog
    // alive through the call.
    engine::RefPtr<CardExtractCheck> check = m_check;
    m_check = nullptr;
    check->onCardExtractCheckClosed();
}

void CardExtractPage::updateExtract() {
    std::shared_ptr<ClientLogic> logic = DC();
    // One request at a time: a second press on confirm while an answer is pending is dropped, so
    // the same cards are not sent twice.
    if (!logic || m_requestOut) return;
    m_requestOut = true;
    WebRequest request(WebRequest::Host::Game, "CardService.asmx", "extractCard");
    request.field("uid", logic->getUserId());
    // Sends a field for every slot, with -1 for an empty one. Cards from bag slots 14 and 30 give
    // cardSlot1 = 14, cardSlot2 = 30 and -1 in the rest.
    for (int index = 0; index < kSlots; ++index) {
        const int slot =
            m_cards[index] && m_cards[index]->getCardData() ? m_cards[index]->getCardData()->m_slot : -1;
        request.field("cardSlot" + std::to_string(index + 1), slot);
    }
    request.overlay(this, nullptr, false).send(this, &CardExtractPage::onUpdateExtractRecord);
}

void CardExtractPage::onUpdateExtractRecord(WebAnswer& answer) {
    // Cleared before anything else, so the player can try again even when the answer cannot be
    // read. In that case the cards and the dialog stay as they are.
    m_requestOut = false;
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.root();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    CardMenuScene* owner = m_owner.get();
    // The result must be present and equal to 1. Any other answer leaves the cards in their slots,
    // but the card list is still refreshed and the dialog closed below.
    if (WebAnswer::hasText(root->FirstChildElement("result")) &&
        WebAnswer::childInt(root, "result") == kDone && logic && role) {
        // The bag slots are noted first, because UnLoadCard empties the page and the numbers are
        // still needed for MoveLocalCard.
        std::vector<int> slots;
        for (const auto& put : m_cards) {
            if (put && put->getCardData()) slots.push_back(put->getCardData()->m_slot);
        }
        while (m_cards[0]) UnLoadCard(0);
        if (logic->GetCardManager()) {
            for (int slot : slots) logic->GetCardManager()->MoveLocalCard(slot);
        }
        const TiXmlElement* rewards = root->FirstChildElement("m_extraction");
        for (const TiXmlElement* child = rewards ? rewards->FirstChildElement("Reward") : nullptr; child;
             child = child->NextSiblingElement("Reward")) {
            auto reward = std::make_shared<Reward>();
            reward->fromXml(child);
            // Every reward is passed to the client logic whatever its type; the switch only picks
            // a popup for items, cards and diamonds.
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
        // The server has taken the cards whatever the answer lists: the
        // totals and the bag it sends apply.
        int value = 0;
        // These values replace the balances and do not add to them. They come after the reward
        // loop, so the server's totals have the last word, and a field that cannot be read leaves
        // its balance alone.
        if (WebAnswer::childInt(root, "gold", value)) role->m_money = value;
        if (WebAnswer::childInt(root, "diamond", value)) role->m_diamond = value;
        if (owner) owner->UpdateMoney();
        // Declared outside the if, so the document outlives the items pointer while fillData reads
        // it.
        TiXmlDocument bag;
        if (const TiXmlElement* items = WebAnswer::nested(root, "item", bag); items && role->m_items)
            role->m_items->fillData(items);
    }
    if (owner) owner->GetLocalCards();
    closeCheck();
}

void CardExtractPage::onMessageOk() {
    // Replaces the running scene, so the card menu and this page are left behind.
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

void CardExtractPage::onExit() {
    if (CardMenuScene* owner = m_owner.get()) owner->unSelectAll();
    // The dialog is a child of the page's parent, so it would stay on the menu after the page has
    // gone unless it is removed here.
    if (m_check) {
        engine::RefPtr<CardExtractCheck> check = m_check;
        m_check = nullptr;
        if (check->getParent()) check->removeFromParentAndCleanup(true);
    }
    engine::Layer::onExit();
}

bool CardExtractPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // Layout names count from 1: "CardExtract_1" is bound to m_backs[0], the place of the first
    // card.
    for (int index = 0; index < kSlots; ++index)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("CardExtract_" + std::to_string(index + 1)).c_str(),
                           m_backs[index]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCardExtract1", m_btnCardExtract1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnCardExtract1", m_labBMBtnCardExtract1);
    return false;
}

engine::Selector<engine::Ref*> CardExtractPage::resolveControlSelector(engine::Ref*,
                                                                       const std::string& selectorName) {
    if (selectorName == "onCardExtract") return engine::selector(this, &CardExtractPage::onCardExtract);
    // An unknown name gives an empty selector.
    return {};
}
