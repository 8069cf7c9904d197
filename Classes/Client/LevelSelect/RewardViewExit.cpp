// Leaving the result view: the next screen by the kind of battle, its
// outcome, the tutorial step and the campaign progress, with the one-shot
// campaign milestones recorded on the way.
#include <memory>
#include <string>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CultivateScene/LootScene.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/skillScene/SkillScene.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/store/UserDefault.h"

namespace {

// The modes of the battles that are not the campaign's.
constexpr int kFirstOtherMode = 1;
// Both ends count in ExitScene's test, so modes 1 to 4 take the hub branch, while a mode of 0 or 5
// goes on to the won and lost branches if a battle is in process.
constexpr int kLastOtherMode = 4;
constexpr int kSkillStep = 23;
constexpr int kSkillLevelStep = 32;
constexpr int kHubLevelStep = 41;
constexpr int kLastLevel = 10;
// Milestones are compared with what levelIndex returns, so they hold the last three digits of a
// map id and not the whole id.
constexpr int kMilestone103 = 103;
constexpr int kMilestone201 = 201;
constexpr int kMilestone810 = 810;

void replaceWith(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

// The scene now current stays on the stack beneath the new one. The callers below therefore
// replace first and push second, so that closing the pushed screen uncovers the new base and not
// the finished battle.
void pushOver(engine::Scene* scene) {
    engine::Director::getInstance()->pushScene(scene);
}

// The event map's backup friend serves one battle.
void leaveEventMap(ClientLogic& logic) {
    // The id is cleared even when there is no local role. Callers that still need it must read it
    // before this call.
    logic.setEventMapId(0);
    std::shared_ptr<Role> role = logic.getLocalRole();
    if (!role) return;
    role->m_backupRole = nullptr;
    role->m_friendhood = 0;
    role->m_friendUid.clear();
}

// Drops everything above the last three digits. For 20810 the first remainder is 810 and the
// second leaves it alone; for 13103 they give 3103 and then 103.
int levelIndex(int mapId) {
    return mapId % 10000 % 1000;
}

}  // namespace

void RewardView::ExitScene() {
    // Taking the view off its parent may release the last reference to it, and member functions
    // are still called further down. The local reference keeps the object alive until this method
    // returns.
    engine::RefPtr<RewardView> keep(this);
    if (s_rewardView && s_rewardView->getParent()) s_rewardView->removeFromParentAndCleanup(true);
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) {
        s_rewardView = nullptr;
        return;
    }
    const int mode = logic->getLastBattleMode();
    // The hub branch comes first, so for these modes the battle's outcome is not looked at.
    if (!logic->isInProcess() || (mode >= kFirstOtherMode && mode <= kLastOtherMode)) {
        replaceWith(MainScene::scene());
        // Each flag is cleared as it is used, so its screen opens once. If both are set, the loot
        // screen wins and the spire flag stays up for a later exit.
        if (logic->isExpGained()) {
            logic->setExpGained(false);
            pushOver(LootScene::scene());
        } else if (logic->isSpireUpdated()) {
            logic->setSpireUpdated(false);
            pushOver(SpirePreScene::scene());
        } else {
            pushOver(PvPScene::scene());
        }
        logic->setInProcess(true);
    } else if (logic->isWon()) {
        if (logic->getEventMapId() > 0) {
            replaceWith(MainScene::scene());
            leaveEventMap(*logic);
        } else {
            recordMilestones();
            showNextCampaignScreen();
        }
    } else {
        engine::Scene* scene = LevelScene::scene();
        replaceWith(scene);
        // The id has to be compared before leaveEventMap sets it to 0. The new scene is already
        // handed to the director by now, and its first child is the level screen that is told to
        // leave the map; an empty scene or a child of another type is passed over.
        if (logic->getEventMapId() == kEventMapId) {
            const auto& children = scene->getChildren();
            if (auto* levels = children.empty() ? nullptr : dynamic_cast<LevelScene*>(children.front()))
                levels->onExitMapEx();
            leaveEventMap(*logic);
        }
    }
    // Cleared only after the branches above have read it, so this win is not carried over into the
    // next exit.
    logic->setWon(false);
    s_rewardView = nullptr;
}

// Uses the client logic without a null test, because ExitScene has already returned if there is
// none. A milestone matches only while the finished progress stands exactly on it: 10103 reports,
// 10104 does not.
void RewardView::recordMilestones() {
    std::shared_ptr<ClientLogic> logic = DC();
    const SceneRecord& record = logic->getSceneRecord();
    const int normal = record.m_normalFinished;
    engine::log(" _levelIdx !! %d", levelIndex(normal));
    switch (levelIndex(normal)) {
        case kMilestone103:
            arrivePointCheck("levelOK103", normal);
            break;
        case kMilestone201:
            arrivePointCheck("levelOK201", normal);
            break;
        case kMilestone810:
            arrivePointCheck("levelOK810", normal);
            break;
        default:
            break;
    }
    const int hard = record.m_hardFinished;
    engine::log(" _levelIdx !! %d", levelIndex(hard));
    // Hard and elite progress have a single milestone each, with keys of their own, so reaching
    // 810 on one difficulty does not use up the report of another.
    if (levelIndex(hard) == kMilestone810) arrivePointCheck("h_levelOK810", hard);
    const int elite = record.m_elitFinished;
    if (levelIndex(elite) == kMilestone810) arrivePointCheck("e_levelOK810", elite);
}

// After a won campaign battle: the skill screen or the hub while the
// tutorial wants them and after a scene's first last-level clear, else the
// level selection, which picks the next open level after a new clear.
void RewardView::showNextCampaignScreen() {
    std::shared_ptr<ClientLogic> logic = DC();
    const int step = Tutorial::getTutorialStep();
    const int difficulty = logic->m_difficulty;
    const int scene = logic->m_scene;
    const int level = logic->m_level;
    // Step 23 leads to the skill screen after any won level. Otherwise it takes level 2 of scene 1
    // and a step below 32: step 28 after that level goes there, step 32 does not.
    if (step == kSkillStep || (step < kSkillLevelStep && scene == 1 && level == 2)) {
        replaceWith(SkillScene::scene());
        return;
    }
    if ((step < kHubLevelStep && scene == 1 && level == 3) || (level == kLastLevel && s_lastEvaluation < 1)) {
        replaceWith(MainScene::scene());
        return;
    }
    const SceneRecord& record = logic->getSceneRecord();
    // Splits the progress into scene and level: 10203 becomes 203, which is scene 2, level 3.
    const int progress = record.getFinished(difficulty) % 10000;
    const int progressScene = progress / 100;
    const int progressLevel = progress % 100;
    engine::Scene* next = engine::Scene::create();
    LevelSelectScene* selection = LevelSelectScene::Load();
    if (selection) {
        next->addChild(selection);
        // With progress 203 and a battle in scene 2, a recorded cleared level of 2 differs from 3,
        // so 0 is passed. If the record already says 3, the level just played is passed instead.
        const bool newClear = scene == progressScene && record.m_clearedLevel != progressLevel;
        selection->selectScene(difficulty, scene, newClear ? 0 : level);
    }
    replaceWith(next);
}

void RewardView::switchToItemScene() {
    engine::RefPtr<RewardView> keep(this);
    ExitScene();
    pushOver(ItemScene::scene());
}

void RewardView::checkSwitchScene() {
    // ExitScene's own reference ends when it returns, and the two counts are read after that, so
    // this method needs one too. Whatever ExitScene pushed stays beneath the item screen.
    engine::RefPtr<RewardView> keep(this);
    ExitScene();
    if (m_buyableCount < m_overflowCount) pushOver(ItemScene::scene());
}

// The flag stored under the key makes the report happen once: a second call with the same key
// returns at the top, whatever the value. Flushing writes the flag out at once, so that a restart
// still finds it.
void RewardView::arrivePointCheck(const std::string& key, int value) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getBoolForKey(key, false)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic) logic->arrivePoint(key, logic->getUserId(), value);
    settings->setBoolForKey(key, true);
    settings->flush();
}
