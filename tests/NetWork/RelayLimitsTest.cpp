// The relay's bounds over loopback, each at and just past its limit, with
// bare ENet connections playing the devices (and the devices gone bad).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Model/Events/Events.h"
#include "NetWork/ENetPeerAdapter.h"
#include "NetWork/RawRelayClient.h"
#include "NetWork/RelayMessage.h"
#include "NetWork/RelayThread.h"

namespace {

using Bytes = RawRelayClient::Bytes;

// These are the values of connectionData(true) and connectionData(false): both carry 6 in the low
// byte, and the host adds 0x100.
constexpr unsigned int kHost = 0x106;
constexpr unsigned int kClient = 0x006;

Bytes joinMessage(const std::string& room) {
    return RelayMessage::encode(RelayMessage::kJoin, room);
}

// A relay message of exactly `size` bytes carrying a REQ_SceneMove frame
// padded with filler.
Bytes relayMessageOf(const std::string& room, size_t size) {
    // size must not be below the encoded length, or resize would cut the frame. For room "R" that
    // is 21 bytes: a 13-byte header and an 8-byte frame.
    Bytes message = RelayMessage::encode(RelayMessage::kRelay, room, REQ_SceneMove::create());
    message.resize(size, 0x5a);
    return message;
}

// Services every client for ms, so none of them times out while the test
// waits on another.
void pumpAll(std::initializer_list<RawRelayClient*> clients, int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        // Takes turns of about 1 ms, so no client goes unserviced for anything near the relay's
        // 400 ms timeout.
        for (RawRelayClient* client : clients) client->pump(1);
    }
}

// No line of the log can be forged or broken by what a device sent.
bool printableLines(RelayThread& relay) {
    for (const std::string& line : relay.lines()) {
        for (char c : line) {
            // char may be signed, and a byte such as 0xc3 would then be negative and compare
            // wrongly.
            auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f) return false;
        }
    }
    return true;
}

// Starts the relay with small limits, so a test can reach each one with a few connections and
// short waits.
class RelayLimitsTest : public ::testing::Test {
protected:
    void startRelay(const std::function<void(RelayServer::Options&)>& adjust = nullptr) {
        relay = std::make_unique<RelayThread>([&](RelayServer::Options& options) {
            options.maxMessageBytes = 4000;
            options.maxRoomName = 8;
            options.maxRooms = 2;
            options.joinDeadlineMs = 2000;
            options.loneMemberMs = 10000;
            options.rejectionLinesPerSecond = 5;
            // Runs last, so a test's own values replace the ones above.
            if (adjust) adjust(options);
        });
        ASSERT_TRUE(relay->started());
    }

    std::unique_ptr<RawRelayClient> connect(unsigned int data) {
        auto client = std::make_unique<RawRelayClient>(relay->port(), data);
        EXPECT_TRUE(client->waitConnected());
        return client;
    }

    // A host and a client in one room, both told what they should be.
    void pairIn(const std::string& room, std::unique_ptr<RawRelayClient>& host,
                std::unique_ptr<RawRelayClient>& client) {
        host = connect(kHost);
        host->send(joinMessage(room));
        // The client may join only after the relay has handled the host's join. The two
        // connections have no order between them, and a client that came first would be told there
        // is no host.
        ASSERT_TRUE(host->pumpUntil([&] { return relay->logged("joined \"" + room + "\" as host"); }));
        client = connect(kClient);
        client->send(joinMessage(room));
        ASSERT_TRUE(host->pumpUntil([&] { return !host->received().empty(); }));
        EXPECT_EQ(host->received().front(), RelayMessage::control(RelayMessage::kPlayerJoined));
        // Leaves the queue empty, so the next packet a test sees there is one it caused.
        host->received().clear();
    }

    std::unique_ptr<RelayThread> relay;
};

TEST_F(RelayLimitsTest, OnlyTheTwoProtocolWordsConnect) {
    // Six of the rows are refused, which is more than the fixture's five log lines a second; with
    // that limit the last could go unlogged.
    startRelay([](RelayServer::Options& options) { options.rejectionLinesPerSecond = 100; });
    struct Row {
        unsigned int data;
        bool accepted;
    };
    const Row rows[] = {{0x006, true},  {0x106, true},  {0x306, false}, {0x1006, false},
                        {0x206, false}, {0x005, false}, {0x000, false}, {0xffffffff, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("data word " + std::to_string(row.data));
        RawRelayClient device(relay->port(), row.data);
        // Either outcome ends the wait, as a refused device may see a disconnect with or without a
        // connect before it.
        ASSERT_TRUE(device.pumpUntil([&] { return device.connected() || device.disconnected(); }));
        // The remainder keeps names within the 8-byte bound: 0xffffffff is 4294967295 and gives
        // "w295". The accepted rows use "w6" and "w262", which fit the two allowed rooms even if
        // the first is still held.
        std::string room = "w" + std::to_string(row.data % 1000);
        device.send(joinMessage(room));
        if (row.accepted) {
            EXPECT_TRUE(device.pumpUntil([&] { return relay->logged("joined \"" + room + "\""); }));
        } else {
            EXPECT_TRUE(device.waitDisconnected());
            EXPECT_TRUE(relay->logged("(data word " + std::to_string(row.data) + ")"));
        }
    }
}

TEST_F(RelayLimitsTest, MessagesUpToTheBoundAreRelayedAndLargerOnesNeverArrive) {
    startRelay();
    std::unique_ptr<RawRelayClient> host, client;
    pairIn("R", host, client);

    client->send(relayMessageOf("R", 4000));
    ASSERT_TRUE(host->pumpUntil([&] { return !host->received().empty(); }));
    // The 13 bytes are marker, command and name length at 4 each, plus 1 for "R". The host
    // therefore receives 3987.
    EXPECT_EQ(host->received().front().size(), 4000u - 13) << "the frame alone, without the relay header";
    host->received().clear();

    client->send(relayMessageOf("R", 4001));
    // Both are serviced, since 500 ms of silence would exceed the relay's timeout and the host
    // could drop for that reason instead.
    pumpAll({host.get(), client.get()}, 500);
    EXPECT_TRUE(host->received().empty());
    EXPECT_TRUE(host->connected());
    EXPECT_FALSE(relay->logged("too large")) << "ENet refuses it before reassembling it";
}

TEST_F(RelayLimitsTest, DeviceSendsNothingLargerThanARelayMessage) {
    startRelay();
    ENetPeerAdapter device;
    ASSERT_TRUE(device.startup(1));
    ASSERT_TRUE(device.connect("127.0.0.1", relay->port(), 4, 250, kClient));
    NetPacket accepted;
    ASSERT_TRUE(device.receive(accepted, 2000));
    // The adapter applies this bound itself when sending: kMaxBytes goes out, one byte more
    // returns false before the relay is involved.
    EXPECT_TRUE(device.send(Bytes(RelayMessage::kMaxBytes, 0x83), accepted.address));
    EXPECT_FALSE(device.send(Bytes(RelayMessage::kMaxBytes + 1, 0x83), accepted.address));
}

TEST_F(RelayLimitsTest, RoomNamesUpToTheBoundJoinAndOthersAreRefusedAndLoggedEscaped) {
    startRelay([](RelayServer::Options& options) {
        // Three rows join, one more than the fixture's two rooms, and a device that vanishes keeps
        // its place until the relay's timeout notices.
        options.maxRooms = 10;
        options.rejectionLinesPerSecond = 100;
    });
    struct Row {
        std::string room;
        const char* logged;
        bool joins;
    };
    // Names run up to 8 bytes; control bytes and the empty name are refused. The row with a zero
    // byte passes its length, because the literal alone would end at "a". Bytes above ASCII,
    // quotes and backslashes may join but are logged as \x escapes, so a name can't close its own
    // quotes in the log.
    const Row rows[] = {
        {"12345678", "joined \"12345678\" as client", true},
        {"123456789", "bad room name \"123456789\"", false},
        {"a\nb", "bad room name \"a\\x0ab\"", false},
        {std::string("a\0b", 3), "bad room name \"a\\x00b\"", false},
        {"\x1b[2J", "bad room name \"\\x1b[2J\"", false},
        {"", "bad room name \"\"", false},
        {"caf\xc3\xa9", "joined \"caf\\xc3\\xa9\" as client", true},
        {"q\"\\", "joined \"q\\x22\\x5c\" as client", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logged);
        auto device = connect(kClient);
        device->send(joinMessage(row.room));
        EXPECT_TRUE(device->pumpUntil([&] { return relay->logged(row.logged); }));
        if (row.joins) {
            EXPECT_TRUE(device->pumpUntil([&] { return !device->received().empty(); }));
            // The device joined as a client in a room of its own, so the answer is that no host is
            // there.
            EXPECT_EQ(device->received().front(), RelayMessage::control(RelayMessage::kNoHost));
        } else {
            EXPECT_TRUE(device->waitDisconnected());
        }
    }
    EXPECT_TRUE(printableLines(*relay));
}

TEST_F(RelayLimitsTest, RoomsUpToTheBoundAndNoMore) {
    startRelay();
    auto first = connect(kHost);
    auto second = connect(kHost);
    auto third = connect(kHost);
    first->send(joinMessage("A"));
    second->send(joinMessage("B"));
    // Gives the relay time to enter A and B. If C were sent at once it might take one of the two
    // places.
    pumpAll({first.get(), second.get()}, 100);
    third->send(joinMessage("C"));
    EXPECT_TRUE(third->waitDisconnected());
    EXPECT_TRUE(relay->logged("no room left for \"C\""));

    // The bound counts rooms, not members, so a client can still enter A while both rooms are
    // taken.
    auto client = connect(kClient);
    client->send(joinMessage("A"));
    EXPECT_TRUE(first->pumpUntil([&] { return !first->received().empty(); }))
        << "an existing room still fills";
}

TEST_F(RelayLimitsTest, RepeatedJoinsAreRefusedAndTheRoomGoesOn) {
    startRelay();
    std::unique_ptr<RawRelayClient> host, client;
    pairIn("R", host, client);

    // A second host for the same room is disconnected, and the pair already in it is left alone.
    auto intruder = connect(kHost);
    intruder->send(joinMessage("R"));
    EXPECT_TRUE(intruder->waitDisconnected());
    EXPECT_TRUE(relay->logged("room \"R\" has its host"));
    // A member that joins again loses its connection, and the host is then told its peer left just
    // as with an ordinary departure.
    client->send(joinMessage("R"));
    ASSERT_TRUE(client->waitDisconnected());
    EXPECT_TRUE(relay->logged("already in room \"R\""));
    ASSERT_TRUE(host->pumpUntil([&] { return !host->received().empty(); }));
    EXPECT_EQ(host->received().front(), RelayMessage::control(RelayMessage::kPeerLeft));
}

TEST_F(RelayLimitsTest, RejectionsAreLoggedAtABoundedRate) {
    startRelay();
    auto device = connect(kClient);
    // A well-formed header with room length 0 and command 9, which the relay drops without
    // disconnecting the device, so all 50 are read.
    for (int i = 0; i < 50; ++i) device->send({0x83, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(device->pumpUntil([&] { return relay->logged("more rejections not logged"); }));
    EXPECT_EQ(relay->count("dropped a message"), 5);
    // Five lines are written and the remaining 50 - 5 = 45 are summed up in one line. This counts
    // on the burst falling within a single second.
    EXPECT_TRUE(relay->logged("45 more rejections not logged"));
}

TEST_F(RelayLimitsTest, ConnectionThatDoesNotJoinIsDroppedAtTheDeadline) {
    startRelay([](RelayServer::Options& options) { options.joinDeadlineMs = 300; });
    auto idle = connect(kClient);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(idle->waitDisconnected());
    // The relay's clock started a little before this one, when the connection came up, so 50 ms of
    // slack is allowed below the 300.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_TRUE(relay->logged("no join within 300 ms"));

    std::unique_ptr<RawRelayClient> host, client;
    pairIn("R", host, client);
    // Longer than the 300 ms deadline: a pair that has joined must outlast it.
    pumpAll({host.get(), client.get()}, 500);
    EXPECT_TRUE(host->connected() && client->connected()) << "members of a room stay";
}

TEST_F(RelayLimitsTest, OneAddressHoldsAtMostTheBoundOfConnections) {
    startRelay([](RelayServer::Options& options) {
        options.maxConnectionsPerAddress = 3;
        // Four rooms, P0 to P3, are named here, so the room limit is raised to leave the address
        // limit as the one that refuses.
        options.maxRooms = 10;
    });
    std::vector<std::unique_ptr<RawRelayClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(connect(kHost));
        held.back()->send(joinMessage("P" + std::to_string(i)));
    }
    RawRelayClient fourth(relay->port(), kHost);
    EXPECT_TRUE(fourth.waitDisconnected());
    EXPECT_TRUE(relay->logged("3 connections from its address"));

    held.pop_back();  // gone without a word: its slot is free once the relay's timeout sees it
    ASSERT_TRUE(held[0]->pumpUntil([&] {
        // pumpUntil services held[0] alone. Without this call held[1] would time out too and free
        // a second slot.
        held[1]->pump(0);
        return relay->logged("lost \"P2\"");
    }));
    RawRelayClient again(relay->port(), kHost);
    ASSERT_TRUE(again.waitConnected());
    again.send(joinMessage("P3"));
    EXPECT_TRUE(again.pumpUntil([&] { return relay->logged("joined \"P3\""); }));
}

TEST_F(RelayLimitsTest, MemberLeftAloneIsDroppedAfterTheLoneWait) {
    startRelay([](RelayServer::Options& options) { options.loneMemberMs = 500; });
    auto lone = connect(kHost);
    lone->send(joinMessage("L"));
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(lone->waitDisconnected());
    // The 50 ms of slack covers the difference between the test's clock and the relay's.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_TRUE(relay->logged("was alone too long in \"L\""));

    std::unique_ptr<RawRelayClient> host, client;
    pairIn("R", host, client);
    // Longer than the lone wait of 500 ms, so the pair would be dropped here if the relay counted
    // the time of a full room.
    pumpAll({host.get(), client.get()}, 700);
    ASSERT_TRUE(host->connected() && client->connected()) << "a full room is not alone";
    // Once the client leaves, the host is alone and its own wait begins, ending in a disconnect.
    client->send(RelayMessage::encode(RelayMessage::kLeave, "R"));
    EXPECT_TRUE(host->waitDisconnected()) << "the member the other left behind";
}

}  // namespace
