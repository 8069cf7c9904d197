// The client logic's side of live duels: the application hosts through a
// real relay on 127.0.0.1 and a second transport with a recording client
// joins from the test, as the relay tests do; the game server is scripted.
// Every wait on the network is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/CommonUI/PvP.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ScreenScene.h"
#include "Client/Support/StandInLog.h"
#include "Client/WebSettings.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/LocalNetWork.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayThread.h"
#include "Server/ServerLogic.h"
#include "WebClientTest.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

using namespace std::chrono_literals;

constexpr const char* kUid = "u7";
constexpr const char* kRoom = "Velmora";
constexpr auto kWait = 5s;

// Matches the whole address, so a request counts whatever its body says.
bool sentTo(const ScriptedHttpBackend& web, const std::string& url) {
    const auto& sent = web.sent();
    return std::any_of(sent.begin(), sent.end(), [&](const auto& s) { return s.url == url; });
}

// The value of a field of a form body.
std::string field(const std::string& body, const std::string& name) {
    // The added ampersand lets the first field match like the others and keeps a name from
    // matching the tail of a longer one. It also makes the found index the name's place in the
    // body itself: in "uid=u7&sn=12", "sn" is found at 7, the value starts at 7 + 2 + 1 = 10 and
    // reads "12". A missing field and an empty one both give an empty string.
    size_t at = ("&" + body).find("&" + name + "=");
    if (at == std::string::npos) return "";
    size_t start = at + name.size() + 1;
    size_t end = body.find('&', start);
    return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class DuelGlueTest : public WebClientTest {
protected:
    // The static relay settings have to stand before a test makes the application host. The test's
    // joiner gets the same port and the same four attempts, so both sides meet at the same relay.
    DuelGlueTest() {
        logic().setUserId(kUid);
        ClientLogic::s_myPVPServer = "127.0.0.1";
        GameApp::RelayOptions options;
        options.port = relay.port();
        options.connectAttempts = 4;
        options.connectIntervalMs = 250;
        GameApp::setRelayOptions(options);
        joinClient->host = "127.0.0.1";
        joiner->setRelayPort(relay.port());
        joiner->setConnectAttempts(4, 250);
        // Shared with the client logic, so a test can read from it what an answer has changed.
        m_hero = std::make_shared<Role>();
        logic().setOwnRole(m_hero);
        // An empty layer gives the application a running screen, on which the popups and result
        // views can open.
        showScreen(Layer::create());
    }
    // Tests that make the opponent vanish have reset the joiner already, so there may be nothing
    // left to close.
    ~DuelGlueTest() override {
        if (joiner) joiner->onExit();
    }

    void showScreen(Node* screen) {
        Director::getInstance()->replaceScene(screenScene(screen));
        // The replaced scene becomes the running one with the next frame.
        frames(1);
    }

    // Frames of the application and ticks of the joining transport until the
    // condition holds or the wait runs out.
    template <class Condition>
    bool pumpUntil(Condition done) {
        auto deadline = std::chrono::steady_clock::now() + kWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frames(1);
            // The joiner is not part of the application and gets no ticks from its frames. It may
            // also be gone in the middle of a test, while the application goes on.
            if (joiner) joiner->tick(16);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The application hosts room "Velmora" and the test's client has joined
    // it; the host's server requests are recorded.
    void hostDuel() {
        ASSERT_TRUE(relay.started());
        launched.app()->useP2PServer(kRoom);
        host = std::dynamic_pointer_cast<P2PServer>(launched.app()->getNetWork());
        ASSERT_TRUE(host);
        // Attached before the joiner connects, so that no request to the host's server is missed.
        m_requests = std::make_unique<BusRecorder>(
            [&](const EventCallback& c) { host->getServerLogic()->installRemoteEventHandle(c); },
            std::initializer_list<unsigned short>{REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId,
                                                  REQ_StartBattle::s_eventId});
        ASSERT_EQ(joiner->clientInit(joinClient, kRoom), 0);
        // Receiving RSP_PlayerEnter shows that the whole way works: from the joiner through the
        // relay to the host's server and back.
        ASSERT_TRUE(pumpUntil([&] { return joinClient->hasReceived(RSP_PlayerEnter::s_eventId); }));
    }

    // The joining player's role reaches the host's server, whose
    // SEV_PvPRoleJoin starts the duel on the host.
    void opponentJoins() {
        // Needs hostDuel first, since the role travels over the joiner's connection. It returns
        // once the client logic has noted the opponent, not when the request is sent.
        auto role = REQ_SelectRole::create();
        role->role = std::make_shared<Role>();
        joiner->sentToServer(role);
        ASSERT_TRUE(pumpUntil([&] { return logic().isOpponentJoined(); }));
    }

    // Requests of the host's own player, by id.
    std::vector<unsigned short> hostRequests() {
        std::vector<unsigned short> ids;
        for (const auto& seen : m_requests->seen) {
            if (seen.pid == logic().getLocalPlayerId()) ids.push_back(seen.id());
        }
        return ids;
    }

    // The cast gives null for the hosting and joining transports, so this tells whether the
    // application is back on local play.
    bool localTransportCurrent() const {
        return std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork()) != nullptr;
    }

    // Declared before the transports and so destroyed after them.
    RelayThread relay;
    std::shared_ptr<DuelClient> joinClient = std::make_shared<DuelClient>();
    std::unique_ptr<P2PClient> joiner = std::make_unique<P2PClient>();
    std::shared_ptr<P2PServer> host;
    std::unique_ptr<BusRecorder> m_requests;
    std::shared_ptr<Role> m_hero;
};

TEST_F(DuelGlueTest, TheDuelStartAnswerSendsWhatTheDeviceNeeds) {
    const struct {
        const char* name;
        bool inProcess;
        const char* document;
        std::vector<unsigned short> sent;
    } cases[] = {
        {"hosting device",
         true,
         "startPvP.xml",
         {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId}},
        {"joining device", false, "startPvP.xml", {REQ_StartBattle::s_eventId}},
        {"refused", true, "startPvP-refused.xml", {}},
    };
    for (const auto& c : cases) {
        // Each case starts on a fresh in-process transport, with a server that has no player or
        // battle from the case before. The swap happens in the next frame, so the server can be
        // fetched only after it.
        launched.app()->useLocalNetWork();
        frames(1);
        auto local = std::dynamic_pointer_cast<LocalNetWork>(launched.app()->getNetWork());
        ASSERT_TRUE(local);
        BusRecorder requests(
            [&](const EventCallback& e) { local->getServerLogic()->installRemoteEventHandle(e); },
            {REQ_SelectRole::s_eventId, REQ_CreateBattle::s_eventId, REQ_StartBattle::s_eventId});
        // A new backend for each case, so that the count of one sent request covers this case
        // alone.
        auto backend = std::make_shared<ScriptedHttpBackend>();
        HttpClient::getInstance()->setBackend(backend);
        backend->addAnswer(gameUrl("startPvP"), answer(c.document));
        logic().setInProcess(c.inProcess);
        // The previous case leaves the opponent noted as joined, and a join that is already noted
        // starts nothing. Cleared here, the first notice counts as new and the second as the
        // repeat.
        logic().setOpponentJoined(false);

        // Both notices come before a frame runs, so the second one arrives while the first request
        // is still without an answer.
        for (int notice = 0; notice < 2; ++notice)
            launched.app()->receiveServerEvent(SEV_PvPRoleJoin::create().get());
        frames(1);
        EXPECT_EQ(backend->sent().size(), 1u) << c.name << ": a repeated join starts nothing";
        // The hosting device has to seat its player and create the battle before starting it, the
        // joining one sends the start alone, and a refusal sends nothing.
        EXPECT_EQ(idsOf(requests.seen), c.sent) << c.name;
    }
}

TEST_F(DuelGlueTest, AKilledOpponentIsReportedAsASignedWinWhoseScoreAndGloryReachTheResultView) {
    // Both answers have to be in place before opponentJoins, which sets off the first request.
    web().addAnswer(gameUrl("startPvP"), answer("startPvP.xml"));
    web().addAnswer(gameUrl("leavePvP"), answer("leavePvP.xml"));
    m_hero->m_money = 100;
    m_hero->m_livePvP = true;
    // Shows up again as isCompete=1 at the end of the expected body.
    logic().setCompete(true);
    hostDuel();
    opponentJoins();
    StandInLog::reset();

    joiner.reset();  // gone without a word, as a dead process
    // With the joiner gone, the loop just runs the application until the lost connection is
    // noticed and reported.
    ASSERT_TRUE(pumpUntil([&] { return sentTo(web(), gameUrl("leavePvP")); }));
    const auto& sent = web().sent().back();
    ASSERT_EQ(sent.url, gameUrl("leavePvP"));
    std::string sn = field(sent.body, "sn");
    ASSERT_FALSE(sn.empty());
    // The number changes from run to run between 0 and 999, so the test reads it from the body and
    // computes the expected key from it.
    EXPECT_GE(std::stoi(sn), 0);
    EXPECT_LT(std::stoi(sn), 1000);
    // The key is the MD5 of user id, salt and number, joined in this order with nothing between
    // them.
    std::string key = ClientLogic::stringGetMd5(std::string(kUid) + WebSettings::signingSalt() + sn);
    EXPECT_EQ(sent.body, "uid=u7&isWinner=1&battleMod=1&key=" + key + "&sn=" + sn + "&isCompete=1");
    EXPECT_TRUE(logic().isWon());
    EXPECT_EQ(logic().getLastBattleMode(), 1);
    EXPECT_FALSE(logic().isOpponentJoined());

    // Enough for the answer to be handled and for the application to go back to the in-process
    // transport.
    frames(2);
    EXPECT_TRUE(localTransportCurrent());
    EXPECT_TRUE(logic().isInProcess());
    EXPECT_FALSE(m_hero->m_livePvP);
    RewardView* view = RewardView::getRewardView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getPvPScoreValue()->getString(), "1200");
    EXPECT_EQ(view->getPvPGloryValue()->getString(), "350");
    EXPECT_EQ(view->getMoneyValue()->getString(), "+50") << "the activity's gold comes last";
    // The hero started with 100, and the 50 shown in the view is added exactly once.
    EXPECT_EQ(m_hero->m_money, 150) << "the activity's reward is applied";
    EXPECT_EQ(logic().getActivityManager()->getActivitys().count(3), 1u);
}

TEST_F(DuelGlueTest, AnOpponentLostWhileMatchmakingOnlyRestartsTheMatchmaking) {
    hostDuel();
    // The popup is what marks the player as still matchmaking. No role was sent by the opponent,
    // so no duel has started and the loss must not count as a win.
    PvP::onSetPvP(Director::getInstance()->getRunningScene()->getChildren().front(), true);
    ASSERT_TRUE(PvP::getPvP());

    // A regular exit this time. The reset after it keeps pumpUntil and the destructor from using a
    // closed transport.
    joiner->onExit();
    joiner.reset();
    // No request or view comes out of this case, so the log line is the sign that the loss was
    // noticed.
    ASSERT_TRUE(pumpUntil(
        [&] { return linesInOrder({"PvP: the opponent left before the duel; matchmaking goes on"}); }));
    EXPECT_TRUE(PvP::getPvP()) << "still matchmaking";
    EXPECT_FALSE(sentTo(web(), gameUrl("leavePvP")));
    frames(1);
    EXPECT_TRUE(localTransportCurrent());
    EXPECT_FALSE(logic().isWon());
}

TEST_F(DuelGlueTest, ARelayLostInBattleEndsItNotWonOnTheInProcessTransport) {
    hostDuel();
    // Puts the client into a running duel by hand: not in-process and with a battle set. The role
    // exchange and the start request are not needed for this case.
    logic().setInProcess(false);
    logic().setBattle(std::make_shared<Battle>(1, 1));
    StandInLog::reset();

    // Stopping the relay cuts the host's own connection, unlike the tests above, where the
    // opponent is the one who goes.
    relay.stop();
    ASSERT_TRUE(pumpUntil([&] { return RewardView::getRewardView() != nullptr; }));
    EXPECT_EQ(RewardView::getRewardView()->getPvPScoreValue()->getString(), "0") << "a duel's loss panel";
    EXPECT_TRUE(RewardView::getRewardView()->getPvPScoreValue()->isVisible());
    // The result view opens first and the transport is swapped one tick later, so between the two
    // the hosting transport is still current.
    EXPECT_FALSE(localTransportCurrent()) << "until the next tick";
    frames(1);
    EXPECT_TRUE(localTransportCurrent());
    EXPECT_TRUE(logic().isInProcess());
    EXPECT_FALSE(logic().isWon());
    // A lost relay is not reported as a finished duel; the loss is shown on the device alone.
    EXPECT_FALSE(sentTo(web(), gameUrl("leavePvP")));
}

TEST_F(DuelGlueTest, NoBattleToJoinGivesUpTheMatchmaking) {
    PvP::onSetPvP(Director::getInstance()->getRunningScene()->getChildren().front(), true);
    ASSERT_TRUE(PvP::getPvP());
    // Kept to compare afterwards: the failed join closes the matchmaking but must leave the
    // transport as it is.
    auto transport = launched.app()->getNetWork();
    auto leaves = [&] {
        size_t count = 0;
        for (const auto& sent : web().sent()) count += sent.url == gameUrl("leavePvP");
        return count;
    };
    auto join = RSP_JoinBattle::create();
    // A negative result means that there was no battle to join. The same event is sent again
    // further down with 0, which must not cause a second leave request.
    join->result = -1;
    launched.app()->receiveServerEvent(join.get());
    EXPECT_EQ(leaves(), 1u) << "the popup leaves the matchmaking";
    frames(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{GameRes::resGetUIMessage("PvPError1", true)});
    EXPECT_EQ(launched.app()->getNetWork(), transport) << "no battle to end";

    join->result = 0;
    launched.app()->receiveServerEvent(join.get());
    EXPECT_EQ(leaves(), 1u);
}

TEST_F(DuelGlueTest, ARefusedDuelLeaveSendsThePlayerToTheHub) {
    web().addAnswer(gameUrl("leavePvP"), answer("leavePvP-refused.xml"));
    // Sets the state of a duel with a joined opponent directly, so that the call below runs
    // without a relay or a second transport.
    logic().setInProcess(false);
    logic().setOpponentJoined(true);
    StandInLog::reset();
    logic().enemyLostConnect();
    frames(2);
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running && running->getChildrenCount() > 0);
    // The refusal still ends the duel and brings back local play, but the player lands on the hub
    // because there is no result to show.
    EXPECT_TRUE(dynamic_cast<MainScene*>(running->getChildren().front()));
    EXPECT_TRUE(logic().isInProcess());
    EXPECT_FALSE(RewardView::getRewardView()) << "no result view";
}

TEST_F(DuelGlueTest, TheLogoutLeavesTheDuelUnsignedAndReturnsToLocalPlayOnSuccess) {
    const struct {
        const char* document;
        bool restored;
    } cases[] = {{"leavePvP-refused.xml", false}, {"leavePvP.xml", true}};
    for (const auto& c : cases) {
        auto backend = std::make_shared<ScriptedHttpBackend>();
        HttpClient::getInstance()->setBackend(backend);
        backend->addAnswer(gameUrl("leavePvP"), answer(c.document));
        // Both values are set again for each case, since the successful answer changes them and
        // the checks at the end compare against this starting state.
        logic().setInProcess(false);
        m_hero->m_livePvP = true;
        logic().logOut();
        frames(1);
        // The login screen it returns to asks for the server list after it.
        ASSERT_GE(backend->sent().size(), 1u) << c.document;
        // The leave request has to come first. The count after it makes sure that it is sent once,
        // whatever the login screen asks for later.
        EXPECT_EQ(backend->sent()[0].url, gameUrl("leavePvP")) << c.document;
        EXPECT_EQ(
            std::count_if(backend->sent().begin(), backend->sent().end(),
                          [&](const ScriptedHttpBackend::Sent& s) { return s.url == gameUrl("leavePvP"); }),
            1)
            << c.document;
        // A logout has no winner and carries no signature: isWinner is -1, and key and sn are
        // plain zeros, in contrast to the signed win above.
        EXPECT_EQ(backend->sent()[0].body, "uid=u7&isWinner=-1&battleMod=1&key=0&sn=0&isCompete=0")
            << c.document;
        frames(1);
        // A refusal leaves both flags as they were, while a success restores in-process play and
        // clears the live duel. The login screen checked below comes up either way.
        EXPECT_EQ(logic().isInProcess(), c.restored) << c.document;
        EXPECT_EQ(m_hero->m_livePvP, !c.restored) << c.document;
        Scene* running = Director::getInstance()->getRunningScene();
        EXPECT_TRUE(running && running->getChildrenCount() > 0 &&
                    dynamic_cast<LoginScene*>(running->getChildren().front()))
            << c.document;
    }
}

}  // namespace
