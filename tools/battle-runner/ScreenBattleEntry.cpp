#include "ScreenBattleEntry.h"

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/nodes/Scene.h"

ScreenBattleEntry::ScreenBattleEntry() {
    bind(true);
    engine::Director::getInstance()->addTickable(this);
}

ScreenBattleEntry::~ScreenBattleEntry() {
    engine::Director::getInstance()->removeTickable(getName());
    bind(false);
}

void ScreenBattleEntry::bind(bool install) {
    GameApp* app = GameApp::App();
    if (!app) return;
    EventCallback registration(this, &ScreenBattleEntry::onBattleBegin);
    if (install) {
        app->installRemoteEventHandle(registration);
    } else {
        app->uninstallRemoteEventHandle(registration);
    }
}

void ScreenBattleEntry::start(const std::shared_ptr<Role>& hero, int stage, int npcRoleId, int mode,
                              const std::shared_ptr<Role>& opponent, int npcLevel) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    logic->setOwnRole(hero);
    auto select = REQ_SelectRole::create();
    select->role = hero;
    logic->sentToServer(select);
    auto create = REQ_CreateBattle::create();
    create->npcRoleId = npcRoleId;
    create->mode = mode;
    create->npcLevel = npcLevel;
    create->npcPower = npcLevel;
    create->opponentRole = opponent;
    logic->sentToServer(create);
    auto begin = REQ_StartBattle::create();
    begin->stageId = stage;
    logic->sentToServer(begin);
}

// Heard before the client logic, which takes the battle after this.
void ScreenBattleEntry::onBattleBegin(NTF_BattleBegin*) {
    m_begun = true;
}

void ScreenBattleEntry::tick(unsigned long) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!m_begun || !logic || !logic->getBattle()) return;
    m_begun = false;
    if (std::shared_ptr<Role> local = logic->getLocalRole()) local->m_battle = logic->getBattle().get();
    BattleScene* screen = BattleScene::Load();
    if (!screen) return;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen, 0, BattleScene::kSceneTag);
    screen->OnEventS2CInit(logic->getBattleStartBoard());
    engine::Director::getInstance()->replaceScene(engine::TransitionCrossFade::create(kFadeSeconds, scene));
    m_screen.reset(screen);
    ++m_opened;
    logic->sentToServer(REQ_EnterBattleOk::create());
}
