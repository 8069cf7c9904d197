/*
 * Tests how the server logic keeps its players, hands out role control, runs its subsystems and
 * sends messages. Most tests build a server with an empty subsystem list on a recording network,
 * let players enter, clear the recorded messages and then check what one action sends and to whom.
 * Player ids come from a counter shared by all servers in the process, so the fixture resets it on
 * both sides of a test. The last tests cover the cache that holds back a player's notices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "ResTestFolder.h"
#include "Server/AI.h"
#include "Server/ISubSystem.h"
#include "Server/Player.h"
#include "Server/ServerFakes.h"
#include "Server/ServerLogic.h"

namespace {

// A subsystem that writes its name into a shared log when ticked.
class NamedSubSystem : public ISubSystem {
public:
    // Keeps a reference to the log, which must therefore outlive the last tick.
    NamedSubSystem(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    std::string getName() override { return m_name; }
    // Copies the server pointer at this moment, which shows that it is set before onInstall is
    // called.
    void onInstall() override { installedOn = m_server; }
    void tick(unsigned long) override { m_log.push_back(m_name); }

    ServerLogic* installedOn = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class ServerLogicTest : public ::testing::Test {
protected:
    // The explicitly typed empty list asks for no subsystems; a default constructed server brings
    // its standard set instead.
    ServerLogicTest() : server(std::vector<ServerLogic::SubSystemFactory>{}) {
        ServerLogic::resetPID();
        server.init(&network);
    }
    ~ServerLogicTest() override { ServerLogic::resetPID(); }

    // Hands back the role even when the server ignored the request, so callers can check that it
    // got no control.
    std::shared_ptr<Role> selectRole(int pid) {
        auto request = REQ_SelectRole::create();
        request->pid = pid;
        request->role = std::make_shared<Role>();
        server.receiveClientEvent(request.get());
        return request->role;
    }

    RecordingNetWork network;
    ServerLogic server;
};

TEST_F(ServerLogicTest, PlayerIdsStartAtOneAndRunOnAcrossServers) {
    EXPECT_EQ(ServerLogic::nextPID(), 1);
    // The line above used up id 1. After this reset the three servers take 1, 2 and 3 from the
    // same counter, so the next id is 4.
    ServerLogic::resetPID();
    for (int i = 0; i < 3; ++i) {
        ServerLogic other(std::vector<ServerLogic::SubSystemFactory>{});
        other.init(&network);
        other.playerEnter(ServerLogic::nextPID());
    }
    EXPECT_EQ(ServerLogic::nextPID(), 4);
}

TEST_F(ServerLogicTest, PlayerEnterTellsEveryoneAndAnswersOnlyTheNewPlayer) {
    server.playerEnter(1);
    // Player 1's own entry sent messages too; they would shift the positions checked below.
    network.sent.clear();
    server.playerEnter(2);

    // The new player is already in the list when the notice goes out, so player 2 gets the notice
    // first and its own answer after it.
    ASSERT_EQ(idsOf(network.sent),
              (std::vector<unsigned short>{EV_PlayerEnter::s_eventId, EV_PlayerEnter::s_eventId,
                                           RSP_PlayerEnter::s_eventId}));
    EXPECT_EQ(network.sent[0].to, 1);
    EXPECT_EQ(network.sent[1].to, 2);
    EXPECT_EQ(network.sent[0].event, network.sent[1].event) << "one notice broadcast to both";
    EXPECT_EQ(network.sent[0].pid, -1) << "a broadcast leaves the event's own pid alone";
    EXPECT_EQ(std::static_pointer_cast<EV_PlayerEnter>(network.sent[0].event)->playerId, 2);
    EXPECT_EQ(network.sent[2].to, 2);
    EXPECT_EQ(network.sent[2].pid, 2) << "send2Client stamps the addressee";
    EXPECT_EQ(std::static_pointer_cast<RSP_PlayerEnter>(network.sent[2].event)->playerId, 2);
}

// The notice has to go out before the player is removed, or the leaving player would not receive
// it.
TEST_F(ServerLogicTest, PlayerLeaveTellsTheLeavingPlayerTooThenForgetsIt) {
    server.playerEnter(1);
    server.playerEnter(2);
    network.sent.clear();
    server.playerLeave(2);

    ASSERT_EQ(network.sent.size(), 2u);
    EXPECT_EQ(network.sent[0].to, 1);
    EXPECT_EQ(network.sent[1].to, 2);
    EXPECT_EQ(network.sent[1].id(), EV_PlayerLeave::s_eventId);
    EXPECT_EQ(server.findPlayer(2), nullptr);
    EXPECT_NE(server.findPlayer(1), nullptr);
}

TEST_F(ServerLogicTest, BroadcastWithExceptSkipsOnePlayer) {
    for (int pid : {1, 2, 3}) server.playerEnter(pid);
    network.sent.clear();
    // The second argument is the pid to leave out.
    server.broadcast(SEV_PvPRoleJoin::create(), 2);
    ASSERT_EQ(network.sent.size(), 2u);
    EXPECT_EQ(network.sent[0].to, 1);
    EXPECT_EQ(network.sent[1].to, 3);
}

TEST(ServerLogicWithoutTransport, SendsAndBroadcastsNothingAndKeepsThePid) {
    ServerLogic server(std::vector<ServerLogic::SubSystemFactory>{});
    server.OnChangeNetWork(nullptr);
    server.playerEnter(1);
    auto event = RSP_PlayerEnter::create();
    server.send2Client(event, 1);
    server.broadcast(event);
    // Without a transport send2Client returns the event unstamped: the pid keeps its initial -1
    // instead of becoming 1.
    EXPECT_EQ(event->pid, -1);
}

TEST_F(ServerLogicTest, SelectRoleGivesControlAndAStandbyComputer) {
    server.playerEnter(1);
    auto role = selectRole(1);

    auto player = server.findPlayer(1);
    EXPECT_EQ(role->getControl(), player.get());
    EXPECT_EQ(role->m_pid, 1);
    EXPECT_EQ(server.findPlayerRole(1), role);
    ASSERT_NE(role->getBackControl(), nullptr);
    EXPECT_EQ(role->getBackControl()->getType(), 1);
    EXPECT_EQ(role->getBackControl()->getPID(), -1);
    // The cast is unchecked and rests on the standby control being an AI, which the type test
    // above looks at.
    EXPECT_EQ(static_cast<AI*>(role->getBackControl())->getRole(), role);
}

TEST_F(ServerLogicTest, SecondSelectRoleMovesControlAndFreesTheOldRole) {
    server.playerEnter(1);
    auto first = selectRole(1);
    auto second = selectRole(1);

    // The first role still exists, held by the test, so its control has to be cleared or two roles
    // would answer to one player.
    EXPECT_EQ(first->getControl(), nullptr);
    EXPECT_EQ(second->getControl(), server.findPlayer(1).get());
    EXPECT_EQ(server.findPlayerRole(1), second);
}

// Two requests that must leave no trace: one from a known player with no role in it, one with a
// role from pid 9, who never entered.
TEST_F(ServerLogicTest, SelectRoleWithoutRoleOrFromUnknownPlayerIsIgnored) {
    server.playerEnter(1);
    auto empty = REQ_SelectRole::create();
    empty->pid = 1;
    server.receiveClientEvent(empty.get());
    auto stranger = selectRole(9);

    EXPECT_EQ(server.findPlayerRole(1), nullptr);
    EXPECT_EQ(stranger->getControl(), nullptr);
}

TEST_F(ServerLogicTest, PvPRoleJoinGoesToTheOtherPlayerOnlyWhenExactlyTwoAreIn) {
    struct Case {
        const char* name;
        std::vector<int> players;
        // Player 1 is the one selecting in all cases, so with two players the notice goes to 2,
        // and with one or three to nobody.
        std::vector<int> told;
    };
    const Case cases[] = {
        {"one player", {1}, {}},
        {"two players", {1, 2}, {2}},
        {"three players", {1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        // A new server for each case, so players don't add up from one case to the next.
        ServerLogic fresh(std::vector<ServerLogic::SubSystemFactory>{});
        RecordingNetWork net;
        fresh.init(&net);
        for (int pid : c.players) fresh.playerEnter(pid);
        net.sent.clear();
        auto request = REQ_SelectRole::create();
        request->pid = 1;
        request->role = std::make_shared<Role>();
        fresh.receiveClientEvent(request.get());

        std::vector<int> told;
        for (const auto& d : net.sent) {
            // Picks out the join notice, so other messages caused by the selection don't disturb
            // the comparison.
            if (d.id() == SEV_PvPRoleJoin::s_eventId) told.push_back(d.to);
        }
        EXPECT_EQ(told, c.told) << c.name;
    }
}

TEST_F(ServerLogicTest, ReplacedPlayerNoLongerControlsItsRole) {
    server.playerEnter(1);
    auto role = selectRole(1);
    // Entering again under the same id replaces the player object. The role outlives the old one
    // and holds a plain pointer to it, which must be cleared.
    server.playerEnter(1);
    EXPECT_EQ(role->getControl(), nullptr);
    role->notify(SEV_PvPRoleJoin::create());  // must not reach the dropped player
}

TEST_F(ServerLogicTest, TickRunsSubSystemsInNameOrderAndInstallsEachNameOnce) {
    std::vector<std::string> log;
    auto battle = std::make_shared<NamedSubSystem>("battle", log);
    auto scene = std::make_shared<NamedSubSystem>("Scene", log);
    server.installSubSystem(battle);
    server.installSubSystem(scene);
    // A second subsystem under a taken name is ignored: the log has one "battle" entry, and the
    // lookup below still finds the first object. The null after it is ignored as well.
    server.installSubSystem(std::make_shared<NamedSubSystem>("battle", log));
    server.installSubSystem(nullptr);

    server.tick(16);
    // Names are compared by character code, where capitals come before small letters, so "Scene"
    // runs ahead of "battle" although it was installed later.
    EXPECT_EQ(log, (std::vector<std::string>{"Scene", "battle"}));
    EXPECT_EQ(battle->installedOn, &server);
    EXPECT_EQ(server.findSubSystem("battle"), battle);
}

TEST(ServerLogicInit, InstallsTheStandardSetAndLoadsTheTables) {
    std::vector<std::string> log;
    // Must be in place before init, which reads the tables.
    ResTestFolder resources{VELMORA_RESOURCES};
    ServerLogic server({[&] { return std::make_shared<NamedSubSystem>("battle", log); },
                        [&] { return std::make_shared<NamedSubSystem>("Scene", log); }});
    RecordingNetWork network;
    server.init(&network);

    EXPECT_NE(GameRes::resFindRoleData(1), nullptr) << "init loads the tables";
    EXPECT_NE(server.findSubSystem("battle"), nullptr);
    EXPECT_NE(server.findSubSystem("Scene"), nullptr);
    server.playerEnter(1);
    EXPECT_FALSE(network.sent.empty()) << "init keeps the transport";
}

TEST(ServerLogicInit, DefaultSetHasTheSceneServer) {
    ServerLogic server;
    // init has to cope with a null transport; the subsystems are installed all the same.
    server.init(nullptr);
    ASSERT_NE(server.findSubSystem("Scene"), nullptr);
}

// Player's event cache.
class PlayerCacheTest : public ServerLogicTest {
protected:
    // The base fixture has already initialised the server here, so a player can enter. Clearing
    // the messages leaves the role notices alone in the list.
    PlayerCacheTest() {
        server.playerEnter(4);
        network.sent.clear();
        player = server.findPlayer(4);
    }
    // Casts each delivery without a check, so it fits only while nothing but RSP_RoleReady has
    // been sent since the list was cleared.
    std::vector<int> sentRoleIds() const {
        std::vector<int> ids;
        for (const auto& d : network.sent)
            ids.push_back(std::static_pointer_cast<RSP_RoleReady>(d.event)->roleId);
        return ids;
    }
    void notifyRoleReady(int roleId) {
        auto event = RSP_RoleReady::create();
        event->roleId = roleId;
        player->notify(event);
    }
    std::shared_ptr<Player> player;
};

// Between cacheOn and cacheEnd notices are held back; cacheEnd sends them in the order they came
// and empties the cache.
TEST_F(PlayerCacheTest, CachedNoticesGoOutInOrderAtCacheEnd) {
    player->cacheOn();
    for (int id : {1, 2, 3}) notifyRoleReady(id);
    EXPECT_TRUE(network.sent.empty());

    player->cacheEnd();
    EXPECT_EQ(sentRoleIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(network.sent[0].to, 4);
    EXPECT_EQ(player->cacheSize(), 0u);
    notifyRoleReady(5);
    EXPECT_EQ(sentRoleIds(), (std::vector<int>{1, 2, 3, 5})) << "after cacheEnd notices go out at once";
}

TEST_F(PlayerCacheTest, ResetRoleDiscardsTheCacheAndStopsCaching) {
    player->controlRole(std::make_shared<Role>());
    player->cacheOn();
    for (int id : {1, 2, 3}) notifyRoleReady(id);
    player->resetRole();

    EXPECT_EQ(player->getRole(), nullptr);
    EXPECT_FALSE(player->isCaching());
    // Called although caching is already off: the three notices were dropped with the role and
    // must not turn up now. The later 7 goes out at once and stands alone.
    player->cacheEnd();
    EXPECT_TRUE(network.sent.empty());
    notifyRoleReady(7);
    EXPECT_EQ(sentRoleIds(), (std::vector<int>{7}));
}

}  // namespace
