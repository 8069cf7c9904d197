#pragma once

#include "Model/RegisteredObj.h"

class TiXmlElement;

// One owned card, with the rating rules that turn its star, half-stars and
// awakening into multipliers.
class CardData : public RegisteredObj<CardData> {
public:
    static constexpr const char* s_objName = "CardData";

    bool import(const TiXmlElement* element);

    static float getRareRate(int star);
    static float getPenTacleValue(int semiPentacle);
    static float getAwakeValue(int awake);

    int getBattlePoint() const;
    // The creatures of computer opponents grow from one power number.
    void UpGrowWithPower(int power);

    void writeTo(OutputStream& out) const override;
    void readFrom(InputStream& in) override;

    int m_slot = 0;
    int m_cardIndex = 0;
    int m_star = 1;
    int m_level = 1;
    int m_exp = 0;
    int m_semiPentacle = 0;
    int m_stamina = 0;
    int m_awake = 0;
    int m_gbAttend = 0;
};
