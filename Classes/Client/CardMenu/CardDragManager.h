#pragma once

#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/WeakRef.h"

class CardMenuScene;
class CardSlot;
class CreatureCard;
class ICardDragScene;
class SmallHead;

namespace engine {
class Node;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

// Moves cards between the card menu's list and the drop slots of one page,
// and back out of the slots. The card menu owns one for its whole life and
// starts it for each page with slots: in card mode a dropped card becomes a
// card widget inside the slot's sprite, in head mode the slot's small head
// shows the card's creature. The card menu hands it each of its touches;
// once a finger that began on a slot has moved more than 15 points, the
// slot's card or head follows the finger.
class CardDragManager {
public:
    enum Mode { kNotStarted = 0, kCardMode = 1, kHeadMode = 2 };
    static constexpr float kDragDistance = 15;

    CardDragManager();

    // Starts on the page: its slots are dropped and the page adds its own.
    // Nothing without an owner or a page.
    void init(CardMenuScene* owner, ICardDragScene* page, int mode);
    // Forgets owner, page and slots.
    void clearnUp();
    void addSlot(SmallHead* head);
    void addSlot(engine::Sprite* node);
    // Empties the card slot at this position.
    void unLoadCreature(int position);

    // The card menu's drops when the finger lifts: a card widget into the
    // card slot under the finger, a list card onto the head under it.
    bool putCard(CreatureCard* card, engine::Touch* touch);
    bool putHead(CreatureCard* card, engine::Touch* touch);

    // Whether the touch began on a slot.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }

    CardMenuScene* getOwner() const { return m_owner.get(); }
    // The page, while it lives.
    ICardDragScene* getDropPage() const;
    int getMode() const { return m_mode; }
    const std::vector<std::shared_ptr<CardSlot>>& getSlots() const { return m_slots; }
    int getTouchedSlot() const { return m_touchedSlot; }
    bool isDragging() const { return m_dragging; }

    // First, for the pages that reach their card menu through it.
    engine::WeakRef<CardMenuScene> m_owner;

private:
    engine::Node* pageNode() const;
    bool started() const { return getOwner() && getDropPage(); }
    // Whether the slot's sprite or head holds the point (world space).
    static bool slotContains(const CardSlot& slot, const engine::Point& world);
    bool validPosition(int position) const {
        return position >= 0 && position < static_cast<int>(m_slots.size());
    }
    // Head mode: the head leaves its slot, its creature reported to the page.
    void clearHead(int position);

    ICardDragScene* m_dropPage = nullptr;
    // The page as a counted object, so that a page gone is seen.
    engine::WeakRef<engine::Ref> m_dropPageRef;
    std::vector<std::shared_ptr<CardSlot>> m_slots;
    int m_touchedSlot = -1;
    engine::Point m_touchStart;
    bool m_dragging = false;
    int m_mode = kNotStarted;
    bool m_touchEnabled = true;
};
