#pragma once

#include <string>
#include <vector>

class TiXmlElement;

// One entry of a PvP ranking list, from the attributes of a "RankingData"
// element; a missing attribute reads as empty or 0.
struct PvPItemData {
    std::string uid;
    std::string uname;
    // The role class 1 to 5, which picks the picture.
    int party = 0;
    int lv = 0;
    int score = 0;
    // Counted from 0.
    int ranking = 0;

    static PvPItemData fromXml(const TiXmlElement* element);
    // One entry per "RankingData" child of the root, in document order.
    static std::vector<PvPItemData> listOf(const TiXmlElement* root);
};
