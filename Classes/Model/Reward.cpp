/*
 * Reads a reward from XML in two layouts: server answers hold the values as child elements, data
 * files as attributes. Both readers fill the same fields and share one table of card field names.
 */
#include "Model/Reward.h"

#include <tinyxml.h>

#include "Model/CardData.h"
#include "Model/XmlRead.h"

namespace {

// Position pairs a name here with a field in cardField(), so index 3 is "level" and m_level. Both
// lists and the loops' bound of 8 must change together.
const char* const kCardFields[] = {"slot", "cardIndex", "start", "level",
                                   "exp",  "stamina",   "awake", "gbAttend"};

int* cardField(CardData& card, int index) {
    int* fields[] = {&card.m_slot, &card.m_cardIndex, &card.m_star,  &card.m_level,
                     &card.m_exp,  &card.m_stamina,   &card.m_awake, &card.m_gbAttend};
    return fields[index];
}

}  // namespace

// The card exists for every reward type, so the readers can write through m_card without a test.
Reward::Reward() : m_card(std::make_shared<CardData>()) {}

void Reward::fromXml(const TiXmlElement* element) {
    if (!element) return;
    xml::readChildInt(element, "RewardType", m_type);
    xml::readChildInt(element, "RewardId", m_id);
    xml::readChildInt(element, "RewardValue", m_value);
    xml::readChildInt(element, "RewardClass", m_class);
    const TiXmlElement* card = element->FirstChildElement("RewardCard");
    // The type must be read first: card values are taken for type 4 alone.
    if (m_type != 4 || !card) return;
    for (int i = 0; i < 8; ++i) xml::readChildInt(card, kCardFields[i], *cardField(*m_card, i));
}

void Reward::fromLocalXml(const TiXmlElement* element) {
    if (!element) return;
    xml::readInt(element, "RewardType", m_type);
    xml::readInt(element, "RewardId", m_id);
    xml::readInt(element, "RewardValue", m_value);
    xml::readInt(element, "RewardClass", m_class);
    const TiXmlElement* card = element->FirstChildElement("Card");
    if (m_type != 4 || !card) return;
    for (int i = 0; i < 8; ++i) xml::readInt(card, kCardFields[i], *cardField(*m_card, i));
}
