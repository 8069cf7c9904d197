#pragma once

#include <string>

class TiXmlElement;

// One offer of the card draw, read from the random-card data file.
class RandomCardData {
public:
    std::string getName() const { return "RandomCardData"; }
    bool import(const TiXmlElement* element);

    int m_id = 0;
    std::string m_name;
    int m_spendItem = -1;
    int m_spendCurrency = 0;
    int m_spendCurrencyNum = 0;
};
