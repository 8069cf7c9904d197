#pragma once

#include "platform/base/RefPtr.h"
#include "platform/nodes/Sprite.h"

class CreatureCard;
class SmallHead;

// One drop slot of a drag page: a sprite that takes card widgets (card
// mode) or a small head (head mode).
class CardSlot {
public:
    engine::RefPtr<engine::Sprite> m_node;
    // Card mode: the widget held, a child of m_node.
    engine::RefPtr<CreatureCard> m_card;
    // Whether the card's list entry carried the selection mark when it was put here.
    bool m_wasSelected = false;
    engine::RefPtr<SmallHead> m_head;
};
