// The activity battle popup: the difficulties the hero's level opens, the
// map it enters and the walk to the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActivityTest.h"
#include "Battle/Role.h"
#include "Client/ActivityScene/ActivityBattle.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ActivityScene/GameActivity.h"
#include "platform/controls/ControlButton.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

class ActivityBattleTest : public ActivityTest {
protected:
    // The battle activity's row tapped: the popup on the running scene.
    ActivityBattle* openPopup(int id) {
        // One win is recorded, which the popup shows as "won 1" with two attempts left.
        feed("<BattleActivity id=\"" + std::to_string(id) + "\" isDone=\"1\"/>");
        openWindow();
        // Feeding adds to what the manager already holds, so a caller that opens a second popup
        // must first reset the manager. Otherwise there are two rows and this gives null.
        if (rows().size() != 1) return nullptr;
        tap(rows()[0]);
        std::vector<ActivityBattle*> open = childrenOf<ActivityBattle>(runningScene());
        return open.size() == 1 ? open[0] : nullptr;
    }
};

TEST_F(ActivityBattleTest, TheHerosLevelOpensTheHarderDifficulties) {
    // The levels sit on both sides of each limit: hard opens at 20 and elite at 40, while normal
    // is open throughout.
    const struct {
        int level;
        bool hard;
        bool elite;
    } cases[] = {{19, false, false}, {20, true, false}, {39, true, false}, {40, true, true}};
    // The window registers the popup's class.
    RefPtr<ActivityScene> window(ActivityScene::Load());
    for (const auto& c : cases) {
        m_role->m_level = c.level;
        ActivityBattle* popup = ActivityBattle::Load();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->getNormalButton()->isEnabled()) << c.level;
        EXPECT_EQ(popup->getHardButton()->isEnabled(), c.hard) << c.level;
        EXPECT_EQ(popup->getEliteButton()->isEnabled(), c.elite) << c.level;
        EXPECT_EQ(popup->getCost()->getString(), "12");
        EXPECT_EQ(popup->getNormalButton()->getTouchPriority(), 0);
    }
}

TEST_F(ActivityBattleTest, ItTakesOnlyABattleActivityAndNamesWhatItGives) {
    ActivityBattle* popup = openPopup(4);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getActivity()->m_id, 4);
    EXPECT_EQ(popup->getTimeLeft()->getString(), "Attempts left: 2 (won 1)");
    EXPECT_EQ(popup->getDesc()->getString(), "Win to earn gold.");
    EXPECT_EQ(popup->getPosition(), Point(480, 320)) << "at the scene's centre";
    feed("<FoodActivity id=\"2\"/>");
    // The meal is ignored and the popup keeps battle 4. Another battle, as below, does replace it
    // and changes the description.
    popup->resetActivity(activities().getActivitys().at(2));
    EXPECT_EQ(popup->getActivity()->m_id, 4) << "a meal is no battle";
    feed("<BattleActivity id=\"5\"/>");
    popup->resetActivity(activities().getActivitys().at(5));
    EXPECT_EQ(popup->getDesc()->getString(), "Win to earn experience.");
}

TEST_F(ActivityBattleTest, ADifficultyEntersTheActivitysMap) {
    // The map id is 100000 + activity id * 100 + difficulty: activity 4 at difficulty 3 gives
    // 100403, activity 5 at difficulty 1 gives 100501.
    const struct {
        int id;
        int difficulty;
        const char* mapId;
    } cases[] = {{4, 3, "100403"}, {5, 1, "100501"}, {4, 2, "100402"}};
    // Elite is tapped in the first case, and its button is disabled below level 40.
    m_role->m_level = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapId);
        // Without this the battle of the case before would still have its row, and openPopup would
        // find two rows and give null.
        activities() = ActivityManager();
        ActivityBattle* popup = openPopup(c.id);
        ASSERT_TRUE(popup);
        // The popup takes itself off the scene during the tap. This reference keeps it alive for
        // the getParent() check.
        RefPtr<ActivityBattle> kept(popup);
        takeEffects();
        tap(c.difficulty == 1   ? popup->getNormalButton()
            : c.difficulty == 2 ? popup->getHardButton()
                                : popup->getEliteButton());
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{"soundeff/soundeff_0002.mp3"}));
        // The field diff stays 1 for all three difficulties; the chosen one is carried by the map
        // id alone.
        EXPECT_EQ(lastBody("userEnterMap"), std::string("uid=10001&diff=1&mapid=") + c.mapId);
        EXPECT_FALSE(popup->getParent()) << "the popup leaves at once";
        // The map is noted at the tap, before a frame has brought the answer to userEnterMap.
        EXPECT_EQ(std::to_string(logic()->getSceneRecord().m_mapId), c.mapId);
        EXPECT_EQ(std::to_string(logic()->getLastEventMap()), c.mapId);
        EXPECT_TRUE(overlayOpen());
        frames(1);
        closeBoxes();
        frames(1);
    }
}

TEST_F(ActivityBattleTest, TheWalkGoesOnToTheBattleStart) {
    // Entering, moving and starting follow one another, and the two failing cases stop the chain
    // at different points. A map not entered sends no move; a move answer with another root is
    // asked for but starts no battle.
    const struct {
        const char* name;
        const char* enter;
        const char* move;
        bool moves;
        bool started;
    } cases[] = {
        {"a fight step", "userEnterMap.xml", "userMove-fight.xml", true, true},
        {"a map not entered", "userEnterMap-zero.xml", "userMove-fight.xml", false, false},
        {"no step", "userEnterMap.xml", "userMove-other-root.xml", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer("userEnterMap", c.enter);
        answer("userMove", c.move);
        // The start is answered with an error, because only the request matters here and the next
        // case needs the hub again.
        answer("startBattleEnegy", "startBattleEnegy-internal-error.xml");
        // sentCount runs on through the whole test, so each case compares with the count before
        // it.
        const int moves = sentCount("userMove");
        const int starts = sentCount("startBattleEnegy");
        activities() = ActivityManager();
        ActivityBattle* popup = openPopup(4);
        ASSERT_TRUE(popup);
        tap(popup->getNormalButton());
        // Each request waits for the answer to the one before, so a single frame would not reach
        // the battle start.
        frames(6);
        EXPECT_EQ(sentCount("userMove") - moves, c.moves ? 1 : 0);
        EXPECT_EQ(sentCount("startBattleEnegy") - starts, c.started ? 1 : 0);
        closeBoxes();
        frames(1);
    }
    // The walk's own step and the step event must still agree after a last case that brought no
    // step.
    EXPECT_EQ(logic()->getSceneRecord().m_step, logic()->getSceneRecord().m_stepEvent.m_currentStep);
}

TEST_F(ActivityBattleTest, CloseOnlyCloses) {
    ActivityBattle* popup = openPopup(4);
    ASSERT_TRUE(popup);
    // Closing removes the popup from the scene, so a reference of the test's own is needed to look
    // at it afterwards.
    RefPtr<ActivityBattle> kept(popup);
    tap(popup->getCloseButton());
    EXPECT_FALSE(kept->getParent());
    EXPECT_EQ(sentCount("userEnterMap"), 0);
}

}  // namespace
