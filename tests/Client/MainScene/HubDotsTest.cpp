// The hub's red dots: what each poll and each frame marks, and how a dot
// sits in the node it marks.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/CommonUI/Tutorial.h"
#include "HubTest.h"
#include "Model/Task.h"

using namespace engine;

namespace {

// Sets up the role, the scene progress or the canned answers, shows the hub and looks at its red
// dots by id. Polls mark their buttons when the answers arrive, while the activity dot and the
// first purchase button follow the client logic frame by frame. An id has at most one dot, so
// marking again replaces it, and the same calls that set a dot can take it away. Data has to be in
// place before the hub is shown or a frame is run, as the dots are worked out then.
class HubDotsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Tutorial::setTutorialStep(91, true);
    }
    // The hub shown, the polls answered, and its dots of that id.
    std::vector<Sprite*> shownDots(int id) {
        // Shows the hub anew on each call, so changes made between two calls count and no dot is
        // carried over from the call before.
        showHub();
        answerPolls();
        return dotsWithId(id);
    }
    // A null dot ends this helper but not the calling test. Callers check the number of dots
    // before they index into them.
    void expectPlaced(Sprite* dot, Node* node, Point at, float scale) {
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->getParent(), node);
        EXPECT_EQ(dot->getPosition(), at);
        EXPECT_EQ(dot->getScale(), scale);
        EXPECT_EQ(dot->getAnchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(dot->getContentSize(), Size(24, 24)) << "the red-dot picture";
    }
};

TEST_F(HubDotsTest, FiveUnspentSkillPointsMarkTheSkillButton) {
    m_role->m_skillPoint = 5;
    std::vector<Sprite*> dots = shownDots(MainScene::kSkillDot);
    ASSERT_EQ(dots.size(), 1u);
    expectPlaced(dots[0], m_hub->getButton("btnSkillView"), Point(60, 50), 1);
    // One point below the mark: five is the least that gives a dot.
    m_role->m_skillPoint = 4;
    EXPECT_TRUE(shownDots(MainScene::kSkillDot).empty());
}

TEST_F(HubDotsTest, TheFirstClaimableQuestOfAnOpenLevelMarksTheTaskButton) {
    // The answer's document has no quest list, so the quests set here stay.
    answer("getUserQuest", "getUserQuest-scene-only.xml");
    const struct {
        const char* name;
        // Each quest is given by its id, the level it belongs to and whether it is done.
        std::vector<std::shared_ptr<Task>> quests;
        // The progress in each difficulty. A quest's level is measured against its own difficulty
        // alone: hard level 20101 stays closed at normal 10810 and opens at hard 20101. Reaching
        // the level is enough, so 10205 opens at 10205 but not at 10204. Level 500 belongs to none
        // of them and stays closed whatever the progress.
        int normal, hard, elite;
        bool dot;
    } cases[] = {
        {"open level 0", {quest(1, 0, true)}, 0, 0, 0, true},
        {"not done", {quest(1, 0, false)}, 0, 0, 0, false},
        {"normal level not reached", {quest(2, 10205, true)}, 10204, 0, 0, false},
        {"normal level reached", {quest(2, 10205, true)}, 10205, 0, 0, true},
        {"a level of no difficulty", {quest(3, 500, true)}, 10810, 20810, 30810, false},
        {"hard level by the hard progress", {quest(4, 20101, true)}, 10810, 0, 0, false},
        {"hard level reached", {quest(4, 20101, true)}, 0, 20101, 0, true},
        {"elite level reached", {quest(5, 30101, true)}, 0, 0, 30200, true},
        {"the walk goes on", {quest(2, 10205, true), quest(3, 500, true), quest(1, 0, true)}, 0, 0, 0, true},
        {"none", {}, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the hub is shown, because the dot is decided while the polls are answered. In
        // the row where the walk goes on, the first two quests fail on their levels and the third,
        // of level 0, still brings the dot.
        m_role->m_tasks.assign(c.quests.begin(), c.quests.end());
        SceneRecord& record = logic()->getSceneRecord();
        record.m_normalFinished = c.normal;
        record.m_hardFinished = c.hard;
        record.m_elitFinished = c.elite;
        std::vector<Sprite*> dots = shownDots(MainScene::kTaskDot);
        ASSERT_EQ(dots.size(), c.dot ? 1u : 0u);
        if (c.dot) expectPlaced(dots[0], m_hub->getButton("btnTaskView"), Point(60, 50), 1);
    }
}

TEST_F(HubDotsTest, TheQuestAnswerReplacesTheQuestsAndTodaysSceneQuests) {
    // A quest the answer does not contain, so that its absence shows the list was replaced and not
    // added to.
    m_role->m_tasks = {quest(99, 0, false)};
    answer("getUserQuest", "getUserQuest.xml");
    EXPECT_EQ(shownDots(MainScene::kTaskDot).size(), 1u) << "ten of ten draws: claimable, of no level";
    std::vector<int> ids;
    for (const auto& task : m_role->m_tasks) ids.push_back(task->m_id);
    EXPECT_EQ(ids, (std::vector<int>{10003, 11}));
    EXPECT_EQ(logic()->getTodaySceneQuests().count(2), 1u);
}

TEST_F(HubDotsTest, AQuestAnswerLeavesTheListsItLacks) {
    // Today's scene quest 2 arrives with the second answer and stays.
    const struct {
        const char* file;
        std::vector<int> quests;
        // Carried from row to row, so the order matters: the first answer has no scene quests, the
        // second brings quest 2, and the later ones are too broken or bare to take it away.
        bool sceneQuest;
    } cases[] = {
        {"getUserQuest-quests-only.xml", {10003}, false},
        {"getUserQuest-scene-only.xml", {99}, true},
        {"getUserQuest-broken.xml", {99}, true},
        {"root-only.xml", {99}, true},
        {"html.txt", {99}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Put back for each row, since the first answer replaces it. Finding 99 afterwards means
        // that the answer left the quests alone.
        m_role->m_tasks = {quest(99, 0, false)};
        answer("getUserQuest", c.file);
        shownDots(MainScene::kTaskDot);
        std::vector<int> ids;
        for (const auto& task : m_role->m_tasks) ids.push_back(task->m_id);
        EXPECT_EQ(ids, c.quests);
        EXPECT_EQ(logic()->getTodaySceneQuests().count(2), c.sceneQuest ? 1u : 0u);
    }
}

TEST_F(HubDotsTest, AChatLineNewerThanTheLastReadMarksTheChatButton) {
    answer("getLastChatChannel2Time", "getLastChatChannel2Time.xml");
    const struct {
        // An empty value, nothing read yet, counts as older than the line. A read time equal to
        // the line's gives no dot: 18:29:59 marks the button, 18:30:00 does not.
        const char* lastRead;
        bool dot;
    } cases[] = {
        {"", true}, {"2015-06-10 18:29:59", true}, {"2015-06-10 18:30:00", false}, {"2016-01-01", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastRead);
        logic()->setLastPrivateChatTime(c.lastRead);
        std::vector<Sprite*> dots = shownDots(MainScene::kChatDot);
        ASSERT_EQ(dots.size(), c.dot ? 1u : 0u);
        if (c.dot) expectPlaced(dots[0], m_hub->getButton("btnChatView"), Point(8, 55), 0.7f);
    }
}

TEST_F(HubDotsTest, AChatTimeAnswerWithoutTextKeepsTheDot) {
    answer("getLastChatChannel2Time", "getLastChatChannel2Time.xml");
    showHub();
    ASSERT_EQ(dotsWithId(MainScene::kChatDot).size(), 1u);
    answer("getLastChatChannel2Time", "root-only.xml");
    // Polls again on the same hub. A hub shown anew would start without the dot and could not tell
    // whether the answer had kept it.
    m_hub->getLastChatChannel2Time();
    frames(1);
    EXPECT_EQ(dotsWithId(MainScene::kChatDot).size(), 1u);
}

TEST_F(HubDotsTest, ZeroFromAFlagPollMarksItsButton) {
    const struct {
        const char* method;
        int dot;
        const char* button;
        Point at;
        // The two dots of the chat button share this smaller size and place and are told apart by
        // id alone.
        float scale;
    } cases[] = {
        {"getUserCultivateState", MainScene::kCultivateDot, "btnCultivate", {60, 50}, 1},
        {"getUserInformState", MainScene::kAvengeDot, "btnAvenge", {60, 50}, 1},
        {"getFriendInvitation", MainScene::kInvitationDot, "btnChatView", {8, 55}, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        answer(c.method, "flag-0.xml");
        std::vector<Sprite*> dots = shownDots(c.dot);
        ASSERT_EQ(dots.size(), 1u);
        expectPlaced(dots[0], m_hub->getButton(c.button), c.at, c.scale);
        answer(c.method, "flag-1.xml");
        // All three polls are run because a row does not say which hub method sends its request;
        // only the row's own dot is looked at.
        m_hub->updateCultivateData();
        m_hub->updateInformData();
        m_hub->updateFriendInvitationData();
        frames(1);
        EXPECT_TRUE(dotsWithId(c.dot).empty());
        answer(c.method, "flag-1.xml");
    }
}

TEST_F(HubDotsTest, OneDotPerIdAndTheStylesPlaces) {
    showHub();
    Node* node = m_hub->getButton("btnShopView");
    m_hub->createAttention(node, 42, MainScene::kButtonStyle);
    // The same id again, in the other style: the new dot takes the old one's place, with the new
    // position and scale.
    m_hub->createAttention(node, 42, MainScene::kDaylyStyle);
    ASSERT_EQ(dotsWithId(42).size(), 1u);
    EXPECT_EQ(dotsOn(node, 42).size(), 1u) << "the earlier dot left its node";
    expectPlaced(dotsWithId(42)[0], node, Point(30, 33), 0.7f);
    // A style the hub does not know still gives a dot, at the node's origin and in full size.
    m_hub->createAttention(node, 42, 7);
    expectPlaced(dotsWithId(42)[0], node, Point(0, 0), 1);
    m_hub->createAttention(nullptr, 42, MainScene::kButtonStyle);
    EXPECT_TRUE(dotsWithId(42).empty()) << "no node: the old dot goes and none comes";
    EXPECT_TRUE(dotsOn(node, 42).empty());
    m_hub->createAttention(node, 42, MainScene::kButtonStyle);
    m_hub->clearAttention(42);
    EXPECT_TRUE(dotsOn(node, 42).empty());
    // Clearing an id that has no dot has to change nothing.
    m_hub->clearAttention(42);
}

TEST_F(HubDotsTest, TheActivityDotFollowsTheActivitiesFrameByFrame) {
    // Activity 4's battles are open all day; three won make it done.
    ActivityManager& activities = *logic()->getActivityManager();
    activities.loadActivitys("<a><BattleActivity id=\"4\" isDone=\"0\"/></a>");
    showHub();
    std::vector<Sprite*> dots = dotsWithId(MainScene::kActivityDot);
    ASSERT_EQ(dots.size(), 1u) << "an activity open when the hub is shown is marked";
    expectPlaced(dots[0], m_hub->getButton("btnActivity"), Point(60, 50), 1);
    // Three wins use the activity up, and the next frame alone has to take the dot away, without a
    // poll or a new hub.
    activities.loadActivitys("<a><BattleActivity id=\"4\" isDone=\"3\"/></a>");
    frames(1);
    EXPECT_TRUE(dotsWithId(MainScene::kActivityDot).empty());
    // Back to one win, so the dot has to return as well as go.
    activities.loadActivitys("<a><BattleActivity id=\"4\" isDone=\"1\"/></a>");
    frames(1);
    EXPECT_EQ(dotsWithId(MainScene::kActivityDot).size(), 1u);
}

TEST_F(HubDotsTest, AClaimedFirstPurchaseHidesItsButton) {
    showHub();
    ControlButton* offer = m_hub->getButton("btnFirstRecharge");
    EXPECT_TRUE(offer->isVisible());
    // Two stands for the claimed state here. The hub on show takes it up in its next frame, hiding
    // the button and also switching it off.
    logic()->setFstRecharge(2);
    frames(1);
    EXPECT_FALSE(offer->isVisible());
    EXPECT_FALSE(offer->isEnabled());
    showHub();
    EXPECT_FALSE(m_hub->getButton("btnFirstRecharge")->isVisible()) << "also when the hub is built";
}

}  // namespace
