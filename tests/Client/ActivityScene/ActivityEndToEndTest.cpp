// An activity battle from the hub to its reported win, through libcurl
// against one HTTP server on 127.0.0.1 that plays the game server: the
// hub's activity button, the battle row, the difficulty popup, the map
// walk, the battle on automatic play against the embedded server, the won
// battle's report, the activity's report and its reward in the result
// view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityTest.h"
#include "Battle/Role.h"
#include "Client/ActivityScene/ActivityBattle.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/Support/HubLoopback.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "Model/GameRes.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

constexpr int kHeroData = 2;
using hub_loopback::game;
using hub_loopback::runUntil;

class ActivityEndToEndTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        hub_loopback::answerHubPolls(m_hosts);
        m_hosts.answer(game("userEnterMap"), WebClientTest::answer("userEnterMap.xml"));
        m_hosts.answer(game("userMove"), WebClientTest::answer("userMove.xml"));
        m_hosts.answer(game("startBattleEnegy"), WebClientTest::answer("startBattleEnegy.xml"));
        m_hosts.answer(game("winBattle"), WebClientTest::answer("winBattle-10105.xml"));
        m_hosts.answer(game("doActivity"), WebClientTest::answer("doActivity.xml"));
        // Runs after the base set-up, which has its own backend. The client is reset first and
        // then pointed at the loopback host, so that every request of the test goes over a real
        // connection.
        HttpClient::getInstance()->reset();
        ClientLogic::s_myDomain = m_hosts.host();
        Tutorial::setTutorialStep(91, true);
        // The template's data come first, so that the name, level and gold set below are the ones
        // that stay.
        m_role->import(GameRes::resFindRoleData(kHeroData));
        m_role->m_name = "Aldric";
        m_role->m_level = 20;
        m_role->m_money = 100;
        m_role->recover(-1);
    }
    void TearDown() override {
        // The client and the random numbers are shared by the whole process; without these resets
        // the loopback set-up and the fixed seed would carry over into later tests.
        HttpClient::getInstance()->reset();
        Random::reset();
        ActivityTest::TearDown();
    }

    // As a member the server outlives TearDown, so the client is reset while the host is still
    // there.
    LoopbackHosts m_hosts;
};

TEST_F(ActivityEndToEndTest, AWonActivityBattleIsReportedOnceWithItsReward) {
    // A fixed seed makes the automatic battle run the same way each time. Code that draws more or
    // fewer random numbers can turn the win into a loss, which the isWon() check below reports.
    Random::seed(2);
    // Two battles are fed so that a report for the wrong activity, or one for each, would be
    // noticed.
    feed("<BattleActivity id=\"4\" isDone=\"0\"/><BattleActivity id=\"5\" isDone=\"0\"/>");
    openWindow();
    ASSERT_EQ(rows().size(), 2u);
    tap(rows()[0]);
    std::vector<ActivityBattle*> popups = childrenOf<ActivityBattle>(runningScene());
    ASSERT_EQ(popups.size(), 1u);
    tap(popups[0]->getNormalButton());

    BattleScene* battle = nullptr;
    // A battle scene on top is not enough: it must be running, take touches and have no overlay
    // over it, or the tap on the hosting button below would be lost.
    ASSERT_TRUE(runUntil([&] {
        battle = dynamic_cast<BattleScene*>(runningLayer());
        return battle && battle->isRunning() && TouchDispatcher::getInstance()->isDispatchEvents() &&
               !overlayOpen();
    })) << "the activity battle opens";
    EXPECT_EQ(m_hosts.fieldsOf(game("userEnterMap")),
              (LoopbackHosts::Fields{{"uid", "10001"}, {"diff", "1"}, {"mapid", "100401"}}));
    EXPECT_EQ(m_hosts.fieldsTo(game("userMove")).size(), 1u);
    EXPECT_EQ(m_hosts.fieldsTo(game("startBattleEnegy")).size(), 1u);
    tap(battle->getHostingButton());
    ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() != nullptr; })) << "the battle ends";
    ASSERT_TRUE(logic()->isWon()) << "the seed wins";
    // Waits for the request and also for the overlay to go, so that the answer has been handled
    // before its effects are checked.
    ASSERT_TRUE(runUntil([&] { return !m_hosts.fieldsTo(game("doActivity")).empty() && !overlayOpen(); }));
    LaunchedApp::frames(2);

    EXPECT_EQ(m_hosts.fieldsTo(game("winBattle")).size(), 1u);
    EXPECT_EQ(m_hosts.fieldsTo(game("doActivity")),
              (std::vector<LoopbackHosts::Fields>{{{"uid", "10001"}, {"activityId", "4"}}}))
        << "one report, activity 4's";
    EXPECT_TRUE(RewardView::getRewardView());
    EXPECT_EQ(m_role->m_diamond, 7) << "the activity's diamonds applied";
    EXPECT_EQ(RewardView::getRewardView()->getQueuedDiamonds(), 1u) << "and shown in the result view";
    // A row of its own, since the activity window is no longer open. Activity 4 was fed with no
    // wins, so "won 1" can only come from the state in the doActivity answer.
    ActivityItem* row = ActivityItem::Load();
    ASSERT_TRUE(row);
    row->setActivity(activities().getActivitys().at(4));
    EXPECT_EQ(row->getCount()->getString(), "Attempts left: 2 (won 1)") << "from the new activity data";
}

}  // namespace
