#pragma once

#include <memory>

class BattleScene;
class Role;

// A campaign battle started as the level screens start one, for the battle
// runner's screen mode, the battle screen's tests and its benchmark: the
// hero becomes the player's own role, the scene record's step event names
// the stage's boss, and the client logic's battle glue enters it (the
// preload behind the loading screen, the battle screen, the entry). It
// needs the launched application.
namespace screen_battle {

void start(const std::shared_ptr<Role>& hero, int stage, int boss, int level = 1);
// The battle screen once it is the running screen; null before (the
// loading screen's pictures load on the texture cache's worker).
BattleScene* runningScreen();

}  // namespace screen_battle
