/*
 * Runs the difficulty popup from filling in its texts to recording the first step of the battle
 * walk. resetActivity() stores the activity and sets the labels, and a difficulty button ends in
 * onChangeDifficulty(), which sends userEnterMap. That answer sends userMove, whose step event
 * goes into the client logic's scene record. The popup leaves its parent as soon as the first
 * request is out, so the answer methods work on the shared scene record and not on the popup's
 * widgets.
 */
#include "Client/ActivityScene/ActivityBattle.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Client/ActivityScene/BattleActivity.h"
#include "Client/ClientLogic.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/ActivityScene/ActivityBattle";
constexpr const char* kService = "velmora.asmx";
constexpr int kGoldActivity = 4;
constexpr int kExpActivity = 5;

// The running screen, where the map-walk overlays go; null without one.
engine::Node* runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The count is tested first because front() on an empty child list is undefined.
    return scene && scene->getChildrenCount() > 0 ? scene->getChildren().front() : nullptr;
}

// Without client logic the uid is sent as an empty text; the request itself is still built.
WebRequest walkRequest(const char* method) {
    WebRequest request(WebRequest::Host::Game, kService, method);
    std::shared_ptr<ClientLogic> logic = DC();
    request.field("uid", logic ? logic->getUserId() : std::string());
    return request;
}

void withOverlay(WebRequest& request) {
    if (engine::Node* screen = runningScreen()) request.overlay(screen);
}

}  // namespace

ActivityBattle* ActivityBattle::create() {
    return engine::create<ActivityBattle>();
}

ActivityBattle* ActivityBattle::Load() {
    return engine::LayoutReader::read<ActivityBattle>("ActivityBattle");
}

bool ActivityBattle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void ActivityBattle::resetActivity(const std::shared_ptr<GameActivity>& activity) {
    auto battle = std::dynamic_pointer_cast<BattleActivity>(activity);
    if (!battle || battle->getName() != BattleActivity::kName) return;
    m_activity = battle;
    // Only ids 4 and 5 have a description. Any other battle activity is stored all the same, but
    // both labels stay as they were.
    const char* desc = battle->m_id == kGoldActivity  ? "ActivityBattleGold"
                       : battle->m_id == kExpActivity ? "ActivityBattleExp"
                                                      : nullptr;
    if (!desc) return;
    // The first number is the runs left, the second the runs done: with m_times 3 and m_isDone 1
    // the format gets 2 and 1.
    if (m_labBMTimeLeft)
        m_labBMTimeLeft->setString(tolerantFormat(GameRes::resGetUIMessage("ActivityBattleLefy", true),
                                                  saturatedAdd(battle->m_times, -battle->m_isDone),
                                                  battle->m_isDone));
    if (m_labDesc) m_labDesc->setString(GameRes::resGetUIMessage(desc, true));
}

void ActivityBattle::onChangeDifficulty(int difficulty) {
    // Leaving the parent at the end may drop the last other reference; this one keeps the object
    // valid until the method returns.
    engine::RefPtr<ActivityBattle> keep(this);
    engine::Audio::getInstance()->playEffect(kChoiceSound);
    // The activity is held weakly and may be gone by now. Then nothing is sent and the popup only
    // closes.
    auto battle = std::dynamic_pointer_cast<BattleActivity>(m_activity.lock());
    std::shared_ptr<ClientLogic> logic = DC();
    if (battle && logic) {
        // By the formula in the class comment, activity 4 at difficulty 2 gives 100000 + 400 + 2 =
        // 100402.
        const int mapId = battle->mapIdOf(difficulty);
        // The map a scene-record answer would name, for the battle's win.
        logic->getSceneRecord().m_mapId = mapId;
        logic->setLastEventMap(mapId);
        WebRequest request = walkRequest("userEnterMap");
        // diff is 1 for every difficulty; the player's choice travels in mapid.
        request.field("diff", 1).field("mapid", mapId);
        // The overlay goes on the running screen, since the popup itself is removed below.
        withOverlay(request);
        request.send(this, &ActivityBattle::userEnterMapResult);
    }
    removeFromParentAndCleanup(true);
}

void ActivityBattle::userEnterMapResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    // Zero or a negative number ends the walk here, with the overlay already closed; only a number
    // above 0 leads on to userMove.
    if (answer.rootInt() <= 0) return;
    WebRequest request = walkRequest("userMove");
    withOverlay(request);
    request.send(this, &ActivityBattle::userMoveResult);
}

void ActivityBattle::userMoveResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    answer.closeOverlay(true);
    const TiXmlElement* step = answer.result("StepEvent");
    std::shared_ptr<ClientLogic> logic = DC();
    if (!step || !logic) return;
    logic->startBattleEnegy();
    SceneRecord& record = logic->getSceneRecord();
    record.m_stepEvent.fromXml(step);
    // The step is copied from the event just parsed, so fromXml() has to run before this line.
    record.m_step = record.m_stepEvent.m_currentStep;
}

void ActivityBattle::onClose(engine::Ref*) {
    removeFromParentAndCleanup(true);
}

// A widget that the layout lacks leaves its field null, which is why the other methods test each
// one before use.
bool ActivityBattle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNormal", m_btnNormal);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnHard", m_btnHard);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnElit", m_btnElit);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "engCost", m_engCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMTimeLeft", m_labBMTimeLeft);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDesc", m_labDesc);
    return false;
}

engine::Selector<engine::Ref*> ActivityBattle::resolveControlSelector(engine::Ref*,
                                                                      const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &ActivityBattle::onClose);
    if (selectorName == "onNormal") return engine::selector(this, &ActivityBattle::onNormal);
    if (selectorName == "onHard") return engine::selector(this, &ActivityBattle::onHard);
    if (selectorName == "onElit") return engine::selector(this, &ActivityBattle::onElit);
    return {};
}

void ActivityBattle::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // The popup has priority 1 and accepts every touch in onTouchBegan(), so its buttons are given
    // a priority of their own, 0.
    for (engine::ControlButton* button :
         {m_btnClose.get(), m_btnNormal.get(), m_btnHard.get(), m_btnElit.get()}) {
        if (button) button->setTouchPriority(kButtonPriority);
    }
    std::shared_ptr<ClientLogic> logic = DC();
    // The conditional makes a temporary pointer, whose life the const reference extends to the end
    // of the method.
    const std::shared_ptr<Role>& own = logic ? logic->getOwnRole() : nullptr;
    const int level = own ? own->m_level : 0;
    // Without a role the level counts as 0 and both buttons are disabled. Level 20 enables hard,
    // while elite stays disabled up to level 39.
    if (m_btnHard) m_btnHard->setEnabled(level >= kHardLevel);
    if (m_btnElit) m_btnElit->setEnabled(level >= kEliteLevel);
    if (m_engCost) m_engCost->setString(kEnergyCost);
}
