// STUBS for the battle-entry issue (and, for getRewardUpdate and
// isSceneStepShort, the player-data issue) to replace: the battle glue
// that the battle screen calls. getReward sends the winBattle report as
// the glue will, and its answer shows the step event's rewards in the
// result view; the scene record it will also update is not held yet.
#include <tinyxml.h>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/ClientLogic.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/StepEvent.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {
// A hero's share of its maximum hit points that earns 2 and 3 stars.
constexpr float kTwoStars = 0.25f;
constexpr float kThreeStars = 0.5f;
constexpr int kRetryReward = 1;

BattleScene* runningBattleScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<BattleScene*>(scene->getChildren().front());
}
}  // namespace

// The loading screen is not built: nothing counts the battle textures.
void ClientLogic::BattleFinishPreLoad() {
    engine::log("BattleFinishPreLoad: no battle preload runs");
}

void ClientLogic::getReward() {
    std::shared_ptr<Role> local = getLocalRole();
    std::shared_ptr<Role> unit = m_battle && local ? m_battle->findRole(local->m_objectId) : nullptr;
    const int maxHp = unit ? unit->getMaxHp() : 0;
    const float ratio = maxHp > 0 ? static_cast<float>(unit->m_hp) / static_cast<float>(maxHp) : 0;
    const int evaluation = ratio < kTwoStars ? 1 : (ratio < kThreeStars ? 2 : 3);
    std::string sn;
    std::string key = stringGetBattleMd5(sn);
    auto retry = EV_UpdateReBattleFin::create();
    retry->kind = kRetryReward;
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "winBattle")
        .field("uid", m_userId)
        .field("key", key)
        .field("sn", sn)
        .field("evaluation", evaluation)
        .overlayOnRunningScene(retry)
        .send(this, &ClientLogic::ongetRewardRolesult);
}

void ClientLogic::ongetRewardRolesult(WebAnswer& answer) {
    if (answer.failed()) return;
    BattleScene* screen = runningBattleScreen();
    TiXmlElement* root = answer.result("getStepRewardResult");
    if (!screen || !root) return;
    StepEvent event;
    TiXmlDocument nested;
    if (TiXmlElement* step = WebAnswer::nested(root, "m_ev", nested)) event.fromXml(step);
    if (event.m_rewards.empty()) engine::log("Error reward empty");
    for (const std::shared_ptr<Reward>& reward : event.m_rewards) {
        getRewardUpdate(reward);
        RewardView::onSetReward(reward, screen, m_won, -1, -1, 0, 0, -1, -1, -1, -1, -1);
    }
}

// The player's records are not held yet: a reward changes nothing.
void ClientLogic::getRewardUpdate(const std::shared_ptr<Reward>&) {}

// Without the scene record no level's steps are known.
bool ClientLogic::isSceneStepShort() const {
    return false;
}
