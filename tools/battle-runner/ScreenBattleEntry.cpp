/*
 * Writes the battle's details into the shared client logic and then asks it to begin; the screen
 * that results is found later by searching the running scene's children.
 */
#include "ScreenBattleEntry.h"

#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/ClientLogic.h"
#include "Client/SceneRecord.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace screen_battle {

namespace {
// The step event of a battle on the walk map.
constexpr int kBattleStep = 1;
}  // namespace

// Does nothing when there is no client logic. The fields are filled before the battle is begun at
// the end.
void start(const std::shared_ptr<Role>& hero, int stage, int boss, int level) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    logic->setOwnRole(hero);
    StepEvent& step = logic->getSceneRecord().m_stepEvent;
    step.m_type = kBattleStep;
    step.m_id = boss;
    step.m_level = level;
    step.m_power = level;
    // The stage id packs three numbers: 20315 splits into difficulty 2, scene 3 and level 15.
    logic->m_difficulty = stage / 10000;
    logic->m_scene = stage / 100 % 100;
    logic->m_level = stage % 100;
    logic->schBattleBegin(0, 0);
}

BattleScene* runningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    for (engine::Node* child : running ? running->getChildren() : std::vector<engine::Node*>{}) {
        // The first battle screen found settles the answer, null if it isn't running yet.
        if (auto* screen = dynamic_cast<BattleScene*>(child)) return screen->isRunning() ? screen : nullptr;
    }
    return nullptr;
}

}  // namespace screen_battle
