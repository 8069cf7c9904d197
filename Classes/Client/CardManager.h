#pragma once

#include <list>
#include <memory>
#include <vector>

class CardData;
class Creature;
class CreatureCard;
class RandomCardData;
class Role;
class SmallHead;

// The card collection of a player: the own one held by the client logic,
// and the opponents' ones read with their roles. Cards are kept in display
// order and identified by their slot numbers.
class CardManager {
public:
    using Cards = std::vector<std::shared_ptr<CardData>>;

    // Appends the card (not a null one) and puts the collection back in display order.
    void AddLocalCard(const std::shared_ptr<CardData>& card);
    // Removes the first card of the slot; nothing when there is none.
    void MoveLocalCard(int slot);
    std::shared_ptr<CardData> FindLocalCard(int slot) const;
    // The first card of that creature and star whose slot is not excluded.
    std::shared_ptr<CardData> FindLocalCard2(int cardId, int star, const std::list<int>* excluded) const;
    // The draw offer of the random-card table; empty when it has none.
    static std::shared_ptr<RandomCardData> FindRandomCardData(int id);

    // Whether the role's deck holds the card (by slot number).
    static bool IsCardBeEquiped(const std::shared_ptr<Role>& role, const std::shared_ptr<CardData>& card);
    // The same for the card record a card widget shows.
    static bool IsCardBeEquiped(const std::shared_ptr<Role>& role, const CreatureCard* widget);
    // Whether the client logic trains the card of that slot.
    static bool isCardCultivating(int slot);
    // Whether the local role has the card of that slot on a fate slot.
    static bool isCardOnFate(int slot);
    // The leadership a card of that star costs.
    static int GetLeaderShipByRank(int star);

    // A head icon showing the card (its slot as the head's index), or null
    // for no card or a card id without creature data. A card below its
    // creature's base star is raised to it, record included.
    static SmallHead* CreateSmallHeadByData(const std::shared_ptr<CardData>& card, bool flip);
    // A card widget showing the card with its half-stars and rarity, and
    // with showStats also its stamina and battle power; null as above.
    static CreatureCard* CreateCreCardByData(const std::shared_ptr<CardData>& card, bool mirrored,
                                             bool showStats);

    // Display order once the tutorial is past step 65: stars 5 down to 1,
    // within a star by ascending card id, equal ids in their previous
    // order; cards of any other star after those, in their previous order.
    // Before that the cards stay in arrival order.
    void arrangeCards();

    const Cards& getCards() const { return m_cards; }
    // Appends without arranging, for a collection read all at once.
    void appendCard(const std::shared_ptr<CardData>& card) {
        if (card) m_cards.push_back(card);
    }

    // The last tutorial step that leaves the cards in arrival order.
    static constexpr int kLastUnsortedStep = 65;

    // The creature a card shows, at full health, or null without creature
    // data; card lists bind their reused widgets to it.
    static std::shared_ptr<Creature> creatureFor(const CardData& card);

private:
    Cards m_cards;
};
