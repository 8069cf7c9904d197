// Collecting a finished quest's reward: the room checks, the answer's quest
// list, score and rewards, the items a scene quest asked for, the failure
// results and the tutorial steps.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Model/CardData.h"
#include "Model/ItemManager.h"
#include "TaskTest.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Quests 1 and 2 differ only in RewardClass, and 3 and 4 only in the number of cards, so each pair
// isolates one check. Quest 1207 asks for five of item 20 and lists no reward of its own.
constexpr const char* kRewardQuests =
    R"(<quest id="1" name="Item" difficulty="4"><rewards><reward RewardType="3" RewardId="1" RewardValue="1" RewardClass="0"/></rewards></quest>
       <quest id="2" name="Other class" difficulty="4"><rewards><reward RewardType="3" RewardId="1" RewardValue="1" RewardClass="2"/></rewards></quest>
       <quest id="3" name="One card" difficulty="4"><rewards><reward RewardType="4" RewardId="0" RewardValue="1" RewardClass="0"/></rewards></quest>
       <quest id="4" name="Two cards" difficulty="4"><rewards><reward RewardType="4" RewardId="0" RewardValue="1" RewardClass="0"/><reward RewardType="4" RewardId="0" RewardValue="1" RewardClass="0"/></rewards></quest>
       <quest id="5" name="Gold" difficulty="4" score="30"><rewards><reward RewardType="2" RewardId="0" RewardValue="100" RewardClass="0"/></rewards></quest>
       <quest id="1207" name="Scene"><task><getItem itemID="20" num="5"/></task></quest>)";

class TaskClaimTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        writeQuests(kRewardQuests);
    }
    // Brings the card room to exactly the given count, whatever an earlier row left: surplus cards
    // go from the front, missing ones are added. From an empty room, 52 gives slots 1000 to 1051;
    // going on to 49 removes three.
    void holdCards(int count) {
        const std::shared_ptr<CardManager>& cards = logic()->GetCardManager();
        while (static_cast<int>(cards->getCards().size()) > count)
            cards->MoveLocalCard(cards->getCards().front()->m_slot);
        for (int k = static_cast<int>(cards->getCards().size()); k < count; ++k) {
            auto card = std::make_shared<CardData>();
            card->m_slot = 1000 + k;
            card->m_cardIndex = 2001;
            cards->AddLocalCard(card);
        }
    }
    // One reward element of a claim's answer. The party goes into RewardClass, and 0 is the class
    // that the tests expect to be applied.
    static std::string reward(int type, int id, int value, int party = 0) {
        return "<Reward><RewardType>" + std::to_string(type) + "</RewardType><RewardId>" +
               std::to_string(id) + "</RewardId><RewardValue>" + std::to_string(value) +
               "</RewardValue><RewardClass>" + std::to_string(party) + "</RewardClass></Reward>";
    }
    static std::string rewardAnswer(const std::string& children) {
        return "<GetQuestRewardResult>" + children + "</GetQuestRewardResult>";
    }
    // Must be called before finishTask, so that the claim finds this answer.
    void answerClaim(const std::string& body) { m_backend->setAnswer(url("getquestReward"), body); }
};

// A null box means that the claim must go out. The card rows place the limit: 49 and one more is
// accepted, while 49 and two more is refused, so 50 cards fit.
TEST_F(TaskClaimTest, TheBagAndTheCardRoomMustHoldTheRewards) {
    const struct {
        const char* name;
        int quest;
        int items;
        int cards;
        const char* box;
    } cases[] = {
        {"a full bag", 1, 20, 0, "Your bag is full."},
        {"another class's item", 2, 20, 0, nullptr},
        {"52 cards", 3, 0, 52, "Your card room is full."},
        {"49 cards, one card", 3, 0, 49, nullptr},
        {"49 cards, two cards", 4, 0, 49, "Your card room is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_role->m_items = std::make_shared<ItemManager>();
        // Twenty different ids, 100 to 119, fill the twenty slots. Item 1 is not among them, so it
        // cannot join a stack already held.
        for (int k = 0; k < c.items; ++k) m_role->m_items->addItem(100 + k, 1);
        holdCards(c.cards);
        openTasks(userQuest(""));
        // Requests add up over the rows, so each row compares with the count just before its own
        // claim.
        int sent = sentCount("getquestReward");
        m_tasks->finishTask(c.quest);
        EXPECT_EQ(sentCount("getquestReward"), sent + (c.box ? 0 : 1));
        EXPECT_EQ(boxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(overlayOpen(), c.box == nullptr);
        // An accepted claim is remembered until its answer is handled; a refused one leaves -1.
        EXPECT_EQ(m_tasks->getClaimedQuest(), c.box ? -1 : c.quest);
        closeBoxes();
        frames(1);
    }
    // The last row was refused without a request, so the last body is still that of the row before
    // it, for quest 3.
    EXPECT_EQ(lastBody("getquestReward"), "uid=10001&questid=3");
}

TEST_F(TaskClaimTest, AClaimedRewardIsAppliedPresentedAndTheListRebuilt) {
    openTasks(userQuest(quest(5, true), "", 0));
    // Set after the screen opened, so the gold label can only reach 110 if the claim refreshes it.
    m_role->m_money = 10;
    std::string quests = "<Quests>" + quest(1, false) + "</Quests>";
    // The quest list travels as escaped text inside the answer, so it is XML within XML and has to
    // be parsed a second time.
    answerClaim(rewardAnswer("<result>0</result><quests>" + escaped(quests) +
                             "</quests><questScore>30</questScore>"
                             "<m_rewards>" +
                             reward(2, 0, 100) + reward(3, 1, 2) + reward(3, 1, 9, 2) + "</m_rewards>"));
    // Empties the list of effects played so far, so that the reward sound found below belongs to
    // the claim.
    takeEffects();
    m_tasks->finishTask(5);
    // The claim is sent by finishTask, but its answer takes effect in the next frame.
    frames(1);
    EXPECT_EQ(rowIds(), std::vector<int>{1});
    EXPECT_EQ(m_tasks->getQuestScore(), 30);
    // The score went from 0 to 30, which reaches the first milestone.
    EXPECT_EQ(m_tasks->getRewardState(1), TaskScene::kClaimable);
    EXPECT_EQ(m_role->m_money, 110);
    // Two rewards name item 1: two pieces for class 0 and nine for class 2. Applying both would
    // give 11.
    EXPECT_EQ(m_role->m_items->findItemNum(1), 2) << "another class's reward is not applied";
    EXPECT_EQ(m_tasks->getGoldLabel()->getString(), "110");
    std::vector<std::string> effects = takeEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), TaskScene::kRewardSound), effects.end());
    EXPECT_EQ(childrenOf<RewardItem>(runningScene()).size(), 1u)
        << "the gold opens it on the screen's parent";
    EXPECT_TRUE(childrenOf<RewardItem>(m_tasks).empty());
    EXPECT_FALSE(overlayOpen());

    // Held: the text removes itself when its rise ends.
    std::vector<RefPtr<LabelBMFont>> done;
    for (LabelBMFont* label : childrenOf<LabelBMFont>(m_tasks))
        if (label->getString() == "Quest complete!") done.emplace_back(label);
    ASSERT_EQ(done.size(), 1u);
    // From the window's centre, up 50 in 30 frames, then 30 in 18; the
    // answer's frame was the first.
    frames(29);
    EXPECT_FLOAT_EQ(done[0]->getPositionY(), 320 + 50);
    frames(18);
    EXPECT_FLOAT_EQ(done[0]->getPositionY(), 320 + 80);
    // The rise took 48 frames, the answer's frame included; the text goes in the one after.
    frames(1);
    for (LabelBMFont* label : childrenOf<LabelBMFont>(m_tasks))
        EXPECT_NE(label->getString(), "Quest complete!");
}

TEST_F(TaskClaimTest, AnItemFirstOpensThePresentationOnTheScreen) {
    openTasks(userQuest(quest(5, true)));
    answerClaim(
        rewardAnswer("<result>0</result><m_rewards>" + reward(3, 1, 1) + reward(2, 0, 5) + "</m_rewards>"));
    m_tasks->finishTask(5);
    frames(1);
    // The first reward decides the parent: an item opens the presentation on the quest screen
    // itself, where gold first opens it on the scene.
    EXPECT_EQ(childrenOf<RewardItem>(m_tasks).size(), 1u);
}

TEST_F(TaskClaimTest, ASceneQuestHandsInTheItemsItAskedFor) {
    m_role->m_items->addItem(20, 7);
    openTasks(userQuest(quest(5, true), quest(1207, true)));
    // Both claims share one bag, so the order counts. Quest 5 asks for nothing and leaves 7 of
    // item 20; quest 1207 then takes its 5 and leaves 2.
    for (int claimed : {5, 1207}) {
        SCOPED_TRACE(claimed);
        answerClaim(rewardAnswer("<result>0</result><quests>" + escaped("<Quests/>") + "</quests>"));
        m_tasks->finishTask(claimed);
        frames(1);
        EXPECT_EQ(m_role->m_items->findItemNum(20), claimed == 5 ? 7 : 2);
        EXPECT_EQ(m_tasks->getClaimedQuest(), -1);
    }
}

// Results -1, 1 and 2 each have their own message. An unknown result such as 5, or an empty one,
// shows no box but must still leave the quest and the score alone.
TEST_F(TaskClaimTest, RefusedClaimsSayWhyAndChangeNothing) {
    const struct {
        const char* result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"-1", {"The server ran into a problem. Please try again later."}},
        {"1", {"This quest is not done yet."}},
        {"2", {"The reward was already claimed."}},
        {"5", {}},
        {"", {}},
    };
    // A score that is not a number keeps the one shown.
    openTasks(userQuest(quest(5, true), "", 10));
    answerClaim(rewardAnswer("<result>0</result><questScore>lots</questScore>"));
    m_tasks->finishTask(5);
    frames(1);
    EXPECT_EQ(m_tasks->getQuestScore(), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        openTasks(userQuest(quest(5, true), "", 10));
        // The refused answer carries a score of 90, so a claim that applied it in spite of the
        // result would show 90 where 10 is expected.
        answerClaim(
            rewardAnswer(std::string("<result>") + c.result + "</result><questScore>90</questScore>"));
        m_tasks->finishTask(5);
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(m_tasks->getQuestScore(), 10);
        EXPECT_EQ(rowIds(), std::vector<int>{5});
        EXPECT_FALSE(overlayOpen());
        // Closed here so that the next row counts only its own boxes.
        closeBoxes();
    }
}

TEST_F(TaskClaimTest, TheTutorialMovesOnAfterAClaim) {
    // The quests are written again with 25 and 35 added, the two that the tutorial steps below
    // look for in the answer's list.
    writeQuests(std::string(kRewardQuests) + R"(<quest id="25" name="Later" difficulty="4"/>
                                                  <quest id="35" name="Latest" difficulty="4"/>)");
    // The step moves only when the answer lists the quest it waits for: 25 at step 69 and 35 at
    // step 80. The other two rows pair a step with a different quest, and the step stays.
    const struct {
        int step;
        int held;
        int next;
    } cases[] = {{69, 25, 70}, {69, 5, 69}, {80, 35, 81}, {80, 25, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Tutorial::setTutorialStep(c.step, true);
        openTasks(userQuest(quest(5, true)));
        // Set once more because opening the screen lies in between; the claim then starts from
        // this step whatever the opening did to it.
        Tutorial::setTutorialStep(c.step, true);
        std::string quests = "<Quests>" + quest(c.held, false) + "</Quests>";
        answerClaim(rewardAnswer("<result>0</result><quests>" + escaped(quests) + "</quests>"));
        m_tasks->finishTask(5);
        frames(1);
        EXPECT_EQ(Tutorial::getTutorialStep(), c.next);
    }
}

}  // namespace
