/*
 * Drives the joining side of a duel against a scripted peer, without a network. The transport gets
 * a factory for its peer; clientInit connects, waits for the relay's answer and sends the join,
 * and from then on tick takes packets from the script. Requests are held until the player's id
 * arrives in RSP_PlayerEnter, then go out in order under that id; while the relay is lost they
 * stay queued. Tests read what was sent from the script and what was reported from the DuelClient.
 */
#include <gtest/gtest.h>

#include "Model/Events/Events.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/P2PClient.h"
#include "NetWork/RelayMessage.h"
#include "platform/base/Log.h"

namespace {

using Bytes = std::vector<unsigned char>;

class P2PClientTest : public ::testing::Test {
protected:
    // The factory reads the script through this, so script is declared ahead of transport and
    // exists first.
    P2PClientTest() : transport([this] { return std::make_unique<ScriptedPeer>(script); }) {
        // Queued in advance because clientInit itself waits for the relay's answer; join() uses
        // this packet up.
        script->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
    }

    int join() { return transport.clientInit(client, "Velmora"); }

    // Delivers one packet and ticks once. Called after join(), when the accepting packet is gone,
    // so the tick meets the new one.
    void arrive(Bytes bytes) {
        script->incoming.push_back(fromRelay(std::move(bytes)));
        transport.tick(16);
    }

    static Bytes playerEnter(int pid) {
        auto answer = RSP_PlayerEnter::create();
        answer->playerId = pid;
        answer->pid = pid;
        return RelayMessage::frame(answer);
    }

    // The skill id serves as a marker by which the tests check the order of requests.
    static std::shared_ptr<GameEvent> useSkill(int skillId) {
        auto request = REQ_UseSkill::create();
        request->skillId = skillId;
        return request;
    }

    // Events the client sent through the relay, decoded.
    std::vector<std::shared_ptr<REQ_UseSkill>> relayedSkills() const {
        std::vector<std::shared_ptr<REQ_UseSkill>> out;
        for (const auto& sent : script->sent) {
            RelayMessage::Parsed parsed;
            std::string error;
            // Skips the join and leave messages, which also end up in the sent list but carry no
            // event.
            if (!RelayMessage::parse(sent.data, parsed, error) || parsed.command != RelayMessage::kRelay)
                continue;
            EXPECT_EQ(sent.address, ScriptedPeer::kRelay);
            // The event starts behind the relay's own header, at the offset that parse found.
            auto event = RelayMessage::decodeEvent(sent.data.data() + parsed.frameOffset,
                                                   sent.data.size() - parsed.frameOffset, error);
            if (auto skill = std::dynamic_pointer_cast<REQ_UseSkill>(event)) out.push_back(skill);
        }
        return out;
    }

    std::shared_ptr<PeerScript> script = std::make_shared<PeerScript>();
    std::shared_ptr<DuelClient> client = std::make_shared<DuelClient>();
    P2PClient transport;
};

TEST_F(P2PClientTest, JoinConnectsToTheRelayOfTheChosenServerAndSendsTheJoin) {
    EXPECT_FALSE(transport.isConnect());
    ASSERT_EQ(join(), 0);

    EXPECT_TRUE(transport.isConnect());
    EXPECT_EQ(transport.getNetWorkType(), 2);
    EXPECT_EQ(script->maxConnections, 32);
    EXPECT_EQ(script->timeoutMs, 15000);
    EXPECT_EQ(script->host, "relay.test");
    EXPECT_EQ(script->port, 61111);
    // Twelve attempts 500 ms apart: about 6 s of trying before the join gives up.
    EXPECT_EQ(script->attempts, 12);
    EXPECT_EQ(script->intervalMs, 500);
    EXPECT_EQ(script->data, RelayMessage::connectionData(false));
    // The recorded wait starts at -1, so this also fails if the transport never waited at all.
    EXPECT_GT(script->firstWaitMs, 0) << "the wait for the relay's answer is bounded";
    ASSERT_EQ(script->sent.size(), 1u);
    EXPECT_EQ(script->sent[0].data, RelayMessage::encode(RelayMessage::kJoin, "Velmora"));
    EXPECT_EQ(script->sent[0].address, ScriptedPeer::kRelay);
}

TEST_F(P2PClientTest, FailureToStartOrToReachTheRelayIsReportedAndLeavesItDisconnected) {
    struct Case {
        const char* name;
        std::function<void(PeerScript&)> script;
    };
    // Each case spoils one thing in a script that would otherwise succeed, so the failure can be
    // put down to that step.
    const Case cases[] = {
        {"peer does not start", [](PeerScript& s) { s.startupWorks = false; }},
        {"connect refused", [](PeerScript& s) { s.connectWorks = false; }},
        {"relay never answers", [](PeerScript& s) { s.incoming.clear(); }},
        {"attempts fail",
         [](PeerScript& s) { s.incoming = {fromRelay({INetPeer::kConnectionAttemptFailed})}; }},
    };
    for (const auto& c : cases) {
        // A script of its own for each case keeps the sent list and the destroyed mark of one from
        // showing in the next.
        auto failing = std::make_shared<PeerScript>();
        failing->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
        c.script(*failing);
        P2PClient lonely([failing] { return std::make_unique<ScriptedPeer>(failing); });

        EXPECT_EQ(lonely.clientInit(client, "Velmora"), 1) << c.name;
        EXPECT_FALSE(lonely.isConnect()) << c.name;
        EXPECT_TRUE(failing->destroyed) << c.name << ": no peer is kept";
        EXPECT_TRUE(failing->sent.empty()) << c.name << ": no join";
        // A request made after a failed join is kept in the queue, not dropped, and still does not
        // connect anything.
        lonely.sentToServer(useSkill(1));
        EXPECT_EQ(lonely.queuedRequests(), 1u) << c.name;
    }
}

TEST_F(P2PClientTest, StartFailureIsLogged) {
    engine::LogCapture log;
    script->startupWorks = false;
    join();
    EXPECT_TRUE(log.contains("Failed to start rakPeer! Quitting"));
}

TEST_F(P2PClientTest, QueuedRequestsGoOutInOrderStampedAfterPlayerEnter) {
    for (int skill : {1, 2, 3}) transport.sentToServer(useSkill(skill));
    ASSERT_EQ(join(), 0);
    // Joined but still without a player id, so nothing may go out yet.
    EXPECT_TRUE(relayedSkills().empty());

    // With id 7 arriving, skills 1, 2 and 3 leave in that order, all stamped 7, and the queue
    // drops to 0.
    arrive(playerEnter(7));
    auto sent = relayedSkills();
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]->skillId, i + 1);
        EXPECT_EQ(sent[i]->pid, 7);
    }
    EXPECT_EQ(transport.queuedRequests(), 0u);
    EXPECT_EQ(client->getLocalPlayerId(), 7);
    EXPECT_TRUE(client->hasReceived(RSP_PlayerEnter::s_eventId));
}

TEST_F(P2PClientTest, FlushThatFindsTheRelayGoneQueuesAgainInOrder) {
    for (int skill : {1, 2}) transport.sentToServer(useSkill(skill));
    ASSERT_EQ(join(), 0);
    arrive({INetPeer::kConnectionLost});
    // The id arrives while the relay is gone, which starts a flush that cannot send. Both requests
    // must be back in the queue, so the count is 2 and not 0.
    arrive(playerEnter(7));
    EXPECT_EQ(transport.queuedRequests(), 2u);
    arrive({INetPeer::kConnectionAccepted});
    // Connected again, the next player enter starts another flush, and this time both go out.
    arrive(playerEnter(7));
    EXPECT_EQ(relayedSkills().size(), 2u);
}

TEST_F(P2PClientTest, TickActsOnTheFirstByte) {
    struct Case {
        const char* name;
        Bytes packet;
        bool connected;
        int relayLost, enemyLost, hostMissing;
    };
    // After the packet come the expected connection state and the counts of relay lost, enemy lost
    // and host missing. Losing the relay ends the connection; a departed opponent or a missing
    // host is reported while the connection to the relay stays up.
    const Case cases[] = {
        {"disconnection", {INetPeer::kDisconnection}, false, 1, 0, 0},
        {"connection lost", {INetPeer::kConnectionLost}, false, 1, 0, 0},
        {"new incoming connection", {INetPeer::kNewIncomingConnection}, true, 0, 0, 0},
        {"opponent left", RelayMessage::control(RelayMessage::kPeerLeft), true, 0, 1, 0},
        {"no host", RelayMessage::control(RelayMessage::kNoHost), true, 0, 0, 1},
        {"player joined", RelayMessage::control(RelayMessage::kPlayerJoined), true, 0, 0, 0},
        {"truncated control", {0x83, 0, 0}, true, 0, 0, 0},
        {"garbage frame", {0xB4, 0x00, 0x01}, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto peer = std::make_shared<PeerScript>();
        peer->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
        auto duel = std::make_shared<DuelClient>();
        P2PClient fresh([peer] { return std::make_unique<ScriptedPeer>(peer); });
        // Takes the accepting packet off the script, so the tick below finds the case's packet and
        // not that one.
        ASSERT_EQ(fresh.clientInit(duel, "Velmora"), 0);
        peer->incoming.push_back(fromRelay(c.packet));
        fresh.tick(16);

        EXPECT_EQ(fresh.isConnect(), c.connected) << c.name;
        EXPECT_EQ(duel->relayLost, c.relayLost) << c.name;
        EXPECT_EQ(duel->enemyLost, c.enemyLost) << c.name;
        EXPECT_EQ(duel->hostMissing, c.hostMissing) << c.name;
        // None of these packets may reach the client as a game event, not even the ones it is told
        // about through a callback.
        EXPECT_TRUE(duel->received().empty()) << c.name;
    }
}

TEST_F(P2PClientTest, AcceptedConnectionReconnectsAndFramesReachTheClient) {
    ASSERT_EQ(join(), 0);
    arrive({INetPeer::kDisconnection});
    // An accepting packet seen during a tick is enough to reconnect; clientInit is not called
    // again.
    arrive({INetPeer::kConnectionAccepted});
    EXPECT_TRUE(transport.isConnect());

    auto turn = NTF_ChangeTurn::create();
    turn->roleId = 5;
    arrive(RelayMessage::frame(turn));
    ASSERT_EQ(client->received().size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<NTF_ChangeTurn>(client->received()[0].event)->roleId, 5);
}

TEST_F(P2PClientTest, UndecodableFrameIsLoggedAndDropped) {
    ASSERT_EQ(join(), 0);
    engine::LogCapture log;
    // Drops the packet but not the connection's client: it is logged, and no half-read event is
    // passed on.
    arrive({0xB4, 0x00, 0xB4});
    EXPECT_TRUE(log.contains("dropped a packet"));
    EXPECT_TRUE(client->received().empty());
}

TEST_F(P2PClientTest, ExitLeavesTheRoomOnceAndSilencesTheTransport) {
    ASSERT_EQ(join(), 0);
    transport.onExit();
    // The second call must find nothing to do: one leave message and one shutdown in all.
    transport.onExit();

    EXPECT_TRUE(script->destroyed);
    EXPECT_EQ(script->shutdowns, 1);
    // The join and the leave.
    ASSERT_EQ(script->sent.size(), 2u);
    EXPECT_EQ(script->sent[1].data, RelayMessage::encode(RelayMessage::kLeave, "Velmora"));
    // The peer is destroyed by now, so neither a tick nor a request may touch it, and the sent
    // count stays at 2.
    transport.tick(16);
    transport.sentToServer(useSkill(1));
    EXPECT_EQ(script->sent.size(), 2u);
}

}  // namespace
