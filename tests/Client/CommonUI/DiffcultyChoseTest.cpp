// The hub's difficulty chooser: which difficulties the normal progress
// opens, a choice and a close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/MainScene/HubTest.h"
#include "Model/GameRes.h"

using namespace engine;

namespace {

// Opens the chooser the way a player does, through the hub's own button. The hub holds the open
// chooser, so a null getDiffcultyChose() is how these tests see that it has closed.
class DiffcultyChoseTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Every hub button is out: past the tutorial, normal scene 4
        // cleared.
        Tutorial::setTutorialStep(91, true);
        logic()->getSceneRecord().m_normalFinished = 10410;
        showHub();
        answerPolls();
    }
    // Set the progress or difficulty before calling this. The result is null when the tap opened
    // nothing.
    DiffcultyChose* open() {
        tapButton("btnDiffView");
        return m_hub->getDiffcultyChose();
    }
};

TEST_F(DiffcultyChoseTest, TheLastFourDigitsOfTheNormalProgressOpenHardAndElite) {
    // Each limit is tested on both sides. Without the first digit, 10209 gives 209 and opens
    // nothing more, 210 opens hard and 310 opens elite too; 20310 also gives 310 and so acts like
    // 10310.
    const struct {
        int finished;
        bool hard, elit;
    } rows[] = {
        {0, false, false},    {10209, false, false}, {10210, true, false},
        {10309, true, false}, {10310, true, true},   {20310, true, true},
    };
    for (const auto& row : rows) {
        logic()->getSceneRecord().m_normalFinished = row.finished;
        DiffcultyChose* chooser = open();
        ASSERT_TRUE(chooser) << row.finished;
        EXPECT_TRUE(chooser->getNormalButton()->isEnabled()) << row.finished;
        EXPECT_EQ(chooser->getHardButton()->isEnabled(), row.hard) << row.finished;
        EXPECT_EQ(chooser->getElitButton()->isEnabled(), row.elit) << row.finished;
        EXPECT_EQ(chooser->getTitle()->getString(), GameRes::resGetUIMessage("DiffcultChose1", true));
        // The hub lets go of the chooser, so the next row opens a new one that sees that row's
        // progress.
        m_hub->ReleaseDiffcultyChose();
    }
}

TEST_F(DiffcultyChoseTest, AChoiceSetsTheDifficultyRefreshesTheHubAndCloses) {
    logic()->getSceneRecord().m_normalFinished = 10310;
    const struct {
        const char* name;
        int difficulty;
    } rows[] = {{"elite", 3}, {"elite again", 3}, {"hard", 2}, {"normal", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DiffcultyChose* chooser = open();
        // The hub drops the chooser during the tap; this reference keeps it alive for the
        // getParent() check at the end.
        RefPtr<DiffcultyChose> keep(chooser);
        // Drops the sounds of opening, so that only the choice's own sound is left to compare.
        takeEffects();
        ControlButton* button = row.difficulty == 1   ? chooser->getNormalButton()
                                : row.difficulty == 2 ? chooser->getHardButton()
                                                      : chooser->getElitButton();
        tap(button);
        EXPECT_EQ(logic()->m_difficulty, row.difficulty);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{DiffcultyChose::kChoiceSound});
        EXPECT_FALSE(m_hub->getDiffcultyChose());
        EXPECT_FALSE(chooser->getParent());
    }
}

TEST_F(DiffcultyChoseTest, ClosingKeepsTheDifficultyAndTouchesBelowReachNothing) {
    logic()->m_difficulty = 2;
    DiffcultyChose* chooser = open();
    int presses = 0;
    addCountingButton(100, 100, presses);
    // This touch hits neither the button below nor any control of the chooser, and it must not
    // close the chooser either.
    tapAt(100, 100);
    EXPECT_EQ(presses, 0);
    ASSERT_EQ(m_hub->getDiffcultyChose(), chooser);
    tap(chooser->getCloseButton());
    EXPECT_FALSE(m_hub->getDiffcultyChose());
    EXPECT_EQ(logic()->m_difficulty, 2);
}

}  // namespace
