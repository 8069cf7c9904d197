#pragma once

#include <memory>
#include <string>
#include <vector>

class CardData;
class TiXmlElement;

// One guild member fighting in a guild-battle scene, with the cards sent.
class GBMemberData {
public:
    // The user id after loading; "" for a null element.
    std::string load(const TiXmlElement* element);
    // The cards' battle points added up.
    int getBP() const;
    // The strongest card; the first of equals; none without cards.
    std::shared_ptr<CardData> getMVPCard() const;

    std::string m_uid;
    std::string m_name;
    int m_ownerGuild = 0;
    std::vector<std::shared_ptr<CardData>> m_cards;
};
