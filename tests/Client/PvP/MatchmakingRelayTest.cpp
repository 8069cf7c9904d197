// The joining side through the relay on 127.0.0.1: the application joins a
// room that the test hosts with a second transport, or a room without a
// host, or loses the relay while connecting.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/PvP.h"
#include "Client/GameApp.h"
#include "MatchmakingTest.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "Server/ServerLogic.h"

using namespace engine;

namespace {

class MatchmakingRelayTest : public MatchmakingTest {
protected:
    ~MatchmakingRelayTest() override {
        if (m_host) m_host->onExit();
    }
    // The test's device hosts the room; its battle server's requests are
    // recorded.
    void hostRoom() {
        ASSERT_TRUE(relay.started());
        m_hostClient->host = "127.0.0.1";
        m_host = std::make_unique<P2PServer>();
        m_host->setRelayPort(relay.port());
        m_host->setConnectAttempts(4, 250);
        ASSERT_EQ(m_host->serverInit(m_hostClient, kRoom), 0);
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { m_host->getServerLogic()->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId,
                                                  REQ_RandomJoinBattle::s_eventId});
    }
    template <class Condition>
    bool pumpBoth(Condition done) {
        return pumpUntil([&] {
            if (m_host) m_host->tick(16);
            return done();
        });
    }

    std::shared_ptr<DuelClient> m_hostClient = std::make_shared<DuelClient>();
    std::unique_ptr<P2PServer> m_host;
    std::unique_ptr<BusRecorder> m_requests;
};

TEST_F(MatchmakingRelayTest, AJoinCompletesWithTheHostPvPAnswerTheRoleAndTheJoinRequest) {
    hostRoom();
    lobbyAnswers("requestPvP2-join.xml");
    PvP* popup = open();
    ASSERT_TRUE(pumpBoth([&] { return popup->getConnectState() == PvP::kJoined; }));
    EXPECT_TRUE(logic().isPlayerEntered());
    EXPECT_EQ(bodiesOf("hostPvP"), std::vector<std::string>{"uid=m3&host=2"});
    ASSERT_TRUE(pumpBoth([&] { return m_requests->seen.size() == 2; }));
    EXPECT_EQ(idsOf(m_requests->seen),
              (std::vector<unsigned short>{REQ_SelectRole::s_eventId, REQ_RandomJoinBattle::s_eventId}));
    auto select = std::dynamic_pointer_cast<REQ_SelectRole>(m_requests->seen[0].event);
    ASSERT_TRUE(select && select->role);
    EXPECT_EQ(select->role->m_name, "Mira");
    EXPECT_TRUE(select->role->m_livePvP);
}

TEST_F(MatchmakingRelayTest, ARoomWithoutAHostReEntersTheLobby) {
    ASSERT_TRUE(relay.started());
    lobbyAnswers("requestPvP2-join.xml");
    PvP* popup = open();
    ASSERT_TRUE(pumpUntil([&] { return popup->getConnectState() == PvP::kConnecting; }));
    // The opening sends the first; the relay's answer may already have come
    // in the frame that began connecting, so the count is not taken there.
    ASSERT_TRUE(pumpUntil([&] { return sentCount("enterPvP") >= 2; })) << "the relay named no host";
    EXPECT_FALSE(logic().isHostMissing());
    EXPECT_EQ(popup->getConnectState(), PvP::kConnecting);
}

TEST_F(MatchmakingRelayTest, TheRelayLostWhileConnectingLeavesForTheInProcessTransport) {
    hostRoom();
    answerWith("leavePvP", "leavePvP.xml");
    lobbyAnswers("requestPvP2-join.xml");
    PvP* popup = open();
    RefPtr<PvP> held(popup);
    ASSERT_TRUE(pumpBoth([&] { return popup->getConnectState() == PvP::kConnecting; }));
    relay.stop();
    ASSERT_TRUE(pumpUntil([&] { return sentCount("leavePvP") == 1; })) << "the error path";
    ASSERT_TRUE(pumpUntil([&] { return PvP::getPvP() == nullptr; })) << "closed by the leave answer";
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork()));
    EXPECT_TRUE(logic().isInProcess());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("PvPError1")});
}

}  // namespace
