#pragma once

#include <map>
#include <memory>
#include <string>

class GBMemberData;
class TiXmlElement;

// One guild fighting in a guild-battle scene, with its members by user id.
class BattleGuildData {
public:
    // The guild id after loading; 0 for a null element.
    int load(const TiXmlElement* element);

    int m_guildId = -1;
    std::string m_guildName;
    int m_sceneVP = 0;
    int m_battlePointLeft = 0;
    int m_battlePointTotal = 0;
    std::map<std::string, std::shared_ptr<GBMemberData>> m_members;
};
