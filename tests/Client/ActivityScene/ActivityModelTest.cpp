// The activity model: open days and hours, the group's member, the hub's
// question, the status texts, feeding and the reports of won battles.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "ActivityTest.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ActivityScene/BattleActivity.h"
#include "Client/ActivityScene/GameActivity.h"
#include "Client/ActivityScene/PvPActivity.h"

namespace {

// A template element of these attributes.
std::shared_ptr<GameActivity> fromTemplate(const char* kind, const std::string& attributes) {
    // The document lives only as long as this call, so the activity has to keep its own copies of
    // what it reads. The kind must be one that create() knows, because the result is used at once.
    TiXmlDocument document;
    document.Parse(("<activity " + attributes + "/>").c_str());
    std::shared_ptr<GameActivity> activity = GameActivity::create(kind);
    activity->loadTemplate(document.RootElement());
    return activity;
}

class ActivityModelTest : public ActivityTest {};

TEST_F(ActivityModelTest, OpenDaysWinOverTheHours) {
    // The hours include the start and leave out the end: 12 is open, 14 is not. As soon as openDay
    // is present the hours no longer count, so Sunday at 3 is open and Wednesday at 12 is closed.
    // Day 7 means Sunday, just as 0 does.
    const struct {
        const char* attributes;
        int weekday;
        int hour;
        bool open;
    } cases[] = {
        {"startTime=\"12\" endTime=\"14\"", 3, 12, true},
        {"startTime=\"12\" endTime=\"14\"", 3, 14, false},
        {"startTime=\"12\" endTime=\"14\"", 3, 11, false},
        // Present but empty: [0], Sundays all day.
        {"startTime=\"12\" endTime=\"14\" openDay=\"\"", 0, 3, true},
        {"startTime=\"12\" endTime=\"14\" openDay=\"\"", 3, 12, false},
        // [1, 0, 3]: Monday, Sunday, Wednesday.
        {"openDay=\"1,,3\"", 3, 23, true},
        {"openDay=\"1,,3\"", 0, 0, true},
        {"openDay=\"1,,3\"", 2, 12, false},
        {"openDay=\"7\"", 0, 9, true},
    };
    for (const auto& c : cases) {
        setClock(c.weekday, c.hour);
        EXPECT_EQ(fromTemplate("PVEActivity", c.attributes)->isOnTime(), c.open)
            << c.attributes << " on day " << c.weekday << " at " << c.hour;
    }
    // An empty entry reads as 0. Only a missing attribute leaves the list empty, and that is the
    // case in which the hours decide.
    EXPECT_EQ(fromTemplate("PVEActivity", "openDay=\"1,,3\"")->m_openDays, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(fromTemplate("PVEActivity", "openDay=\"\"")->m_openDays, (std::vector<int>{0}));
    EXPECT_TRUE(fromTemplate("PVEActivity", "")->m_openDays.empty());
}

TEST_F(ActivityModelTest, AGroupShowsTheMemberOpenNowElseTheNextToOpen) {
    // 6 and 7 are a group: 10-12 and 20-22.
    feed("<PVPAttendActivity id=\"6\"/><PVPAttendActivity id=\"7\"/>");
    // At 15:40 the morning member is over and 7 opens in 4h 20min. At 10:00 member 6 has just
    // opened, and at 21:59 member 7 is still open. At 23:00 both are over, and 10:00 tomorrow
    // comes before 20:00, so 6 is next; at 5:00 it is next as well.
    const struct {
        int hour;
        int minute;
        int member;
    } cases[] = {{15, 40, 7}, {10, 0, 6}, {21, 59, 7}, {23, 0, 6}, {5, 0, 6}};
    for (const auto& c : cases) {
        setClock(3, c.hour, c.minute);
        EXPECT_EQ(activities().getGroupDoingQuest(1), c.member) << c.hour << ":" << c.minute;
    }
    // With no member to show the result is 0, for an unknown group as for group 0.
    EXPECT_EQ(activities().getGroupDoingQuest(2), 0) << "no member";
    EXPECT_EQ(activities().getGroupDoingQuest(0), 0);
}

TEST_F(ActivityModelTest, EqualWaitsShowTheLowerId) {
    feed("<PVPAttendActivity id=\"6\"/><PVPAttendActivity id=\"7\"/>");
    // The binding is const but the activities behind the pointers are not, so this changes the
    // manager's own objects. Both members now wait five hours from 15:00, and the tie goes to 6.
    for (const auto& [id, activity] : activities().getActivitys()) {
        activity->m_startTime = 20;
        activity->m_endTime = 21;
    }
    setClock(3, 15);
    EXPECT_EQ(activities().getGroupDoingQuest(1), 6);
}

TEST_F(ActivityModelTest, TheHubAsksForAShownActivityOpenAndNotDone) {
    // A battle's isDone counts wins and the battle is done at 3, so 1 still leaves something to
    // do. In the group only the member shown counts: at 15:00 that is 7, which opens at 20:00, so
    // the hub does not ask.
    const struct {
        const char* name;
        const char* state;
        int hour;
        bool active;
    } cases[] = {
        {"a battle with attempts left", "<BattleActivity id=\"4\" isDone=\"1\"/>", 9, true},
        {"a battle done", "<BattleActivity id=\"4\" isDone=\"3\"/>", 9, false},
        {"a meal before its hours", "<FoodActivity id=\"2\"/>", 11, false},
        {"a meal in its hours", "<FoodActivity id=\"2\"/>", 12, true},
        {"the group's member of the evening is open",
         "<PVPAttendActivity id=\"6\"/><PVPAttendActivity id=\"7\"/>", 20, true},
        {"the shown member is not open yet", "<PVPAttendActivity id=\"6\"/><PVPAttendActivity id=\"7\"/>", 15,
         false},
        {"nothing", "", 12, false},
    };
    for (const auto& c : cases) {
        // Feeding never removes an activity, so one left from an earlier case could answer for
        // this one.
        activities() = ActivityManager();
        feed(c.state);
        // Set after feeding on purpose: whether an activity is open is worked out when asked, not
        // when it is fed.
        setClock(3, c.hour);
        EXPECT_EQ(activities().hasActiveActivity(), c.active) << c.name;
    }
}

TEST_F(ActivityModelTest, EachKindWritesItsStatus) {
    // Wednesday 15:40 unless said otherwise.
    const struct {
        const char* name;
        const char* state;
        int id;
        int hour;
        const char* text;
    } cases[] = {
        {"duel wins", "<PVPActivity id=\"1\" win=\"19\"/>", 1, 21, "Duel wins: 19/20"},
        {"duel wins done", "<PVPActivity id=\"1\" win=\"20\"/>", 1, 21, "Done for today"},
        {"no duel wins", "<PVPActivity id=\"1\"/>", 1, 21, "Duel wins: 0/1"},
        {"duels not yet", "<PVPActivity id=\"1\" win=\"20\"/>", 1, 15, "Opens in 4h 20min"},
        {"a meal to come", "<FoodActivity id=\"2\"/>", 2, 10, "Opens in 1h 20min"},
        {"a meal now", "<FoodActivity id=\"2\"/>", 2, 12, "Ends in 1h 20min"},
        {"a meal eaten", "<FoodActivity id=\"2\" isDone=\"1\"/>", 2, 10, "Done for today"},
        {"battles left", "<BattleActivity id=\"4\" isDone=\"1\"/>", 4, 15, "Attempts left: 2 (won 1)"},
        {"battles done", "<BattleActivity id=\"4\" isDone=\"3\"/>", 4, 15, "Done for today"},
        {"PvE on another day", "<PVEActivity id=\"3\"/>", 3, 15, "Opens in 2h 20min"},
        {"announcement", "<PVPAttendActivity id=\"7\"/>", 7, 15, ""},
    };
    for (const auto& c : cases) {
        feed(c.state);
        setClock(3, c.hour, 40);
        EXPECT_EQ(activities().getActivitys().at(c.id)->getContext(), c.text) << c.name;
    }
    // Saturday only, while the clock says Wednesday: a battle that still gave a status above now
    // reads as not open.
    activities().getActivitys().at(4)->m_openDays = {6};
    EXPECT_EQ(activities().getActivitys().at(4)->getContext(), "This activity is not open now.");
}

TEST_F(ActivityModelTest, FeedingReplacesOnlyTheActivitiesItNames) {
    feed("<BattleActivity id=\"4\" isDone=\"1\"/><BattleActivity id=\"5\" isDone=\"2\"/>");
    // Only 4 is replaced, and its three wins make it done. Id 1 has a template, but BossActivity
    // is no known kind; 99 is a known kind without a template. Both are skipped without disturbing
    // the rest.
    feed("<BattleActivity id=\"4\" isDone=\"3\"/><BossActivity id=\"1\"/><PVPActivity id=\"99\"/>");
    ASSERT_EQ(activities().getActivitys().size(), 2u) << "no other kind, no id without a template";
    EXPECT_TRUE(activities().getActivitys().at(4)->isDone());
    auto five = std::dynamic_pointer_cast<BattleActivity>(activities().getActivitys().at(5));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->m_isDone, 2) << "5 kept";
    EXPECT_EQ(five->m_times, 3);
    // Text that cannot be read as a state document leaves the activities as they were.
    for (const char* text : {"not xml", "", "<a>"}) activities().loadActivitys(text);
    EXPECT_EQ(activities().getActivitys().size(), 2u);
}

TEST_F(ActivityModelTest, OnlyTheBattleActivityWhoseMapWasWonReportsIt) {
    feed(
        "<BattleActivity id=\"4\"/><BattleActivity id=\"5\"/><BattleActivity id=\"12\"/><FoodActivity "
        "id=\"2\"/>");
    // The activity is read back from the map id, 100000 + id * 100 + difficulty, so 101203 is
    // activity 12 at difficulty 3. No report follows from an ordinary map such as 10305, from
    // 103100 with difficulty 0, or from 100404, whose difficulty is above 3 although activity 4 is
    // there.
    const struct {
        int mapId;
        const char* reported;
    } cases[] = {
        {100403, "4"},     {100501, "5"},     {101203, "12"}, {10305, nullptr},
        {103100, nullptr}, {100404, nullptr}, {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapId);
        // winBattle also compares the won map with the one in the scene record, so the record has
        // to be set first.
        logic()->getSceneRecord().m_mapId = c.mapId;
        const int before = sentCount("doActivity");
        activities().winBattle(c.mapId);
        if (!c.reported) {
            EXPECT_EQ(sentCount("doActivity"), before);
            continue;
        }
        ASSERT_EQ(sentCount("doActivity"), before + 1) << "once";
        EXPECT_EQ(lastBody("doActivity"), std::string("uid=10001&activityId=") + c.reported);
        EXPECT_TRUE(overlayOpen());
        // Lets the answer arrive and clears its boxes, so that the next case starts without an
        // overlay.
        frames(1);
        closeBoxes();
        frames(1);
    }
    // The won map would be reported as activity 4's if the record agreed. The count stays at the
    // three reports sent by the cases above.
    logic()->getSceneRecord().m_mapId = 10101;
    activities().winBattle(100403);
    EXPECT_EQ(sentCount("doActivity"), 3) << "not the map the player walks";
}

}  // namespace
