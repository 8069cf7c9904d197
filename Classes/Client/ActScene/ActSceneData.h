#pragma once

#include <string>

class TiXmlElement;

// One entry of the event boss's damage ranking, as the map's state answer
// lists it ("ActSceneRanking" attributes; missing ones read 0 or empty).
class ActSceneData {
public:
    ActSceneData() = default;
    explicit ActSceneData(const TiXmlElement* ranking);

    std::string name;
    int party = 0;
    int damage = 0;
    int rank = 0;
    int runestone = 0;
};
