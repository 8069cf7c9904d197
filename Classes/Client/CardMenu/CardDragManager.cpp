/*
 * Moves cards between the card menu and the slots of the current page. init binds an owner and a
 * page and lets the page register its slots; a slot's index is the position reported to the page.
 * A touch that begins on a filled slot and travels far enough takes the card out and hands it to
 * the owner, while putCard and putHead place a card where a touch lies. A placement remembers the
 * card's earlier selection mark so that it can be put back. A slot has either a node that carries
 * the card itself or a SmallHead that depicts it.
 */
#include "Client/CardMenu/CardDragManager.h"

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardSlot.h"
#include "Client/CardMenu/ICardDragScene.h"
#include "Client/CommonUI/SmallHead.h"
#include "Model/CardData.h"
#include "platform/touch/Touch.h"

using engine::Node;
using engine::Point;

namespace {

constexpr int kNoSlot = -1;

// This number is the key under which the owner is asked for selection marks; a missing card or
// missing data gives kNoSlot.
int cardSlotOf(const CreatureCard* card) {
    return card && card->getCardData() ? card->getCardData()->m_slot : kNoSlot;
}

// A bounding box is in the parent's coordinates, so the world point is converted into the parent's
// space, not the node's own.
bool nodeContains(const Node* node, const Point& world) {
    if (!node || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

}  // namespace

CardDragManager::CardDragManager() {
    clearnUp();
}

// The old slots have to go before initDragManager, where the page can add its own. A null owner or
// page leaves the previous state as it was.
void CardDragManager::init(CardMenuScene* owner, ICardDragScene* page, int mode) {
    if (!owner || !page) return;
    m_owner.reset(owner);
    m_dropPage = page;
    m_dropPageRef.reset(dynamic_cast<engine::Ref*>(page));
    m_slots.clear();
    // A page may switch the slots' touches off (the awaken page); the next
    // page starts with them on.
    m_touchEnabled = true;
    page->initDragManager(this);
    m_touchedSlot = kNoSlot;
    m_dragging = false;
    m_mode = mode;
}

void CardDragManager::clearnUp() {
    m_owner.reset();
    m_dropPage = nullptr;
    m_dropPageRef.reset();
    m_slots.clear();
    m_touchedSlot = kNoSlot;
    m_dragging = false;
    m_mode = kNotStarted;
}

// m_dropPage is a bare interface pointer, kept alive by the reference in m_dropPageRef; without
// that reference it is not handed out.
ICardDragScene* CardDragManager::getDropPage() const {
    return m_dropPageRef ? m_dropPage : nullptr;
}

Node* CardDragManager::pageNode() const {
    return dynamic_cast<Node*>(getDropPage());
}

void CardDragManager::addSlot(SmallHead* head) {
    if (!head) return;
    auto slot = std::make_shared<CardSlot>();
    slot->m_head = head;
    m_slots.push_back(slot);
}

void CardDragManager::addSlot(engine::Sprite* node) {
    if (!node) return;
    auto slot = std::make_shared<CardSlot>();
    slot->m_node = node;
    m_slots.push_back(slot);
}

bool CardDragManager::slotContains(const CardSlot& slot, const Point& world) {
    if (slot.m_node) return nodeContains(slot.m_node.get(), world);
    return nodeContains(slot.m_head.get(), world);
}

// Takes the card out in full: mark restored, page told, node detached. The local reference keeps
// the card alive once its parent and the slot let go.
void CardDragManager::unLoadCreature(int position) {
    if (!validPosition(position)) return;
    CardSlot& slot = *m_slots[position];
    if (!slot.m_card) return;
    engine::RefPtr<CreatureCard> card = slot.m_card;
    if (CardMenuScene* owner = getOwner()) owner->SetCardSelected(cardSlotOf(card.get()), slot.m_wasSelected);
    card->setAnimationManager(nullptr);
    if (ICardDragScene* page = getDropPage()) page->removeCard(position, card->getCreature());
    card->removeFromParent();
    slot.m_card = nullptr;
}

bool CardDragManager::putCard(CreatureCard* card, engine::Touch* touch) {
    if (!card || !touch || !started()) return false;
    engine::RefPtr<CreatureCard> keep(card);
    int cardSlot = cardSlotOf(card);
    // A card stands in one slot at a time, so it leaves its old slot first, even if the touch then
    // hits none.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i]->m_card && cardSlotOf(m_slots[i]->m_card.get()) == cardSlot)
            unLoadCreature(static_cast<int>(i));
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        CardSlot& slot = *m_slots[i];
        if (!slot.m_node || !nodeContains(slot.m_node.get(), touch->getLocation())) continue;
        int position = static_cast<int>(i);
        unLoadCreature(position);
        card->removeFromParentAndCleanup(false);
        slot.m_card = card;
        slot.m_node->addChild(card);
        // Read before the mark is set below, or unloading would always restore true.
        slot.m_wasSelected = getOwner()->isCardSelected(cardSlot);
        const engine::Size& size = slot.m_node->getContentSize();
        card->setPosition(size.width / 2, size.height / 2);
        card->setScale(slot.m_node->getScale());
        getDropPage()->putCard(position, card);
        if (CardMenuScene* owner = getOwner()) owner->SetCardSelected(cardSlot, true);
        return true;
    }
    return false;
}

// Needs a valid position whose slot has a head. The page is told first, since the creature is read
// from the head.
void CardDragManager::clearHead(int position) {
    SmallHead* head = m_slots[position]->m_head.get();
    if (head->getCreature()) getDropPage()->removeCard(position, head->getCreature());
    head->clearHead();
}

bool CardDragManager::putHead(CreatureCard* card, engine::Touch* touch) {
    if (!card || !touch || !started()) return false;
    int cardSlot = cardSlotOf(card);
    // When card 7 moves from head 0 to head 2, head 0 is emptied and the mark on 7 cleared here,
    // so head 2 stores false in m_wasSelected before the mark is set again.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        SmallHead* head = m_slots[i]->m_head.get();
        if (!head || !head->getCreature() || head->getCardIndex() != cardSlot) continue;
        getDropPage()->removeCard(static_cast<int>(i), head->getCreature());
        getOwner()->SetCardSelected(cardSlot, false);
        head->clearHead();
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        CardSlot& slot = *m_slots[i];
        SmallHead* head = slot.m_head.get();
        if (!head || !nodeContains(head, touch->getLocation())) continue;
        int position = static_cast<int>(i);
        if (head->getCreature()) getDropPage()->removeCard(position, head->getCreature());
        if (!getDropPage()->putCard(position, card)) return false;
        CardMenuScene* owner = getOwner();
        if (head->getCardIndex() != SmallHead::kEmptyIndex)
            owner->SetCardSelected(head->getCardIndex(), false);
        head->clearHead();
        slot.m_wasSelected = owner->isCardSelected(cardSlot);
        head->InitHead(card->getCreature(), cardSlot, false, true);
        owner->SetCardSelected(cardSlot, true);
        return true;
    }
    return false;
}

// Takes one touch at a time: m_touchedSlot stays set until onTouchEnded. An empty slot takes the
// touch too.
bool CardDragManager::onTouchBegan(engine::Touch* touch) {
    if (!touch || !started() || m_touchedSlot != kNoSlot || !m_touchEnabled) return false;
    m_touchStart = pageNode()->convertToNodeSpace(touch->getLocation());
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (slotContains(*m_slots[i], touch->getLocation())) {
            m_touchedSlot = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void CardDragManager::onTouchMoved(engine::Touch* touch) {
    if (!touch || !started() || !validPosition(m_touchedSlot) || m_dragging) return;
    Point point = pageNode()->convertToNodeSpace(touch->getLocation());
    if (point.distance(m_touchStart) <= kDragDistance) return;
    CardSlot& slot = *m_slots[m_touchedSlot];
    CardMenuScene* owner = getOwner();
    if (slot.m_card) {
        m_dragging = true;
        // Unloading drops the slot's reference, so the card is held here until the owner has been
        // given it.
        engine::RefPtr<CreatureCard> card = slot.m_card;
        unLoadCreature(m_touchedSlot);
        owner->cardDragOut(card.get(), touch);
        return;
    }
    SmallHead* head = slot.m_head.get();
    if (!head || !head->getCreature()) return;
    m_dragging = true;
    // The head is handed over while it still has its creature and card index; clearHead comes last
    // for that reason.
    owner->headDragOut(head, touch);
    // The card leaves its head: its list mark goes back to what it was, as
    // a card leaving a card slot does.
    owner->SetCardSelected(head->getCardIndex(), slot.m_wasSelected);
    clearHead(m_touchedSlot);
}

// Ends the tracking so that a new touch can begin; placing the card is left to putCard and
// putHead.
void CardDragManager::onTouchEnded(engine::Touch*) {
    m_touchedSlot = kNoSlot;
    m_dragging = false;
}
