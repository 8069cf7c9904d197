// Hosting a room through the relay on 127.0.0.1 with the test's second
// transport as the other device: a client that leaves before its role
// arrives, and a room nobody joins until the relay lets it expire.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/PvP.h"
#include "Client/GameApp.h"
#include "MatchmakingTest.h"
#include "Model/Events/Events.h"
#include "NetWork/LocalNetWork.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayThread.h"

using namespace engine;

namespace {

// Makes the popup host a room on a relay and checks what follows when no duel comes of it. The
// lobby's answer switches the app to a P2PServer transport, and the tests wait for that before
// they act. If a joiner leaves early, the same popup goes back to polling on the in-process
// transport and can still reach the offline fallback. If the room expires, the popup leaves with
// an error.
class MatchmakingHostTest : public MatchmakingTest {
protected:
    // The popup hosting room "Velmora" after the lobby named it host once.
    PvP* hosting() {
        std::vector<std::string> lobby{"requestPvP2-host.xml", "requestPvP2-waiting.xml"};
        answerInTurn("requestPvP2", lobby);
        PvP* popup = open();
        // An expectation rather than an assertion, because a fatal assertion can't be used in a
        // function that returns a value.
        EXPECT_TRUE(
            pumpUntil([] { return std::dynamic_pointer_cast<P2PServer>(GameApp::App()->getNetWork()); }));
        return popup;
    }
};

TEST_F(MatchmakingHostTest, AClientLeavingBeforeItsRoleLeavesTheMatchmakingGoingOnInProcess) {
    ASSERT_TRUE(relay.started());
    answerWith("randomOffLinePvP", "randomOffLinePvP.xml");
    PvP* popup = hosting();
    RefPtr<PvP> held(popup);
    auto joinClient = std::make_shared<DuelClient>();
    joinClient->host = "127.0.0.1";
    auto joiner = std::make_unique<P2PClient>();
    joiner->setRelayPort(relay.port());
    joiner->setConnectAttempts(4, 250);
    ASSERT_EQ(joiner->clientInit(joinClient, kRoom), 0);
    ASSERT_TRUE(pumpUntil([&] {
        // The joiner is not the app's transport, so it has to be ticked by hand while the app is
        // pumped.
        joiner->tick(16);
        // Shows that the joiner is in the room before it leaves; leaving earlier would test a room
        // nobody had entered.
        return joinClient->hasReceived(RSP_PlayerEnter::s_eventId);
    }));
    joiner->onExit();
    joiner.reset();
    ASSERT_TRUE(pumpUntil(
        [&] { return linesInOrder({"PvP: the opponent left before the duel; matchmaking goes on"}); }));
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork()));
    EXPECT_TRUE(logic().isInProcess());
    EXPECT_EQ(PvP::getPvP(), popup);
    const size_t polls = sentCount("requestPvP2");
    frames(61);
    EXPECT_GT(sentCount("requestPvP2"), polls) << "polling goes on";

    recordLocalRequests();
    // Waits at most 1200 frames (20 s) for the fallback battle.
    for (int frame = 0; frame < 20 * 60 && localRequests().empty(); ++frame) frames(1);
    EXPECT_EQ(sentCount("randomOffLinePvP"), 1u);
    ASSERT_EQ(localRequests().size(), 3u) << "the fallback battle, in-process";
    auto create = std::dynamic_pointer_cast<REQ_CreateBattle>(localSeen()[1].event);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->mode, 3);
}

class MatchmakingExpiryTest : public MatchmakingHostTest {
protected:
    // Runs after the base class and the relay member are constructed, so the port is known and
    // this setting is the one that stands when the popup opens. The options are read first and
    // written back so that the others keep their values.
    MatchmakingExpiryTest() {
        GameApp::RelayOptions options = GameApp::getRelayOptions();
        options.port = m_shortRelay.port();
        GameApp::setRelayOptions(options);
    }
    // A room with a single member expires after 500 ms, which keeps the wait short.
    RelayThread m_shortRelay{[](RelayServer::Options& options) { options.loneMemberMs = 500; }};
};

TEST_F(MatchmakingExpiryTest, ARoomNobodyJoinsExpiresIntoTheErrorPath) {
    ASSERT_TRUE(m_shortRelay.started());
    answerWith("leavePvP", "leavePvP.xml");
    PvP* popup = hosting();
    RefPtr<PvP> held(popup);
    ASSERT_TRUE(pumpUntil([&] { return sentCount("leavePvP") == 1; })) << "the relay let the room expire";
    EXPECT_EQ(bodiesOf("leavePvP").front(), "uid=m3&isWinner=-1&battleMod=1&key=0&sn=0&isCompete=0");
    // The popup closes on the leave answer, not on sending the request, hence the second wait.
    ASSERT_TRUE(pumpUntil([] { return PvP::getPvP() == nullptr; }));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("PvPError1")});
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LocalNetWork>(GameApp::App()->getNetWork()));
    EXPECT_TRUE(logic().isInProcess());
}

}  // namespace
