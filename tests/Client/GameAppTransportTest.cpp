/*
 * Checks how GameApp changes its transport and how events pass through it. A local transport waits
 * as pending until a tick makes it current, while the duel host and client replace the current one
 * at once. Events go out through sentToServer, come back during a frame, and are watched with a
 * RemoteBusRecorder, whose callback also lets a test act in the middle of a delivery. The fixture
 * runs one frame first, because nothing is sent before a transport is current.
 */
#include <gtest/gtest.h>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/LaunchedApp.h"
#include "Client/RemoteBusRecorder.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "Server/BattleSvr.h"

namespace {

class GameAppTransport : public ::testing::Test {
protected:
    // Members are constructed before the constructor body runs, so the launch is complete here
    // although it is declared last. After this frame each test starts with the local transport
    // current.
    GameAppTransport() { LaunchedApp::frames(1); }

    GameApp* app() { return launched.app(); }
    std::shared_ptr<ClientLogic> logic() { return launched.logic(); }
    // Null when the current transport is of another kind, so it also serves as a check of the
    // kind.
    std::shared_ptr<LocalNetWork> local() {
        return std::dynamic_pointer_cast<LocalNetWork>(app()->getNetWork());
    }

    // The opening battle, entered: the server then sends every later notice.
    std::shared_ptr<Battle> enterOpeningBattle() {
        logic()->runOpeningBattle();
        app()->sentToServer(REQ_EnterBattleOk::create());
        return logic()->getBattle();
    }

    LaunchedApp launched;
};

TEST_F(GameAppTransport, TwoLocalSwitchesBeforeATickMakeOnlyTheSecondCurrent) {
    auto before = app()->getNetWork();
    app()->useLocalNetWork();
    auto first = app()->getPendingNetWork();
    app()->useLocalNetWork();
    auto second = app()->getPendingNetWork();
    // Both pointers are still held here, so the second transport cannot reuse the address of the
    // first, and unequal pointers prove that a new one was made.
    ASSERT_NE(first, second);
    EXPECT_EQ(app()->getNetWork(), before) << "the closed transport stays current until the tick";

    LaunchedApp::frames(1);

    EXPECT_EQ(app()->getNetWork(), second);
    EXPECT_FALSE(app()->getPendingNetWork());
    EXPECT_EQ(logic()->getLocalPlayerId(), local()->getLocalPID());
}

TEST_F(GameAppTransport, DuelTransportsBecomeCurrentAtOnce) {
    const struct {
        const char* name;
        // A pointer to member lets one loop call both switches, which share the same signature.
        void (GameApp::*use)(std::string);
        bool host;
    } cases[] = {{"host", &GameApp::useP2PServer, true}, {"client", &GameApp::useP2PClient, false}};
    for (const auto& c : cases) {
        // Set again for each row, so that the false expected of the client can only come from the
        // switch to it.
        logic()->setPlayerEntered(true);
        (app()->*c.use)("room-1");
        if (c.host) {
            EXPECT_TRUE(std::dynamic_pointer_cast<P2PServer>(app()->getNetWork())) << c.name;
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<P2PClient>(app()->getNetWork())) << c.name;
            EXPECT_FALSE(logic()->isPlayerEntered())
                << "the joining device waits for the host's player enter";
        }
        EXPECT_FALSE(app()->getPendingNetWork()) << c.name;
    }
}

// A switch that takes effect at once must also discard the pending local transport. If it stayed,
// the next tick would put it in the host's place.
TEST_F(GameAppTransport, TheLatestChoiceWinsOverALocalTransportStillPending) {
    app()->useLocalNetWork();
    app()->useP2PServer("room-1");
    auto host = app()->getNetWork();

    LaunchedApp::frames(1);

    EXPECT_EQ(app()->getNetWork(), host);
    EXPECT_TRUE(std::dynamic_pointer_cast<P2PServer>(host));
}

TEST_F(GameAppTransport, ClosingATransportTwiceIsHarmless) {
    app()->useP2PServer("room-1");
    app()->useLocalNetWork();
    LaunchedApp::frames(1);
    app()->useLocalNetWork();
    // This comes while the transport from the line above is still pending and the current one has
    // already been closed by that same call.
    app()->useLocalNetWork();
    LaunchedApp::frames(1);

    EXPECT_TRUE(local());
}

// Everything here happens in one frame: the transport delivers the battle end, the recorder's
// callback asks for the opening battle, and the logic then starts it. With the two steps the other
// way round, the request would wait for the next frame and getBattle would not yet give a new
// battle.
TEST_F(GameAppTransport, WhatTheTransportDeliversInAFrameIsHandledBeforeTheClientLogicsDuties) {
    std::shared_ptr<Battle> first = enterOpeningBattle();
    ASSERT_TRUE(first);
    // A screen that asks for the opening battle when the last one ends.
    RemoteBusRecorder screen({NTF_BattleEnd::s_eventId}, [&](GameEvent*) { logic()->openingBattle(); });
    auto surrender = EV_RequestBattleEnd::create();
    app()->sentToServer(surrender);

    LaunchedApp::frames(1);

    EXPECT_EQ(screen.count(NTF_BattleEnd::s_eventId), 1u);
    ASSERT_TRUE(logic()->getBattle());
    // The first battle is still held by the test, so a different pointer really means a different
    // battle.
    EXPECT_NE(logic()->getBattle(), first) << "the new battle began within the same frame";
}

TEST_F(GameAppTransport, ASwitchInsideTheTransportsTickKeepsThatTransportUntilItsTickReturns) {
    enterOpeningBattle();
    // The callback runs while the local transport is still inside its own tick. The switch
    // replaces it as the current one, so something else must hold it until that tick returns.
    RemoteBusRecorder screen({NTF_BattleEnd::s_eventId}, [&](GameEvent*) { app()->useP2PServer("room-1"); });
    app()->sentToServer(EV_RequestBattleEnd::create());

    LaunchedApp::frames(1);

    EXPECT_EQ(screen.count(NTF_BattleEnd::s_eventId), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<P2PServer>(app()->getNetWork()));
}

// With hot seat on, an event passes only if its pid is the local player's, so me + 1 is held back.
// With hot seat off the pid does not matter.
TEST_F(GameAppTransport, HotSeatDeliversOnlyTheLocalPlayersEvents) {
    RemoteBusRecorder screen({NTF_ChangeTurn::s_eventId});
    int me = logic()->getLocalPlayerId();
    const struct {
        bool hotSeat;
        int pid;
        bool delivered;
    } cases[] = {{true, me, true}, {true, me + 1, false}, {false, me + 1, true}, {false, me, true}};
    for (const auto& c : cases) {
        logic()->setHotSeat(c.hotSeat);
        // The recorder keeps what it saw in earlier rows, so each row counts only the growth.
        size_t before = screen.seen.size();
        auto notice = NTF_ChangeTurn::create();
        notice->pid = c.pid;
        app()->receiveServerEvent(notice.get());
        EXPECT_EQ(screen.seen.size() - before, c.delivered ? 1u : 0u)
            << "hot seat " << c.hotSeat << ", pid " << c.pid;
    }
}

// Uses no fixture, since the fixture would already have run the first frame.
TEST(GameAppTransportBeforeTick, EventsSentBeforeTheFirstTickAreDropped) {
    LaunchedApp fresh;
    auto select = REQ_SelectRole::create();
    fresh.app()->sentToServer(select);
    EXPECT_EQ(select->pid, -1) << "not stamped: there is no transport yet";
}

TEST_F(GameAppTransport, TheOpeningBattleAskedForInATickStartsInTheNext) {
    RemoteBusRecorder screen({NTF_BattleBegin::s_eventId, RSP_RoleReady::s_eventId});
    logic()->openingBattle();
    // The call only leaves a request, and the battle begins in the next tick. That keeps a caller
    // that is itself inside an event delivery from starting a battle there.
    EXPECT_TRUE(screen.seen.empty()) << "not re-entrantly";

    LaunchedApp::frames(1);

    EXPECT_EQ(screen.count(NTF_BattleBegin::s_eventId), 1u);
    std::shared_ptr<Role> hero = logic()->getOwnRole();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->m_creatureId, 11);
    EXPECT_EQ(hero->m_level, 50);
    EXPECT_EQ(hero->m_summonLevel, 51);
    EXPECT_TRUE(logic()->isOpeningBattleRunning());
    ASSERT_TRUE(logic()->getBattle());
    std::shared_ptr<Role> current = logic()->getCurrentRole();
    ASSERT_TRUE(current);
    // The two roles are fetched in different ways and are compared by battle id and side. The ids
    // agree only after the ready answer has been handled.
    EXPECT_EQ(current->m_objectId, hero->m_objectId) << "RSP_RoleReady gave the own role its battle id";
    EXPECT_EQ(current->m_side, hero->m_side);
    EXPECT_EQ(hero->m_side, 1);
    EXPECT_TRUE(logic()->getBattleStartBoard());

    // A second frame shows that the request was used up by the first, as a request left standing
    // would begin the battle again.
    LaunchedApp::frames(1);
    EXPECT_EQ(screen.count(NTF_BattleBegin::s_eventId), 1u) << "once";
}

}  // namespace
