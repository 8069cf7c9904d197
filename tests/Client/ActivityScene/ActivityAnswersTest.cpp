// The answers the activity window handles: a meal's "doActivity", an event
// quest's claim and a notice page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ActivityTest.h"
#include "Battle/Role.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ActivityScene/ActivityView.h"
#include "Client/ActivityScene/FoodActivity.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/TaskScene/TaskItem.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Task.h"
#include "platform/controls/ScrollView.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

std::string ui(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

class ActivityAnswersTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The meal test counts this event's id in m_raisedIds, so it has to be recorded before any
        // test acts.
        recordLocal({EV_ReceiveRoleData::s_eventId});
    }
    // Texts of the bitmap-font labels floating on the node.
    static std::vector<std::string> floating(Node* node) {
        std::vector<std::string> texts;
        // Looks at direct children only, in the node's own order. Comparing the whole vector
        // therefore also shows that no second label floats there.
        for (Node* child : node->getChildren())
            if (auto* label = dynamic_cast<LabelBMFont*>(child)) texts.push_back(label->getString());
        return texts;
    }
    // A quest with m_activeTask 1 belongs to the event page, whose active task id is 1. The role
    // shares ownership of the quest, so a test may drop the returned pointer.
    std::shared_ptr<Task> eventQuest(int id) {
        auto quest = std::make_shared<Task>();
        quest->m_id = id;
        quest->m_activeTask = 1;
        m_role->addTask(quest);
        return quest;
    }
};

TEST_F(ActivityAnswersTest, AMealGivesItsEnergyAndItsRewards) {
    // Wednesday 12:30 lies inside the hours of meal 2, which runs from 12:00 to 14:00, so its row
    // can be tapped for the reward.
    setClock(3, 12, 30);
    m_role->m_enegy = 5;
    m_role->m_money = 100;
    // The new activity state travels as escaped XML inside activityData and becomes a document of
    // its own once unescaped. It marks meal 2 as done, which is checked at the end.
    m_backend->setAnswer(url("doActivity"),
                         "<DoActivityResult><hasResult>1</hasResult><m_enegy>40</m_enegy><rewards><Reward>"
                         "<RewardType>2</RewardType><RewardValue>50</RewardValue></Reward></rewards>"
                         "<activityData>&lt;a&gt;&lt;FoodActivity id=\"2\" isDone=\"1\"/&gt;&lt;/a&gt;"
                         "</activityData></DoActivityResult>");
    feed("<FoodActivity id=\"2\"/>");
    openWindow();
    ASSERT_EQ(rows().size(), 1u);
    tap(rows()[0]);
    // The window goes with the tap itself, before a frame has brought the answer. The waiting
    // overlay therefore has to hang on the running scene and not on the window.
    EXPECT_FALSE(window());
    EXPECT_EQ(lastBody("doActivity"), "uid=10001&activityId=2");
    ASSERT_TRUE(overlayOpen());
    EXPECT_EQ(Transferring::getTransferring()->getParent(), runningScene()) << "on the running scene";
    // Forgets the events raised so far, so that the count below covers only what the answer
    // raises.
    m_raisedIds.clear();
    frames(1);

    // The answer's energy replaces the old value, 5 becoming 40 and not 45, while the reward's
    // gold is added: 100 + 50 = 150.
    EXPECT_EQ(m_role->m_enegy, 40);
    EXPECT_EQ(m_role->m_money, 150);
    EXPECT_EQ(floating(runningScene()), (std::vector<std::string>{"Energy +60"})) << "60 whatever the answer";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{ui("ActivityUserGetEnergy")}));
    EXPECT_TRUE(RewardView::getRewardView()) << "the gold goes to the result view";
    EXPECT_EQ(std::count(m_raisedIds.begin(), m_raisedIds.end(), EV_ReceiveRoleData::s_eventId), 2)
        << "the reward's and the answer's";
    EXPECT_TRUE(activities().getActivitys().at(2)->isDone()) << "the new state fed";
    EXPECT_FALSE(overlayOpen());
}

TEST_F(ActivityAnswersTest, MealAnswersThatGiveLess) {
    // Each body leaves the energy at 5: hasResult 0 holds back even a readable 40, and a value
    // that is no number is dropped without a box. Only a body that cannot be parsed tells the
    // player.
    const struct {
        const char* name;
        std::string body;
        int energy;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no result", "<r><hasResult>0</hasResult><m_enegy>40</m_enegy></r>", 5, {}},
        {"energy that is no number", "<r><hasResult>1</hasResult><m_enegy>lots</m_enegy></r>", 5, {}},
        {"no document", "<html", 5, {ui("TransferringError1")}},
    };
    setClock(3, 12, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_role->m_enegy = 5;
        m_backend->setAnswer(url("doActivity"), c.body);
        // Assigns into the manager the client already holds, so that each case starts without
        // activities and the first row is this case's meal.
        activities() = ActivityManager();
        feed("<FoodActivity id=\"2\"/>");
        openWindow();
        tap(rows().at(0));
        frames(1);
        EXPECT_EQ(m_role->m_enegy, c.energy);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_TRUE(floating(runningScene()).empty());
        // A box left open would show up in the next case's boxTexts, so it is closed and given a
        // frame to go.
        closeBoxes();
        frames(1);
    }
    // Here the request itself fails instead of bringing a bad body, and the player reads the same
    // message. The meal fed in the last case is still there, so nothing is fed again.
    fail("doActivity");
    openWindow();
    tap(rows().at(0));
    frames(1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{ui("TransferringError1")})) << "a failure says so";
}

TEST_F(ActivityAnswersTest, TheEventPageListsItsQuestsLowestIdOnTop) {
    // Added out of order, with 0 among the ids, so that the order on the page can only come from
    // sorting.
    eventQuest(200);
    eventQuest(100);
    eventQuest(0);
    // Keeps the default m_activeTask, so the page must leave it out: four quests are on the role
    // and three rows are expected.
    auto other = std::make_shared<Task>();
    other->m_id = 150;
    m_role->addTask(other);
    ActivityScene* shown = openWindow();
    ASSERT_TRUE(shown);
    tap(shown->getTab(2));
    EXPECT_EQ(shown->getActiveTaskId(), 1);
    std::vector<TaskItem*> quests = childrenOf<TaskItem>(shown->getActivityView());
    ASSERT_EQ(quests.size(), 3u);
    std::map<int, float> ys;
    for (TaskItem* row : quests) {
        ys[row->getTask()->m_id] = row->getPositionY();
        EXPECT_EQ(row->getActivityWindow(), shown);
        EXPECT_FLOAT_EQ(row->getScaleX(), 0.6f);
        EXPECT_FLOAT_EQ(row->getScaleY(), 0.8f);
    }
    // Positions count upwards from the bottom of the content, 100 to a row. Three rows give a
    // height of 300, with the lowest id at 200 on top and the highest at 0.
    EXPECT_EQ(ys, (std::map<int, float>{{0, 200}, {100, 100}, {200, 0}}));
    EXPECT_EQ(shown->getScroll()->getContentSize().height, 300);
    EXPECT_EQ(shown->getTimeLeft()->getString(),
              logic()->getRegistTimeModify() + " ~ " + logic()->getRegistTime2week());
}

TEST_F(ActivityAnswersTest, AClaimAsksWhenTheBagHasRoom) {
    eventQuest(100);
    ActivityScene* shown = openWindow();
    tap(shown->getTab(2));
    // Each item gets an id of its own, so that the number of kinds held reaches the number of
    // slots and the bag is full.
    for (int k = 0; k < ItemScene::getItemAvailableSlot(); ++k) m_role->m_items->addItem(k + 1, 1);
    shown->finishTask(100);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{ui("TaskDoneError3")}));
    // A full bag is refused on the client, before any request goes out.
    EXPECT_EQ(sentCount("getquestReward"), 0);
    closeBoxes();

    // An empty bag lets the claims below through to the server.
    m_role->m_items = std::make_shared<ItemManager>();
    // The message key is "TaskDoneError" followed by the result code, as -1 gives
    // "TaskDoneError-1". A code without a message of its own, such as 7, opens no box.
    const struct {
        const char* result;
        std::vector<std::string> boxes;
    } refusals[] = {{"-1", {ui("TaskDoneError-1")}},
                    {"1", {ui("TaskDoneError1")}},
                    {"2", {ui("TaskDoneError2")}},
                    {"7", {}}};
    for (const auto& c : refusals) {
        m_backend->setAnswer(url("getquestReward"), std::string("<GetQuestRewardResult><result>") + c.result +
                                                        "</result></GetQuestRewardResult>");
        // The same quest can be claimed in every case because a refusal leaves it in the list.
        shown->finishTask(100);
        EXPECT_EQ(lastBody("getquestReward"), "uid=10001&questid=100");
        EXPECT_TRUE(overlayOpen());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes) << c.result;
        EXPECT_EQ(childrenOf<TaskItem>(shown->getActivityView()).size(), 1u) << "the list stays";
        closeBoxes();
        frames(1);
    }
}

TEST_F(ActivityAnswersTest, AClaimedQuestRefreshesThePageAndShowsItsRewards) {
    eventQuest(100);
    m_role->m_money = 10;
    ActivityScene* shown = openWindow();
    tap(shown->getTab(2));
    // Two gold rewards, of which only the one without a class counts for the player: 10 + 70 = 80.
    // The 500 of class 4 leaves the role's money alone. The quests come as an escaped document,
    // like a meal's activityData.
    m_backend->setAnswer(
        url("getquestReward"),
        "<GetQuestRewardResult><result>0</result><quests>&lt;Quests&gt;&lt;Quest m_id=\"100\"/&gt;"
        "&lt;/Quests&gt;</quests><m_rewards><Reward><RewardType>2</RewardType><RewardValue>70"
        "</RewardValue></Reward><Reward><RewardType>2</RewardType><RewardValue>500</RewardValue>"
        "<RewardClass>4</RewardClass></Reward></m_rewards></GetQuestRewardResult>");
    shown->finishTask(100);
    // Drops the sounds made by opening the window and its tab, so that front() below is the first
    // sound of the answer.
    takeEffects();
    frames(1);
    EXPECT_EQ(takeEffects().front(), "soundeff/soundeff_0022.mp3");
    EXPECT_EQ(m_role->m_money, 80) << "the class-4 gold is not the player's";
    EXPECT_EQ(floating(runningScene()), (std::vector<std::string>{ui("TaskDone")}));
    EXPECT_TRUE(RewardItem::getRewardItem());
    EXPECT_EQ(m_role->m_tasks.size(), 1u) << "the quests read again";
}

TEST_F(ActivityAnswersTest, TheNoticePageFillsTheList) {
    answer("GetActiveNotice", "GetOperationNotice.xml");
    ActivityScene* shown = openWindow();
    ASSERT_TRUE(shown);
    // Taken before the tab is tapped, since filling the page must not move the list.
    const Point listAt = shown->getScroll()->getPosition();
    tap(shown->getTab(3));
    EXPECT_EQ(lastBody("GetActiveNotice"), "activeNotice=festival");
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(shown->getScroll()->getPosition(), listAt) << "the list stays where it was";
    EXPECT_GT(shown->getActivityView()->getChildrenCount(), 0u) << "the notice's paragraphs";
    EXPECT_EQ(shown->getDesc()->getString(), "What is new in the realm.");

    // Tapping the tab that is already shown asks the server again, so the failure set here reaches
    // the second request.
    fail("GetActiveNotice");
    tap(shown->getTab(3));
    frames(1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{ui("TransferringError1")}));
}

}  // namespace
