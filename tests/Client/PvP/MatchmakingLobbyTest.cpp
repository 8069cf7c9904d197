// The lobby's answers to the matchmaking popup: hosting a room through the
// relay, joining one, the answers that change nothing, and the way back to
// the in-process transport.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/PvP.h"
#include "Client/GameApp.h"
#include "MatchmakingTest.h"
#include "Model/Events/Events.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "Server/ServerLogic.h"

using namespace engine;

namespace {

// Adds to the scripted application one helper that stops just after the first lobby answer, so a
// test can look at the popup before the relay has had time to complete a join.
class MatchmakingLobbyTest : public MatchmakingTest {
protected:
    // The popup open and its first poll answered.
    PvP* pollOnce(const std::string& lobby) {
        // The answer is scripted before the popup opens, so the popup's first poll already gets
        // it.
        lobbyAnswers(lobby);
        PvP* popup = open();
        // The count covers the whole test, earlier popups included, so the wait is for one more
        // than now and not for a fixed number.
        const size_t polls = sentCount("requestPvP2");
        while (sentCount("requestPvP2") == polls) frames(1);
        // The loop ends once the request has been sent; one more frame lets the popup act on its
        // answer.
        frames(1);
        return popup;
    }
};

// Follows the host role from the lobby's answer to the relay transport, then checks that later
// polls with the same answer neither replace that transport nor report the host a second time.
TEST_F(MatchmakingLobbyTest, NamedHostTheDeviceHostsTheRoomAndCreatesTheDuelBattle) {
    ASSERT_TRUE(relay.started());
    lobbyAnswers("requestPvP2-host.xml");
    PvP* popup = open();
    std::unique_ptr<BusRecorder> requests;
    std::shared_ptr<P2PServer> host;
    // The host's battle server is made by the answer: its requests are
    // recorded from the frame the host transport is current.
    ASSERT_TRUE(pumpUntil([&] {
        // The cast gives null while the in-process transport is still current, so the wait ends in
        // the frame the host transport takes over. The pointer is kept to compare identities
        // further down.
        host = std::dynamic_pointer_cast<P2PServer>(GameApp::App()->getNetWork());
        return host != nullptr;
    }));
    EXPECT_FALSE(logic().isInProcess()) << "the popup made the battle: startPvP only starts it";
    EXPECT_FALSE(popup->getCancelButton()->isEnabled());
    EXPECT_EQ(popup->getConnectState(), PvP::kWaiting);
    EXPECT_EQ(bodiesOf("hostPvP"), std::vector<std::string>{"uid=m3&host=1"});
    EXPECT_TRUE(hero().m_livePvP);
    ASSERT_TRUE(host->getServerLogic());

    const size_t polls = sentCount("requestPvP2");
    // Waiting for two more polls, for example from 1 to 3, makes sure that at least one repeated
    // host answer came back before the checks.
    ASSERT_TRUE(pumpUntil([&] { return sentCount("requestPvP2") > polls + 1; })) << "polling goes on";
    frames(1);
    // Both pointers must name the same object: a new P2PServer of the same kind would fail here.
    EXPECT_EQ(GameApp::App()->getNetWork(), host) << "a host named again changes nothing";
    EXPECT_EQ(bodiesOf("hostPvP").size(), 1u);
}

// pollOnce returns one frame after the answer, while the popup is still connecting. That is why
// the state is kConnecting and no hostPvP request has been sent yet.
TEST_F(MatchmakingLobbyTest, NamedJoiningSideTheDeviceConnectsToTheRoom) {
    ASSERT_TRUE(relay.started());
    PvP* popup = pollOnce("requestPvP2-join.xml");
    EXPECT_TRUE(std::dynamic_pointer_cast<P2PClient>(GameApp::App()->getNetWork()));
    EXPECT_FALSE(logic().isInProcess());
    EXPECT_EQ(popup->getConnectState(), PvP::kConnecting);
    EXPECT_EQ(popup->getHostValue(), 2);
    EXPECT_FALSE(popup->getCancelButton()->isEnabled());
    EXPECT_TRUE(bodiesOf("hostPvP").empty()) << "sent once the join completes";
}

// Runs one popup per answer and expects the same transport, the waiting state and no hostPvP
// request. Host 3 differs in one point: it disables the cancel button.
TEST_F(MatchmakingLobbyTest, LobbyAnswersThatPairNobodyChangeNothing) {
    const struct {
        const char* name;
        const char* file;
        bool cancelEnabled;
    } cases[] = {
        {"host 3", "requestPvP2-host-3.xml", false},
        {"not yet", "requestPvP2-waiting.xml", true},
        {"no result", "requestPvP2-no-result.xml", true},
        {"a host that is no number", "requestPvP2-bad-host.xml", true},
        {"an empty room", "requestPvP2-no-room.xml", true},
        {"not XML", "html.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the popup opens, so a transport replaced at any moment of this case shows
        // up in the comparison.
        auto transport = GameApp::App()->getNetWork();
        PvP* popup = pollOnce(c.file);
        EXPECT_EQ(GameApp::App()->getNetWork(), transport);
        EXPECT_TRUE(logic().isInProcess());
        EXPECT_EQ(popup->getConnectState(), PvP::kWaiting);
        EXPECT_EQ(popup->getCancelButton()->isEnabled(), c.cancelEnabled);
        EXPECT_TRUE(bodiesOf("hostPvP").empty());
        // The popup is closed and a frame stepped before the next case opens its own.
        popup->onPvPClosed();
        frames(1);
    }
}

// The live flag and the transport flag are first set to the opposite of what is expected, so the
// checks pass only if the answer itself resets them.
TEST_F(MatchmakingLobbyTest, AnswerFiveGoesBackToTheInProcessTransportWithMoreTime) {
    hero().m_livePvP = true;
    logic().setInProcess(false);
    auto transport = GameApp::App()->getNetWork();
    PvP* popup = pollOnce("requestPvP2-local.xml");
    // The replacement may still be pending or may already be current after pollOnce's last frame;
    // either one counts.
    EXPECT_TRUE(GameApp::App()->getPendingNetWork() || GameApp::App()->getNetWork() != transport)
        << "a new in-process transport";
    EXPECT_FALSE(hero().m_livePvP);
    EXPECT_TRUE(logic().isInProcess());
    EXPECT_EQ(popup->getFallbackAllowance(), PvP::kExtraAllowance);
}

// Starts a join, then lets the lobby name this device as host. The join in progress must survive:
// same transport, same state, no hostPvP request.
TEST_F(MatchmakingLobbyTest, WhileARelayTransportIsCurrentANamedRoomChangesNothing) {
    ASSERT_TRUE(relay.started());
    PvP* popup = pollOnce("requestPvP2-join.xml");
    auto joining = GameApp::App()->getNetWork();
    ASSERT_TRUE(std::dynamic_pointer_cast<P2PClient>(joining));
    lobbyAnswers("requestPvP2-host.xml");
    // Changing the answer does not reset this count, because requests sent through earlier back
    // ends are still included.
    const size_t polls = sentCount("requestPvP2");
    ASSERT_TRUE(pumpUntil([&] { return sentCount("requestPvP2") > polls; }));
    frames(1);
    EXPECT_EQ(GameApp::App()->getNetWork(), joining);
    EXPECT_TRUE(bodiesOf("hostPvP").empty());
    EXPECT_EQ(popup->getConnectState(), PvP::kConnecting);
}

}  // namespace

namespace {

// The joining device's role reaches the room the popup hosts: the host's
// startPvP answer then only starts the battle the popup created.
TEST_F(MatchmakingLobbyTest, TheHostsDuelStartsWhenTheJoiningRoleArrives) {
    ASSERT_TRUE(relay.started());
    // The fixture scripts no startPvP answer, so it has to be added before the duel can start.
    answerWith("startPvP", "startPvP.xml");
    lobbyAnswers("requestPvP2-host.xml");
    open();
    std::shared_ptr<P2PServer> host;
    ASSERT_TRUE(pumpUntil([&] {
        host = std::dynamic_pointer_cast<P2PServer>(GameApp::App()->getNetWork());
        return host != nullptr;
    }));
    // The recorder attaches to the host's own server logic, which exists only once the host
    // transport is current. Requests the popup sent before this point are therefore not recorded.
    BusRecorder requests(
        [&](const EventCallback& c) { host->getServerLogic()->installRemoteEventHandle(c); },
        {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId});

    // The opponent is a bare client inside the test process, using the same relay and room as the
    // application.
    auto joinClient = std::make_shared<DuelClient>();
    joinClient->host = "127.0.0.1";
    P2PClient joiner;
    joiner.setRelayPort(relay.port());
    joiner.setConnectAttempts(4, 250);
    ASSERT_EQ(joiner.clientInit(joinClient, kRoom), 0);
    // Application frames do not drive this second client, so it is ticked by hand before each
    // check of the condition.
    auto pump = [&](auto done) {
        return pumpUntil([&] {
            joiner.tick(16);
            return done();
        });
    };
    // The role is sent only after the client has been told that it entered the room.
    ASSERT_TRUE(pump([&] { return joinClient->hasReceived(RSP_PlayerEnter::s_eventId); }));
    auto role = REQ_SelectRole::create();
    role->role = std::make_shared<Role>();
    joiner.sentToServer(role);
    ASSERT_TRUE(pump([&] { return logic().isOpponentJoined(); }));
    ASSERT_TRUE(pump([&] {
        for (const auto& seen : requests.seen)
            if (seen.id() == REQ_StartBattle::s_eventId) return true;
        return false;
    }));
    // The recorder also sees the joining client's select-role request. Filtering by the local
    // player's id leaves what the hosting device sent itself, which must be the start request
    // alone.
    std::vector<unsigned short> own;
    for (const auto& seen : requests.seen)
        if (seen.pid == logic().getLocalPlayerId()) own.push_back(seen.id());
    EXPECT_EQ(own, std::vector<unsigned short>{REQ_StartBattle::s_eventId})
        << "the popup sent the select-role and create-battle itself";
    EXPECT_EQ(bodiesOf("startPvP"), std::vector<std::string>{"uid=m3"});
    joiner.onExit();
}

}  // namespace
