#pragma once

#include <memory>

class CardData;
class TiXmlElement;

// One reward from a server answer or a data file: 1 experience, 2 gold,
// 3 item, 4 card, 5 diamonds, 8 crystals.
class Reward {
public:
    Reward();

    // Server answers: child elements with the values as text.
    void fromXml(const TiXmlElement* element);
    // Data files: the values as attributes.
    void fromLocalXml(const TiXmlElement* element);

    int m_type = 0;
    int m_id = 0;
    int m_value = 0;
    int m_class = 0;
    std::shared_ptr<CardData> m_card;
};
