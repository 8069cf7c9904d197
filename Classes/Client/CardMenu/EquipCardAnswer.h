#pragma once

class TiXmlElement;

// The deck the game server confirms in an accepted equipCard answer
// (result 1), read into the local role: "card1".."card4" give the card
// slot numbers of deck slots 0-3. The team page, the pre-battle screen and
// the draw page's tutorial placement read it the same way.
class EquipCardAnswer {
public:
    static constexpr int kAccepted = 1;
    static constexpr int kDeckSlots = 4;

    // Sets the deck from an accepted answer; false, changing nothing, for
    // any other. A slot the answer leaves out, or names no owned card in,
    // keeps its card; a negative one was emptied.
    static bool readDeck(const TiXmlElement* root);
};
