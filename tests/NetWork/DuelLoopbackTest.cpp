// Real duels over loopback: a relay on its own thread on a free port of
// 127.0.0.1, and the two transports driven from the test thread. Every wait
// is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/ENetPeerAdapter.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayMessage.h"
#include "NetWork/RelayThread.h"
#include "Server/ServerLogic.h"
#include "platform/base/Log.h"

namespace {

using namespace std::chrono_literals;

// An upper limit, not a delay: pumpUntil returns as soon as its condition holds.
constexpr auto kWait = 5s;

class DuelLoopbackTest : public ::testing::Test {
protected:
    DuelLoopbackTest() {
        // Player ids come from a counter shared by the process. Starting it afresh gives the host
        // 1 and the joiner 2, which the tests rely on.
        ServerLogic::resetPID();
        hostClient->host = "127.0.0.1";
        joinClient->host = "127.0.0.1";
        host.setRelayPort(relay.port());
        joiner->setRelayPort(relay.port());
        // Four attempts 250 ms apart give up after about a second. Twelve attempts at 500 ms, the
        // transport's own setting, would take 6 s and outlast kWait.
        joiner->setConnectAttempts(4, 250);
    }
    ~DuelLoopbackTest() override {
        // Some tests have already destroyed the joiner.
        if (joiner) joiner->onExit();
        host.onExit();
        ServerLogic::resetPID();
    }

    // Ticks both transports until the condition holds or the wait runs out.
    template <class Condition>
    bool pumpUntil(Condition done, std::chrono::milliseconds limit = kWait) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition comes first, so one that already holds returns true without a tick, even
        // with no time left.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            host.tick(16);
            if (joiner) joiner->tick(16);
            // Gives the relay's thread time to work. The 16 handed to tick is a nominal frame and
            // does not match the real time passed.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Brings up a duel with both players entered. The host goes first, because a client that joins
    // a room without a host is told there is none. A failed ASSERT leaves this helper but not the
    // test.
    void startDuel() {
        ASSERT_TRUE(relay.started());
        ASSERT_EQ(host.serverInit(hostClient, "Velmora"), 0);
        ASSERT_EQ(joiner->clientInit(joinClient, "Velmora"), 0);
        ASSERT_TRUE(pumpUntil([&] { return joinClient->hasReceived(RSP_PlayerEnter::s_eventId); }));
    }

    static std::shared_ptr<GameEvent> useSkill(int skillId) {
        auto request = REQ_UseSkill::create();
        request->skillId = skillId;
        return request;
    }

    // Declared first and so destroyed last, after both transports that talk to it.
    RelayThread relay;
    std::shared_ptr<DuelClient> hostClient = std::make_shared<DuelClient>();
    std::shared_ptr<DuelClient> joinClient = std::make_shared<DuelClient>();
    P2PServer host;
    // Held by pointer so that a test can destroy the client in the middle of a duel.
    std::unique_ptr<P2PClient> joiner = std::make_unique<P2PClient>();
};

TEST_F(DuelLoopbackTest, ClientGetsTheHostAssignedPidAndItsQueueGoesOutInOrder) {
    // Installed before the host starts, so not even the first request can slip past the recorder.
    BusRecorder bus([&](const EventCallback& c) { host.getServerLogic()->installRemoteEventHandle(c); },
                    {REQ_UseSkill::s_eventId});
    // Sent before there is a connection or a player id; the transport keeps them until the host
    // has assigned one.
    for (int skill : {1, 2, 3}) joiner->sentToServer(useSkill(skill));
    ASSERT_EQ(host.serverInit(hostClient, "Velmora"), 0);
    EXPECT_EQ(host.getPlayers().size(), 1u) << "the host's player exists from the start";
    EXPECT_EQ(hostClient->getLocalPlayerId(), 1);

    ASSERT_EQ(joiner->clientInit(joinClient, "Velmora"), 0);
    ASSERT_TRUE(pumpUntil([&] { return bus.seen.size() == 3; }));
    // The host took id 1 in serverInit, so the joiner gets 2, and the requests queued earlier
    // arrive under that id.
    EXPECT_EQ(joinClient->getLocalPlayerId(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::static_pointer_cast<REQ_UseSkill>(bus.seen[i].event)->skillId, i + 1);
        EXPECT_EQ(bus.seen[i].pid, 2);
    }
}

TEST_F(DuelLoopbackTest, DuelHandshakeReachesPvPRoleJoinOnBothSides) {
    startDuel();
    auto hostRole = REQ_SelectRole::create();
    hostRole->role = std::make_shared<Role>();
    host.sentToServer(hostRole);
    auto joinRole = REQ_SelectRole::create();
    joinRole->role = std::make_shared<Role>();
    joiner->sentToServer(joinRole);

    // If the event has reached both sides during the first wait, the second returns without
    // ticking.
    ASSERT_TRUE(pumpUntil([&] { return hostClient->hasReceived(SEV_PvPRoleJoin::s_eventId); }));
    ASSERT_TRUE(pumpUntil([&] { return joinClient->hasReceived(SEV_PvPRoleJoin::s_eventId); }));
    EXPECT_NE(host.getServerLogic()->findPlayerRole(1), nullptr);
    EXPECT_NE(host.getServerLogic()->findPlayerRole(2), nullptr);
}

TEST_F(DuelLoopbackTest, ClientThatLeavesGivesTheHostControl2) {
    startDuel();
    // Leaves properly, with a message to the relay, unlike the killed client of the next test.
    joiner->onExit();
    joiner.reset();
    ASSERT_TRUE(pumpUntil([&] { return hostClient->enemyLost == 1; }));
    EXPECT_EQ(host.getPlayers().size(), 1u);
}

TEST_F(DuelLoopbackTest, KilledClientGivesTheHostControl2AfterTheRelaysTimeout) {
    startDuel();
    joiner.reset();  // gone without a word, as a dead process
    // With no leave message the relay must notice by its own timeout, which has to fall within
    // kWait.
    ASSERT_TRUE(pumpUntil([&] { return hostClient->enemyLost == 1; }));
    EXPECT_EQ(host.getPlayers().size(), 1u);
    EXPECT_TRUE(relay.logged("lost \"Velmora\""));
}

TEST_F(DuelLoopbackTest, ClientInARoomWithoutHostIsToldThereIsNone) {
    ASSERT_EQ(joiner->clientInit(joinClient, "Empty"), 0);
    // Reaching the relay is enough for a successful join; that the room has no host is learnt from
    // a later packet, during a tick.
    EXPECT_TRUE(joiner->isConnect());
    ASSERT_TRUE(pumpUntil([&] { return joinClient->hostMissing == 1; }));
}

TEST_F(DuelLoopbackTest, UnreachableRelayFailsTheJoinAndLeavesTheClientDisconnected) {
    // The port is known but nobody listens on it any more, so the join has to run out of attempts.
    relay.stop();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(joiner->clientInit(joinClient, "Velmora"), 1);
    EXPECT_FALSE(joiner->isConnect());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWait);
}

TEST_F(DuelLoopbackTest, RelayGoingAwayEndsTheDuelOnBothSides) {
    startDuel();
    relay.stop();
    // Both sides must report the loss, and exactly once, although ticks go on after the first
    // report.
    ASSERT_TRUE(pumpUntil([&] { return hostClient->relayLost == 1 && joinClient->relayLost == 1; }));
    EXPECT_FALSE(joiner->isConnect());
    // The opponent's player is removed while the host's own stays.
    EXPECT_EQ(host.getPlayers().size(), 1u);
}

TEST_F(DuelLoopbackTest, GarbageFromAThirdConnectionChangesNothing) {
    startDuel();
    // Starting the duel has already delivered events, so the check at the end is against these
    // counts and not against zero.
    size_t hostSeen = hostClient->received().size();
    size_t joinSeen = joinClient->received().size();

    // Talks to the relay directly, below the transports, so it can send bytes a P2PClient would
    // not. Its connection data is valid, which leaves its messages as the thing under test.
    ENetPeerAdapter intruder;
    ASSERT_TRUE(intruder.startup(1));
    ASSERT_TRUE(intruder.connect("127.0.0.1", relay.port(), 4, 250, RelayMessage::connectionData(false)));
    NetPacket accepted;
    ASSERT_TRUE(intruder.receive(accepted, 2000));
    ASSERT_EQ(accepted.id(), INetPeer::kConnectionAccepted);
    auto scene = REQ_SceneMove::create();
    // The last three are properly encoded and name the duel's own room, so the relay has to judge
    // them by their sender. The relay and leave messages go out before the join, from a connection
    // that is not in the room.
    const std::vector<std::vector<unsigned char>> garbage = {
        {0x90, 0x01, 0x02},
        {0x83, 0, 0, 0, 2, 0, 0, 0, 100, 0, 0, 0, 'V'},
        {0x83, 0, 0, 0},
        RelayMessage::encode(RelayMessage::kRelay, "Velmora", scene),
        RelayMessage::encode(RelayMessage::kLeave, "Velmora"),
        RelayMessage::encode(RelayMessage::kJoin, "Velmora"),
    };
    for (const auto& bytes : garbage) ASSERT_TRUE(intruder.send(bytes, accepted.address));
    // The relay works on another thread. Without this wait the counts could be compared before the
    // packets had arrived, and the test would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return relay.logged("refused"); }));

    // The duel still carries a request from the client afterwards.
    BusRecorder bus([&](const EventCallback& c) { host.getServerLogic()->installRemoteEventHandle(c); },
                    {REQ_UseSkill::s_eventId});
    joiner->sentToServer(useSkill(4));
    ASSERT_TRUE(pumpUntil([&] { return bus.seen.size() == 1; }));
    EXPECT_EQ(bus.seen[0].pid, 2);
    // The host and its opponent; the third connection has not become a player.
    EXPECT_EQ(host.getPlayers().size(), 2u);
    EXPECT_EQ(hostClient->received().size(), hostSeen);
    EXPECT_EQ(joinClient->received().size(), joinSeen);
    EXPECT_EQ(hostClient->enemyLost + joinClient->enemyLost + joinClient->hostMissing, 0);
    EXPECT_TRUE(relay.logged("dropped"));
}

TEST_F(DuelLoopbackTest, RelayRefusesAnotherProtocolVersion) {
    ENetPeerAdapter stranger;
    ASSERT_TRUE(stranger.startup(1));
    // Passes 5 where connectionData() belongs, so the connection itself is fine and the number
    // alone is wrong.
    ASSERT_TRUE(stranger.connect("127.0.0.1", relay.port(), 4, 250, 5));
    NetPacket packet;
    ASSERT_TRUE(stranger.receive(packet, 2000));
    ASSERT_EQ(packet.id(), INetPeer::kConnectionAccepted);
    // The refusal comes as a second packet: the connection is accepted first and closed once the
    // relay has looked at its data.
    ASSERT_TRUE(stranger.receive(packet, 2000));
    EXPECT_EQ(packet.id(), INetPeer::kConnectionLost);
    EXPECT_TRUE(relay.logged("protocol 5"));
}

}  // namespace
