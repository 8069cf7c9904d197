#pragma once

#include <string>

class TiXmlElement;

// One entry of the spire's rankings ("SpireRanking" or "OldSpireRanking"
// attributes; missing ones read 0 or empty).
class SpirePreData {
public:
    SpirePreData() = default;
    explicit SpirePreData(const TiXmlElement* ranking);

    std::string name;
    int party = 0;
    int rank1 = 0;
    int rank2 = 0;
    int awardSpire = 0;
};
