#pragma once

#include <string>

#include "Client/Guild/GuildBattle.h"
#include "GuildTest.h"

// The guild-battle map as a player meets it: the guild window of GuildTest
// opened as the master of guild 7, its centre page's battle button tapped,
// the state answered from tests/Client/answers/getGuildBattleState.xml
// (scenes 1-6 and 12, scene 4 scoring five-fold now) and the crystals
// waiting from getCtystalState.xml (20 in scene 6).
class GuildBattleTest : public GuildTest {
protected:
    void SetUp() override;

    // The map pushed and shown, its crystal answer arrived.
    GuildBattle* openMap();
    GuildBattle* map() const { return GuildBattle::s_ins.get(); }
    static bool shows(engine::Sprite* sprite, const char* picture);
};
