#pragma once

#include <vector>

#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/MenuCard.h"
#include "Model/CardData.h"
#include "platform/touch/TouchDispatcher.h"

// Touches on a screen with a card strip (the spire tower, the training
// screen), as a finger makes them.
namespace striptouches {

// The strip's card of the given collection slot, or none.
template <class Screen>
CreatureCard* stripCard(Screen* screen, int cardSlot) {
    for (const MenuCard& entry : screen->getStrip())
        if (entry.m_card && entry.m_card->getCardData()->m_slot == cardSlot) return entry.m_card.get();
    return nullptr;
}

// Finger down, moved in small steps through each point, lifted at the last.
inline void press(const engine::Point& start, const std::vector<engine::Point>& through) {
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    touches->touchBegan(0, start);
    engine::Point at = start;
    for (const engine::Point& next : through) {
        for (int k = 1; k <= 10; ++k) touches->touchMoved(0, at + (next - at) * (k / 10.0f));
        at = next;
    }
    touches->touchEnded(0, at);
}

}  // namespace striptouches
