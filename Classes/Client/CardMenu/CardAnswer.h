#pragma once

#include <tinyxml.h>

#include <memory>

class CardData;
class CreatureCard;

// What the card growth answers share: the Card element of a nested record
// document, the owned record it updates, and the card widget brought up to
// date with it.
class CardAnswer {
public:
    // The Card element of the document held as text by the root's child of
    // that name (the document's root, or its first Card child); null when
    // the child is missing or does not parse.
    static const TiXmlElement* cardOf(const TiXmlElement* root, const char* name, TiXmlDocument& doc);
    // The owned record of the element's slot takes every attribute present
    // (slot, cardIndex, start, level, exp, semiPentacle, stamina, awake,
    // gbAttend); null, changing nothing, when no owned card has that slot.
    static std::shared_ptr<CardData> updateOwned(const TiXmlElement* card);
    // The widget's creature takes the record's levels, half stars, stamina,
    // awakening and guild mark, is healed to full, and the widget redraws
    // its numbers, awake glow, stars and rarity.
    static void refreshWidget(CreatureCard* widget, const CardData& record);
};
