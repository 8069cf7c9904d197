/*
 * This fixture runs the battle screen inside a launched application and lets tests play the
 * server's part. makeBattle builds the client's battle, openScreen shows a screen over it, and
 * deliver feeds events straight to the application, after which settle steps frames until the
 * board's queue is empty. ServerRequests listens on the local server's event bus and keeps the
 * player's requests for later comparison. It is attached again after each frame, since the server
 * may only appear while frames are being stepped.
 */
#include "BattleScreenFixture.h"

#include <cmath>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "BoardViewStage.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ServerLogic.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {
// Only requests with these ids are recorded. Those without a branch of their own in onRequest are
// kept with just their id.
constexpr unsigned short kRequests[] = {
    REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId,     REQ_EnterBattleOk::s_eventId,
    REQ_SelectRole::s_eventId,   REQ_BBAnalysis::s_eventId,      REQ_BackControl::s_eventId,
    REQ_ChangeTurn::s_eventId,   REQ_SelectTargetOk::s_eventId,  REQ_UseSkill::s_eventId,
    REQ_CancleSkill::s_eventId,  EV_RequestBattleEnd::s_eventId,
};
constexpr int kPastTutorial = 91;
}  // namespace

// ---- Requests ----

void ServerRequests::attach(const std::shared_ptr<ServerLogic>& server) {
    // There may be no local server yet; a later frame tries again.
    if (!server) return;
    // A second installation on the same server would record each request twice. Weak pointers keep
    // the recorder from prolonging a server's life, and an expired one locks to null, which cannot
    // equal the server given here.
    for (const std::weak_ptr<ServerLogic>& known : m_attached) {
        if (known.lock() == server) return;
    }
    m_attached.push_back(server);
    for (unsigned short id : kRequests)
        server->installRemoteEventHandle(EventCallback(id, EventHandler(this, &ServerRequests::onRequest)));
}

// The player's: the computer opponent's own requests carry player id -1.
void ServerRequests::onRequest(GameEvent* event) {
    if (event->pid < 0) return;
    Seen seen;
    seen.id = event->getEventId();
    // The three numbers after the id depend on the request: target, type and side for a chosen
    // target, role and skill for a used or cancelled skill, side and round for a timeout. Places
    // without a value are set to 0.
    if (auto* choice = dynamic_cast<REQ_SelectTargetOk*>(event)) {
        seen = {seen.id, choice->target, choice->targetType, choice->side};
    } else if (auto* use = dynamic_cast<REQ_UseSkill*>(event)) {
        seen = {seen.id, use->roleId, use->skillId, 0};
    } else if (auto* cancel = dynamic_cast<REQ_CancleSkill*>(event)) {
        seen = {seen.id, cancel->roleId, cancel->skillId, 0};
    } else if (auto* timeout = dynamic_cast<REQ_ChangeTurn*>(event)) {
        seen = {seen.id, timeout->side, timeout->round, 0};
    } else if (auto* handOver = dynamic_cast<REQ_BackControl*>(event)) {
        seen = {seen.id, handOver->roleId, 0, 0};
    } else if (auto* move = dynamic_cast<REQ_BBAnalysis*>(event)) {
        seen = {seen.id, move->kind, 0, 0};
    }
    m_seen.push_back(seen);
}

size_t ServerRequests::count(unsigned short id) const {
    return of(id).size();
}

std::vector<ServerRequests::Seen> ServerRequests::of(unsigned short id) const {
    std::vector<Seen> found;
    for (const Seen& seen : m_seen) {
        if (seen.id == id) found.push_back(seen);
    }
    return found;
}

// ---- The fixture ----

BattleScreenFixture::BattleScreenFixture() {
    Tutorial::setTutorialStep(kPastTutorial, true);
    logic().setUserId("u1");
    m_requests.attach(server());
    // Sounds played before this point are counted as seen, so takeEffects leaves them out.
    m_effectsSeen = Audio::getInstance()->getPlayedEffects().size();
}

// The server's bus holds the request recorder: the application goes first.
BattleScreenFixture::~BattleScreenFixture() {
    // The director is shared, so a pause made by a test must not carry over into the next one.
    Director::getInstance()->resume();
    launched.shutDown();
}

std::shared_ptr<ServerLogic> BattleScreenFixture::server() const {
    GameApp* app = GameApp::App();
    // The result is null without an application or when its network is not the local one, and
    // attach accepts that.
    auto network = app ? std::dynamic_pointer_cast<LocalNetWork>(app->getNetWork()) : nullptr;
    return network ? network->getServerLogic() : nullptr;
}

void BattleScreenFixture::frames(int count) {
    // Stepping one frame at a time gives a server created in one frame its recorder before the
    // next frame runs.
    for (int i = 0; i < count; ++i) {
        LaunchedApp::frames(1);
        m_requests.attach(server());
    }
}

void BattleScreenFixture::seconds(float time) {
    // Rounding matters because a float product may land just below a whole number: 8.9999 would be
    // cut to 8 frames instead of 9.
    frames(static_cast<int>(std::lround(time * 60)));
}

int BattleScreenFixture::settle(int limit) {
    int count = 0;
    // The limit ends the loop when a record keeps waiting for a report that does not come. A
    // return value equal to the limit can therefore mean that the queue is still not empty.
    // Without a screen the result is 0.
    while (m_screen && !m_screen->getBoard()->getNventCache().empty() && count < limit) {
        frames(1);
        ++count;
    }
    return count;
}

void BattleScreenFixture::tap(Node* node) {
    const Size size = node->getContentSize();
    // The centre is converted from the node's own space, so its position, scale and parents are
    // taken into account.
    tapAt(node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
}

void BattleScreenFixture::tapAt(const Point& world) {
    TouchDispatcher::getInstance()->tap(world);
}

Point BattleScreenFixture::cellPoint(int x, int y) const {
    return BoardViewStage::windowPoint(x, y);
}

void BattleScreenFixture::makeBattle(int mySide) {
    // A screen that leaves clears the client's battle: the last one goes first.
    if (m_screen) {
        // The frame lets the old screen leave while the old battle is still set, so its clean-up
        // cannot wipe the new one made below.
        Director::getInstance()->replaceScene(Scene::create());
        frames(1);
        m_screen = nullptr;
    }
    const int pid = logic().getLocalPlayerId();
    auto fight = std::make_shared<Battle>(1, pid);
    auto opponent = std::make_shared<Role>();
    opponent->import(GameRes::resFindRoleData(kBossData));
    // Set after import so that the imported data cannot overwrite it.
    opponent->m_summonLevel = 1;
    opponent->recover(-1);
    auto player = std::make_shared<Role>();
    player->import(GameRes::resFindRoleData(kHeroData));
    player->recover(-1);
    player->m_pid = pid;
    // Sides are 1 and 2, so 3 - mySide is the other one: 1 gives 2, and 2 gives 1.
    fight->addRole(3 - mySide, opponent, false);
    fight->addRole(mySide, player, false);
    fight->m_currentSide = mySide;

    // The client's own role is a second object that shares the object id and side of the player in
    // the battle. Its battle pointer is raw and does not keep the battle alive; the shared pointer
    // passed to setBattle below does not depend on it.
    auto own = std::make_shared<Role>();
    own->import(GameRes::resFindRoleData(kHeroData));
    own->recover(-1);
    own->m_objectId = player->m_objectId;
    own->m_side = mySide;
    own->m_battle = fight.get();
    logic().setOwnRole(own);
    logic().setBattle(fight);
}

BattleScene* BattleScreenFixture::openScreen() {
    m_screen = BattleScene::Load();
    EXPECT_TRUE(m_screen);
    // A failed load is reported as a test failure and returns null, so the caller has to check
    // before using the screen.
    if (!m_screen) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(m_screen, 0, BattleScene::kSceneTag);
    // The screen gets its board before its scene runs, so the first frame already has stones to
    // work with.
    m_screen->OnEventS2CInit(std::make_shared<CBBInit>(BoardViewStage::fixtureBoard()));
    Director::getInstance()->replaceScene(scene);
    frames(1);
    return m_screen;
}

void BattleScreenFixture::deliver(const std::shared_ptr<GameEvent>& event) {
    // The event goes directly to the application without passing through the server. Only a raw
    // pointer is handed over, and the caller's shared pointer keeps the event alive during the
    // call.
    GameApp::App()->receiveServerEvent(event.get());
}

void BattleScreenFixture::playTurn(int roleId, int round) {
    auto turn = NTF_ChangeTurn::create();
    turn->roleId = roleId;
    turn->round = round;
    deliver(turn);
    settle();
}

std::shared_ptr<Creature> BattleScreenFixture::summon(int roleId, int slot, int objectId,
                                                      const std::string& name) {
    auto unit = std::make_shared<Creature>();
    unit->m_objectId = objectId;
    unit->m_name = name;
    unit->m_pic = "monster/lang";
    unit->m_hp = 100;
    unit->m_maxHpAdd = 100;
    auto notice = NTF_Sommon::create();
    notice->roleId = roleId;
    notice->slot = slot;
    notice->creature = unit;
    // The unit returned is the same object that the notice carried, so a test can keep using it
    // after the summon has been played.
    deliver(notice);
    settle();
    return unit;
}

std::shared_ptr<Battle> BattleScreenFixture::battle() const {
    // The logic is looked up on each call, and a missing one gives null. hero() and enemy() pass
    // that null on.
    return launched.logic() ? launched.logic()->getBattle() : nullptr;
}

std::shared_ptr<Role> BattleScreenFixture::hero() const {
    std::shared_ptr<Battle> fight = battle();
    return fight ? fight->findRole(kHeroId) : nullptr;
}

std::shared_ptr<Role> BattleScreenFixture::enemy() const {
    std::shared_ptr<Battle> fight = battle();
    return fight ? fight->findRole(kEnemyId) : nullptr;
}

const std::vector<std::string>& BattleScreenFixture::effects() const {
    return Audio::getInstance()->getPlayedEffects();
}

std::vector<std::string> BattleScreenFixture::takeEffects() {
    const std::vector<std::string>& played = effects();
    // Only the sounds added since the last call are copied. With 5 seen and 7 played the result
    // holds the last two, and a second call straight after returns an empty list. This relies on
    // the played list not getting shorter in between.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}
