// A tap on the dig and energy icons: the question with the next use's
// price, the uses the VIP level allows, and OK posting the use.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "DaylyTest.h"

namespace {

using DaylyPricesTest = DaylyTest;

// One hub and one entry serve the whole table: each case overwrites the entry's id and use count,
// so the question has to be built from the values at the moment of the tap, not from those the hub
// was shown with.
TEST_F(DaylyPricesTest, TheQuestionNamesTheNextUsesPrice) {
    const struct {
        int id, uses;
        const char* question;
    } cases[] = {
        {DaylyManager::kDigId, 0, "Spend 10 diamonds to dig 29000 gold?"},
        {DaylyManager::kDigId, 1, "Spend 10 diamonds to dig 29000 gold?"},
        {DaylyManager::kDigId, 2, "Spend 20 diamonds to dig 29000 gold?"},
        {DaylyManager::kDigId, 9, "Spend 50 diamonds to dig 29000 gold?"},
        {DaylyManager::kDigId, 10, "Spend 60 diamonds to dig 29000 gold?"},
        {DaylyManager::kDigId, 11, "Spend 60 diamonds to dig 29000 gold?"},
        {DaylyManager::kEnegyId, 0, "Spend 20 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 1, "Spend 50 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 2, "Spend 100 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 3, "Spend 100 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 4, "Spend 150 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 5, "Spend 150 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 6, "Spend 200 diamonds for 120 energy?"},
        {DaylyManager::kEnegyId, 7, "Spend 200 diamonds for 120 energy?"},
    };
    // Twenty base uses stay above the largest count in the table, 11, so no case runs into the
    // daily limit and gets the refusal box instead of a question.
    addEntry(DaylyManager::kDigId, 20, 0);
    showHub();
    answerPolls();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " after " + std::to_string(c.uses));
        manager()->m_daylys.front()->m_id = c.id;
        manager()->m_daylys.front()->m_times = c.uses;
        tapIcon(0);
        ASSERT_EQ(questions().size(), 1u);
        EXPECT_EQ(questionText(), c.question);
        // Cancelling closes the box. Without it the next case would find two questions and fail
        // the size check above.
        tap(questions().back()->getCancelButton());
    }
    EXPECT_TRUE(postBodies().empty()) << "Cancel posts nothing";
}

TEST_F(DaylyPricesTest, TheGoldOfADigFollowsTheHerosLevel) {
    // Overrides the fixture's level 20 before the question is built. The two amounts, 25200 at
    // level 1 and 29000 at level 20, differ by 3800 over 19 levels, 200 a level on average.
    m_role->m_level = 1;
    addEntry(DaylyManager::kDigId, 1, 0);
    showHub();
    tapIcon(0);
    EXPECT_EQ(questionText(), "Spend 10 diamonds to dig 25200 gold?");
}

// Base 1 use; VIP levels 3 and 6 add level 3's 2 and level 5's 4.
TEST_F(DaylyPricesTest, TheVipLevelsExtraUsesAllowMoreAndTheLastShowsTimeMax) {
    // Each pair sits on both sides of a limit. VIP 0 has 1 use: asked after 0, refused after 1.
    // VIP 3 has 1 + 2 = 3: asked after 2, refused after 3. VIP 6 has 1 + 4 = 5: asked after 4,
    // refused after 5.
    const struct {
        int vip, uses;
        bool asked;
    } cases[] = {{0, 0, true}, {0, 1, false}, {3, 2, true}, {3, 3, false}, {6, 4, true}, {6, 5, false}};
    addEntry(DaylyManager::kEnegyId, 1, 0, {0, 0, 2, 3, 4});
    showHub();
    answerPolls();
    for (const auto& c : cases) {
        SCOPED_TRACE("VIP " + std::to_string(c.vip) + " after " + std::to_string(c.uses));
        manager()->m_vip = c.vip;
        manager()->m_daylys.front()->m_times = c.uses;
        tapIcon(0);
        EXPECT_EQ(questions().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(boxTexts(),
                  c.asked ? std::vector<std::string>{} : std::vector<std::string>{"No uses left today."});
        // Both kinds of box are cleared, because the counts of the next case assume an empty hub.
        for (MessageBox3* box : questions()) tap(box->getCancelButton());
        closeBoxes();
    }
}

TEST_F(DaylyPricesTest, OkPostsTheSelectedEntryUnderTheBusyOverlay) {
    addEntry(DaylyManager::kEnegyId, 2, 0);
    // The request is held without an answer, so the busy overlay is still up when the test looks
    // for it.
    m_backend->hold(url("daylyPost", kService));
    showHub();
    answerPolls();
    tapIcon(0);
    tap(questions().back()->getOkButton());
    EXPECT_EQ(postBodies(), std::vector<std::string>{"uid=10001&daylyId=3"});
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(questions().empty());
}

TEST_F(DaylyPricesTest, ATapOnAnEntryOfAnotherKindOnlySelectsIt) {
    // Id 4 still gets an icon, but a tap on it brings neither a question, nor a box, nor a page.
    // The selection is the one thing that changes.
    addEntry(4, 5, 0);
    showHub();
    answerPolls();
    takeEffects();
    tapIcon(0);
    EXPECT_EQ(manager()->getSelectedId(), 4);
    EXPECT_TRUE(questions().empty());
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(m_hub->getDaylyPage());
    // Showing a null entry clears the selection, which sets up the post below with nothing
    // selected.
    manager()->ShowDayly(nullptr, m_hub);
    EXPECT_EQ(manager()->getSelectedId(), DaylyManager::kNoSelection);
    manager()->onDaylyPost(m_hub);
    EXPECT_TRUE(postBodies().empty()) << "nothing selected, nothing posted";
}

}  // namespace
