/*
 * Offers an activity battle and reports its wins. doActive() hands this activity to the popup, the
 * status text sets the wins against the daily limit, and winBattle() sends the report once the won
 * map proves to be one of this activity's.
 */
#include "Client/ActivityScene/BattleActivity.h"

#include <tinyxml.h>

#include "Client/ActivityScene/ActivityBattle.h"
#include "Client/ActivityScene/ActivityScene.h"
#include "Client/ClientLogic.h"
#include "Client/TolerantFormat.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

void BattleActivity::fillData(const TiXmlElement* element) {
    GameActivity::fillData(element);
    if (element) m_isDone = xml::intOr(element, "isDone", 0);
}

std::string BattleActivity::getContext() const {
    if (!isOnTime()) return GameRes::resGetUIMessage("ActtivityNotOpen", true);
    if (isDone()) return GameRes::resGetUIMessage("PVPACtivityStateEnd", true);
    return tolerantFormat(GameRes::resGetUIMessage("ActivityBattleLefy", true),
                          saturatedAdd(m_times, -m_isDone), m_isDone);
}

void BattleActivity::doActive(engine::Node*) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ActivityBattle* popup = ActivityBattle::Load();
    if (!scene || !popup) return;
    // shared_from_this() needs the activity to be held by a shared_ptr already, as
    // GameActivity::create() makes it.
    popup->resetActivity(shared_from_this());
    const engine::Size& size = scene->getContentSize();
    popup->setPosition(size.width / 2, size.height / 2);
    scene->addChild(popup);
}

int BattleActivity::mapIdOf(int difficulty) const {
    // Id 7 at difficulty 2 gives 100000 + 700 + 2 = 100702; the sum is done in long long and
    // clamped, so a huge id cannot overflow.
    return clampToInt(kMapBase + 100LL * m_id + difficulty);
}

// Only the activity whose map was won reports, with its own id: a campaign
// map or another activity's map is no win of this one.
void BattleActivity::winBattle(int mapId) {
    bool mine = false;
    for (int difficulty = 1; difficulty <= kDifficulties; ++difficulty)
        mine = mine || mapIdOf(difficulty) == mapId;
    std::shared_ptr<ClientLogic> logic = DC();
    // The scene record must name the same map too, or nothing is reported.
    if (!mine || !logic || logic->getSceneRecord().m_mapId != mapId) return;
    ActivityScene::doActivity(m_id, engine::Director::getInstance()->getRunningScene());
}
