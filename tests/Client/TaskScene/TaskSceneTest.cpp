// The quest screen: the milestone chests and bar, the money labels and the
// events that change them, the tabs, the tutorial steps after a load, the
// go-to of every kind of quest, closing and the back key.
#include <gtest/gtest.h>

#include <functional>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/PvP.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/Dayly/DaylyData.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/GameAnimationManager.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/Events/Events.h"
#include "TaskTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

using TaskSceneTest = TaskTest;

TEST_F(TaskSceneTest, ChestsShowWhatTheScoreReachedAndWhatWasClaimed) {
    const struct {
        // The claimed number holds one decimal digit for each milestone, the first in the units
        // place: 101 marks milestones 1 and 3. A digit of 2 counts as claimed just as 1 does.
        int score, claimed;
        // State 0 is not reached, 1 can be claimed and 2 is claimed. A claim wins over the score:
        // with 10 points and claimed 2, the first chest is in state 2.
        std::vector<int> states;
        // The bar is full at 180 points, so 95 gives about 52.8 percent. 200 points would give
        // 111, and the expected value is capped at 100.
        float percentage;
    } cases[] = {
        {95, 101, {2, 1, 2, 0, 0, 0}, 95.0f / 180 * 100},
        {10, 2, {2, 0, 0, 0, 0, 0}, 10.0f / 180 * 100},
        {200, 0, {1, 1, 1, 1, 1, 1}, 100},
    };
    writeQuests("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        openTasks(userQuest("", "", c.score, c.claimed));
        EXPECT_EQ(m_tasks->getQuestScore(), c.score);
        EXPECT_GE(m_tasks->getBar()->getPercentage(), std::min(c.percentage, 100.0f) - 0.01f);
        for (int k = 1; k <= TaskScene::kMilestones; ++k) {
            int state = c.states[static_cast<size_t>(k - 1)];
            EXPECT_EQ(m_tasks->getRewardState(k), state) << k;
            ControlButton* chest = m_tasks->getChest(k);
            // The light belongs to state 1 alone. Comparing both ways also catches a light left on
            // a chest that is not reached or already claimed.
            EXPECT_EQ(chest->getChildByTag(GameAnimationManager::kLightTag) != nullptr, state == 1) << k;
            Scale9Sprite* back = chest->getBackgroundSpriteForState(ControlState::Normal);
            EXPECT_EQ(back && back->getSpriteFrame() == findFrame(TaskScene::kEmptyChest), state == 2) << k;
        }
    }
    // Milestones count from 1 to 6, and a number on either side reads as state 0 instead of
    // reaching past the digits.
    EXPECT_EQ(m_tasks->getRewardState(0), 0);
    EXPECT_EQ(m_tasks->getRewardState(7), 0);
}

TEST_F(TaskSceneTest, TheLoadAsksOnceAndShowsTheMoney) {
    // The role is filled before the screen opens, because the labels take their first values from
    // it.
    m_role->m_enegy = 35;
    m_role->m_money = 1200;
    m_role->m_diamond = 186;
    writeQuests("");
    openTasks(userQuest(""));
    EXPECT_EQ(lastBody("getUserQuest"), "uid=10001");
    EXPECT_EQ(sentCount("getUserQuest"), 1);
    EXPECT_EQ(m_tasks->getEnergyLabel()->getString(), "35");
    EXPECT_EQ(m_tasks->getGoldLabel()->getString(), "1200");
    EXPECT_EQ(m_tasks->getDiamondLabel()->getString(), "186");
    EXPECT_TRUE(logic()->isScreenOpen(ClientLogic::Screen::Task));
    // The overlay shown during the request must be gone once the answer has been handled.
    EXPECT_FALSE(overlayOpen());

    // The test leaves the role at 186 diamonds, so the 7 on the label has to come from the event.
    auto diamonds = EV_UpdateDiamend::create();
    diamonds->diamond = 7;
    logic()->notify(diamonds);
    EXPECT_EQ(m_tasks->getDiamondLabel()->getString(), "7");
}

TEST_F(TaskSceneTest, ALevelUpPlaysItsEffectAndTellsTheEnergyGained) {
    writeQuests("");
    openTasks(userQuest(""));
    for (int levels : {0, 2}) {
        SCOPED_TRACE(levels);
        // The count is taken afresh in each turn, since effects of the turn before may still be
        // children of the screen.
        size_t before = m_tasks->getChildrenCount();
        auto event = EV_UserLevelUp::create();
        event->levels = levels;
        logic()->notify(event);
        // The handler sets the levels in the event back to 0 during notify. Code that reads the
        // event afterwards no longer finds the gain.
        EXPECT_EQ(event->levels, 0);
        size_t added = m_tasks->getChildrenCount() - before;
        EXPECT_EQ(added, levels == 0 ? 1u : 2u) << "the effect, and the text for a gain";
        frames(60);
    }
}

TEST_F(TaskSceneTest, PressingATabRebuildsTheListAndScrollsToItsTop) {
    writeQuests(R"(<quest id="10001" name="A" repeat="1"/><quest id="10002" name="B" repeat="1"/>
                   <quest id="10003" name="C" repeat="1"/><quest id="10004" name="D" repeat="1"/>
                   <quest id="10005" name="E" repeat="1"/>)");
    openTasks(userQuest(quest(10001, false) + quest(10002, false) + quest(10003, false) +
                        quest(10004, false) + quest(10005, false)));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        // Offset 0 shows the bottom of the list, so the tab press has something to undo. The top
        // is minContainerOffset.
        m_tasks->getTaskView()->setContentOffset(Point(0, 0));
        // Drops the sounds played so far, so that the comparison below sees just those of the tap.
        takeEffects();
        // The second round presses the tab that is already selected. It must rebuild, scroll and
        // sound in the same way, and must still leave five rows, not ten.
        tap(m_tasks->getTabItem(2));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{TaskScene::kTabSound});
        EXPECT_EQ(rows().size(), 5u);
        EXPECT_EQ(m_tasks->getTaskView()->getContentOffset(), m_tasks->getTaskView()->minContainerOffset());
        EXPECT_TRUE(m_tasks->getTabItem(2)->isSelected());
        EXPECT_FALSE(m_tasks->getTabItem(1)->isSelected());
        EXPECT_EQ(m_tasks->getTabCaption(2)->getOpacity(), 255);
        EXPECT_EQ(m_tasks->getTabCaption(1)->getOpacity(), 120);
    }
}

TEST_F(TaskSceneTest, TheTutorialMovesOnFromTheQuestLoad) {
    writeQuests("");
    const struct {
        const char* name;
        int step;
        // The order matters here: at step 80 the first quest of the answer decides. With 20 in
        // front the step stays at 80, with 35 in front it moves to 81, and the quests behind make
        // no difference. An empty list moves on too.
        std::vector<int> quests;
        int next;
    } cases[] = {
        {"step 41", 41, {}, 42},
        {"step 51", 51, {}, 52},
        {"an early quest first", 80, {20, 35}, 80},
        {"a later quest first", 80, {35, 20}, 81},
        {"only later quests", 80, {35, 40}, 81},
        {"no quests", 80, {}, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before openTasks, because the step moves on while the load is handled. Each case
        // sets its own step, as the tutorial step is static and carries over from the case before.
        Tutorial::setTutorialStep(c.step, true);
        std::string quests;
        for (int id : c.quests) quests += quest(id, false);
        openTasks(userQuest(quests));
        EXPECT_EQ(Tutorial::getTutorialStep(), c.next);
    }
}

TEST_F(TaskSceneTest, TheGoToOfALevelNeedsTheProgressToReachIt) {
    // A goto value is a level id made of difficulty, scene and level: 10305 is normal, scene 3,
    // level 5.
    writeQuests(R"(<quest id="1" name="Five" goto="10305"/><quest id="2" name="Four" goto="10401"/>)");
    const struct {
        const char* name;
        int quest;
        // The last finished level may be one short of the target: 10304 lets 10305 through, 10303
        // does not. The next scene is refused from 10310, and -1 means that nothing is finished.
        int finished;
        bool goes;
    } cases[] = {
        {"the level after the last finished", 1, 10304, true},
        {"two levels beyond", 1, 10303, false},
        {"nothing finished", 1, -1, false},
        {"a scene beyond", 2, 10310, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logic()->getSceneRecord().m_normalFinished = c.finished;
        openTasks(userQuest(""));
        // sentCount adds up over the cases, so each one compares with the count from just before
        // its go-to.
        int left = sentCount("userLeaveMap");
        m_tasks->gotoTask(c.quest);
        // The change of scene takes effect in the next frame, so runningLayer is read after it.
        frames(1);
        EXPECT_EQ(sentCount("userLeaveMap"), left + (c.goes ? 1 : 0));
        auto* levels = dynamic_cast<LevelSelectScene*>(runningLayer());
        EXPECT_EQ(levels != nullptr, c.goes);
        if (c.goes) {
            // The go-to stores the target's difficulty and scene in the client logic: 10305 gives
            // 1 and 3. The scene count of 1 shows that no quest screen is left underneath.
            EXPECT_EQ(logic()->m_difficulty, 1);
            EXPECT_EQ(logic()->m_scene, 3);
            EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u) << "replaced";
        } else {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{"You have not reached that level yet."});
            closeBoxes();
        }
    }
}

TEST_F(TaskSceneTest, TheGoToOfOtherQuestsOpensTheirScreen) {
    writeQuests(R"(<quest id="10001" name="a"/><quest id="10002" name="b"/><quest id="10003" name="c"/>
                   <quest id="10005" name="e" special="6"/><quest id="10007" name="g"/>
                   <quest id="40001" name="s1" special="1"/><quest id="40003" name="s3" special="3"/>
                   <quest id="40004" name="s4" special="4"/><quest id="40007" name="s7" special="7"/>
                   <quest id="40008" name="s8" special="8"/><quest id="40009" name="s9" special="9"/>
                   <quest id="40010" name="s10" special="10"/><quest id="40013" name="s13" special="13"/>
                   <quest id="40014" name="s14" special="14"/><quest id="40015" name="s15" special="15"/>)");
    const struct {
        int quest;
        // Tells by type whether the running layer is the expected screen. 10001 and 10007 reach
        // theirs without a special value, the 4000x quests each carry one, and 10005 with special
        // 6 stays on the quest screen.
        std::function<bool(Node*)> shown;
        bool replaced;
        int cardPage;
    } cases[] = {
        {10001, [](Node* n) { return dynamic_cast<PvPScene*>(n) != nullptr; }, true, 0},
        {10007, [](Node* n) { return dynamic_cast<CardMenuScene*>(n) != nullptr; }, true, 3},
        {40001, [](Node* n) { return dynamic_cast<CardMenuScene*>(n) != nullptr; }, true, 0},
        {40003, [](Node* n) { return dynamic_cast<SkillScene*>(n) != nullptr; }, true, 0},
        {40004, [](Node* n) { return dynamic_cast<EquipmentScene*>(n) != nullptr; }, true, 0},
        {40007, [](Node* n) { return dynamic_cast<PvPScene*>(n) != nullptr; }, true, 0},
        {40008, [](Node* n) { return dynamic_cast<ShopScene*>(n) != nullptr; }, true, 0},
        {40009, [](Node* n) { return dynamic_cast<SpirePreScene*>(n) != nullptr; }, true, 0},
        {40013, [](Node* n) { return dynamic_cast<ShopScene*>(n) != nullptr; }, true, 0},
        {40015, [](Node* n) { return dynamic_cast<CultivateScene*>(n) != nullptr; }, true, 0},
        {10005, [](Node* n) { return dynamic_cast<TaskScene*>(n) != nullptr; }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        // The shop's display type is static. Setting it to 1 in each case means that the 4
        // expected for quest 40013 comes from that go-to and is not left over.
        ShopScene::setDisplayType(1);
        openTasks(userQuest(""));
        int left = sentCount("userLeaveMap");
        m_tasks->gotoTask(c.quest);
        // Checked before any frame runs, so the message must go out within gotoTask itself and not
        // with the change of scene.
        EXPECT_EQ(sentCount("userLeaveMap"), left + 1) << "every go-to without a map leaves the map";
        frames(2);
        EXPECT_TRUE(c.shown(runningLayer()));
        if (c.quest == 40013) EXPECT_EQ(ShopScene::getDisplayType(), 4);
        closeBoxes();
    }
    openTasks(userQuest(""));
    int left = sentCount("userLeaveMap");
    // An id missing from the templates ends before the leave message that the known quests send.
    m_tasks->gotoTask(99999);
    EXPECT_EQ(sentCount("userLeaveMap"), left) << "a quest without template does nothing";
}

TEST_F(TaskSceneTest, TheDuelAndDrawGoTosOpenOverTheQuestScreen) {
    writeQuests(R"(<quest id="10002" name="b"/><quest id="10003" name="c"/>)");
    openTasks(userQuest(""));
    m_tasks->gotoTask(10002);
    // No frame is needed: the matchmaking is there as soon as gotoTask returns. The check is an
    // ASSERT because the pointer is used below.
    ASSERT_TRUE(PvP::getPvP()) << "the matchmaking opens";
    EXPECT_EQ(runningLayer(), m_tasks) << "the quest screen stays";
    PvP::getPvP()->removeFromParent();
    // The open matchmaking is reached through a static getter, so it is taken off the screen and
    // reset before the next go-to and the next test.
    PvP::reset();
    m_tasks->gotoTask(10003);
    frames(2);
    // The go-to sets a static start page, and the menu built during the two frames takes it and
    // puts it back to 0. A page left set would affect a card menu opened later.
    EXPECT_EQ(CardMenuScene::getInitialPage(), 0) << "the draw page was taken by the menu made";
    EXPECT_NE(runningLayer(), nullptr);
}

TEST_F(TaskSceneTest, TheDailyGoTosOpenAHubWithTheirEntry) {
    writeQuests(R"(<quest id="10004" name="dig"/><quest id="40012" name="energy" special="12"/>)");
    // The daily answer makes the client logic's daily manager.
    answer("getUserDayly", "getUserDayly.xml", "DaylyTaskService.asmx");
    logic()->updateDayly();
    frames(1);
    ASSERT_TRUE(logic()->getDaylyManager());
    // Each pair is a quest and the daily entry it leads to: 10004 to entry 2 and 40012 to entry 3.
    // The manager's list is replaced by that single entry, so no other one can be picked.
    for (auto [questId, dayly] : {std::pair{10004, 2}, std::pair{40012, 3}}) {
        SCOPED_TRACE(questId);
        auto entry = std::make_shared<DaylyData>();
        entry->m_id = dayly;
        logic()->getDaylyManager()->m_daylys = {entry};
        openTasks(userQuest(""));
        m_tasks->gotoTask(questId);
        frames(2);
        EXPECT_TRUE(dynamic_cast<MainScene*>(runningLayer())) << "a new hub replaced the quest screen";
        closeBoxes();
    }
}

TEST_F(TaskSceneTest, AQuestLoadThatCannotBeReadFailsItsOverlayOrChangesNothing) {
    writeQuests(R"(<quest id="1" name="A" difficulty="4"/>)");
    const struct {
        const char* name;
        std::string body;
        // An unreadable outer document brings up the box that offers another try. In the last case
        // the outer document is good and the unclosed one inside it fails, which shows no box.
        std::vector<std::string> boxes;
    } cases[] = {
        {"not XML", "<html>", {"The connection failed. Try again?"}},
        {"no root", "", {"The connection failed. Try again?"}},
        {"a nested document that does not parse", "<string>&lt;UserQuest&gt;&lt;Quests&gt;</string>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good load comes first, so the role has one quest that the failed load could wrongly
        // clear.
        openTasks(userQuest(quest(1, false), "", 40));
        openTasks(c.body);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(m_role->m_tasks.size(), 1u) << "the quests stay";
        // m_tasks is now the second screen. It starts at 0 and does not take over the 40 points of
        // the first, while the quests live in the role and outlast both screens.
        EXPECT_EQ(m_tasks->getQuestScore(), 0);
        EXPECT_FALSE(overlayOpen());
        closeBoxes();
    }
}

TEST_F(TaskSceneTest, AGoToOutsideTheCampaignIsRefused) {
    writeQuests(R"(<quest id="1" name="A" goto="40101"/><quest id="2" name="B" goto="10901"/>)");
    // 10910 lies beyond 10901, so progress alone would allow quest 2. It is refused because scene
    // 9 is outside the campaign, and quest 1 because of the leading 4 in 40101.
    logic()->getSceneRecord().m_normalFinished = 10910;
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        openTasks(userQuest(""));
        int left = sentCount("userLeaveMap");
        m_tasks->gotoTask(id);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"You have not reached that level yet."});
        EXPECT_EQ(sentCount("userLeaveMap"), left);
        closeBoxes();
    }
}

TEST_F(TaskSceneTest, CloseAndTheBackKey) {
    writeQuests("");
    openTasks(userQuest(""));
    // The key goes through the real dispatcher, which shows that the screen has registered for it.
    // The exit box is added at once, without a frame in between.
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    EXPECT_EQ(childrenOf<ExitBox>(m_tasks).size(), 1u);
}

}  // namespace
