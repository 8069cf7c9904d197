/*
 * Checks the in-process transport that ties one client to a server logic of its own. Building it
 * enters a player at once; requests go through sentToServer to the server's bus, and answers come
 * back to the recording client. Both directions hand over copies, so neither side can change the
 * other's objects and fields that are not carried are lost on the way. Results are checked
 * straight after the call, without waiting. Player ids come from a counter shared by the process,
 * which the fixture resets before and after a test.
 */
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "Model/SceneData.h"
#include "NetWork/LocalNetWork.h"
#include "Server/ISubSystem.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"

namespace {

class LocalNetWorkTest : public ::testing::Test {
protected:
    LocalNetWorkTest() { ServerLogic::resetPID(); }
    ~LocalNetWorkTest() override { ServerLogic::resetPID(); }

    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
};

TEST_F(LocalNetWorkTest, EntersItsPlayerWithAFreshIdBeforeTheFirstFrame) {
    // Uses up ids 1 and 2, so the player gets 3 and a fixed id of 1 would be caught.
    ServerLogic::nextPID();
    ServerLogic::nextPID();
    LocalNetWork network(client);

    EXPECT_EQ(network.getLocalPID(), 3);
    EXPECT_NE(network.getServerLogic()->findPlayer(3), nullptr);
    // Both events are there with no tick so far, the server's own event ahead of the answer to the
    // client.
    EXPECT_EQ(idsOf(client->received),
              (std::vector<unsigned short>{EV_PlayerEnter::s_eventId, RSP_PlayerEnter::s_eventId}));
    EXPECT_EQ(client->playerId, 3);
    EXPECT_EQ(network.getNetWorkType(), 0);
    EXPECT_TRUE(network.isConnect());
}

TEST_F(LocalNetWorkTest, RequestsArriveAsCopiesWithoutTheFieldsThatDoNotTravel) {
    LocalNetWork network(client);
    BusRecorder bus([&](const EventCallback& c) { network.getServerLogic()->installRemoteEventHandle(c); },
                    {EV_UserLevelUp::s_eventId});
    auto request = EV_UserLevelUp::create();
    request->pid = 1;
    // Set to 5 here and 0 on arrival: the copy does not carry this field, so server code cannot
    // rely on a value the client put there.
    request->levels = 5;
    network.sentToServer(request);

    ASSERT_EQ(bus.seen.size(), 1u);
    // Compares addresses, which shows that the server's handlers got another object than the
    // sender's.
    EXPECT_NE(bus.delivered[0], request.get());
    EXPECT_EQ(std::static_pointer_cast<EV_UserLevelUp>(bus.seen[0].event)->levels, 0);
    EXPECT_EQ(bus.seen[0].pid, 1);
}

TEST_F(LocalNetWorkTest, ARequestWithoutPidIsStampedWithTheLocalPlayerAndOthersKeepTheirs) {
    LocalNetWork network(client);
    // Enters a second player as id 2 next to the transport's own player 1.
    network.getServerLogic()->playerEnter(ServerLogic::nextPID());
    BusRecorder bus([&](const EventCallback& c) { network.getServerLogic()->installRemoteEventHandle(c); },
                    {REQ_SceneMove::s_eventId});
    // The request with -1 arrives as 1, the one with 2 stays 2.
    for (int pid : {-1, 2}) {
        auto request = REQ_SceneMove::create();
        request->pid = pid;
        network.sentToServer(request);
    }
    ASSERT_EQ(bus.seen.size(), 2u);
    EXPECT_EQ(bus.seen[0].pid, 1) << "-1 is the server's own computer player";
    EXPECT_EQ(bus.seen[1].pid, 2) << "a second local player (hot seat) keeps its id";
}

TEST_F(LocalNetWorkTest, AServerMessageToAnyPidReachesTheOneClientAsACopy) {
    LocalNetWork network(client);
    // Drops the events of entering, so that the size below counts this message alone.
    client->received.clear();
    auto message = RSP_RoleReady::create();
    message->roleId = 12;
    // No player has id 99. The message is delivered all the same, and the copy is stamped with
    // that id.
    network.getServerLogic()->send2Client(message, 99);

    ASSERT_EQ(client->received.size(), 1u);
    auto copy = std::static_pointer_cast<RSP_RoleReady>(client->received[0].event);
    EXPECT_NE(copy, message);
    EXPECT_EQ(copy->roleId, 12);
    EXPECT_EQ(copy->pid, 99);
}

TEST_F(LocalNetWorkTest, WalkMapReachesTheClientWithoutItsBlocks) {
    LocalNetWork network(client);
    auto select = REQ_SelectRole::create();
    select->role = std::make_shared<Role>();
    // The role must be chosen before the scene is entered, as the scene hangs on the player's
    // role.
    network.sentToServer(select);
    network.sentToServer(REQ_EnterScene::create());

    auto role = network.getServerLogic()->findPlayerRole(1);
    ASSERT_NE(role, nullptr);
    ASSERT_NE(role->m_scene, nullptr);
    // The server's scene keeps its blocks while the copy arrives without them, so client code must
    // not expect m_blocks in the answer.
    EXPECT_FALSE(role->m_scene->m_blocks.empty());
    ASSERT_EQ(client->received.back().id(), RSP_EnterScene::s_eventId);
    auto answer = std::static_pointer_cast<RSP_EnterScene>(client->received.back().event);
    ASSERT_NE(answer->scene, nullptr);
    EXPECT_NE(answer->scene, role->m_scene);
    EXPECT_TRUE(answer->scene->m_blocks.empty());
}

TEST_F(LocalNetWorkTest, TickTicksItsServer) {
    // Remembers the last time it was handed, which shows both that the tick got through and that
    // its value was unchanged.
    struct Ticked : ISubSystem {
        std::string getName() override { return "Ticked"; }
        void onInstall() override {}
        void tick(unsigned long t) override { last = t; }
        unsigned long last = 0;
    };
    LocalNetWork network(client);
    auto probe = std::make_shared<Ticked>();
    network.getServerLogic()->installSubSystem(probe);
    network.tick(16);
    EXPECT_EQ(probe->last, 16u);
}

}  // namespace
