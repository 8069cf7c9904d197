// The tutorial on the hub: the buttons each step releases, and the steps
// the hub moves on when it is shown.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/Tutorial.h"
#include "HubTest.h"
#include "Model/Task.h"

using namespace engine;

namespace {

class HubTutorialTest : public HubTest {
protected:
    // The hub shown at the step; the tutorial steps it started, each saved
    // on the game server and shown in an overlay on the hub.
    std::vector<std::string> showAtStep(int step) {
        // Set before the count below is taken, so that a request sent by setting the step would
        // not be taken for one of the hub's.
        Tutorial::setTutorialStep(step, true);
        const int saved = sentCount("saveTutorial");
        showHub();
        std::vector<std::string> tutorial;
        int seen = 0;
        for (const HubBackend::Sent& sent : m_backend->sent()) {
            // The log grows over the whole test, so the first entries for saveTutorial, as many as
            // were counted before, are skipped. The counter moves on for that method's requests
            // alone, because the URL is compared first.
            if (sent.url != url("saveTutorial") || seen++ < saved) continue;
            const size_t at = sent.body.find("iStep=");
            // The number starts six characters after the match, the length of the key, and runs to
            // the next ampersand: iStep=51& gives 51. Without an ampersand the rest of the body is
            // taken.
            tutorial.push_back("Tutorial::onSetTutorial " +
                               sent.body.substr(at + 6, sent.body.find('&', at) - at - 6));
        }
        // A step without pages takes its overlay off at once.
        if (Tutorial* live = Tutorial::getTutorial(); live && !tutorial.empty())
            EXPECT_EQ(live->getParent(), m_hub);
        return tutorial;
    }
    // Also demands that visible and enabled agree, so it does not suit the spire and event map
    // buttons, which stay visible while disabled.
    bool released(const char* name) {
        ControlButton* button = m_hub->getButton(name);
        EXPECT_EQ(button->isVisible(), button->isEnabled()) << name;
        return button->isVisible() && button->isEnabled();
    }
};

TEST_F(HubTutorialTest, EachStepReleasesItsButtons) {
    // Released: task, equipment, card menu, difficulty and PvP, training,
    // spire, event map.
    const struct {
        int step;
        // Counts how many of the groups listed above are released, taken in that order. Step 65
        // has 4, so the difficulty and PvP buttons are out while training still waits.
        int released;
    } cases[] = {{0, 0},  {39, 0}, {40, 1}, {41, 1}, {42, 2}, {51, 2}, {52, 3}, {64, 3},
                 {65, 4}, {69, 4}, {70, 5}, {80, 5}, {81, 6}, {89, 6}, {90, 7}, {91, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Tutorial::setTutorialStep(c.step, true);
        showHub();
        // Showing the hub can move the tutorial on: step 89 becomes 90, which would release the
        // event map too. The step is therefore set back and the gates are applied again for
        // exactly this step.
        Tutorial::setTutorialStep(c.step, true);
        m_hub->checkTutorialFunc();
        EXPECT_EQ(released("btnTaskView"), c.released >= 1);
        EXPECT_EQ(released("btnEquipmentView"), c.released >= 2);
        EXPECT_EQ(released("btnCardMenuView"), c.released >= 3);
        EXPECT_EQ(released("btnDiffView"), c.released >= 4);
        EXPECT_EQ(released("btnBattleView"), c.released >= 4);
        EXPECT_EQ(released("btnCultivate"), c.released >= 5);
        EXPECT_TRUE(m_hub->getButton("btnSpireView")->isVisible()) << "the spire only waits disabled";
        EXPECT_EQ(m_hub->getButton("btnSpireView")->isEnabled(), c.released >= 6);
        EXPECT_EQ(m_hub->getSprSpire()->isVisible(), c.released >= 6);
        EXPECT_EQ(m_hub->getSprSpireName()->isVisible(), c.released >= 6);
        EXPECT_TRUE(m_hub->getButton("btnSceneAct")->isVisible());
        EXPECT_EQ(m_hub->getButton("btnSceneAct")->isEnabled(), c.released >= 7);
        EXPECT_EQ(m_hub->getSprActScene()->isVisible(), c.released >= 7);
        EXPECT_EQ(m_hub->getSprActSceneName()->isVisible(), c.released >= 7);
        EXPECT_FALSE(released("btnCreateRole")) << "no normal scene past the fourth";
    }
}

TEST_F(HubTutorialTest, TheRoleClassButtonFollowsTheFourthNormalSceneWhateverTheStep) {
    // The pair 10409 and 10410 marks the border: the last level of scene 4 has to be finished, not
    // just reached.
    const struct {
        int finished;
        bool shown;
    } cases[] = {{0, false}, {10310, false}, {10409, false}, {10410, true}, {10501, true}, {10810, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        logic()->getSceneRecord().m_normalFinished = c.finished;
        showAtStep(91);
        EXPECT_EQ(released("btnCreateRole"), c.shown);
        // Applying the gates a second time must leave the button as the show left it.
        m_hub->checkTutorialFunc();
        EXPECT_EQ(released("btnCreateRole"), c.shown);
    }
}

TEST_F(HubTutorialTest, TheMapMovesTheTutorialByTheClearedScenes) {
    // A show makes at most one move here, even when several scenes are cleared: step 30 with 10310
    // goes to 51 and not on to 69 or 80. From step 70 on, some moves need no cleared scene. Steps
    // 51 and 90 have nothing to move.
    const struct {
        int step;
        int finished;
        std::vector<std::string> calls;
        int after;
    } cases[] = {
        {50, 10110, {"Tutorial::onSetTutorial 51"}, 51},
        {51, 10110, {}, 51},
        {30, 10310, {"Tutorial::onSetTutorial 51"}, 51},
        {60, 10210, {"Tutorial::onSetTutorial 69"}, 69},
        {75, 10310, {"Tutorial::onSetTutorial 80"}, 80},
        {70, 0, {"Tutorial::onSetTutorial 71"}, 71},
        {73, 0, {"Tutorial::onSetTutorial 74"}, 74},
        {77, 0, {"Tutorial::onSetTutorial 78"}, 78},
        {81, 0, {"Tutorial::onSetTutorial 82"}, 82},
        {85, 0, {"Tutorial::onSetTutorial 90"}, 90},
        {86, 0, {"Tutorial::onSetTutorial 90"}, 90},
        {89, 0, {"Tutorial::onSetTutorial 90"}, 90},
        {90, 0, {}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Written before the show, because the hub compares it with the step while it is being
        // shown.
        logic()->getSceneRecord().m_normalFinished = c.finished;
        EXPECT_EQ(showAtStep(c.step), c.calls);
        EXPECT_EQ(Tutorial::getTutorialStep(), c.after);
    }
}

TEST_F(HubTutorialTest, StepFiftyTwoMovesOnWhileTheSpellbookQuestIsOpen) {
    logic()->getSceneRecord().m_normalFinished = 10110;
    // The quest is given an unmet condition, so it counts as open. The same quest done, or no
    // quest at all, leaves the tutorial at 52.
    m_role->m_tasks = {quest(11, 10103, false)};
    EXPECT_EQ(showAtStep(52), std::vector<std::string>{"Tutorial::onSetTutorial 53"});
    m_role->m_tasks = {quest(11, 10103, true)};
    EXPECT_TRUE(showAtStep(52).empty());
    m_role->m_tasks.clear();
    EXPECT_TRUE(showAtStep(52).empty());
}

TEST_F(HubTutorialTest, TheShownHubMovesTheOpeningStepsOn) {
    // Steps 20 and 40 need scene 1, level 3; another scene or another level leaves 40 where it is.
    // Steps 42, 44, 47, 65 and 67 go up by one with scene 1, level 1, while 46 stays.
    const struct {
        int step, scene, level;
        std::vector<std::string> calls;
        int after;
    } cases[] = {
        {40, 1, 3, {"Tutorial::onSetTutorial 41"}, 41},
        {20, 1, 3, {"Tutorial::onSetTutorial 41"}, 41},
        {40, 1, 2, {}, 40},
        {40, 2, 3, {}, 40},
        {42, 1, 1, {"Tutorial::onSetTutorial 43"}, 43},
        {44, 1, 1, {"Tutorial::onSetTutorial 45"}, 45},
        {47, 1, 1, {"Tutorial::onSetTutorial 48"}, 48},
        {65, 1, 1, {"Tutorial::onSetTutorial 66"}, 66},
        {67, 1, 1, {"Tutorial::onSetTutorial 68"}, 68},
        {46, 1, 1, {}, 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Scene and level stay in the logic from case to case, so both are set anew before each
        // show.
        logic()->m_scene = c.scene;
        logic()->m_level = c.level;
        EXPECT_EQ(showAtStep(c.step), c.calls);
        EXPECT_EQ(Tutorial::getTutorialStep(), c.after);
    }
}

TEST_F(HubTutorialTest, TheStepsOfTheHubAreRestoredOnceAfterALogin) {
    for (int step : {41, 43, 45, 48, 66}) {
        SCOPED_TRACE(step);
        // Set again for each step, because the restore uses the flag up. The restore repeats the
        // same step instead of moving to the next.
        logic()->setTutorialRestorePending(true);
        EXPECT_EQ(showAtStep(step),
                  std::vector<std::string>{"Tutorial::onSetTutorial " + std::to_string(step)});
        EXPECT_FALSE(logic()->isTutorialRestorePending());
        // Shown a second time without setting the flag, so the step must not start again.
        EXPECT_TRUE(showAtStep(step).empty()) << "once";
    }
    logic()->setTutorialRestorePending(true);
    EXPECT_TRUE(showAtStep(46).empty());
    EXPECT_TRUE(logic()->isTutorialRestorePending()) << "kept for a step of another screen";
}

TEST_F(HubTutorialTest, AMoveClosesTheNoticeAndARestoreLeavesIt) {
    // Replaces the fixture's empty answer, so that there is a notice to close or to show.
    answer("GetOperationNotice", "GetOperationNotice.xml");
    logic()->getSceneRecord().m_normalFinished = 10110;
    // Step 50 with scene 1 finished moves to 51, and that move closes the notice before its
    // content arrives.
    showAtStep(50);
    EXPECT_TRUE(m_hub->getNotice()->isNoticeClosed());
    EXPECT_FALSE(m_hub->getNotice()->isVisible()) << "the notice that arrives stays closed";

    // Lets the notice come up again for the second hub; otherwise it would count as shown already.
    logic()->setNoticeShown(false);
    // Takes back the progress that caused the move, so that step 41 is restored and not moved on.
    logic()->getSceneRecord().m_normalFinished = 0;
    logic()->setTutorialRestorePending(true);
    showAtStep(41);
    EXPECT_FALSE(m_hub->getNotice()->isNoticeClosed());
    EXPECT_TRUE(m_hub->getNotice()->isVisible());
}

}  // namespace
