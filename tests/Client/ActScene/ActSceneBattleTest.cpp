// The event boss fought end to end: the map's chain of requests, the battle
// against the boss with its remaining hit points on the battle screen on
// automatic play, the boss report, the result view with the damage, and the
// way out of it, which leaves the event map won or lost.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ActScreensTest.h"
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "platform/base/Random.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

class ActSceneBattleTest : public ActScreensTest {
protected:
    ~ActSceneBattleTest() override { Random::reset(); }

    // Frames until the condition holds; at most 30 s.
    template <class Condition>
    static bool runUntil(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
        }
        return true;
    }

    // The map with the boss at this many hit points, a backup friend
    // chosen, go tapped and the battle played until the result view.
    void fightBoss(int remainHp) {
        const std::string backup = escaped(playerTable("Bren", 2, 15, {{41, 2001}}));
        ActScene* map = showMap(state("<remainHp>" + std::to_string(remainHp) +
                                      "</remainHp><baseHp>1000000</baseHp><courage>2</courage>"
                                      "<friendUid>f1</friendUid><friendhood>5</friendhood><friendUdr>" +
                                      backup + "</friendUdr>"));
        ASSERT_TRUE(map);
        ASSERT_TRUE(hero().m_backupRole);
        server().addAnswer(gameUrl("userEnterMap"), "<int>1</int>");
        server().addAnswer(gameUrl("userMove"),
                           "<StepEvent><EventType>1</EventType><EventID>1031001</EventID><CurrentStep>1"
                           "</CurrentStep><Level>8</Level><Power>8</Power></StepEvent>");
        server().addAnswer(gameUrl("spendCourage"), "<int>0</int>");
        server().addAnswer(gameUrl("costFriendBackup"), "<int>0</int>");
        server().addAnswer(gameUrl("updateBossHP"), "<int>55</int>");
        server().addAnswer(gameUrl("winBattle"), answer("winBattle-10105.xml"));
        server().addAnswer(gameUrl("userLeaveMap"), "<boolean>true</boolean>");
        tap(map->getButton("onActSceneGo"));
        BattleScene* battle = nullptr;
        ASSERT_TRUE(runUntil([&] {
            battle = running<BattleScene>();
            return battle && battle->isRunning() && TouchDispatcher::getInstance()->isDispatchEvents();
        })) << "the battle screen";
        ASSERT_TRUE(logic().getBattle());
        EXPECT_EQ(logic().getBattle()->m_npcRoleId, 1031001);
        tap(battle->getHostingButton());
        ASSERT_TRUE(runUntil([] { return RewardView::getRewardView() && running<RewardView>(); }))
            << "the battle ends in the result view";
    }

    // OK on the result view, and taps through the presentation, until the
    // screen of the condition runs.
    template <class Condition>
    bool leaveResult(Condition condition) {
        RefPtr<RewardView> shown(RewardView::getRewardView());
        return runUntil([&] {
            if (RewardItem::getRewardItem()) {
                TouchDispatcher::getInstance()->tap(Point(100, 100));
            } else if (RewardView::getRewardView() && shown->getOkButton()->isEnabled()) {
                tap(shown->getOkButton());
            }
            return condition();
        });
    }
};

TEST_F(ActSceneBattleTest, AWonBossBattleReportsTheDamageAndReturnsToTheHub) {
    Random::seed(2);
    fightBoss(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(logic().isWon()) << "a boss at one hit point falls";
    ASSERT_EQ(bodiesOf("updateBossHP").size(), 1u);
    // The damage the view shows is the one reported.
    const std::string damage = RewardView::getRewardView()->getPvPGloryValue()->getString();
    EXPECT_NE(damage, "0");
    EXPECT_EQ(bodiesOf("updateBossHP")[0], "uid=u7&bossid=1031001&damage=" + damage + "&backupUid=f1");
    EXPECT_EQ(hero().m_eventPoints, 55);
    EXPECT_TRUE(leaveResult([] { return running<MainScene>() != nullptr; }));
    EXPECT_EQ(logic().getEventMapId(), 0);
    EXPECT_FALSE(hero().m_backupRole);
}

TEST_F(ActSceneBattleTest, ALostBossBattleLeavesTheMapThroughThePreBattleScreen) {
    Random::seed(7);
    fightBoss(900000);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(logic().isWon());
    EXPECT_TRUE(leaveResult([&] { return !bodiesOf("userLeaveMap").empty(); }));
    EXPECT_EQ(logic().getEventMapId(), 0);
    EXPECT_FALSE(hero().m_backupRole);
    EXPECT_TRUE(runUntil([] { return running<MainScene>() != nullptr; })) << "out of the map to the hub";
}

}  // namespace
