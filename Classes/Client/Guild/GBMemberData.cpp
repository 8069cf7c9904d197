/*
 * Reads one guild member from its XML element and derives values from the cards when asked, so the
 * results follow whatever m_cards holds at that moment.
 */
#include "Client/Guild/GBMemberData.h"

#include <tinyxml.h>

#include "Client/Guild/GuildDocument.h"
#include "Model/Arithmetic.h"
#include "Model/CardData.h"

std::string GBMemberData::load(const TiXmlElement* element) {
    if (!element) return "";
    // Cleared so that a second load replaces the cards instead of adding to them.
    m_cards.clear();
    m_uid = GuildDocument::textAttribute(*element, "uid");
    m_name = GuildDocument::textAttribute(*element, "name");
    m_ownerGuild = GuildDocument::intAttribute(*element, "ownerGuild");
    for (const TiXmlElement* card = element->FirstChildElement("Card"); card;
         card = card->NextSiblingElement("Card")) {
        auto record = std::make_shared<CardData>();
        record->import(card);
        m_cards.push_back(record);
    }
    return m_uid;
}

int GBMemberData::getBP() const {
    int sum = 0;
    // Saturated, so a huge sum stops at the limit instead of wrapping.
    for (const auto& card : m_cards) sum = saturatedAdd(sum, card->getBattlePoint());
    return sum;
}

std::shared_ptr<CardData> GBMemberData::getMVPCard() const {
    std::shared_ptr<CardData> best;
    for (const auto& card : m_cards) {
        // Points of 40, 70 and 70 give the second card.
        if (!best || card->getBattlePoint() > best->getBattlePoint()) best = card;
    }
    return best;
}
