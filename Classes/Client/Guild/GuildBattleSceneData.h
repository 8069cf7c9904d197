#pragma once

// One scene of the guild-battle map; it stands in for the record until the
// guild battle is built, with what the attendance page reads of it.
class GuildBattleSceneData {
public:
    int m_sceneId = 0;
    int m_ownerGuild = -1;
    // The battle points a defending card must reach.
    int m_bpReq = 0;
};
