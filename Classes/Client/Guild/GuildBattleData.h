#pragma once

#include <map>
#include <memory>

class GuildBattleSceneData;
class TiXmlElement;

// The state of the whole guild battle as the game server reports it: the
// scene that scores double now and the next one, and the scenes by id.
class GuildBattleData {
public:
    // 0 for a null element, else 1.
    int load(const TiXmlElement* element);

    int m_currentDoubleScene = -1;
    int m_nextDoubleScene = -1;
    int m_doubleHour = -1;
    std::map<int, std::shared_ptr<GuildBattleSceneData>> m_scenes;
};
