// From the hub: the quest button, a finished quest collected and its
// reward presentation tapped through, the first milestone claimed, and
// another quest's go-to into the level selection.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/TaskScene/TaskScore.h"
#include "TaskTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

using TaskEndToEndTest = TaskTest;

TEST_F(TaskEndToEndTest, AQuestIsCollectedItsMilestoneClaimedAndAnotherFollowed) {
    writeQuests(R"(<quest id="1" name="Done" difficulty="4" score="30"><rewards>
                     <reward RewardType="2" RewardId="0" RewardValue="100" RewardClass="0"/></rewards></quest>
                   <quest id="2" name="Next" difficulty="4" goto="10402"/>)");
    // Every hub button released: past the tutorial, normal scene 4 cleared.
    Tutorial::setTutorialStep(91, true);
    // Far enough for the level that quest 2 leads to, 10402, to lie within the scenes already
    // cleared.
    logic()->getSceneRecord().m_normalFinished = 10410;
    logic()->setRoleUnlock(1);
    showHub();
    answerPolls();
    // The unfinished quest is sent first on purpose: the check on the rows below then proves that
    // the screen moves the finished one to the top.
    m_backend->setAnswer(url("getUserQuest"), userQuest(quest(2, false) + quest(1, true), "", 0, 0));
    tapButton("btnTaskView");
    // A second tap at once must not open a second screen; the two scenes counted below are the hub
    // and one quest screen.
    tapButton("btnTaskView");
    frames(1);
    // The button opened the screen here, not openTasks, so the fixture's pointer is taken from the
    // running layer.
    m_tasks = dynamic_cast<TaskScene*>(runningLayer());
    ASSERT_TRUE(m_tasks);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "one quest screen";
    frames(1);
    ASSERT_EQ(rowIds(), (std::vector<int>{1, 2})) << "the finished quest at slot 0";

    // What the server lists after the claim: quest 1 is gone and quest 2 remains.
    std::string listed = "<Quests>" + quest(2, false) + "</Quests>";
    m_backend->setAnswer(
        url("getquestReward"),
        "<GetQuestRewardResult><result>0</result><quests>" + escaped(listed) +
            "</quests><questScore>30</questScore><m_rewards><Reward><RewardType>2</RewardType>"
            "<RewardValue>100</RewardValue></Reward></m_rewards></GetQuestRewardResult>");
    // Slot 0 holds quest 1. The request goes out with the tap itself, so its body can be checked
    // before a frame is stepped.
    tap(rows()[0]->getCollectButton());
    EXPECT_EQ(lastBody("getquestReward"), "uid=10001&questid=1");
    frames(1);
    // Each tap gets 30 frames to play out. The limit of five turns a presentation that stays open
    // into a failed check instead of an endless loop.
    for (int taps = 0; taps < 5 && !childrenOf<RewardItem>(runningScene()).empty(); ++taps) {
        tapAt(480, 320);
        frames(30);
    }
    EXPECT_TRUE(childrenOf<RewardItem>(runningScene()).empty()) << "tapped through";
    EXPECT_EQ(rowIds(), std::vector<int>{2});
    EXPECT_EQ(m_tasks->getQuestScore(), 30);
    // The 30 points from quest 1 reach the first milestone, so its chest carries the light.
    ControlButton* chest = m_tasks->getChest(1);
    EXPECT_TRUE(chest->getChildByTag(GameAnimationManager::kLightTag)) << "chest 1 glows";

    m_backend->setAnswer(url("getQuestScoreReward"),
                         "<QuestScoreRewardResult><result>0</result><questScoreReward>1</questScoreReward>"
                         "</QuestScoreRewardResult>");
    // Tapping the chest only opens the popup; the milestone is claimed by the popup's own button,
    // and the answer set above is handled in the next frame.
    tap(chest);
    std::vector<TaskScore*> popups = childrenOf<TaskScore>(m_tasks);
    ASSERT_EQ(popups.size(), 1u);
    tap(popups[0]->getGetButton());
    frames(1);
    EXPECT_TRUE(childrenOf<TaskScore>(m_tasks).empty());
    EXPECT_EQ(m_tasks->getRewardState(1), TaskScene::kClaimed);
    EXPECT_FALSE(chest->getChildByTag(GameAnimationManager::kLightTag));

    // Counted first, since the hub may have sent this request before; only the one more counts.
    int left = sentCount("userLeaveMap");
    // Row 0 is now quest 2, the one with the go-to, because the claimed quest left the list.
    tap(rows()[0]->getGoButton());
    EXPECT_EQ(sentCount("userLeaveMap"), left + 1);
    // The request goes out with the tap, but the change of screen is checked only after two
    // frames.
    frames(2);
    EXPECT_TRUE(dynamic_cast<LevelSelectScene*>(runningLayer())) << "the level selection at 10402";
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u) << "it replaced the quest screen over the hub";
}

}  // namespace
