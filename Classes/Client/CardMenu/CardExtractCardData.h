#pragma once

// One card an extraction may give, as the confirmation lists it.
class CardExtractCardData {
public:
    CardExtractCardData(int creatureId, int star) : m_creatureId(creatureId), m_star(star) {}

    int m_creatureId = 0;
    int m_star = 0;
};
