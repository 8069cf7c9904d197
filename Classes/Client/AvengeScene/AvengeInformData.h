#pragma once

#include <string>
#include <vector>

#include "Client/AvengeScene/InformItemData.h"

class TiXmlElement;

// One inform of the informs tab: a message from the game server, with the
// rewards that claiming it grants.
struct AvengeInformData {
    // Sent back when claiming.
    std::string informCode;
    std::string theme;
    std::string message;
    // The last diamond and crystal rewards' values; 0 without one.
    int diamonds = 0;
    int crystals = 0;
    std::vector<InformItemData> items;

    // From the attributes of an "Inform" element. Its "reward" attribute is
    // an XML text whose "rewards" element holds one element per reward;
    // rewards of another role class than the player's are left out, and a
    // text that does not parse gives none.
    static AvengeInformData fromXml(const TiXmlElement& inform, int roleClass);
};
