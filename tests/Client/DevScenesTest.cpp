// The developer scenes in the launched application: the menu's entries
// tapped, the embedded server behind the in-process transport, duels
// through a real relay on 127.0.0.1 with the other device played by the
// test, and the layout harness.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/GameScene.h"
#include "Client/MapScene.h"
#include "Client/RemoteBusRecorder.h"
#include "Client/WebClientTest.h"
#include "Client/testScene.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/LocalNetWork.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayThread.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"
#include "platform/director/Director.h"
#include "platform/menus/MenuItemLabel.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 5s;

class DevScenesTest : public WebClientTest {
protected:
    // The order matters. The counters are reset before the menu exists, so its transport hands out
    // player id 1; the frame then makes the new scene the running one; the recorder comes last,
    // when there is a server to attach to.
    DevScenesTest() {
        GameScene::resetHotSeatCounter();
        // The menu's own in-process server hands out the first ids.
        ServerLogic::resetPID();
        m_menu = GameScene::node();
        Director::getInstance()->replaceScene(screenSceneOf(m_menu));
        frames(1);
        recordServer();
    }
    // The counter is static and would carry its value into the next test.
    ~DevScenesTest() override { GameScene::resetHotSeatCounter(); }

    static Scene* screenSceneOf(Node* layer) {
        Scene* scene = Scene::create();
        scene->addChild(layer);
        return scene;
    }
    // The requests the current transport's server receives (once: the
    // recorder stays on the server's bus).
    void recordServer() {
        // Works for either transport that owns a server, in-process or hosting. With any other
        // transport the pointer stays null and the assertion reports it.
        std::shared_ptr<ServerLogic> server;
        if (auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork()))
            server = local->getServerLogic();
        if (auto host = std::dynamic_pointer_cast<P2PServer>(launched.app()->getNetWork()))
            server = host->getServerLogic();
        ASSERT_TRUE(server);
        // The list type is spelled out because make_unique cannot deduce a braced list. A new
        // recorder replaces the old one, so its record starts empty.
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { server->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId, REQ_RandomJoinBattle::s_eventId,
                                                  REQ_EnterScene::s_eventId, REQ_SceneMove::s_eventId});
    }
    // Taps the menu entry of that label.
    void choose(const std::string& label) {
        // Goes through a real touch instead of calling the entry's action, so the entry's position
        // and the touch dispatch are tested too. The first entry with the label wins.
        for (Node* child : m_menu->getMenu()->getChildren()) {
            auto* item = dynamic_cast<MenuItemLabel*>(child);
            auto* text = item ? dynamic_cast<LabelTTF*>(item->getLabel()) : nullptr;
            if (!text || text->getString() != label) continue;
            // An item's position is relative to its parent, while the dispatcher takes world
            // coordinates.
            Point at = item->getParent()->convertToWorldSpace(item->getPosition());
            TouchDispatcher::getInstance()->tap(at);
            return;
        }
        // Records the failure without ending the test; the checks after it then fail on the
        // missing requests.
        ADD_FAILURE() << "no entry " << label;
    }
    std::vector<unsigned short> requestIds() const { return idsOf(m_requests->seen); }
    std::vector<int> requestPids() const {
        std::vector<int> pids;
        // Same order as requestIds, so the two lists can be read side by side.
        for (const auto& seen : m_requests->seen) pids.push_back(seen.pid);
        return pids;
    }
    size_t count(unsigned short id) const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (unsigned short seen : requestIds()) n += seen == id;
        return n;
    }

    GameScene* m_menu = nullptr;
    std::unique_ptr<BusRecorder> m_requests;
};

TEST_F(DevScenesTest, TheMenuListsItsEntriesAndSelectsTheInProcessTransport) {
    std::vector<std::string> labels;
    for (Node* child : m_menu->getMenu()->getChildren()) {
        auto* item = dynamic_cast<MenuItemLabel*>(child);
        ASSERT_TRUE(item);
        labels.push_back(static_cast<LabelTTF*>(item->getLabel())->getString());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Login", "Scene Test", "New Game", "Exit", "Host", "Join",
                                                "Battle", "Hot seat"}));
    // Player id 1 follows from the id reset in the fixture's constructor.
    EXPECT_EQ(launched.logic()->getLocalPlayerId(), 1) << "the menu's own transport";
}

TEST_F(DevScenesTest, NewGameAndTenTapsOnTheWalkMapStartTenBattlesAgainstMonster101) {
    choose("New Game");
    EXPECT_EQ(requestIds(),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_EnterScene::s_eventId}));
    // Index 1 is the scene request, as the id list just checked shows.
    auto enter = std::static_pointer_cast<REQ_EnterScene>(m_requests->seen[1].event);
    EXPECT_EQ(enter->sceneId, 1);
    EXPECT_EQ(enter->param, 0);
    // The walk map answers at once; its scene fades in over 1.2 s.
    frames(1 + 72 + 1);
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running && running->getChildrenCount() > 0);
    ASSERT_TRUE(dynamic_cast<MapScene*>(running->getChildren().front()));

    // A second recorder on the same server. It starts empty and takes battle creations alone, so
    // its size is the number of battles without any filtering.
    BusRecorder creates(
        [&](const EventCallback& c) {
            std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork())
                ->getServerLogic()
                ->installRemoteEventHandle(c);
        },
        {REQ_CreateBattle::s_eventId});
    // Every tap in one frame: the first battle's loading screen replaces
    // the map only at the next.
    for (int tap = 1; tap <= 11; ++tap) TouchDispatcher::getInstance()->tap(Point(480, 320));
    EXPECT_EQ(count(REQ_SceneMove::s_eventId), 11u);
    ASSERT_EQ(creates.seen.size(), 10u) << "the eleventh step is past the last monster";
    for (const auto& create : creates.seen)
        EXPECT_EQ(std::static_pointer_cast<REQ_CreateBattle>(create.event)->npcRoleId, 101);
}

// The transport is the in-process one in both cases, which is why the recorder sees the requests
// of both. What changes is the flag in the client logic, and that alone decides between the full
// sequence and the bare start.
TEST_F(DevScenesTest, BattleWithoutTheInProcessFlagSendsOnlyTheStart) {
    const struct {
        bool inProcess;
        std::vector<unsigned short> sent;
    } cases[] = {
        {true, {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId}},
        {false, {REQ_StartBattle::s_eventId}},
    };
    for (const auto& c : cases) {
        // Drops the requests of the previous case, so the id list holds just what this tap sent.
        m_requests->seen.clear();
        launched.logic()->setInProcess(c.inProcess);
        choose("Battle");
        EXPECT_EQ(requestIds(), c.sent) << "in-process " << c.inProcess;
        if (c.inProcess) {
            auto create = std::static_pointer_cast<REQ_CreateBattle>(m_requests->seen[1].event);
            EXPECT_EQ(create->npcRoleId, 101);
            EXPECT_EQ(create->mode, 0);
        }
    }
}

TEST_F(DevScenesTest, HotSeatSeatsTwoPlayersOfOneDeviceAndCountsOnByTwo) {
    // Listens on the client's side, unlike m_requests, which sits on the server's. The difference
    // shows how many of the server's messages are passed on to the client.
    RemoteBusRecorder begins({NTF_BattleBegin::s_eventId});
    choose("Hot seat");
    const std::vector<unsigned short> battle{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                             REQ_SelectRole::s_eventId, REQ_RandomJoinBattle::s_eventId,
                                             REQ_StartBattle::s_eventId};
    EXPECT_EQ(requestIds(), battle);
    // Read together with the ids: player 1 selects a role and creates the battle, player 2 selects
    // a role and joins it, then player 1 starts it.
    EXPECT_EQ(requestPids(), (std::vector<int>{1, 1, 2, 2, 1}));
    auto create = std::static_pointer_cast<REQ_CreateBattle>(m_requests->seen[1].event);
    EXPECT_EQ(create->npcRoleId, 1);
    // Mode 1 here, where the battle against the monster is created with mode 0.
    EXPECT_EQ(create->mode, 1);
    EXPECT_TRUE(launched.logic()->isHotSeat());
    EXPECT_EQ(launched.logic()->getLocalPlayerId(), 1);
    EXPECT_EQ(begins.count(NTF_BattleBegin::s_eventId), 1u) << "only the first player's copy is delivered";
    // The counter holds the first id of the next pair: it starts at 1, this battle takes 1 and 2,
    // and the next takes 3 and 4 and leaves 5.
    EXPECT_EQ(GameScene::getHotSeatCounter(), 3);

    // The second round runs in the same application, without resetting the counter, to show that
    // the pair of ids moves on by two.
    m_requests->seen.clear();
    choose("Hot seat");
    EXPECT_EQ(requestIds(), battle);
    EXPECT_EQ(requestPids(), (std::vector<int>{3, 3, 4, 4, 3}));
    EXPECT_EQ(GameScene::getHotSeatCounter(), 5);
}

// The menu's duels through a relay of the test's own.
class DevDuelTest : public DevScenesTest {
protected:
    // The server address and relay options are static and are read when a transport is made, so
    // they have to be set before a test chooses Host or Join. Four attempts 250 ms apart stay well
    // within the 5 s of kWait.
    DevDuelTest() {
        ClientLogic::s_myPVPServer = "127.0.0.1";
        GameApp::RelayOptions options;
        options.port = relay.port();
        options.connectAttempts = 4;
        options.connectIntervalMs = 250;
        GameApp::setRelayOptions(options);
        other->host = "127.0.0.1";
    }
    // The other device's transports leave the room while the relay is still running, since this
    // body runs before the members are destroyed.
    ~DevDuelTest() override {
        if (otherHost) otherHost->onExit();
        if (otherJoiner) otherJoiner->onExit();
    }
    // Drives both devices until the condition holds, or returns false after kWait. The condition
    // is tested first, so one that already holds costs no frame.
    template <class Condition>
    bool pumpUntil(Condition done) {
        auto deadline = std::chrono::steady_clock::now() + kWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            // The application's frames tick its own transport but not the other device's, which
            // needs its ticks by hand; 16 ms is about one frame.
            if (otherHost) otherHost->tick(16);
            if (otherJoiner) otherJoiner->tick(16);
            // Gives the relay's thread time to pass messages on and keeps the loop from spinning.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Declared first and so destroyed last, after the transports that connect to it.
    RelayThread relay;
    std::shared_ptr<DuelClient> other = std::make_shared<DuelClient>();
    std::unique_ptr<P2PServer> otherHost;
    std::unique_ptr<P2PClient> otherJoiner;
};

TEST_F(DevDuelTest, HostEntersTheRelayAndSendsTheHostsRequests) {
    // Cleared by hand, so that finding it set afterwards proves that this host's own server let
    // the player in.
    launched.logic()->setPlayerEntered(false);
    choose("Host");
    EXPECT_FALSE(launched.logic()->isInProcess());
    auto host = std::dynamic_pointer_cast<P2PServer>(launched.app()->getNetWork());
    ASSERT_TRUE(host);
    EXPECT_TRUE(launched.logic()->isPlayerEntered()) << "RSP_PlayerEnter of the host's own server";
    std::shared_ptr<Role> hero = launched.logic()->getOwnRole();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->m_type, 1);
    EXPECT_EQ(hero->m_pic, "monster/datianshi");
    // Looks the role up on the server, since the client's own hero does not show that the request
    // arrived.
    std::shared_ptr<Role> seated =
        host->getServerLogic()->findPlayerRole(launched.logic()->getLocalPlayerId());
    ASSERT_TRUE(seated) << "REQ_SelectRole reached the host's server";

    // The joiner connects after the host has entered. Its RSP_PlayerEnter can come only through
    // the relay, which proves that the host is really in the room.
    otherJoiner = std::make_unique<P2PClient>();
    otherJoiner->setRelayPort(relay.port());
    otherJoiner->setConnectAttempts(4, 250);
    ASSERT_EQ(otherJoiner->clientInit(other, GameScene::kRoom), 0);
    ASSERT_TRUE(pumpUntil([&] { return other->hasReceived(RSP_PlayerEnter::s_eventId); }));
}

TEST_F(DevDuelTest, JoinWaitsFrameByFrameForTheHostThenSendsTheGuestsRequests) {
    // Here the test is the hosting side and the application joins, so the host has to be in the
    // room before the menu entry is tapped.
    otherHost = std::make_unique<P2PServer>();
    otherHost->setRelayPort(relay.port());
    ASSERT_EQ(otherHost->serverInit(other, GameScene::kRoom), 0);
    // Attached before the tap; the fixture's recorder sits on the menu's own server and would not
    // see what reaches this host.
    BusRecorder requests(
        [&](const EventCallback& c) { otherHost->getServerLogic()->installRemoteEventHandle(c); },
        {REQ_SelectRole::s_eventId, REQ_RandomJoinBattle::s_eventId});

    choose("Join");
    // The join does not finish within the tap. The menu stays in this state while frames pass, and
    // leaves it once the host has answered.
    EXPECT_TRUE(m_menu->isJoining());
    ASSERT_TRUE(pumpUntil([&] { return requests.seen.size() == 2; }));
    EXPECT_TRUE(launched.logic()->isPlayerEntered());
    EXPECT_EQ(idsOf(requests.seen),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_RandomJoinBattle::s_eventId}));
    auto guest = std::static_pointer_cast<REQ_SelectRole>(requests.seen[0].event)->role;
    // The guest plays type 2 with its own picture, where the host plays type 1, so the two sides
    // can be told apart.
    EXPECT_EQ(guest->m_type, 2);
    EXPECT_EQ(guest->m_pic, "monster/meimo");
    EXPECT_FALSE(m_menu->isJoining());
}

TEST_F(DevDuelTest, JoinWithNoRelayGivesUpAtFrame900AndPlaysLocallyAgain) {
    // With the relay stopped before the tap, no attempt can succeed and the frame limit has to end
    // the wait.
    relay.stop();
    choose("Join");
    ASSERT_TRUE(m_menu->isJoining());
    // Stops one frame short of the limit to show that the menu is still waiting, without a
    // message; the single frame below then crosses it.
    frames(GameScene::kJoinGiveUpFrames - 1);
    EXPECT_TRUE(m_menu->isJoining());
    EXPECT_TRUE(boxTexts().empty());
    frames(1);
    EXPECT_FALSE(m_menu->isJoining());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{GameRes::resGetUIMessage("PvPError1", true)});
    // Giving up asks for the in-process transport but does not swap it at once. The failed one
    // stays current until the application's next tick.
    EXPECT_TRUE(std::dynamic_pointer_cast<P2PClient>(launched.app()->getNetWork())) << "until the next tick";
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork()));
    EXPECT_TRUE(launched.logic()->isInProcess());
}

// Needs no menu or recorder, so it launches its own application instead of using the fixture.
TEST(TestSceneHarness, OpenTestPushesTheLayoutTitledWithItsFileAndTurnsItsBurst) {
    LaunchedApp launched;
    LaunchedApp::frames(1);
    Scene* before = Director::getInstance()->getRunningScene();
    testScene::openTest("testScene", nullptr, nullptr);
    // Thirty frames are half a second at 60 a second, with one more on either side, so the pushed
    // scene is the running one when it is checked.
    LaunchedApp::frames(1 + 30 + 1);
    // Two scenes on the stack: the earlier one is kept below and not replaced.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "pushed";
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_NE(running, before);
    ASSERT_TRUE(running->getChildrenCount() > 0);
    auto* header = dynamic_cast<testScene*>(running->getChildren().front());
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->getTitleLabel());
    EXPECT_EQ(header->getTitleLabel()->getString(), "testScene");
    ASSERT_TRUE(header->getBurstSprite());
    // The burst has been turning since the scene opened, so the angles are measured from here and
    // not from zero.
    float start = header->getBurstSprite()->getRotation();
    LaunchedApp::frames(600);
    // 600 frames are 10 s; half a turn in that time is 18 degrees a second, or 0.3 a frame. The
    // second check allows more error because the rounding of 1200 steps adds up.
    EXPECT_NEAR(header->getBurstSprite()->getRotation() - start, 180, 0.01) << "half a turn in 10 s";
    LaunchedApp::frames(600);
    EXPECT_NEAR(header->getBurstSprite()->getRotation() - start, 360, 0.05) << "a whole turn in 20 s";
}

}  // namespace
