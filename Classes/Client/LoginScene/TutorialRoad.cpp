/*
 * Runs a short chain of server requests in which each answer decides the next move: the map entry
 * leads to the first step, and a fight step leads to the battle. Each result handler settles the
 * overlay first, then asks goesOn whether to read the answer, and only then touches the shared
 * ClientLogic and its scene record. Paths that cannot go on end in toHub, which swaps the running
 * scene for the hub. The static toHub and toLevel need no road and can be called alone.
 */
#include "Client/LoginScene/TutorialRoad.h"

#include <tinyxml.h>

#include <utility>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kStepRoot = "StepEvent";
constexpr const char* kLeft = "true";

constexpr const char* kFailedKey = "TransferringError1";
constexpr const char* kNotEnteredKey = "EnterMapError";
constexpr const char* kServerErrorKey = "TaskDoneError-1";

// Campaign map ids: difficulty x 10000 + scene x 100 + level.
constexpr int kLastDifficulty = 3;
constexpr int kLastScene = 8;
constexpr int kLastLevel = 10;

WebRequest gameRequest(const char* method) {
    return WebRequest(WebRequest::Host::Game, kGameService, method);
}

void replaceWith(engine::Scene* scene, float fade) {
    engine::Director::getInstance()->replaceScene(engine::TransitionCrossFade::create(fade, scene));
}

}  // namespace

TutorialRoad* TutorialRoad::create(engine::Node* screen, bool opensOverlays) {
    return engine::create<TutorialRoad>(screen, opensOverlays);
}

bool TutorialRoad::init(engine::Node* screen, bool opensOverlays) {
    // Held weakly, so the road does not keep its screen alive; goesOn and openOverlay both test it
    // before going on.
    m_screen.reset(screen);
    m_opensOverlays = opensOverlays;
    return true;
}

void TutorialRoad::userEnterMap(int mapId) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    m_pendingMap = mapId;
    gameRequest("userEnterMap")
        .field("uid", logic->getUserId())
        .field("diff", kOpeningDifficulty)
        .field("mapid", mapId)
        .send(this, &TutorialRoad::userEnterMapResult);
    openOverlay();
}

void TutorialRoad::userEnterMapResult(WebAnswer& answer) {
    // The pending id is taken and cleared in one go, ahead of the early returns, so a failed entry
    // leaves 0 behind too.
    int mapId = std::exchange(m_pendingMap, 0);
    // A failure counts as 0 steps, so a road that opens no overlays still closes the one it was
    // handed when the entry fails.
    int steps = answer.failed() ? 0 : answer.rootInt();
    // The role creation's overlay stays up over a map that was entered.
    if (m_opensOverlays || steps <= 0) closeOverlay();
    if (!goesOn(answer)) return;
    if (steps <= 0) {
        engine::log("userEnterMap %d: %d steps", mapId, steps);
        toHub(kFadeToScreen, kNotEnteredKey);
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    logic->getSceneRecord().m_totalStep = steps;
    // Map 10103 gives level 3; the difficulty and the scene are not written here.
    logic->m_level = mapId % 100;
    userMove();
}

void TutorialRoad::userMove() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    gameRequest("userMove").field("uid", logic->getUserId()).send(this, &TutorialRoad::userMoveResult);
    openOverlay();
}

void TutorialRoad::userMoveResult(WebAnswer& answer) {
    // Closed before goesOn, so the overlay goes even when the screen has disappeared. On a road
    // that opens none, this closes the handed overlay after a successful entry.
    closeOverlay();
    if (!goesOn(answer)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    TiXmlElement* root = answer.result(kStepRoot);
    if (!root) {
        engine::log("userMove answered no step event");
        toHub(kFadeToScreen, kServerErrorKey);
        return;
    }
    SceneRecord& record = logic->getSceneRecord();
    record.m_stepEvent.fromXml(root);
    // The record's own step follows the step event, so the two agree before the battle starts.
    record.m_step = record.m_stepEvent.m_currentStep;
    if (record.m_stepEvent.m_type != kFightStep) {
        toHub(kFadeToScreen);
        return;
    }
    startBattle();
}

void TutorialRoad::startBattle() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->schBattleBegin(0, 0);
}

void TutorialRoad::userLeaveMap() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    gameRequest("userLeaveMap")
        .field("uid", logic->getUserId())
        .send(this, &TutorialRoad::userLeaveMapResult);
    openOverlay();
}

void TutorialRoad::userLeaveMapResult(WebAnswer& answer) {
    closeOverlay();
    if (!goesOn(answer)) return;
    if (answer.rootText() != kLeft) {
        engine::log("userLeaveMap refused");
        toHub(kFadeToScreen, kServerErrorKey);
        return;
    }
    toHub(kFadeFromEventMap);
}

void TutorialRoad::openOverlay() {
    if (!m_opensOverlays) return;
    engine::Node* screen = m_screen.get();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Without a screen in front no overlay opens and the ticket stays as it was; the request has
    // been sent all the same.
    if (!screen || !running || running->getChildrenCount() == 0 || running->getChildren()[0] != screen)
        return;
    m_ticket = Transferring::onTransferring(screen, true, nullptr);
}

void TutorialRoad::closeOverlay() {
    Transferring::onTransferringClosed(true, m_ticket);
    // The ticket is forgotten after use, so a later close cannot name an overlay that is already
    // gone.
    m_ticket = Transferring::kNoTicket;
}

// The road's overlays are no request's, so a failure closes them as done
// and shows its box on the hub rather than on the screen that is going.
bool TutorialRoad::goesOn(WebAnswer& answer) {
    // Tested before the failure, so a late failed answer does not pull the player to the hub from
    // wherever they have gone since.
    if (!m_screen) return false;
    if (answer.failed()) {
        toHub(kFadeToScreen, kFailedKey);
        return false;
    }
    return true;
}

void TutorialRoad::toHub(float fade, const std::string& messageKey) {
    engine::Scene* hub = MainScene::scene();
    // The box is hung on the hub's first child before the cross-fade starts, so it arrives
    // together with the hub.
    if (!messageKey.empty() && hub->getChildrenCount() > 0)
        MessageBox2::onSetMessage(GameRes::resGetUIMessage(messageKey, true), hub->getChildren()[0], true, "",
                                  nullptr);
    replaceWith(hub, fade);
}

void TutorialRoad::toLevel(int mapId) {
    // Map id 20310 splits into difficulty 2, scene 3 and level 10.
    int difficulty = mapId / 10000;
    int scene = mapId / 100 % 100;
    int level = mapId % 100;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || difficulty < 1 || difficulty > kLastDifficulty || scene < 1 || scene > kLastScene ||
        level < 1 || level > kLastLevel) {
        engine::log("map id %d names no campaign level: to the hub", mapId);
        toHub(kFadeToScreen);
        return;
    }
    // Written only after the range check, so a bad id leaves the current level choice untouched,
    // and before the level scene is built.
    logic->m_difficulty = difficulty;
    logic->m_scene = scene;
    logic->m_level = level;
    replaceWith(LevelScene::scene(), kFadeToScreen);
}
