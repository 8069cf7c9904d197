// The refreshes beside the player data: the daily tasks, the campaign
// progress, the cards in training and the energy, with their malformed and
// failed answers.
#include "Battle/Role.h"
#include "Client/Dayly/DaylyData_Sign.h"
#include "Client/Dayly/DaylyManager.h"
#include "Model/Events/Events.h"
#include "PlayerRecordsTest.h"

namespace {

// A plain copy of one daily entry, so that whole lists can be compared by value with one EXPECT_EQ
// instead of through pointers.
struct Daily {
    int id;
    int times;
    std::string icon;
    int baseTime;
    std::vector<int> vipAdd;
    bool operator==(const Daily& o) const {
        return id == o.id && times == o.times && icon == o.icon && baseTime == o.baseTime &&
               vipAdd == o.vipAdd;
    }
};

// Lets a failed comparison print readable entries. It stands in the same namespace as Daily so
// that the test library finds it through the argument's type.
std::ostream& operator<<(std::ostream& out, const Daily& d) {
    out << "{" << d.id << ", " << d.times << ", " << d.icon << ", " << d.baseTime << ", [";
    for (int bonus : d.vipAdd) out << bonus << " ";
    return out << "]}";
}

std::vector<Daily> dailies(const DaylyManager& manager) {
    std::vector<Daily> found;
    for (const auto& entry : manager.m_daylys) {
        // Copies five bonus values from m_vipAdd, which must hold at least that many.
        found.push_back({entry->m_id, entry->m_times, entry->m_iconName, entry->m_baseTime,
                         std::vector<int>(entry->m_vipAdd, entry->m_vipAdd + 5)});
    }
    return found;
}

// What the canned answer is expected to give, in its order. The third entry is the one sent
// without an id: it takes the icon, base time and bonuses of entry 1 but keeps its own count of 4.
const std::vector<Daily> kDailies{
    {1, 2, "sign", 1, {0, 0, 0, 0, 0}},
    {3, 1, "energy", 2, {0, 0, 1, 1, 2}},
    {1, 4, "sign", 1, {0, 0, 0, 0, 0}},
};

using PlayerRefreshTest = PlayerRecordsTest;

// Entry 1's row has rules and 3's has none; 77 is not in the table; the
// last entry has no id and is entry 1.
TEST_F(PlayerRefreshTest, TheDailyAnswerRebuildsTheListFromTheTable) {
    // There is no manager until the first daily answer creates it, so callers must allow for null
    // before then.
    EXPECT_FALSE(logic().getDaylyManager());
    reply(kDayly, answer("getUserDayly.xml"));
    ASSERT_TRUE(logic().getDaylyManager());
    EXPECT_EQ(dailies(*logic().getDaylyManager()), kDailies);
    EXPECT_EQ(logic().getDaylyManager()->m_vip, 3);
    std::vector<bool> byRule;
    // The entry's dynamic type tells how it was built. The cast gives null for entry 3, whose row
    // has no rules.
    for (const auto& entry : logic().getDaylyManager()->m_daylys)
        byRule.push_back(std::dynamic_pointer_cast<DaylyData_Sign>(entry) != nullptr);
    EXPECT_EQ(byRule, (std::vector<bool>{true, false, true}))
        << "rows with rules build their entries by rule";
    EXPECT_TRUE(linesInOrder({"daily entry 77 skipped"}));
    EXPECT_EQ(heardIds(), (std::vector<unsigned short>{EV_ReceiveDaylyData::s_eventId}));

    reply(kDayly, answer("getUserDayly.xml"));
    // The same answer again must give three entries, not six.
    EXPECT_EQ(dailies(*logic().getDaylyManager()), kDailies) << "emptied first";
}

// A reported error or a failed exchange is silent, while an answer that merely lacks a usable list
// still raises the event. In each case the three entries and the VIP level from the first answer
// stay.
TEST_F(PlayerRefreshTest, ADailyAnswerWithoutAListKeepsTheListButStillTellsTheScreens) {
    reply(kDayly, answer("getUserDayly.xml"));
    const struct {
        const char* name;
        std::string body;
        bool heard;
    } cases[] = {
        {"result -1", answer("getUserDayly-internal-error.xml"), false},
        {"refused", kFails, false},
        {"html", answer("html.txt"), true},
        {"no daylyStr", answer("root-only.xml"), true},
        {"daylyStr not a daily list",
         replaced(replaced(answer("getUserDayly.xml"), "&lt;Dayly&gt;", "&lt;Other&gt;"), "&lt;/Dayly&gt;",
                  "&lt;/Other&gt;"),
         true},
    };
    for (const auto& c : cases) {
        // Dropped for every case, so the count below belongs to this answer alone.
        m_heard.clear();
        reply(kDayly, c.body);
        EXPECT_EQ(dailies(*logic().getDaylyManager()), kDailies) << c.name;
        EXPECT_EQ(logic().getDaylyManager()->m_vip, 3) << c.name;
        EXPECT_EQ(heardIds().size(), c.heard ? 1u : 0u) << c.name;
    }
}

TEST_F(PlayerRefreshTest, TheSceneRecordAnswerUpdatesTheProgress) {
    reply(kScene, answer("getSceneRecord.xml"));
    SceneRecord& record = logic().getSceneRecord();
    EXPECT_EQ(record.m_mapId, 10106);
    EXPECT_EQ(record.m_step, 4);
    EXPECT_EQ(record.m_totalStep, 10);
    EXPECT_TRUE(record.m_isStepClear);
    EXPECT_EQ(logic().getFinished(1), 10105);
    EXPECT_EQ(logic().getFinished(2), 20101);
    // Difficulties without a finished level read as 0.
    EXPECT_EQ(logic().getFinished(3), 0);
    EXPECT_EQ(logic().getFinished(4), 0);
    EXPECT_EQ(record.m_evaluate, (std::map<int, int>{{10101, 3}, {10102, 2}}));
    EXPECT_EQ(record.m_count, (std::map<int, int>{{10101, 2}, {10102, 0}}))
        << "a level without count plays 0";
    EXPECT_EQ(record.m_reset, (std::map<int, int>{{10101, 1}, {10102, 0}}));
    // Asserted first, since at(1) and at(2) would throw on a missing reward.
    ASSERT_EQ(record.m_starReward.size(), 2u);
    EXPECT_EQ(record.m_starReward.at(1)->m_boxState1, 2);
    EXPECT_EQ(record.m_starReward.at(1)->m_boxState2, 1);
    EXPECT_EQ(record.m_starReward.at(2)->m_boxState3, 0);
    EXPECT_EQ(record.m_stepEvent.m_type, 1);
    EXPECT_EQ(record.m_stepEvent.m_id, 1013);
    EXPECT_EQ(record.m_stepEvent.m_level, 7);
    EXPECT_EQ(record.m_stepEvent.m_power, 1);
    EXPECT_EQ(record.m_stepEvent.m_currentStep, 4);
    ASSERT_EQ(record.m_stepEvent.m_rewards.size(), 2u);
    EXPECT_EQ(record.m_stepEvent.m_rewards[1]->m_id, 5);
    // Map 10106 is an ordinary campaign map, so no event map is remembered yet.
    EXPECT_EQ(logic().getLastEventMap(), 0);
    EXPECT_EQ(heardIds(), (std::vector<unsigned short>{EV_ReceiveSceneData::s_eventId}));
}

// Other levels' evaluations and the step event's level stay; an event map
// is remembered.
TEST_F(PlayerRefreshTest, ALaterSceneRecordUpdatesLevelByLevel) {
    reply(kScene, answer("getSceneRecord.xml"));
    reply(kScene, answer("getSceneRecord-event-map.xml"));
    SceneRecord& record = logic().getSceneRecord();
    EXPECT_EQ(record.m_mapId, 103100);
    EXPECT_EQ(logic().getLastEventMap(), 103100);
    // The second answer is merged in: level 10102 goes from 2 to 3 and its count from 0 to 4,
    // while 10101 keeps its values of 3 and 2.
    EXPECT_EQ(record.m_evaluate, (std::map<int, int>{{10101, 3}, {10102, 3}}));
    EXPECT_EQ(record.m_count, (std::map<int, int>{{10101, 2}, {10102, 4}}));
    EXPECT_EQ(record.m_starReward.size(), 2u);
    // The step event is only partly reset: type and id go to 0 and the rewards are emptied, but
    // level 7 is left from the first answer. Code reading the level should look at the type first.
    EXPECT_EQ(record.m_stepEvent.m_type, 0);
    EXPECT_EQ(record.m_stepEvent.m_id, 0);
    EXPECT_EQ(record.m_stepEvent.m_level, 7);
    EXPECT_TRUE(record.m_stepEvent.m_rewards.empty());

    reply(kScene, answer("getSceneRecord.xml"));
    EXPECT_EQ(logic().getLastEventMap(), 103100) << "a campaign map does not clear it";
}

TEST_F(PlayerRefreshTest, ASceneRecordWithoutTableOrWithBrokenFieldsChangesWhatItMust) {
    reply(kScene, answer("getSceneRecord.xml"));
    // None of these bodies brings a table, so the progress stays and, unlike with the daily tasks,
    // no event is raised.
    for (const std::string& body : {answer("html.txt"), answer("root-only.xml"), kFails}) {
        m_heard.clear();
        reply(kScene, body);
        EXPECT_EQ(logic().getSceneRecord().m_mapId, 10106);
        EXPECT_TRUE(heardIds().empty());
    }
    // The evaluations and the step event are documents of their own, carried as escaped text.
    // Dropping a bracket or adding a stray one breaks just the inner document; the outer answer
    // still parses.
    std::string broken = replaced(answer("getSceneRecord.xml"), "&lt;Evaluations&gt;", "&lt;Evaluations");
    broken = replaced(broken, "&lt;EventType&gt;1", "&lt;EventType&gt;&lt;1");
    // The map id is changed as well, to show that the rest of the record is still taken over when
    // the inner documents are not.
    reply(kScene, replaced(broken, "<mapid>10106</mapid>", "<mapid>10107</mapid>"));
    SceneRecord& record = logic().getSceneRecord();
    EXPECT_EQ(record.m_mapId, 10107);
    EXPECT_EQ(record.m_evaluate.size(), 2u) << "a broken evaluation document is absent";
    EXPECT_EQ(record.m_stepEvent.m_id, 1013) << "a broken step event is absent";
    EXPECT_EQ(heardIds(), (std::vector<unsigned short>{EV_ReceiveSceneData::s_eventId}));
}

// The login and a role creation both ask; the slots are the last answer's.
TEST_F(PlayerRefreshTest, EachTrainingAnswerIsTheWholeListOfSlots) {
    // The cases run in order, each starting from the slots the one before left. The repeated first
    // answer must still give four slots, not eight, and the last case shows that the list fills
    // again after the failures. A value of -1 stands for an empty slot.
    const struct {
        const char* name;
        std::string body;
        std::vector<int> slots;
    } cases[] = {
        {"first", answer("getCultivateRecord.xml"), {4, 6, 0, 51}},
        {"second", answer("getCultivateRecord.xml"), {4, 6, 0, 51}},
        {"cleared", answer("getCultivateRecord-cleared.xml"), {-1, -1, -1, -1}},
        {"result 1", answer("getCultivateRecord-failed.xml"), {-1, -1, -1, -1}},
        {"no result", answer("root-only.xml"), {-1, -1, -1, -1}},
        {"refused", kFails, {-1, -1, -1, -1}},
        {"again", answer("getCultivateRecord.xml"), {4, 6, 0, 51}},
    };
    for (const auto& c : cases) {
        reply(kTraining, c.body);
        EXPECT_EQ(logic().getCultivateSlots(), c.slots) << c.name;
    }
}

TEST_F(PlayerRefreshTest, OnlyAnEnergyOfZeroOrMoreReachesTheLocalRole) {
    auto hero = std::make_shared<Role>();
    hero->m_enegy = 30;
    logic().setOwnRole(hero);
    // The energy goes from 30 to 88, and the five answers after that must leave it there. An
    // absent or unreadable number is therefore not taken as 0, while a real 0, tried last, is
    // stored and announced.
    const struct {
        const char* name;
        std::string body;
        int energy;
        bool heard;
    } cases[] = {
        {"88", answer("getUserEnegy.xml"), 88, true},
        {"-1", answer("getUserEnegy-negative.xml"), 88, false},
        {"empty", answer("root-only.xml"), 88, false},
        {"not a number", replaced(answer("getUserEnegy.xml"), ">88<", ">full<"), 88, false},
        {"html", answer("html.txt"), 88, false},
        {"refused", kFails, 88, false},
        {"0", replaced(answer("getUserEnegy.xml"), ">88<", ">0<"), 0, true},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so an event from an earlier accepted value does not count for a
        // rejected one.
        m_heard.clear();
        reply(kEnergy, c.body);
        EXPECT_EQ(hero->m_enegy, c.energy) << c.name;
        EXPECT_EQ(heardIds().size(), c.heard ? 1u : 0u) << c.name;
    }

    auto visiting = std::make_shared<Role>();
    // With an override role set, that one counts as the local role and receives the energy,
    // although the own role is still there.
    logic().setOverrideRole(visiting);
    reply(kEnergy, answer("getUserEnegy.xml"));
    EXPECT_EQ(visiting->m_enegy, 88) << "the local role";
    // Both roles have to go, as either could serve as the local role. The events are cleared
    // afterwards so that only the last answer is judged.
    logic().setOverrideRole(nullptr);
    logic().setOwnRole(nullptr);
    m_heard.clear();
    reply(kEnergy, answer("getUserEnegy.xml"));
    EXPECT_TRUE(heardIds().empty()) << "no role, no event";
}

}  // namespace
