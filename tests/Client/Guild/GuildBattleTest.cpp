/*
 * Sets up the guild-battle tests and brings them to an open map. The two server answers are
 * registered on top of the guild window's own setup, before anything can ask for them. openMap
 * then goes the player's way, through the guild window's tab and its button, and ends with the
 * map's current instance.
 */
#include "GuildBattleTest.h"

#include "Client/CTexture2DCache.h"
#include "Client/Guild/GuildCenter.h"

using namespace engine;

void GuildBattleTest::SetUp() {
    GuildTest::SetUp();
    guildAnswer("getGuildBattleState", "getGuildBattleState.xml");
    guildAnswer("getCtystalState", "getCtystalState.xml");
}

// Null when the tab does not show exactly one page node of the expected type, so callers assert on
// the result before using it.
GuildBattle* GuildBattleTest::openMap() {
    openAsMaster();
    tapTab(2);
    std::vector<Node*> shown = pageChildren();
    auto* centre = shown.size() == 1 ? dynamic_cast<GuildCenter*>(shown[0]) : nullptr;
    if (!centre) return nullptr;
    tap(centre->getBtnGuildBattle());
    frames(1);
    frames(1);
    return map();
}

bool GuildBattleTest::shows(Sprite* sprite, const char* picture) {
    return sprite && sprite->isVisible() && sprite->isFrameDisplayed(findFrame(picture));
}
