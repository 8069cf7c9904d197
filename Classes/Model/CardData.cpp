/*
 * Loads a card from XML, streams it and rates it. The rating adds ten times the half-star value to
 * the level, then multiplies by the star and awakening factors; UpGrowWithPower derives level,
 * half-stars and star from one number.
 */
#include "Model/CardData.h"

#include <algorithm>

#include "Model/Arithmetic.h"
#include "Model/Events/FieldRuns.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "Model/XmlRead.h"

bool CardData::import(const TiXmlElement* element) {
    if (!element) return false;
    xml::readInt(element, "slot", m_slot);
    xml::readInt(element, "cardIndex", m_cardIndex);
    xml::readInt(element, "start", m_star);
    xml::readInt(element, "level", m_level);
    xml::readInt(element, "exp", m_exp);
    xml::readInt(element, "semiPentacle", m_semiPentacle);
    xml::readInt(element, "stamina", m_stamina);
    xml::readInt(element, "awake", m_awake);
    xml::readInt(element, "gbAttend", m_gbAttend);
    return true;
}

float CardData::getRareRate(int star) {
    switch (star) {
        case 2:
            return 1.2f;
        case 3:
            return 1.5f;
        case 4:
            return 2.0f;
        case 5:
            return 3.0f;
        default:
            return 1.0f;
    }
}

float CardData::getPenTacleValue(int semiPentacle) {
    static const float s_values[] = {0.0f, 0.1f, 0.2f, 0.4f, 0.6f, 0.9f, 1.2f, 1.6f, 2.0f, 2.5f, 3.0f};
    // Values outside 0 to 10 take the nearest end, which keeps the index inside the 11 entries.
    return s_values[std::clamp(semiPentacle, 0, 10)];
}

float CardData::getAwakeValue(int awake) {
    switch (awake) {
        case 1:
            return 1.1f;
        case 2:
            return 1.2f;
        case 3:
            return 1.5f;
        default:
            return 1.0f;
    }
}

int CardData::getBattlePoint() const {
    // Level 20, 4 half-stars, star 3 and awake 1 give (20 + 0.6 * 10) * 1.5 * 1.1 = 42.9, kept as
    // 42.
    float points =
        (m_level + getPenTacleValue(m_semiPentacle) * 10) * getRareRate(m_star) * getAwakeValue(m_awake);
    return truncated(points);
}

void CardData::UpGrowWithPower(int power) {
    power = std::max(power, 1);
    m_level = power;
    // Power 37 gives 37 / 5 = 7 half-stars and star 36 / 10 + 1 = 4; star 5 starts at power 41, 10
    // half-stars at 50.
    m_semiPentacle = std::min(power / 5, 10);
    m_star = power < 50 ? (power - 1) / 10 + 1 : 5;
}

// One run of ints (same bytes as field by field).
void CardData::writeTo(OutputStream& out) const {
    // m_slot and m_exp are not in the run, so a read leaves them alone; readFrom must list the
    // same fields in the same order.
    writeFields(out, m_cardIndex, m_star, m_level, m_semiPentacle, m_stamina, m_awake, m_gbAttend);
}

void CardData::readFrom(InputStream& in) {
    readFields(in, m_cardIndex, m_star, m_level, m_semiPentacle, m_stamina, m_awake, m_gbAttend);
}
