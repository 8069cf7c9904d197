#pragma once

#include <string>

// The pictures the event map, its backup picker and the loot rows put on
// their sprites: a player's class portrait and a creature's card head.
class ActPortraits {
public:
    // The portrait of class 1 to 5; "" for any other class.
    static std::string classPortrait(int party);
    // The creature's "pic" followed by "tou.png"; "" when the creature
    // table has no such creature.
    static std::string cardHead(int creatureId);
};
