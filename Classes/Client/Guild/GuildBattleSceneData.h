#pragma once

#include <map>
#include <memory>
#include <string>

class BattleGuildData;
class TiXmlElement;

// One scene of the guild-battle map: its owner, the guilds fighting in it
// by guild id, and what the data file says of it.
class GuildBattleSceneData {
public:
    // The scene id after loading; 0 for a null element.
    int load(const TiXmlElement* element);
    // The battle points left of every guild but the owner.
    int getEnemyBP() const;

    int m_sceneId = 0;
    // -1: no owner.
    int m_ownerGuild = -1;
    std::string m_ownerGuildName;
    int m_battlePointLeft = 0;
    int m_battlePointTotal = 0;
    // The battle points a card sent here must reach (GuildBattleScene.xml).
    int m_bpReq = 0;
    int m_product = 0;
    int m_timeLeftS = 0;
    std::map<int, std::shared_ptr<BattleGuildData>> m_guilds;
};
