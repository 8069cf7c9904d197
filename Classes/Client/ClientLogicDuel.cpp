// The client logic's side of a live duel: the start once the opponent's
// role has joined, the relay's verdicts on the opponent and on the relay
// connection, and the duel left on the game server.
#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/GameApp.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/CommonUI/PvP.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Equipment.h"
#include "Model/Events/Events.h"
#include "Model/Reward.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kDuelStartSound = "soundeff/soundeff_0023.mp3";
constexpr int kDuelMode = 1;
constexpr int kDuelOpponentId = 101;
constexpr int kNoBattleToJoin = -1;
constexpr int kGemParts = 3;
enum RewardType { kExperience = 1, kGold = 2 };

// The node that hosts the result views: the running scene's first child.
engine::Node* resultHost() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Null means there is no running scene or it has no child. Callers have to test for it.
    return running && running->getChildrenCount() > 0 ? running->getChildren().front() : nullptr;
}

std::shared_ptr<Reward> zeroReward(int type) {
    auto reward = std::make_shared<Reward>();
    reward->m_type = type;
    return reward;
}

// The duel's two rewards of a win: its gold and its experience, shown at 0
// (the answer's score and glory carry the outcome).
void showDuelWin(engine::Node* host, int score, int glory, int scoreAdd) {
    // Gold is shown before experience, and both views receive the same score, glory and score
    // gain.
    for (int type : {kGold, kExperience})
        RewardView::onSetReward(zeroReward(type), host, true, score, glory, -1, -1, scoreAdd, -1, -1, -1, -1);
}

}  // namespace

void ClientLogic::handelRSPJoinBattle(RSP_JoinBattle* event) {
    // Results other than -1 need no action here.
    if (event->result == kNoBattleToJoin) leavePVPWithError();
}

void ClientLogic::handelPvPRoleJoin(SEV_PvPRoleJoin*) {
    // A repeated notice would send startPvP again and so start the duel twice. The flag is cleared
    // when the opponent or the relay is lost, which makes room for the next duel.
    if (m_opponentJoined) {
        engine::log("SEV_PvPRoleJoin again: the duel has started");
        return;
    }
    m_opponentJoined = true;
    startPvP();
}

void ClientLogic::startPvP() {
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "startPvP").field("uid", m_userId),
                &ClientLogic::startPvPResult);
}

void ClientLogic::startPvPResult(WebAnswer& answer) {
    // The text must be exactly "0". With any other answer neither device sends its start message,
    // and no sound is played.
    if (answer.failed() || !answer.root() || answer.rootText() != "0") return;
    engine::Audio::getInstance()->playEffect(kDuelStartSound);
    // The hosting device runs the battle server; the joining one only asks
    // to start.
    if (m_inProcess) {
        auto select = REQ_SelectRole::create();
        select->role = std::make_shared<Role>();
        sentToServer(select);
        auto create = REQ_CreateBattle::create();
        create->npcRoleId = kDuelOpponentId;
        create->mode = kDuelMode;
        sentToServer(create);
    }
    // Both devices send this. On the hosting one it follows the role choice and the battle
    // creation, so the battle to be started has already been asked for.
    sentToServer(REQ_StartBattle::create());
}

// Serves both a refused join and a lost relay. An open duel popup is told first, as it may be
// waiting with no battle yet. The rest applies when an active logic holds a battle.
void ClientLogic::leavePVPWithError() {
    if (PvP* popup = PvP::getPvP()) popup->pvpLeaveWithError();
    // The shared pointer keeps the logic alive through the steps below, which work on the instance
    // DC() returns.
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->m_active || !logic->m_battle) return;
    // A lost relay is no win: the duel ends on the in-process transport,
    // shown as not won.
    logic->m_opponentJoined = false;
    logic->backToLocalNetWork();
    RewardView::onSetFailed(nullptr, false, 0);
}

void ClientLogic::relayConnectionLost() {
    leavePVPWithError();
}

void ClientLogic::enemyLostConnect() {
    if (!m_active) return;
    // The transport is switched in either case, whether the opponent left before the duel or
    // during it.
    backToLocalNetWork();
    // No opponent and no battle means that nothing was played: the popup is reset and no result is
    // reported.
    if (!m_opponentJoined && !m_battle) {
        PvP::resetPvP();
        return;
    }
    m_opponentJoined = false;
    // The winner flag and the mode must be set before onEnemyLostPvPLeave, which copies them into
    // its request as isWinner 1 and battleMod 1.
    m_won = true;
    m_lastBattleMode = kDuelMode;
    onEnemyLostPvPLeave();
}

// Puts the transport, the in-process flag and the role's live mark back together, since they have
// to agree. It runs both when the opponent is lost and again on the server's answer, and the
// second run sets the same values.
void ClientLogic::backToLocalNetWork() {
    if (GameApp* app = GameApp::App()) app->useLocalNetWork();
    m_inProcess = true;
    if (m_ownRole) m_ownRole->m_livePvP = false;
}

void ClientLogic::onEnemyLostPvPLeave() {
    std::string sn;
    // Fills sn as well, so it has to precede the request that sends both.
    std::string key = stringGetBattleMd5(sn);
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "leavePvP")
                    .field("uid", m_userId)
                    .field("isWinner", m_won ? 1 : 0)
                    .field("battleMod", m_lastBattleMode)
                    .field("key", key)
                    .field("sn", sn)
                    .field("isCompete", m_compete ? 1 : 0),
                &ClientLogic::onEnemyLostPvPLeaveResult);
}

void ClientLogic::onEnemyLostPvPLeaveResult(WebAnswer& answer) {
    engine::Node* host = resultHost();
    // The result views need a host node, so without one the answer is dropped before glory or gems
    // are touched.
    if (!host || answer.failed()) return;
    const TiXmlElement* root = answer.result("LeavePvPResult");
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    // A missing result counts like a refusal: the player goes to the main scene and no outcome is
    // shown.
    if (!result || WebAnswer::number(result) != 0) {
        engine::Director::getInstance()->replaceScene(MainScene::scene());
        m_inProcess = true;
        return;
    }
    int glory = WebAnswer::childInt(root, "glory");
    int score = WebAnswer::childInt(root, "score");
    int scoreAdd = WebAnswer::childInt(root, "scoreAdd");
    backToLocalNetWork();
    calcLeadership(glory);
    if (std::shared_ptr<Role> local = getLocalRole()) {
        // Looks at equipment parts 0, 1 and 2. find leaves a missing part missing, where
        // operator[] would add an empty one.
        for (int part = 0; part < kGemParts; ++part) {
            auto piece = local->m_equipment.find(part);
            if (piece != local->m_equipment.end() && piece->second) piece->second->calcGemsUnlock(glory);
        }
    }
    // A loss ends here, so the activity rewards below are reached by a winner alone.
    if (!m_won) {
        RewardView::onSetFailed(host, false, score);
        return;
    }
    showDuelWin(host, score, glory, scoreAdd);
    const TiXmlElement* activity = root->FirstChildElement("activity");
    if (!activity || WebAnswer::childInt(activity, "hasResult") <= 0) return;
    const TiXmlElement* rewards = activity->FirstChildElement("rewards");
    // If the rewards element is absent, e starts as null and the loop does not run. Each reward
    // found is added to the player's data and then shown, with -1 for score and glory because
    // those belong to the duel.
    for (const TiXmlElement* e = rewards ? rewards->FirstChildElement("Reward") : nullptr; e;
         e = e->NextSiblingElement("Reward")) {
        auto reward = std::make_shared<Reward>();
        reward->fromXml(e);
        getRewardUpdate(reward);
        RewardView::onSetReward(reward, host, true, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    }
    if (activity->FirstChildElement("activityData") && m_activityManager)
        m_activityManager->loadActivitys(WebAnswer::childText(activity, "activityData"));
}

void ClientLogic::onLogOutPvPLeave() {
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "leavePvP")
                    .field("uid", m_userId)
                    .field("isWinner", -1)
                    .field("battleMod", kDuelMode)
                    .field("key", 0)
                    .field("sn", 0)
                    .field("isCompete", m_compete ? 1 : 0),
                &ClientLogic::onLogOutPvPLeaveResult);
}

void ClientLogic::onLogOutPvPLeaveResult(WebAnswer& answer) {
    if (answer.failed()) return;
    const TiXmlElement* root = answer.result("LeavePvPResult");
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    // With any other answer the transport and the flags stay as they are.
    if (result && WebAnswer::number(result) == 0) backToLocalNetWork();
}
