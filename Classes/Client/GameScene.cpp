/*
 * Builds a menu of developer entries and turns a tap on one into a scene change, a change of
 * transport or a run of requests to the server. Requests pass through send() to the ClientLogic,
 * and the role is selected before a battle or scene is asked for. Host and Join leave the
 * in-process mode. Join then waits in pollJoin, called by the scheduler, until the player has been
 * let in or the frame limit is reached. Hot seat plays both sides from one device by switching the
 * local player id between requests. The walk map opens when the server's RSP_EnterScene reaches
 * onEnterScene.
 */
#include "Client/GameScene.h"

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/GameApp.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/MapScene.h"
#include "Client/ScreenScene.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/INetWork.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerLogic.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/TintBy.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/menus/MenuItemFont.h"
#include "platform/nodes/Sprite.h"

namespace {

constexpr int kComputerMode = 0;
constexpr int kDuelMode = 1;
constexpr int kTestOpponent = 101;
constexpr int kDuelOpponent = 1;
// The walk map of the scene server's test.
constexpr int kTestScene = 1;

// roleData is the key handed to resFindRoleData; cls and picture go into the role's m_type and
// m_pic.
struct DuelHero {
    int roleData;
    int cls;
    const char* picture;
};
constexpr DuelHero kHostHero{2, 1, "monster/datianshi"};
constexpr DuelHero kGuestHero{3, 2, "monster/meimo"};

// Without a ClientLogic the event is dropped silently, so callers get no sign that nothing was
// sent.
void send(const std::shared_ptr<GameEvent>& event) {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->sentToServer(event);
}

void selectRole(std::shared_ptr<Role> role) {
    auto select = REQ_SelectRole::create();
    select->role = std::move(role);
    send(select);
}

void createBattle(int npcRoleId, int mode) {
    auto create = REQ_CreateBattle::create();
    create->npcRoleId = npcRoleId;
    create->mode = mode;
    send(create);
}

// The duel hero of a developer device, which becomes the local role.
std::shared_ptr<Role> duelHero(const DuelHero& hero) {
    auto role = std::make_shared<Role>();
    role->import(GameRes::resFindRoleData(hero.roleData));
    // Type and picture are written after the import, so the hero's own values stand whatever
    // import() has set.
    role->m_type = hero.cls;
    role->m_pic = hero.picture;
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setOwnRole(role);
    return role;
}

void replaceWithFade(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(GameScene::kSceneFadeSeconds, scene));
}

}  // namespace

// Static, so the count carries on when a menu is replaced and a new one is made.
int GameScene::s_hotSeatCounter = 1;

engine::Scene* GameScene::scene() {
    return screenScene(node());
}

GameScene* GameScene::node() {
    return engine::create<GameScene>();
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    if (GameApp* app = GameApp::App()) app->useLocalNetWork();
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* picture = engine::Sprite::create(kPicture);
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture);

    using Handler = void (GameScene::*)(engine::Ref*);
    // The order of the rows matters: the items are added to the menu in this order, and the first
    // one gets the colour animation below.
    const struct {
        const char* label;
        Handler handler;
    } entries[] = {
        {"Login", &GameScene::menuLogin},
        {"Scene Test", &GameScene::menuSceneTest},
        {"New Game", &GameScene::menuSinglePlayCallback},
        {"Exit", &GameScene::menuExitCallback},
        {"Host", &GameScene::menuServerCallback},
        {"Join", &GameScene::menuClientCallback},
        {"Battle", &GameScene::menuBattleCallback},
        {"Hot seat", &GameScene::menuHotSeatCallback},
    };
    m_menu = engine::Menu::create();
    for (const auto& entry : entries) {
        engine::MenuItemFont* item = engine::MenuItemFont::create(entry.label, kFont, kFontSize,
                                                                  engine::selector(this, entry.handler));
        m_menu->addChild(item);
    }
    // Takes green and blue away over 0.5 s, and the reversed action gives them back, so the first
    // item, Login, pulses towards red once a second. The children must exist by now, as front()
    // needs a non-empty list.
    engine::TintBy* tint = engine::TintBy::create(kLoginTintSeconds, 0, -255, -255);
    m_menu->getChildren().front()->runAction(engine::RepeatForever::create(
        engine::Sequence::create(tint, static_cast<engine::ActionInterval*>(tint->reverse()))));
    m_menu->alignItemsVertically();
    m_menu->setPosition(win.width / 2, win.height / 2);
    addChild(m_menu);
    return true;
}

GameScene::~GameScene() {
    // Covers a menu destroyed while still bound. After a normal onExit m_bound is already false
    // and the call returns at once.
    bindRemoteEvents(false);
}

void GameScene::onEnter() {
    Layer::onEnter();
    bindRemoteEvents(true);
}

void GameScene::onExit() {
    bindRemoteEvents(false);
    Layer::onExit();
}

void GameScene::bindRemoteEvents(bool install) {
    GameApp* app = GameApp::App();
    // Makes repeated calls harmless: a second install or uninstall in a row finds m_bound equal to
    // the request and does nothing. Without an app m_bound keeps its value.
    if (!app || m_bound == install) return;
    m_bound = install;
    EventCallback registration(this, &GameScene::onEnterScene);
    if (install) {
        app->installRemoteEventHandle(registration);
    } else {
        app->uninstallRemoteEventHandle(registration);
    }
}

// The answer's contents are not read; its arrival alone opens the map.
void GameScene::onEnterScene(RSP_EnterScene*) {
    replaceWithFade(MapScene::scene());
}

void GameScene::menuLogin(engine::Ref*) {
    replaceWithFade(LoginScene::scene());
}

void GameScene::menuSceneTest(engine::Ref*) {
    replaceWithFade(SkillScene::scene());
}

void GameScene::menuSinglePlayCallback(engine::Ref*) {
    // A blank role, with no role data imported, is enough for the walk map. The scene does not
    // change here but when RSP_EnterScene arrives.
    selectRole(std::make_shared<Role>());
    auto enter = REQ_EnterScene::create();
    enter->sceneId = kTestScene;
    enter->param = 0;
    send(enter);
}

void GameScene::menuExitCallback(engine::Ref*) {
    engine::Director::getInstance()->end();
}

void GameScene::menuServerCallback(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    GameApp* app = GameApp::App();
    if (!logic || !app) return;
    // The in-process flag goes off before the transport changes. menuBattleCallback reads the flag
    // later and then sends the start request without creating another battle.
    logic->setInProcess(false);
    app->useP2PServer(kRoom);
    selectRole(duelHero(kHostHero));
    createBattle(kDuelOpponent, kDuelMode);
}

void GameScene::menuClientCallback(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    GameApp* app = GameApp::App();
    // isJoining() stops a second tap on Join from starting the transport again and setting the
    // frame count back to 0.
    if (!logic || !app || isJoining()) return;
    logic->setInProcess(false);
    app->useP2PClient(kRoom);
    // The frame loop goes on while the relay and the host answer.
    m_joinFrames = 0;
    schedule(&GameScene::pollJoin);
}

void GameScene::pollJoin(float) {
    std::shared_ptr<ClientLogic> logic = DC();
    GameApp* app = GameApp::App();
    if (!logic || !app) return;
    const std::shared_ptr<INetWork>& transport = app->getNetWork();
    // All three must hold before the requests go out: a transport is there, it is connected, and
    // the player has entered. Until then the frame is counted below.
    if (transport && transport->isConnect() && logic->isPlayerEntered()) {
        unschedule(&GameScene::pollJoin);
        m_joinFrames = -1;
        selectRole(duelHero(kGuestHero));
        send(REQ_RandomJoinBattle::create());
        return;
    }
    // Frames 1 to 899 return here and the 900th unsuccessful one gives up, which is 15 s at 60
    // frames a second.
    if (++m_joinFrames < kJoinGiveUpFrames) return;
    unschedule(&GameScene::pollJoin);
    m_joinFrames = -1;
    engine::log("join of room %s gave up: no host answered", kRoom);
    // Undoes what menuClientCallback set up, so Battle works in process again. With m_joinFrames
    // back at -1, Join can be chosen once more.
    app->useLocalNetWork();
    logic->setInProcess(true);
    MessageBox2::onSetMessage(GameRes::resGetUIMessage("PvPError1", true), this, true, "", nullptr);
}

void GameScene::menuBattleCallback(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // In process there is no battle yet, so one against the computer is created first. After Host
    // or Join the battle comes from their own requests and just the start is missing.
    if (logic->isInProcess()) {
        selectRole(std::make_shared<Role>());
        createBattle(kTestOpponent, kComputerMode);
    }
    send(REQ_StartBattle::create());
}

void GameScene::menuHotSeatCallback(engine::Ref*) {
    GameApp* app = GameApp::App();
    if (!app) return;
    // A new in-process transport brings a new server: the players of this
    // one would be gone. One is made only when none is current, and the
    // battle starts once it is.
    if (std::dynamic_pointer_cast<LocalNetWork>(app->getNetWork()) && !app->getPendingNetWork()) {
        startHotSeat(0);
        return;
    }
    // startHotSeat looks the transport up again when it runs, and leaves without sending anything
    // if the current one is still not a LocalNetWork.
    app->useLocalNetWork();
    scheduleOnce(&GameScene::startHotSeat, 0);
}

void GameScene::startHotSeat(float) {
    std::shared_ptr<ClientLogic> logic = DC();
    GameApp* app = GameApp::App();
    auto local = app ? std::dynamic_pointer_cast<LocalNetWork>(app->getNetWork()) : nullptr;
    if (!logic || !local) return;
    // The first player sends first: the local id is the counter, 1 in the first battle and 3 in
    // the second. Hot-seat mode stays off until both players are in.
    logic->setLocalPlayerId(s_hotSeatCounter);
    logic->setHotSeat(false);
    // The transport's own player holds the first id.
    if (s_hotSeatCounter != 1) local->getServerLogic()->playerEnter(ServerLogic::nextPID());
    selectRole(std::make_shared<Role>());
    createBattle(kDuelOpponent, kDuelMode);
    // Its RSP_PlayerEnter makes the second player the local one for its
    // two requests.
    local->getServerLogic()->playerEnter(ServerLogic::nextPID());
    selectRole(std::make_shared<Role>());
    send(REQ_RandomJoinBattle::create());
    // The second player's entry changed the local id, so it is set back to the first player, who
    // sends the start request.
    logic->setLocalPlayerId(s_hotSeatCounter);
    logic->setHotSeat(true);
    send(REQ_StartBattle::create());
    // Two players took part, so the next battle's first id is two higher.
    s_hotSeatCounter += 2;
}
