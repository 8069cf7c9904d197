/*
 * Runs a P2PServer as the host of room "Velmora" with a scripted peer in place of the network.
 * Packets queued in script->incoming reach the server on serverInit or tick, what it sends to the
 * relay lands in script->sent, and what its own player is told lands in client->received(). A
 * connection-accepted packet has to be queued before serverInit, which otherwise reports failure.
 * The host's player gets id 1 and the opponent id 2, so the id counter is reset around each test.
 */
#include <gtest/gtest.h>

#include "Model/Events/Events.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayMessage.h"
#include "Server/ISubSystem.h"
#include "Server/ServerLogic.h"
#include "platform/base/Log.h"

namespace {

using Bytes = std::vector<unsigned char>;

class P2PServerTest : public ::testing::Test {
protected:
    // The factory reads script when the transport asks for a peer, so a test can still change the
    // script after construction.
    P2PServerTest() : transport([this] { return std::make_unique<ScriptedPeer>(script); }) {
        ServerLogic::resetPID();
        script->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
    }
    // Resetting again on the way out keeps ids used here from shifting those of tests that run
    // later in the same process.
    ~P2PServerTest() override { ServerLogic::resetPID(); }

    // Clears the join message and the host's own enter events, so a test counts just what happens
    // after hosting.
    void host() {
        ASSERT_EQ(transport.serverInit(client, "Velmora"), 0);
        script->sent.clear();
        client->received().clear();
    }

    // One packet, one tick: the server has handled the bytes by the time this returns.
    void arrive(Bytes bytes) {
        script->incoming.push_back(fromRelay(std::move(bytes)));
        transport.tick(16);
    }

    void opponentJoins() { arrive(RelayMessage::control(RelayMessage::kPlayerJoined)); }

    static Bytes useSkill(int pid, int skillId) {
        auto request = REQ_UseSkill::create();
        request->pid = pid;
        request->skillId = skillId;
        return RelayMessage::frame(request);
    }

    // Frames the host sent through the relay, decoded.
    std::vector<std::shared_ptr<GameEvent>> relayed() const {
        // The frame starts at frameOffset, after marker, command and room. A frame that doesn't
        // decode is kept as a null entry, so the size still equals the number of messages sent.
        std::vector<std::shared_ptr<GameEvent>> out;
        for (const auto& sent : script->sent) {
            RelayMessage::Parsed parsed;
            std::string error;
            EXPECT_TRUE(RelayMessage::parse(sent.data, parsed, error)) << error;
            EXPECT_EQ(parsed.room, "Velmora");
            out.push_back(RelayMessage::decodeEvent(sent.data.data() + parsed.frameOffset,
                                                    sent.data.size() - parsed.frameOffset, error));
        }
        return out;
    }

    // Declared before transport because members are built in this order and destroyed in reverse:
    // the script and client outlive the server that uses them.
    std::shared_ptr<PeerScript> script = std::make_shared<PeerScript>();
    std::shared_ptr<DuelClient> client = std::make_shared<DuelClient>();
    P2PServer transport;
};

TEST_F(P2PServerTest, HostingJoinsAsHostAndEntersItsOwnPlayerAtOnce) {
    ASSERT_EQ(transport.serverInit(client, "Velmora"), 0);

    EXPECT_EQ(script->data, RelayMessage::connectionData(true));
    EXPECT_EQ(script->port, 61111);
    // The join is the sole message sent. The host's own player enters in process, without a frame
    // through the relay.
    ASSERT_EQ(script->sent.size(), 1u);
    EXPECT_EQ(script->sent[0].data, RelayMessage::encode(RelayMessage::kJoin, "Velmora"));
    ASSERT_EQ(transport.getPlayers().size(), 1u);
    EXPECT_TRUE(transport.getPlayers().at(1).local);
    EXPECT_EQ(client->getLocalPlayerId(), 1);
    EXPECT_TRUE(transport.isConnect());

    EXPECT_EQ(transport.serverInit(client, "Velmora"), 0) << "already hosting";
    EXPECT_EQ(transport.getPlayers().size(), 1u);
}

TEST_F(P2PServerTest, UnreachableRelayIsReportedAndNobodyIsEntered) {
    // Removes the accept packet queued by the fixture, so the connection attempt gets no answer.
    script->incoming.clear();
    EXPECT_EQ(transport.serverInit(client, "Velmora"), 1);
    EXPECT_TRUE(script->destroyed);
    EXPECT_TRUE(transport.getPlayers().empty());
    EXPECT_TRUE(client->received().empty());
}

TEST_F(P2PServerTest, JoinAddsOneOpponentReachedThroughTheRelay) {
    host();
    opponentJoins();
    // A repeated join notice must change nothing: still two players, and still the two frames of
    // the first join.
    opponentJoins();

    ASSERT_EQ(transport.getPlayers().size(), 2u);
    const auto& opponent = transport.getPlayers().at(2);
    EXPECT_FALSE(opponent.local);
    EXPECT_EQ(opponent.address, ScriptedPeer::kRelay);
    auto sent = relayed();
    ASSERT_EQ(sent.size(), 2u) << "EV_PlayerEnter and RSP_PlayerEnter for the opponent only";
    EXPECT_EQ(sent[0]->getEventId(), EV_PlayerEnter::s_eventId);
    EXPECT_EQ(sent[1]->getEventId(), RSP_PlayerEnter::s_eventId);
    EXPECT_EQ(sent[1]->pid, 2);
    EXPECT_EQ(std::static_pointer_cast<RSP_PlayerEnter>(sent[1])->playerId, 2);
    // The host's player hears of the opponent once, through EV_PlayerEnter. RSP_PlayerEnter goes
    // to the newcomer alone.
    ASSERT_EQ(client->received().size(), 1u);
    EXPECT_EQ(client->received()[0].id(), EV_PlayerEnter::s_eventId);
}

TEST_F(P2PServerTest, FramesSpeakAsTheRecordedOpponentAndAreDroppedWithoutOne) {
    host();
    BusRecorder bus([&](const EventCallback& c) { transport.getServerLogic()->installRemoteEventHandle(c); },
                    {REQ_UseSkill::s_eventId});
    engine::LogCapture log;
    // The frame claims pid 2, but no such player has entered yet, so it must not reach the bus.
    arrive(useSkill(2, 10));
    EXPECT_TRUE(bus.seen.empty());
    EXPECT_TRUE(log.contains("no opponent"));

    opponentJoins();
    // The pid inside a frame is not believed: -1, the host's own 1 and the right 2 all come out as
    // 2, the player recorded for the relay connection.
    for (int claimed : {-1, 1, 2}) arrive(useSkill(claimed, 11));
    ASSERT_EQ(bus.seen.size(), 3u);
    for (const auto& d : bus.seen) EXPECT_EQ(d.pid, 2);
}

TEST_F(P2PServerTest, OpponentLeftIsToldBeforeItIsForgottenAndLaterMessagesAreDropped) {
    host();
    opponentJoins();
    size_t playersWhenTold = 0;
    // Samples the player count inside the callback. It sees 2, host and opponent, and the count
    // drops to 1 once the callback is over.
    client->onEnemyLost = [&] { playersWhenTold = transport.getPlayers().size(); };
    arrive(RelayMessage::control(RelayMessage::kPeerLeft));

    EXPECT_EQ(client->enemyLost, 1);
    EXPECT_EQ(playersWhenTold, 2u);
    EXPECT_EQ(transport.getPlayers().size(), 1u);
    script->sent.clear();
    // Player 2 is gone, so a message for it must end here and not go out to the relay.
    transport.getServerLogic()->send2Client(SEV_PvPRoleJoin::create(), 2);
    EXPECT_TRUE(script->sent.empty());
}

TEST_F(P2PServerTest, TickActsOnTheFirstByte) {
    struct Case {
        const char* name;
        Bytes packet;
        size_t players;
        int relayLost;
    };
    // players is the count left after the packet, relayLost how often the client was told. Losing
    // the relay removes the opponent (2 to 1); the other packets leave both players in place. The
    // garbage frame has the four header bytes of a scene move but lacks the pid that should
    // follow.
    const Case cases[] = {
        {"disconnection", {INetPeer::kDisconnection}, 1, 1},
        {"connection lost", {INetPeer::kConnectionLost}, 1, 1},
        {"direct incoming connection", {INetPeer::kNewIncomingConnection}, 2, 0},
        {"no host (not for a host)", RelayMessage::control(RelayMessage::kNoHost), 2, 0},
        {"truncated control", {0x83, 0}, 2, 0},
        {"garbage frame", {0xB4, 0x00, 0xB4, 0x00}, 2, 0},
    };
    for (const auto& c : cases) {
        auto peer = std::make_shared<PeerScript>();
        peer->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
        auto duel = std::make_shared<DuelClient>();
        P2PServer fresh([peer] { return std::make_unique<ScriptedPeer>(peer); });
        ASSERT_EQ(fresh.serverInit(duel, "Velmora"), 0);
        peer->incoming.push_back(fromRelay(RelayMessage::control(RelayMessage::kPlayerJoined)));
        // Both packets wait in the queue before the single tick, so that tick has to drain the
        // queue in order: first the join, then the case's packet.
        peer->incoming.push_back(fromRelay(c.packet));
        fresh.tick(16);

        EXPECT_EQ(fresh.getPlayers().size(), c.players) << c.name;
        EXPECT_EQ(duel->relayLost, c.relayLost) << c.name;
        // A lost relay is reported as relayLost and must not also count as the opponent leaving.
        EXPECT_EQ(duel->enemyLost, 0) << c.name;
    }
}

TEST_F(P2PServerTest, OwnRequestsAndMessagesStayInProcessAsCopies) {
    host();
    BusRecorder bus([&](const EventCallback& c) { transport.getServerLogic()->installRemoteEventHandle(c); },
                    {REQ_UseSkill::s_eventId});
    auto request = REQ_UseSkill::create();
    transport.sentToServer(request);
    ASSERT_EQ(bus.seen.size(), 1u);
    // A different address shows the server got its own copy, so later changes to the request by
    // the sender can't reach it.
    EXPECT_NE(bus.delivered[0], request.get());
    EXPECT_EQ(bus.seen[0].pid, 1) << "pid -1 is the server's computer player";

    auto message = NTF_ChangeTurn::create();
    transport.sentToClient(message, 1);
    // No player has id 9, so this message is dropped and the client ends up with one message, not
    // two.
    transport.sentToClient(message, 9);
    ASSERT_EQ(client->received().size(), 1u);
    EXPECT_NE(client->received()[0].event, message);
    EXPECT_TRUE(script->sent.empty());
}

TEST_F(P2PServerTest, TickTicksTheServerOnlyWhilePeerExists) {
    struct Ticked : ISubSystem {
        std::string getName() override { return "Ticked"; }
        void onInstall() override {}
        void tick(unsigned long) override { ++ticks; }
        int ticks = 0;
    };
    auto probe = std::make_shared<Ticked>();
    // The server logic exists before hosting, so the probe can be installed early and show that
    // tick(16) doesn't reach it yet.
    transport.getServerLogic()->installSubSystem(probe);
    transport.tick(16);
    EXPECT_EQ(probe->ticks, 0);
    host();
    transport.tick(16);
    EXPECT_EQ(probe->ticks, 1);
    transport.onExit();
    // A second exit must do nothing: the peer is shut down once and the probe's count stays at 1.
    transport.onExit();
    transport.tick(16);
    EXPECT_EQ(probe->ticks, 1);
    EXPECT_EQ(script->shutdowns, 1);
}

}  // namespace
