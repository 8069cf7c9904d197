#pragma once

#include <list>
#include <string>

class CardData;

// One named rule of the card menu's list: a card is listed only when every
// filter accepts it. Pages set the fields they need and remove their
// filters by name.
class CardFilter {
public:
    explicit CardFilter(std::string name) : m_name(std::move(name)) {}

    bool accepts(const CardData& card) const;

    std::string m_name;
    // Accepted creature ids; empty accepts every creature.
    std::list<int> m_creatureIds;
    // From 1 on, the card's battle point must reach it.
    int m_minBattlePoint = 0;
    // Refuses cards marked for a guild battle.
    bool m_noGuildBattle = false;
};
