// The quest row and its reward tiles: pictures, progress, rewards, the
// buttons, the tiles' taps inside and outside the list, and the row the
// reward presentation shows.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/ActivityScene/ActivityScene.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskRewardItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Model/Task.h"
#include "TaskTest.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Quest 1 holds the currency rewards, quest 2 the item rewards, with item 5 bound to class 2, and
// quest 3 names a picture that the fixture does not write. Quests 4 to 7 make the list longer than
// its visible part.
constexpr const char* kRowQuests = R"(
  <quest id="1" name="Money" difficulty="4" score="15" pic="wide.png" picText="Go"><rewards>
    <reward RewardType="2" RewardId="0" RewardValue="500" RewardClass="0"/>
    <reward RewardType="1" RewardId="0" RewardValue="80" RewardClass="0"/>
    <reward RewardType="5" RewardId="0" RewardValue="20" RewardClass="0"/></rewards></quest>
  <quest id="2" name="Items" difficulty="4" pic="narrow.png"><rewards>
    <reward RewardType="3" RewardId="5" RewardValue="1" RewardClass="2"/>
    <reward RewardType="3" RewardId="6" RewardValue="2" RewardClass="0"/>
    <reward RewardType="3" RewardId="14" RewardValue="3" RewardClass="0"/>
    <reward RewardType="3" RewardId="1" RewardValue="4" RewardClass="0"/></rewards></quest>
  <quest id="3" name="Nothing" difficulty="4" pic="missing.png"/>
  <quest id="4" name="Q4" difficulty="4"/><quest id="5" name="Q5" difficulty="4"/>
  <quest id="6" name="Q6" difficulty="4"/><quest id="7" name="Q7" difficulty="4"/>)";

class TaskRowTest : public TaskTest {
protected:
    // The base SetUp runs first, since it makes the role with party 1 that the class filter of the
    // rewards is checked against. The pictures and templates must be in place before a test calls
    // openTasks.
    void SetUp() override {
        TaskTest::SetUp();
        writePicture("wide.png", 150, 60);
        writePicture("narrow.png", 100, 60);
        writeQuests(kRowQuests);
    }
    // Searches the rows of the screen opened last and gives null for a quest that is not listed.
    // The list owns the row, so the pointer must not be kept past the next openTasks.
    TaskItem* rowOf(int id) const {
        for (TaskItem* row : rows())
            if (row->getTask()->m_id == id) return row;
        return nullptr;
    }
};

TEST_F(TaskRowTest, ARowShowsItsPictureProgressAndRewards) {
    openTasks(userQuest(quest(1, true) + quest(2, false) + quest(3, false)));
    TaskItem* money = rowOf(1);
    ASSERT_TRUE(money);
    // The picture is scaled to a shown width of 74, whatever its own width: for wide.png the scale
    // is 74 / 150, about 0.49.
    EXPECT_FLOAT_EQ(money->getPicture()->getScale() * money->getPicture()->getContentSize().width, 74);
    EXPECT_FALSE(money->getFrame()->isVisible()) << "150 wide needs no frame";
    EXPECT_EQ(money->getPictureText()->getString(), "Go");
    EXPECT_TRUE(money->getDoneMark()->isVisible());
    EXPECT_TRUE(money->getCollectButton()->isEnabled());
    // Quest 1 has rewards of type 2 (500) and type 5 (20), and the one money label shows the type
    // 5 amount. The icon has to match that choice, so both are checked.
    EXPECT_TRUE(money->getMoneyIcon()->isFrameDisplayed(findFrame("shuijing_B.png")));
    EXPECT_EQ(money->getMoneyLabel()->getString(), "+20");
    EXPECT_EQ(money->getExpLabel()->getString(), "+80");
    EXPECT_EQ(money->getScoreLabel()->getString(), "Score +15");
    EXPECT_TRUE(money->getScoreLabel()->isVisible());
    // Rewards of types 1, 2 and 5 go to the labels and leave the item tiles empty.
    EXPECT_FALSE(money->getRewardTile(1)->getIcon()->isVisible());

    TaskItem* items = rowOf(2);
    EXPECT_TRUE(items->getFrame()->isVisible()) << "100 wide gets the frame";
    EXPECT_FALSE(items->getDoneMark()->isVisible());
    EXPECT_FALSE(items->getCollectButton()->isEnabled());
    // Item 5 is for class 2 while the role's party is 1. The tiles close up over the skipped
    // reward, so item 6 takes tile 1 and item 14 tile 2.
    EXPECT_EQ(items->getRewardTile(1)->getRewardId(), 6) << "another class's item is skipped";
    EXPECT_EQ(items->getRewardTile(2)->getRewardId(), 14);
    EXPECT_EQ(items->getRewardTile(2)->getCountLabel()->getString(), "3");
    EXPECT_TRUE(
        items->getRewardTile(2)->getQualityFrame()->isFrameDisplayed(findFrame("n_daojukuang3_guang.png")));
    EXPECT_EQ(items->getMoneyLabel()->getString(), "+0");

    TaskItem* nothing = rowOf(3);
    EXPECT_FALSE(nothing->getPicture()->isVisible()) << "a picture naming no frame is hidden";
    EXPECT_FALSE(nothing->getRewardTile(1)->getIcon()->isVisible());
    EXPECT_FALSE(nothing->getScoreLabel()->isVisible());
}

TEST_F(TaskRowTest, ACardTileShowsItsQualityFrame) {
    openTasks(userQuest(quest(2, false)));
    TaskRewardItem* tile = rowOf(2)->getRewardTile(1);
    // The last argument is the quality that picks the frame: 1 hides it and 4 shows the fourth
    // frame picture. The same tile is set twice, so the second call must also undo the hiding done
    // by the first.
    tile->setTaskRewardItem(TaskRewardItem::kCard, 2001, 3, 1, "monster/lang", 1);
    EXPECT_FALSE(tile->getQualityFrame()->isVisible());
    tile->setTaskRewardItem(TaskRewardItem::kCard, 2001, 3, 1, "monster/lang", 4);
    EXPECT_TRUE(tile->getQualityFrame()->isVisible());
    EXPECT_TRUE(tile->getQualityFrame()->isFrameDisplayed(findFrame("n_daojukuang4_guang.png")));
}

TEST_F(TaskRowTest, TilesOpenTheTooltipOrTheCardDetail) {
    openTasks(userQuest(quest(2, false)));
    // Item 2 has no shop product, so its tooltip asks for no price.
    TaskRewardItem* tile = rowOf(2)->getRewardTile(1);
    tile->setTaskRewardItem(TaskRewardItem::kItem, 2, 0, 1, "item/item_2.png", 1);
    tap(tile);
    std::vector<ItemTips*> tips = childrenOf<ItemTips>(m_tasks);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->getPosition(), Point(480, 320));
    // The tooltip is closed through its own handler before the tile is turned into a card and
    // tapped again.
    tips[0]->onItemTipsClosed();

    tile->setTaskRewardItem(TaskRewardItem::kCard, 2001, 3, 1, "monster/lang", 2);
    tap(tile);
    // A card opens the detail popup that belongs to the quest screen, where an item adds a tooltip
    // as a new child. The popup must also have been given a card, not just made visible.
    EXPECT_TRUE(m_tasks->getDetailPopup()->isVisible());
    EXPECT_TRUE(m_tasks->getDetailPopup()->getCard());
}

TEST_F(TaskRowTest, ARowScrolledOutOfTheListTakesNoTaps) {
    std::string quests;
    for (int id = 1; id <= 7; ++id) quests += quest(id, false);
    openTasks(userQuest(quests));
    ASSERT_EQ(rows().size(), 7u);
    // After a load the list stands at its top, so row 2 is in view and the last of the seven is
    // not.
    EXPECT_TRUE(rowOf(2)->isBtnInside());
    EXPECT_FALSE(rows().back()->isBtnInside()) << "the seventh row lies below the list";
    // Scrolled to the bottom: rows 1 to 3 are above the list.
    m_tasks->getTaskView()->setContentOffset(Point(0, 0));
    TaskItem* hidden = rowOf(2);
    EXPECT_FALSE(hidden->isBtnInside());
    int sent = sentCount("userLeaveMap");
    // The handler is called directly, past any button state, to show that it checks the row's
    // place in the list itself. The count taken before must stay the same.
    hidden->onGoToTask(nullptr);
    EXPECT_EQ(sentCount("userLeaveMap"), sent);
    tap(hidden->getRewardTile(1));
    EXPECT_TRUE(childrenOf<ItemTips>(m_tasks).empty()) << "a tile out of the list opens nothing";
}

TEST_F(TaskRowTest, ThePresentationsRowHasNoButtonsAndItsTilesIgnoreTaps) {
    TaskItem* row = TaskItem::Load();
    ASSERT_TRUE(row);
    m_screen->addChild(row);
    row->setPosition(480, 320);
    auto task = std::make_shared<Task>();
    task->m_id = 2;
    task->m_name = "Items";
    std::shared_ptr<Task> held = task;
    // Without a scene, and with false as the last argument, the row is for display: both buttons
    // are hidden, isBtnInside is false and the tiles do not react.
    row->setTask(held, nullptr, false);
    EXPECT_FALSE(row->getCollectButton()->isVisible());
    EXPECT_FALSE(row->getGoButton()->isVisible());
    EXPECT_FALSE(row->getGoButton()->isEnabled());
    EXPECT_FALSE(row->isBtnInside());
    tap(row->getRewardTile(1));
    EXPECT_TRUE(childrenOf<ItemTips>(m_screen).empty());
}

TEST_F(TaskRowTest, AnActivityRowCollectsThroughItsActivity) {
    TaskItem* row = TaskItem::Load();
    m_screen->addChild(row);
    row->setScale(0.5f);
    auto task = std::make_shared<Task>();
    task->m_id = 30001;
    std::shared_ptr<Task> held = task;
    row->setTask(held, nullptr, false);
    ActivityScene* activity = ActivityScene::create();
    m_screen->addChild(activity);
    // This must follow setTask, which has just hidden the collect button. It shows the button
    // again and makes isBtnInside true although the row is in no list. The button scale of 1.6 and
    // the picture scale of 0.3 are set on the children, apart from the row's own 0.5.
    row->enableGetByActive(activity);
    EXPECT_TRUE(row->isBtnInside());
    EXPECT_TRUE(row->getCollectButton()->isVisible());
    EXPECT_FLOAT_EQ(row->getCollectButton()->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(row->getPicture()->getScaleY(), 0.3f);
    // The row has no quest screen to claim through, so the request has to come from the activity
    // given above, with the row's task id in its body.
    row->onGetReward(nullptr);
    frames(1);
    EXPECT_EQ(sentCount("getquestReward"), 1) << "the activity window claims it";
    EXPECT_NE(lastBody("getquestReward").find("questid=30001"), std::string::npos);
}

}  // namespace
