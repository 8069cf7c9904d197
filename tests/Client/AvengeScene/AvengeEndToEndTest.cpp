// Revenge from the hub to the PvP ranking screen, through libcurl against
// one HTTP server on 127.0.0.1 that plays the game server: the hub's
// records button, the records and informs, revenge on a lost challenge,
// the battle on automatic play against the embedded server, the leave
// report, the result view and the screen after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AvengeTest.h"
#include "Battle/Role.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Model/GameRes.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

constexpr int kHeroData = 2;
const char* const kHubOwn[] = {
    "getLastChatChannel2Time", "getUserQuest",        "GetOperationNotice", "getUserCultivateState",
    "getUserInformState",      "getFriendInvitation", "getUserEnegy"};

// Serves both as the key under which a canned answer is stored and as the key by which the fields
// of a received request are read back, so answer() and fieldsOf() have to go through it alike.
std::string game(const std::string& method) {
    return "/velmora.asmx/" + method;
}

// Takes the hub that the base fixture has already shown and moves the client from canned answers
// to real HTTP. Requests then travel through worker time and sockets, so the test waits on
// conditions with runUntil instead of counting frames.
class AvengeEndToEndTest : public AvengeTest {
protected:
    void SetUp() override {
        AvengeTest::SetUp();
        // All seven hub requests get a bare document here. The loops and lines below answer four
        // of them again with documents of their own, so this general answer has to be set first.
        for (const char* method : kHubOwn)
            m_hosts.answer(game(method), WebClientTest::answer("root-only.xml"));
        for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
            m_hosts.answer(game(method), WebClientTest::answer("flag-1.xml"));
        m_hosts.answer(game("getUserEnegy"), WebClientTest::answer("getUserEnegy.xml"));
        m_hosts.answer(game("getPvPRecord"), WebClientTest::answer("getPvPRecord.xml"));
        m_hosts.answer(game("avenge"), WebClientTest::answer("avenge.xml"));
        m_hosts.answer(game("leavePvP"), WebClientTest::answer("leavePvP.xml"));
        HttpClient::getInstance()->reset();
        // The base SetUp showed the hub and answered its polls before this point. Everything the
        // client asks from here on goes to the loopback server, so the answers above must already
        // be in place.
        ClientLogic::s_myDomain = m_hosts.host();
        Tutorial::setTutorialStep(91, true);
        m_role->import(GameRes::resFindRoleData(kHeroData));
        // Name and party are set after the import, so they hold whatever the stored role data
        // carries.
        m_role->m_name = "Aldric";
        m_role->m_party = 1;
        m_role->recover(-1);
    }
    void TearDown() override {
        HttpClient::getInstance()->reset();
        // The test seeds the shared generator, and without this reset the tests that follow would
        // draw from that sequence.
        Random::reset();
        AvengeTest::TearDown();
    }

    // Frames until the condition holds; at most 60 s.
    template <class Condition>
    static bool runUntil(Condition condition) {
        // The steady clock is used because the fixture pins the game's own clock to a fixed
        // moment, which could not measure a timeout.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. It may also act, as the reward loop in the test does by tapping.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            TextureCache::getInstance()->waitForAsyncLoads();
            LaunchedApp::frames(1);
            // Leaves real time for the server and the transfers between frames; frames alone would
            // spin without an answer arriving any sooner.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // A tap counts only while touches are dispatched and no overlay covers the screen, so the
    // waits include this before the next tap.
    bool settled() const { return TouchDispatcher::getInstance()->isDispatchEvents() && !overlayOpen(); }

    // Outlives TearDown as a member, so the server is still there while the client is being reset.
    LoopbackHosts m_hosts;
};

TEST_F(AvengeEndToEndTest, ARevengeIsFoughtAndLeadsToThePvPRanking) {
    // Fixes the random sequence, so the automatic battle does not take a different course on each
    // run.
    Random::seed(5);
    tapButton("btnAvenge");
    ASSERT_TRUE(runUntil([&] { return screen() && recordRows().size() == 3 && settled(); }));
    EXPECT_EQ(m_hosts.fieldsOf(game("getPvPRecord")), (LoopbackHosts::Fields{{"uid", "10001"}}));
    EXPECT_EQ(informDots().size(), 1u) << "two informs wait";

    tap(recordRows()[1]->getAvengeButton());
    BattleScene* battle = nullptr;
    // The lambda writes to the outer pointer on every pass. It is null while another layer, such
    // as the loading screen, is running, and holds the battle once the wait succeeds.
    ASSERT_TRUE(runUntil([&] {
        battle = dynamic_cast<BattleScene*>(runningLayer());
        return battle && battle->isRunning() && settled();
    })) << "the revenge battle opens";
    EXPECT_EQ(m_hosts.fieldsOf(game("avenge")),
              (LoopbackHosts::Fields{{"sender_uid", "10001"}, {"avenge_uid", "20003"}}));
    tap(battle->getHostingButton());
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() != nullptr; })) << "the battle ends";

    const LoopbackHosts::Fields leave = m_hosts.fieldsOf(game("leavePvP"));
    // The size is asserted first because the checks below index up to 5. Field 1 and the value of
    // sn are left unchecked, and the key is checked for its length alone.
    ASSERT_EQ(leave.size(), 6u);
    EXPECT_EQ(leave[0], (std::pair<std::string, std::string>{"uid", "10001"}));
    EXPECT_EQ(leave[2], (std::pair<std::string, std::string>{"battleMod", "2"}));
    EXPECT_EQ(leave[3].first, "key");
    EXPECT_EQ(leave[3].second.size(), 32u) << "signed";
    EXPECT_EQ(leave[4].first, "sn");
    EXPECT_EQ(leave[5], (std::pair<std::string, std::string>{"isCompete", "0"}));

    // Holds a reference of its own, so the view and its button stay valid during the loop even
    // when the view takes itself off the screen.
    RefPtr<RewardView> view(RewardView::getRewardView());
    // Empties the call log, so the list read after the loop holds just what leaving the result
    // view caused.
    takeCalls();
    // Each pass makes at most one tap. An open reward item is dismissed first because it lies over
    // the result view; the OK button is tapped once it is enabled and the screen has settled.
    ASSERT_TRUE(runUntil([&] {
        if (RewardItem::getRewardItem()) {
            TouchDispatcher::getInstance()->tap(Point(100, 100));
        } else if (RewardView::getRewardView() && view->getOkButton()->isEnabled() && settled()) {
            tap(view->getOkButton());
        }
        return !RewardView::getRewardView() && dynamic_cast<PvPScene*>(runningLayer());
    })) << "the result view leaves";
    LaunchedApp::frames(2);
    std::vector<std::string> calls = takeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PvPScene::scene"), calls.end())
        << "the PvP ranking screen is pushed";
    EXPECT_FALSE(logic()->isScreenOpen(ClientLogic::Screen::Revenge)) << "not back on the records";
    // Popping one scene must uncover the hub directly, which proves that the records screen is
    // gone from underneath the ranking as well.
    Director::getInstance()->popScene();
    LaunchedApp::frames(1);
    EXPECT_TRUE(dynamic_cast<MainScene*>(runningLayer())) << "over the hub";
}

}  // namespace
