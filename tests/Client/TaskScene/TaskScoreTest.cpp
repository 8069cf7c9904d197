// The quest-score milestone popup: the score against the points needed,
// the reward slots, and the claim that marks the milestones claimed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Battle/Role.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/LevelSelect/LevelRewardItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/TaskScene/TaskScore.h"
#include "Model/GameRes.h"
#include "TaskTest.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Milestone 1 has six rewards, more than the popup has slots. Milestone 2 mixes a card reward,
// which lists its cards as child elements, with an item. There is no entry for 3, so the tests
// open just 1, 2 and 4.
constexpr const char* kScores = R"(<questScores>
  <questScore id="1" name="Six" score="30"><rewards>
    <reward RewardType="1" RewardValue="50"/><reward RewardType="2" RewardValue="100"/>
    <reward RewardType="5" RewardValue="7"/><reward RewardType="8" RewardValue="3"/>
    <reward RewardType="2" RewardValue="1"/><reward RewardType="2" RewardValue="2"/></rewards></questScore>
  <questScore id="2" name="Cards" score="60"><rewards>
    <reward RewardType="4" RewardId="0" RewardValue="1"><Card cardIndex="2001" start="2"/><Card cardIndex="2003" start="4"/></reward>
    <reward RewardType="3" RewardId="14" RewardValue="2"/></rewards></questScore>
  <questScore id="4" name="Fourth" score="120"><rewards><reward RewardType="2" RewardValue="500"/></rewards></questScore>
</questScores>)";

class TaskScoreTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // Runs before the scores are written because it also creates the cache directory that the
        // next file goes into.
        writeQuests("");
        std::ofstream(GameRes::cachePath("questScore.xml")) << kScores;
        // writeQuests has already loaded the resources once, without the scores, so they must be
        // loaded again. The stream above is a temporary and has closed its file by now.
        GameRes::loadRes(true);
    }
    // Takes the last popup, because a test may open a second one while the first is still there.
    // Gives null when none is open.
    TaskScore* popup() const {
        std::vector<TaskScore*> open = childrenOf<TaskScore>(m_tasks);
        return open.empty() ? nullptr : open.back();
    }
};

TEST_F(TaskScoreTest, TheScoreIsShownAgainstThePointsNeeded) {
    const struct {
        // Claimed 1000 has its digit in the fourth place, so milestone 4 is claimed. The button
        // needs both enough points and no claim: 130 of 120 is green in both cases, yet enabled
        // just for claimed 0.
        int score, claimed;
        const char* text;
        Color3B colour;
        bool enabled;
    } cases[] = {
        {95, 0, "Score:95/120", {255, 0, 0}, false},
        {130, 1000, "Score:130/120", {0, 255, 0}, false},
        {130, 0, "Score:130/120", {0, 255, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        openTasks(userQuest("", "", c.score, c.claimed));
        tap(m_tasks->getChest(4));
        ASSERT_TRUE(popup());
        EXPECT_EQ(popup()->getNameLabel()->getString(), "Fourth");
        EXPECT_EQ(popup()->getScoreLabel()->getString(), c.text);
        EXPECT_EQ(popup()->getScoreLabel()->getColor(), c.colour);
        EXPECT_EQ(popup()->getGetButton()->isEnabled(), c.enabled);
    }
}

TEST_F(TaskScoreTest, TheSlotsShowTheFirstFourRewards) {
    openTasks(userQuest("", "", 0));
    // Opens the popup directly with a score of 0, as the rewards can be looked at before the
    // milestone is reached.
    m_tasks->onTaskScoreEx(1);
    TaskScore* shown = popup();
    ASSERT_TRUE(shown);
    const char* names[] = {"Experience", "Gold", "Diamonds", "Crystals"};
    const char* amounts[] = {"+50", "+100", "+7", "+3"};
    // The fifth and sixth rewards have no slot. Currencies use the icon and a plus sign, while
    // cards and items use the tile and an X before the count.
    for (int slot = 1; slot <= TaskScore::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(shown->getSlotIcon(slot)->isVisible());
        EXPECT_FALSE(shown->getSlotTile(slot)->isVisible());
        EXPECT_EQ(shown->getSlotName(slot)->getString(), names[slot - 1]);
        EXPECT_EQ(shown->getSlotAmount(slot)->getString(), amounts[slot - 1]);
    }

    m_tasks->onTaskScoreEx(2);
    // The first popup was not closed, so the pointer has to be fetched again to reach the new one.
    shown = popup();
    EXPECT_TRUE(shown->getSlotTile(1)->isVisible());
    EXPECT_FALSE(shown->getSlotIcon(1)->isVisible());
    EXPECT_EQ(shown->getSlotAmount(1)->getString(), "X1");
    EXPECT_EQ(shown->getSlotName(1)->getColor(), (Color3B{164, 0, 200})) << "the second card, star 4";
    EXPECT_EQ(shown->getSlotName(2)->getString(), "Summon Ticket");
    EXPECT_EQ(shown->getSlotName(2)->getColor(), (Color3B{28, 134, 238}));
    EXPECT_EQ(shown->getSlotAmount(2)->getString(), "X2");
    EXPECT_FALSE(shown->getSlotName(3)->isVisible());
}

TEST_F(TaskScoreTest, AGrantedClaimMarksTheMilestonesAndCloses) {
    m_role->m_money = 0;
    openTasks(userQuest("", "", 130, 0));
    m_tasks->onTaskScoreEx(4);
    // The answer grants 500 of type 2, which is gold, and returns the new claimed number. 1011
    // read from the right marks milestones 1, 2 and 4 and leaves 3 open.
    m_backend->setAnswer(
        url("getQuestScoreReward"),
        "<QuestScoreRewardResult><result>0</result><rewards><Reward><RewardType>2</RewardType>"
        "<RewardValue>500</RewardValue></Reward></rewards><questScoreReward>1011"
        "</questScoreReward></QuestScoreRewardResult>");
    tap(popup()->getGetButton());
    // The request and the overlay are checked before a frame runs. The answer arrives in the frame
    // after, and with it the popup closes and the overlay goes.
    EXPECT_EQ(lastBody("getQuestScoreReward"), "uid=10001&scoreid=4");
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(popup());
    EXPECT_EQ(m_role->m_money, 500);
    EXPECT_EQ(m_tasks->getGoldLabel()->getString(), "500");
    EXPECT_EQ(childrenOf<RewardItem>(m_tasks).size(), 1u) << "presented over the quest screen";
    for (int k : {1, 2, 4}) EXPECT_EQ(m_tasks->getRewardState(k), TaskScene::kClaimed) << k;
    // 130 points are enough for milestone 3 and its digit in 1011 is 0, so it stays claimable.
    EXPECT_EQ(m_tasks->getRewardState(3), TaskScene::kClaimable);
    EXPECT_FALSE(overlayOpen());
}

TEST_F(TaskScoreTest, ARefusedOrEmptyAnswerKeepsThePopupAndTheMilestones) {
    // The first answer carries a result other than 0, the second an empty result and an empty
    // claimed number. An empty result must not pass for 0, or the claimed number would be
    // overwritten.
    for (const char* body :
         {"<QuestScoreRewardResult><result>1</result></QuestScoreRewardResult>",
          "<QuestScoreRewardResult><result/><questScoreReward/></QuestScoreRewardResult>"}) {
        SCOPED_TRACE(body);
        openTasks(userQuest("", "", 130, 10));
        m_tasks->onTaskScoreEx(4);
        m_backend->setAnswer(url("getQuestScoreReward"), body);
        tap(popup()->getGetButton());
        frames(1);
        EXPECT_TRUE(popup());
        // 10 is the number from the load, with milestone 2 claimed, and must survive both answers.
        // No message box appears, and the popup can still be closed by its button.
        EXPECT_EQ(m_tasks->getQuestScoreReward(), 10);
        EXPECT_TRUE(boxTexts().empty());
        tap(popup()->getCloseButton());
        EXPECT_FALSE(popup());
    }
}

}  // namespace
