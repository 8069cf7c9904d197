// The quest list: which quests each tab lists, finished quests first, the
// rows' places and the content height, and the opening rules.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/SceneRecord.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/TaskScene/TaskView.h"
#include "Model/Task.h"
#include "TaskTest.h"

using namespace engine;

namespace {

using TaskListTest = TaskTest;

// Quests 1 and 3 are done, so they move ahead of 2 and keep their own order. The first row stands
// 60 below the content height of 347, at 287, and each further row 118 lower: 287 - 118 = 169,
// then 169 - 118 = 51.
TEST_F(TaskListTest, FinishedQuestsComeFirstAndRowsStand118Apart) {
    writeQuests(R"(<quest id="1" name="A" difficulty="4"/><quest id="2" name="B" difficulty="4"/>
                   <quest id="3" name="C" difficulty="4"/>)");
    openTasks(userQuest(quest(1, true) + quest(2, false) + quest(3, true)));
    std::vector<TaskItem*> listed = rows();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(rowIds(), (std::vector<int>{1, 3, 2}));
    EXPECT_FLOAT_EQ(listed[0]->getPositionY(), 287);
    EXPECT_FLOAT_EQ(listed[1]->getPositionY(), 169);
    EXPECT_FLOAT_EQ(listed[2]->getPositionY(), 51);
    EXPECT_FLOAT_EQ(listed[0]->getPositionX(), TaskView::kRowX);
    EXPECT_FLOAT_EQ(m_tasks->getTaskView()->getContentSize().height, 347);
}

TEST_F(TaskListTest, OneTimeQuestsOpenWithTheCampaignProgress) {
    const struct {
        const char* name;
        // Level ids read as difficulty, scene and level: 20302 is hard, scene 3, level 2. With
        // difficulty 2 and openScnen 3, a hard progress of 20302 opens the quest and 20210 does
        // not. With difficulty 1, openLevel is compared with the normal progress, and 0 still
        // needs one finished level, as -1 means none.
        short difficulty, openScnen, openLevel;
        int normal, hard;
        bool open;
    } cases[] = {
        {"hard scene 3 reached", 2, 3, 0, 10101, 20302, true},
        {"hard scene 2 only", 2, 3, 0, 10101, 20210, false},
        {"nothing hard finished", 2, 3, 0, 10101, -1, false},
        {"open level reached", 1, 0, 10305, 10305, -1, true},
        {"open level beyond", 1, 0, 10305, 10304, -1, false},
        {"no scene needed", 1, 0, 0, 10101, -1, true},
        {"nothing normal finished", 1, 0, 0, -1, -1, false},
        {"always open", 4, 9, 0, -1, -1, true},
        {"unknown difficulty", 5, 0, 0, 10101, 20101, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRecord record;
        record.m_normalFinished = c.normal;
        record.m_hardFinished = c.hard;
        record.m_elitFinished = -1;
        Task quest;
        quest.m_difficulty = c.difficulty;
        quest.m_openScnen = c.openScnen;
        quest.m_openLevel = c.openLevel;
        EXPECT_EQ(TaskView::CanGetSceneQuest(record, quest), c.open);
    }
}

TEST_F(TaskListTest, TheSecondTabListsRepeatingAndFittingSceneQuests) {
    writeQuests(R"(<quest id="5" name="Once" difficulty="4"/><quest id="10001" name="Again" repeat="1"/>
                   <quest id="30001" name="Event" repeat="1" activeTask="1"/>
                   <quest id="1201" name="S1"/><quest id="1205" name="S5"/><quest id="1207" name="S7"/>
                   <quest id="1209" name="S9"/><quest id="1301" name="T1"/><quest id="2101" name="H1"/>)");
    // Progress 10305 puts the player in scene 3, which selects the scene quests 1201 to 1209. It
    // is set before openTasks because the list is built during the load.
    logic()->getSceneRecord().m_normalFinished = 10305;
    logic()->getSceneRecord().m_hardFinished = -1;
    std::string claimed = R"(<SceneQuest><Quest m_id="1209"/></SceneQuest>)";
    std::string today = quest(1201, false) + quest(1205, false) + quest(1207, false) + quest(1209, false) +
                        quest(1301, false) + quest(2101, false);
    openTasks(userQuest(quest(5, false) + quest(10001, false) + quest(30001, false) + claimed, today));
    // The first tab leaves out the repeating quest, the scene quests and 30001, which is marked
    // activeTask. The second tab does not list 30001 either.
    EXPECT_EQ(rowIds(), std::vector<int>{5});
    tap(m_tasks->getTabItem(2));
    EXPECT_EQ(m_tasks->getTab(), 2);
    // Scene quests follow the repeating one, highest id first. With 1209 claimed, 1207 and 1205
    // take the two places and 1201 drops out.
    EXPECT_EQ(rowIds(), (std::vector<int>{10001, 1207, 1205}))
        << "the two highest of scene 3's band; 1209 claimed, 1301 another scene, 2101 nothing hard finished";
}

TEST_F(TaskListTest, AnEmptyTabShowsNoRows) {
    writeQuests(R"(<quest id="5" name="Once" difficulty="4"/>)");
    openTasks(userQuest(quest(5, false)));
    // The height is an output argument. Starting at -1 shows that resetTaskView writes 0 for an
    // empty tab rather than leaving the value alone.
    float height = -1;
    m_tasks->getList()->resetTaskView(m_tasks, height, 2);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(height, 0);
}

}  // namespace
