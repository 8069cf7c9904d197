/*
 * Checks how a Task builds its conditions from quest XML, takes progress from a server element and
 * decides whether it is done. A test usually registers a quest in the fake tables, calls fillData
 * with a progress element carrying the same id, then reads isDone and the conditions' text. Some
 * kinds are judged by the server's count or flag, others by the state of the local role, which the
 * fixture creates and the tests change directly. The last test stands apart and reads rewards from
 * child elements instead of attributes.
 */
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Support/FakeClientLogic.h"
#include "Battle/Support/FakeTables.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/SubTaskKinds.h"
#include "Model/Task.h"

namespace {

class QuestTest : public ::testing::Test {
protected:
    QuestTest() { m_logic.m_role = std::make_shared<Role>(); }

    // A server progress element for one quest with its entries.
    static std::shared_ptr<TiXmlDocument> progress(int id, const std::string& entries) {
        // The id attribute is m_id here but id in the quest table, and fillData links the two by
        // value. The returned document owns the elements; callers that pass its root straight on
        // rely on the temporary living until the full call ends.
        return FakeTables::parse("<quest m_id=\"" + std::to_string(id) + "\"><tasks>" + entries +
                                 "</tasks></quest>");
    }

    Role& role() { return *m_logic.m_role; }

    ScopedTables m_tables;
    FakeClientLogic m_logic;
};

std::vector<short> kinds(const Task& task) {
    std::vector<short> found;
    for (const auto& condition : task.m_subtasks) found.push_back(condition->m_kind);
    return found;
}

}  // namespace

TEST_F(QuestTest, ConditionsAreBuiltInKindOrder) {
    auto doc = FakeTables::parse(R"(<quest name="q" showType="2" openLevel="5" repeat="1"><task>
        <getItem itemID="5" num="2"/><offlinePvP num="3"/><getItem itemID="6" num="1"/><GloyTask gloy="10"/>
        <cultivate num="4"/></task><rewards><r RewardType="2" RewardValue="150"/>
        <r RewardType="4" RewardId="9"><Card cardIndex="1201" start="3"/></r></rewards></quest>)");
    Task task;
    // The quest has no difficulty attribute, so the import must leave this value alone.
    task.m_difficulty = 3;
    EXPECT_EQ(task.import(nullptr), 0);
    ASSERT_EQ(task.import(doc->RootElement()), 1);
    // The XML order is getItem, offlinePvP, getItem, GloyTask, cultivate, yet the result is sorted
    // by kind, with both getItem conditions first.
    EXPECT_EQ(kinds(task), (std::vector<short>{2, 2, 3, 22, 23}));
    EXPECT_EQ(task.m_name, "q");
    EXPECT_EQ(task.m_showType, 2);
    EXPECT_EQ(task.m_openLevel, 5);
    EXPECT_EQ(task.m_difficulty, 3);
    EXPECT_EQ(task.m_repeat, 1);
    ASSERT_EQ(task.m_rewards.size(), 2u);
    EXPECT_EQ(task.m_rewards[0]->m_type, 2);
    EXPECT_EQ(task.m_rewards[0]->m_value, 150);
    EXPECT_EQ(task.m_rewards[0]->m_id, 0);
    EXPECT_EQ(task.m_rewards[1]->m_card->m_cardIndex, 1201);
    EXPECT_EQ(task.m_rewards[1]->m_card->m_star, 3);
}

TEST_F(QuestTest, ServerKindByQuestIdThenSpecial) {
    struct Row {
        int id, special, kind;
    };
    // The rows sit on the edges of the ranges: 10001 gives 3 and 10007 gives 9, then 10008 jumps
    // to 17 and 10012 gives 21, with 0 just outside. A special of 1 gives 10 even for 10003, an id
    // between the first two, and 7 gives 16, while 8 gives 0.
    const Row rows[] = {{10001, 0, 3}, {10007, 0, 9},  {10008, 0, 17}, {10012, 0, 21}, {10013, 0, 0},
                        {10000, 0, 0}, {10003, 1, 10}, {500, 7, 16},   {500, 8, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(Task::serverKind(row.id, row.special), row.kind) << row.id << " special " << row.special;
    }
}

TEST_F(QuestTest, ServerCountedProgress) {
    m_tables->addQuest(R"(<quest id="10003"><task><cashaponCard num="10"/></task></quest>)");
    Task task;
    auto partial = progress(10003, R"(<t m_isDone="False" numNow="4"/>)");
    task.fillData(partial->RootElement());
    EXPECT_FALSE(task.isDone());
    EXPECT_EQ(task.m_subtasks[0]->getOutString(), "(4/10)");
    // m_isDone still says False, so only the count of 10 out of 10 can finish the quest. The
    // second fill must also not add a second condition to the first.
    auto full = progress(10003, R"(<t m_isDone="False" numNow="10"/>)");
    task.fillData(full->RootElement());
    ASSERT_EQ(task.m_subtasks.size(), 1u);
    EXPECT_TRUE(task.isDone());
}

TEST_F(QuestTest, CultivateTakesItsProgressFromTheServer) {
    m_tables->addQuest(R"(<quest id="10020"><task><cultivate num="5"/></task></quest>)");
    Task task;
    task.fillData(progress(10020, R"(<t numNow="5"/>)")->RootElement());
    EXPECT_TRUE(task.isDone());
    EXPECT_EQ(task.m_subtasks[0]->getOutString(), "(5/5)");
}

TEST_F(QuestTest, EntriesOfAnotherKindLeaveCultivateConditionsAlone) {
    m_tables->addQuest(R"(<quest id="10001"><task><offlinePvP num="3"/><cultivate num="5"/></task></quest>)");
    Task task;
    // Id 10001 stands for kind 3, so the 5 goes to offlinePvP, where it is shown uncapped as 5 of
    // 3. The cultivate condition stays at 0 and keeps the task open.
    task.fillData(progress(10001, R"(<t numNow="5"/>)")->RootElement());
    ASSERT_EQ(kinds(task), (std::vector<short>{3, 22}));
    EXPECT_EQ(task.m_subtasks[0]->getOutString(), "(5/3)");
    EXPECT_EQ(task.m_subtasks[1]->getOutString(), "(0/5)");
    EXPECT_FALSE(task.isDone());
}

TEST_F(QuestTest, DeviceJudgedLevelIgnoresTheServerCount) {
    m_tables->addQuest(R"(<quest id="400" special="2"><task><levelUp level="30"/></task></quest>)");
    Task task;
    // Flag and count both claim success, but the verdict has to follow the role's level: 29 fails
    // and 30 passes without another fill.
    task.fillData(progress(400, R"(<t m_isDone="True" numNow="99"/>)")->RootElement());
    role().m_level = 29;
    EXPECT_FALSE(task.isDone());
    role().m_level = 30;
    EXPECT_TRUE(task.isDone());
    EXPECT_EQ(task.m_subtasks[0]->getOutString(), "");
}

TEST_F(QuestTest, QuestWithoutConditionsGetsOneBaseConditionPerEntry) {
    m_tables->addQuest(R"(<quest id="401"/>)");
    Task task;
    EXPECT_TRUE(task.isDone());
    task.fillData(progress(401, R"(<t m_isDone="True"/><t m_isDone="False"/>)")->RootElement());
    ASSERT_EQ(task.m_subtasks.size(), 2u);
    EXPECT_EQ(kinds(task), (std::vector<short>{1, 1}));
    EXPECT_FALSE(task.isDone());
    task.fillData(progress(401, R"(<t m_isDone="True"/><t m_isDone="True"/>)")->RootElement());
    EXPECT_TRUE(task.isDone());
}

TEST_F(QuestTest, UnknownQuestKeepsWhatItHad) {
    m_tables->addQuest(R"(<quest id="402"><task><offlinePvP num="3"/></task></quest>)");
    Task task;
    task.fillData(progress(402, "")->RootElement());
    // Quest 403 was not added to the tables, so this call must leave the condition built from 402
    // in place.
    task.fillData(progress(403, R"(<t m_isDone="True"/>)")->RootElement());
    EXPECT_EQ(kinds(task), (std::vector<short>{3}));
    EXPECT_EQ(task.fillData(nullptr), 0);
}

TEST_F(QuestTest, WinLevelComparesWithTheDifficultyOfItsMapId) {
    // For positive ids the digit before the last four names the difficulty: 10106 is compared with
    // 10105 under key 1 and fails by one, and 40000 has no key at all. Targets of 0 and below pass
    // without a finished map.
    m_logic.m_finished = {{1, 10105}, {2, 20203}, {3, 0}};
    struct Row {
        int mapId;
        bool done;
    };
    for (const Row& row : {Row{10105, true}, Row{10106, false}, Row{20203, true}, Row{20204, false},
                           Row{30101, false}, Row{40000, false}, Row{0, true}, Row{-5, true}}) {
        SubTaskWinLevel condition;
        condition.m_target = row.mapId;
        EXPECT_EQ(condition.isDone(), row.done) << row.mapId;
    }
}

TEST_F(QuestTest, DeviceJudgedKinds) {
    role().m_items->addItem(5, 3);
    role().SetEquipCard(0, std::make_shared<CardData>());
    role().m_deck[0]->m_star = 4;
    // Left at its default star, so two cards pass at star 1 but only one at star 4.
    role().SetEquipCard(1, std::make_shared<CardData>());
    auto sword = std::make_shared<Equipment>();
    sword->m_power = 3;
    sword->insertGem(std::make_shared<Item>(), 1);
    sword->insertGem(std::make_shared<Item>(), 4);
    role().m_equipment[0] = sword;
    role().m_equipment[1] = std::make_shared<Equipment>();
    // XML parts count from one, so part 2 asks about this piece and part 1 about the sword.
    role().m_equipment[1]->m_part = 1;
    role().m_skills[1] = std::make_shared<Skill>();
    role().m_skills[4] = std::make_shared<Skill>();
    role().m_glory = 120;

    struct Row {
        const char* xml;
        bool done;
    };
    const Row rows[] = {
        {R"(<getItem itemID="5" num="3"/>)", true},
        {R"(<getItem itemID="5" num="4"/>)", false},
        {R"(<equipCard num="1" star="4"/>)", true},
        {R"(<equipCard num="2" star="4"/>)", false},
        {R"(<equipCard num="2" star="1"/>)", true},
        {R"(<equipSkill num="2"/>)", true},
        {R"(<equipSkill num="3"/>)", false},
        {R"(<smithEquip part="1" star="3"/>)", true},
        {R"(<smithEquip part="2" star="1"/>)", true},
        {R"(<smithEquip part="1" star="4"/>)", false},
        {R"(<equipGem num="2"/>)", true},
        {R"(<equipGem num="3"/>)", false},
        {R"(<GloyTask gloy="120"/>)", true},
        {R"(<GloyTask gloy="121"/>)", false},
    };
    for (const auto& row : rows) {
        // Id 1 is used again for each row, so the lookup below has to return the quest added last.
        m_tables->addQuest(std::string("<quest id=\"1\"><task>") + row.xml + "</task></quest>");
        Task task;
        task.import(m_tables->quest(1));
        ASSERT_EQ(task.m_subtasks.size(), 1u) << row.xml;
        EXPECT_EQ(task.isDone(), row.done) << row.xml;
        EXPECT_EQ(task.m_subtasks[0]->m_done, row.done) << row.xml;
    }
    Task getItem;
    m_tables->addQuest(R"(<quest id="1"><task><getItem itemID="5" num="4"/></task></quest>)");
    getItem.import(m_tables->quest(1));
    EXPECT_EQ(getItem.m_subtasks[0]->getOutString(), "(3/4)");
}

TEST_F(QuestTest, DeviceJudgedKindsNeedALocalRole) {
    m_logic.m_role.reset();
    SubTaskGloy condition;
    // Even zero glory would meet this target, so false can only come from the missing role.
    condition.m_target = -5;
    EXPECT_FALSE(condition.isDone());
}

TEST(RewardTest, ServerAnswerReadsChildTexts) {
    auto doc = FakeTables::parse(R"(<r><RewardType>4</RewardType><RewardValue>1</RewardValue>
        <RewardCard><cardIndex>1301</cardIndex><start>2</start><level>7</level></RewardCard></r>)");
    Reward reward;
    reward.fromXml(nullptr);
    reward.fromXml(doc->RootElement());
    EXPECT_EQ(reward.m_type, 4);
    EXPECT_EQ(reward.m_value, 1);
    EXPECT_EQ(reward.m_card->m_cardIndex, 1301);
    EXPECT_EQ(reward.m_card->m_star, 2);
    EXPECT_EQ(reward.m_card->m_level, 7);
    auto gold = FakeTables::parse(
        R"(<r><RewardType>2</RewardType><RewardCard><cardIndex>9</cardIndex></RewardCard></r>)");
    Reward money;
    money.fromXml(gold->RootElement());
    // A type 2 reward must not take over the card's index 9, though m_card itself still exists.
    EXPECT_EQ(money.m_card->m_cardIndex, 0);
}
