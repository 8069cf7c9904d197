/*
 * Runs the awakening of one card from selection to answer. A chosen main card fills head 0 and
 * fixes the next level; updateCardSub then reads that level's conditions, picks a free card for
 * each and decides whether the button may be pressed. A press goes through an optional warning to
 * a single request, and its answer updates the collection, removes the consumed cards and selects
 * the awakened card again. The heads' card indexes are what the request sends, so the state shown
 * and the state sent are the same.
 */
#include "Client/CardMenu/CardAwakePage.h"

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardAnswer.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/GameAnimationManager.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardAwakePage";
// The order is the position order used throughout: 0 is the main card, 1 to 3 are the materials
// and also the numbers of the subSlot fields.
constexpr const char* kHeadNames[CardAwakePage::kHeads] = {"spMainCard", "subCard1", "subCard2", "subCard3"};
constexpr int kMaxAwake = 3;
// Success is 0 in this answer, which is why the result starts at -1 before it is read.
constexpr int kAwakened = 0;
const engine::Color3B kGrey{150, 150, 150};
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kSoftRed{255, 50, 50};
const engine::Color3B kGreen{50, 255, 50};
const engine::Color3B kRed{255, 0, 0};

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

std::shared_ptr<ClientLogic> logic() {
    return DC();
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> client = DC();
    return client ? client->getLocalRole() : nullptr;
}

void setText(engine::LabelTTF* label, const std::string& text) {
    if (label) label->setString(text);
}

// A card the player keeps using: in the team, in training or in a fate slot.
bool busy(const std::shared_ptr<CardData>& card) {
    // Needs a card that is not null; updateCardSub tests the found card before calling this.
    return CardManager::IsCardBeEquiped(localRole(), card) || CardManager::isCardCultivating(card->m_slot) ||
           CardManager::isCardOnFate(card->m_slot);
}

}  // namespace

CardAwakePage* CardAwakePage::create() {
    return engine::create<CardAwakePage>();
}

CardAwakePage* CardAwakePage::Load() {
    engine::registerClass<CardAwakePage, engine::LayerLoader>("CardAwake");
    engine::registerClass<SmallHead, engine::NodeLoader>("SmallHead");
    return engine::LayoutReader::read<CardAwakePage>("CardAwake");
}

CardAwakePage::~CardAwakePage() {
    // Covers a page destroyed while still registered; after a normal onExit the flag in listen
    // makes this do nothing.
    listen(false);
}

bool CardAwakePage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int i = 0; i < kHeads; ++i) ENGINE_BIND_MEMBER(kSource, memberName, node, kHeadNames[i], m_heads[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labMainCard", m_labMainCard);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labReq", m_labReq);
    for (int i = 0; i < kLevels; ++i) {
        std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("mnuawake_" + n).c_str(), m_levels[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("labAwake" + n).c_str(), m_levelCaptions[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labAwake", m_labAwake);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labMeDetail", m_labMeDetail);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "txtName", m_txtName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "txtDesc", m_txtDesc);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAwake", m_btnAwake);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "txtAwakebtn", m_txtAwakebtn);
    return false;
}

engine::Selector<engine::Ref*> CardAwakePage::resolveMenuItemSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onSelectAwake") return engine::selector(this, &CardAwakePage::onSelectAwake);
    return {};
}

engine::Selector<engine::Ref*> CardAwakePage::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onAwake") return engine::selector(this, &CardAwakePage::onCardAwake);
    return {};
}

void CardAwakePage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labMainCard) m_labMainCard->setString("");
    setText(m_labReq.get(), "");
    for (int i = 0; i < kLevels; ++i) {
        if (m_levelCaptions[i]) m_levelCaptions[i]->setString(message("CardAwake" + std::to_string(i + 1)));
    }
    if (m_labAwake) m_labAwake->setString(message("CardAwakeMe"));
    setText(m_labMeDetail.get(), "");
    setText(m_txtName.get(), "");
    setText(m_txtDesc.get(), "");
    if (m_txtAwakebtn) m_txtAwakebtn->setString(message("CardAwake"));
}

void CardAwakePage::initDragManager(CardDragManager* manager) {
    if (!manager) return;
    // Registered in head order, main card first, the order in which putCard counts its positions.
    for (const engine::RefPtr<SmallHead>& head : m_heads) manager->addSlot(head.get());
    m_dragManager = manager;
    manager->setTouchEnabled(false);
}

void CardAwakePage::setRequirement(const std::string& key, const engine::Color3B& colour) {
    if (!m_labReq) return;
    // An empty key clears the line without a lookup in the message table.
    m_labReq->setString(key.empty() ? "" : message(key));
    m_labReq->setColor(colour);
}

// Selects the first card found at deck positions 0 to 3. With position 0 empty and the card of
// slot 12 at position 1, it selects slot 12; with no card at all it passes on -1, which changes
// nothing.
void CardAwakePage::onSelectCard(int) {
    if (m_btnAwake) m_btnAwake->setEnabled(false);
    std::shared_ptr<Role> role = localRole();
    int first = -1;
    for (int slot = 0; role && slot < 4 && first == -1; ++slot) {
        auto found = role->m_deck.find(slot);
        if (found != role->m_deck.end() && found->second) first = found->second->m_slot;
    }
    onSelectCardBySlot(first);
}

// Makes an owned card the main one, then offers the level after its present one. The value -1
// leaves the page as it is, which onCardAwakeResult relies on after a refused awakening.
void CardAwakePage::onSelectCardBySlot(int cardSlot) {
    std::shared_ptr<ClientLogic> client = logic();
    if (cardSlot == -1 || !client) return;
    std::shared_ptr<CardData> card = client->GetCardManager()->FindLocalCard(cardSlot);
    // The widget is a temporary means of getting a Creature built from the record; it is not added
    // to the page, and the RefPtr lets go of it on return.
    engine::RefPtr<CreatureCard> widget(card ? CardManager::CreateCreCardByData(card, false, false)
                                             : nullptr);
    int awake = 0;
    if (widget && m_heads[0]) {
        m_heads[0]->InitHead(widget->getCreature(), cardSlot, false, true);
        m_mainCreature = widget->getCreature()->m_creatureId;
        awake = widget->getCreature()->m_awake;
    }
    // At level 3 there is no next level to look up, so the method ends here with the red message
    // and does not call updateCardSub.
    if (awake >= kMaxAwake) {
        setRequirement("CardAwakeError2", kRed);
        if (awake == kMaxAwake && m_labMainCard) m_labMainCard->setString(message("CardAwake3"));
        return;
    }
    setRequirement("", kWhite);
    // A card at level 1 gets level 2 offered here, while the main caption below shows the text of
    // its present level, "CardAwake1".
    updateCardSub(m_mainCreature, awake + 1);
    if (m_labMainCard) m_labMainCard->setString(message("CardAwake" + std::to_string(awake)));
}

// Shows one level of the given creature and picks cards for its conditions. The button ends up
// enabled when two things hold: a card was found for each condition looked at, and the level is
// the very next one for the main card.
void CardAwakePage::updateCardSub(int creatureId, int awakeLevel) {
    for (int i = 0; i < kLevels; ++i) {
        bool chosen = i + 1 == awakeLevel;
        if (m_levels[i]) chosen ? m_levels[i]->selected() : m_levels[i]->unselected();
        if (m_levelCaptions[i]) m_levelCaptions[i]->setColor(chosen ? kWhite : kGrey);
    }
    for (int i = 1; i < kHeads; ++i) {
        if (m_heads[i]) m_heads[i]->clearHead();
    }
    setText(m_labMeDetail.get(), "");
    setText(m_txtName.get(), "");
    setText(m_txtDesc.get(), "");
    // Switched off first, so that the early return below leaves the button disabled.
    if (m_btnAwake) m_btnAwake->setEnabled(false);
    std::shared_ptr<ClientLogic> client = logic();
    if (!client) return;
    bool materialsReady = false;
    const TiXmlElement* record = GameRes::resFindAwake(creatureId, awakeLevel);
    const TiXmlElement* conditions = record ? record->FirstChildElement("conditions") : nullptr;
    // A record without a condition counts as not ready, so materialsReady stays false and the
    // button stays off.
    if (conditions && conditions->FirstChildElement("condition")) {
        const char* name = record->Attribute("name");
        const char* desc = record->Attribute("desc");
        setText(m_txtName.get(), name ? name : "");
        setText(m_txtDesc.get(), desc ? desc : "");
        // Starts with the main card's slot so that it cannot be picked as its own material. Each
        // head adds its pick, so two equal conditions get two different cards.
        std::list<int> used{m_heads[0] ? m_heads[0]->getCardIndex() : -1};
        bool allFound = true;
        std::string detail;
        int head = 1;
        // Stops after three conditions, as there are heads for no more.
        for (const TiXmlElement* condition = conditions->FirstChildElement("condition");
             condition && head < kHeads; condition = condition->NextSiblingElement("condition"), ++head) {
            int wanted = 0;
            int star = 0;
            condition->QueryIntAttribute("cardIndex", &wanted);
            condition->QueryIntAttribute("star", &star);
            // The first free card that the player does not keep using.
            std::shared_ptr<CardData> found;
            // A copy for this condition, so busy cards passed over here are not added to the list
            // of used ones.
            std::list<int> skipped = used;
            // Each round excludes one more slot, so the search moves on and ends. If slot 4
            // matches but is in the team and slot 9 matches and is free, the first round skips 4
            // and the second returns 9.
            while ((found = client->GetCardManager()->FindLocalCard2(wanted, star, &skipped)) && busy(found))
                skipped.push_back(found->m_slot);
            std::shared_ptr<CardData> shown = found;
            if (!shown) {
                // Stands in for a missing material: it has the wanted creature and star but slot
                // -1. The head can then show what is needed under the red mask, and putCard can
                // compare a dropped card with it.
                shown = std::make_shared<CardData>();
                shown->m_slot = -1;
                shown->m_cardIndex = wanted;
                shown->m_star = star;
                shown->m_level = 1;
                shown->m_stamina = 0;
                allFound = false;
            }
            engine::RefPtr<CreatureCard> widget(CardManager::CreateCreCardByData(shown, false, false));
            if (m_heads[head]) {
                m_heads[head]->setMask(found ? SmallHead::kMaskNone : SmallHead::kMaskRed);
                if (widget) m_heads[head]->InitHead(widget->getCreature(), shown->m_slot, false, true);
            }
            if (widget) {
                if (!detail.empty()) detail += " + ";
                detail += widget->getCreature()->m_name + "(";
                // Stars 3 to 5 map to CardConstruct0 to CardConstruct2, so star 4 reads
                // CardConstruct1. Any other star leaves the brackets empty.
                if (star >= 3 && star <= 5) detail += message("CardConstruct" + std::to_string(star - 3));
                detail += ")";
            }
            used.push_back(shown->m_slot);
        }
        setText(m_labMeDetail.get(), detail);
        materialsReady = allFound;
    }
    // Read from the collection and not from the head's creature, so the check uses the level the
    // record has now.
    std::shared_ptr<CardData> main =
        m_heads[0] ? client->GetCardManager()->FindLocalCard(m_heads[0]->getCardIndex()) : nullptr;
    bool allowed = false;
    if (main) {
        // For a card at level 1, choosing level 2 is allowed, level 3 says that an earlier one is
        // required, and level 1 says it is done.
        int awake = main->m_awake;
        if (awake >= kMaxAwake) {
            setRequirement("CardAwakeError2", kSoftRed);
        } else if (awakeLevel == awake + 1) {
            setRequirement("", kWhite);
            allowed = true;
        } else if (awakeLevel > awake + 1) {
            setRequirement("CardAwakeReq", kSoftRed);
        } else {
            setRequirement("CardAwakeDone", kGreen);
        }
    }
    if (m_btnAwake) m_btnAwake->setEnabled(materialsReady && allowed);
}

void CardAwakePage::onSelectAwake(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The menu item's tag is used as the awake level, counted from 1 as in updateCardSub.
    if (item) updateCardSub(m_mainCreature, item->getTag());
}

// Position 0 makes the dropped card the main one and rebuilds the page. For a material head this
// only answers whether the card fits; it does not change the head itself.
bool CardAwakePage::putCard(int position, CreatureCard* card) {
    if (!card || !card->getCreature() || !card->getCardData()) return false;
    if (position == 0) {
        onSelectCardBySlot(card->getCardData()->m_slot);
        return true;
    }
    if (position < 1 || position >= kHeads || !m_heads[position]) return false;
    // The head's present creature is the requirement, whether it comes from a picked card or from
    // the placeholder, so a cleared head accepts nothing.
    const std::shared_ptr<Creature>& wanted = m_heads[position]->getCreature();
    if (!wanted || wanted->m_creatureId != card->getCreature()->m_creatureId ||
        wanted->m_star != card->getCreature()->m_star)
        return false;
    // Looks at all heads, the main one included, so one card cannot serve twice.
    for (const engine::RefPtr<SmallHead>& head : m_heads) {
        if (head && head->getCardIndex() == card->getCardData()->m_slot) return false;
    }
    return true;
}

void CardAwakePage::removeCard(int, const std::shared_ptr<Creature>&) {}

// Asks once before giving up powered-up materials: the first such card opens the box and ends the
// loop, and the box's callback continues with onAwakeConfirm. Without one the request goes out
// directly.
void CardAwakePage::onCardAwake(engine::Ref*) {
    for (int i = 1; i < kHeads; ++i) {
        const std::shared_ptr<Creature>& material = m_heads[i] ? m_heads[i]->getCreature() : nullptr;
        if (material && material->isPowerUped()) {
            MessageBox3::onSetMessage(
                message("AwakeWarrning"), engine::Director::getInstance()->getRunningScene(), true,
                engine::CallFunc::create(this, &CardAwakePage::onAwakeConfirm), "", false);
            return;
        }
    }
    onAwakeConfirm();
}

void CardAwakePage::onAwakeConfirm() {
    std::shared_ptr<ClientLogic> client = logic();
    // One request at a time: the flag set here is cleared when the answer arrives, so a second
    // press in between sends nothing.
    if (!client || m_sending) return;
    m_sending = true;
    WebRequest request(WebRequest::Host::Game, "CardService.asmx", "onAwake");
    // Cards are named by slot number. A missing head is sent as -1, so the fields awakeSlot and
    // subSlot1 to subSlot3 are there in each request.
    request.field("uid", client->getUserId())
        .field("awakeSlot", m_heads[0] ? m_heads[0]->getCardIndex() : -1);
    for (int i = 1; i < kHeads; ++i)
        request.field("subSlot" + std::to_string(i), m_heads[i] ? m_heads[i]->getCardIndex() : -1);
    request.overlay(this, nullptr, false).send(this, &CardAwakePage::onCardAwakeResult);
}

void CardAwakePage::onCardAwakeResult(WebAnswer& answer) {
    // Cleared before the answer is examined, so an unreadable one does not block the next try.
    m_sending = false;
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    std::shared_ptr<ClientLogic> client = logic();
    // Without a result element this stays -1 and ends in the general error message.
    int result = -1;
    int awakened = -1;
    WebAnswer::childInt(root, "result", result);
    if (result == kAwakened && client) {
        TiXmlDocument doc;
        const TiXmlElement* card = CardAnswer::cardOf(root, "cardR", doc);
        if (card) card->QueryIntAttribute("slot", &awakened);
        // The owned record must have its new level before onSelectCardBySlot runs at the end,
        // because that reads the level from it.
        CardAnswer::updateOwned(card);
        engine::Audio::getInstance()->playEffect(kDoneSound);
        GameAnimationManager::PlayEffectOnce(m_heads[0].get(), kAwakeAnimation, 0, 0, 0);
        for (int i = 1; i < kHeads; ++i) {
            if (!m_heads[i]) continue;
            // The material is consumed, so it leaves the local collection too. Its slot is taken
            // from the head, hence before clearHead.
            client->GetCardManager()->MoveLocalCard(m_heads[i]->getCardIndex());
            m_heads[i]->clearHead();
        }
    } else if (result == 1 || result == 2) {
        WebAnswer::showMessage("CardAwakeError" + std::to_string(result), getParent());
    } else {
        WebAnswer::showMessage("CardAwakeError", getParent());
    }
    // The menu's card list is reloaded for refused awakenings as well, not just after success.
    if (m_dragManager && m_dragManager->getOwner()) m_dragManager->getOwner()->GetLocalCards();
    // After a success this offers the following level with new materials. After a refusal awakened
    // is still -1 and the selection stays.
    onSelectCardBySlot(awakened);
}

void CardAwakePage::onUpdateDiamend(EV_UpdateDiamend*) {}

void CardAwakePage::listen(bool install) {
    std::shared_ptr<ClientLogic> client = logic();
    // Installing twice or removing twice has no effect, which lets both onExit and the destructor
    // ask for removal. Without a client the flag keeps its value.
    if (m_listening == install || !client) return;
    m_listening = install;
    // Built from the same object and method both times, so the removal names the handler that was
    // installed.
    EventCallback registration(this, &CardAwakePage::onUpdateDiamend);
    if (install) {
        client->installLocalEventHandle(registration);
    } else {
        client->uninstallLocalEventHandle(registration);
    }
}

void CardAwakePage::onEnter() {
    engine::Layer::onEnter();
    listen(true);
    // Reset before the selection, so no creature from an earlier visit remains when the deck has
    // no card.
    m_mainCreature = 0;
    onSelectCard(0);
}

void CardAwakePage::onExit() {
    listen(false);
    // The manager cleans up while the page is still active, and the pointer is dropped so that a
    // late answer does not reach it.
    if (m_dragManager) m_dragManager->clearnUp();
    m_dragManager = nullptr;
    engine::Layer::onExit();
}
