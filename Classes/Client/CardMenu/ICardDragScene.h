#pragma once

#include <memory>

class CardDragManager;
class Creature;
class CreatureCard;

// A card-menu page with drop slots, which the card menu's drag manager
// fills from the card list and empties again.
class ICardDragScene {
public:
    virtual ~ICardDragScene() = default;

    // A card was dropped on the slot at this position; true when the page
    // takes it (only head slots look at the answer).
    virtual bool putCard(int position, CreatureCard* card) = 0;
    // The creature of the card or head that left the slot at this position.
    virtual void removeCard(int position, const std::shared_ptr<Creature>& creature) = 0;
    // The page adds its slots, in slot order.
    virtual void initDragManager(CardDragManager* manager) = 0;
};
