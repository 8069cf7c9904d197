// The glory titles popup: the titles listed against the screen's glory,
// those reached since the role's glory was last updated applied once, the
// layout of the list, and one popup at a time.
#include <gtest/gtest.h>

#include <string>

#include "Battle/Role.h"
#include "Client/PvPScene/PvPGlory.h"
#include "Client/PvPScene/PvPGlorySingle.h"
#include "Client/PvPScene/PvPGloryView.h"
#include "Client/PvPScene/PvPScene.h"
#include "PvPTest.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Titles at 0, 100 and 200, and a row without an effect between them.
constexpr const char* kThreeTitles = R"(<glories>
  <glory gloryPoint="0" title="Recruit"><Effect><SetLeadership nValue="20"/></Effect></glory>
  <glory gloryPoint="100" title="Squire"><Effect><SetLeadership nValue="30"/></Effect></glory>
  <glory gloryPoint="120" title="Nobody"/>
  <glory gloryPoint="200" title="Knight"><Effect><SetLeadership nValue="40"/></Effect></glory>
</glories>)";

// Makes a table of count titles spaced 100 apart: titles(3) gives T0 at 0, T1 at 100 and T2 at
// 200. A count of 0 gives a table with no rows.
std::string titles(int count) {
    std::string document = "<glories>";
    for (int k = 0; k < count; ++k)
        document += "<glory gloryPoint=\"" + std::to_string(k * 100) + "\" title=\"T" + std::to_string(k) +
                    "\"><Effect><SetGemSlot nValue=\"2\"/></Effect></glory>";
    return document + "</glories>";
}

// The tests play three numbers against each other: the glory the screen received, the glory stored
// in the role, and the points of each title. The helpers open the popup by its button and read the
// state of its rows.
class PvPGloryTest : public PvPTest {
protected:
    PvPGlory* showGlory(PvPScene* screen) {
        tap(screen->getGloryButton());
        return screen->getGloryPopup();
    }
    // Looks through the screen's children instead of asking for its current popup, so one left
    // behind would be found too.
    static std::vector<PvPGlory*> popupsOn(PvPScene* screen) {
        std::vector<PvPGlory*> found;
        for (Node* child : screen->getChildren())
            if (auto* popup = dynamic_cast<PvPGlory*>(child)) found.push_back(popup);
        return found;
    }
    // Locked means all three signs together: no mark and both labels in the locked colour. A row
    // with only one sign off counts as not locked, which is why the mark of the reached title is
    // also checked by itself.
    static bool locked(PvPGlorySingle* row) {
        return !row->getMark()->isVisible() &&
               row->getTitleLabel()->getColor() == PvPGlorySingle::kLockedColour &&
               row->getGloryLabel()->getColor() == PvPGlorySingle::kLockedColour;
    }
};

TEST_F(PvPGloryTest, TitlesReachedSinceTheStoredGloryApplyAndThoseAboveItAreLocked) {
    useGloryTable(kThreeTitles);
    PvPScene* screen = open();
    // The screen has 150 while the role still stores 90, so exactly one title, the one at 100,
    // lies between them.
    ASSERT_EQ(screen->getGlory(), 150);
    PvPGlory* popup = showGlory(screen);
    ASSERT_TRUE(popup);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PvPGlory::kOpenSound});
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_EQ(popup->getPosition(), Point(480, 320));
    EXPECT_EQ(popup->getZOrder(), PvPGlory::kZOrder);
    EXPECT_EQ(popup->getTheme()->getString(), text("PvPGlory3"));

    const auto& rows = popup->getView()->getRows();
    ASSERT_EQ(rows.size(), 3u) << "the row without an effect has none";
    EXPECT_EQ(rows[1]->getTitleLabel()->getString(), "Squire");
    EXPECT_EQ(rows[1]->getGloryLabel()->getString(), text("PvPGlory1") + " 100");
    EXPECT_FALSE(locked(rows[0].get()));
    EXPECT_FALSE(locked(rows[1].get()));
    EXPECT_TRUE(rows[1]->getMark()->isVisible());
    EXPECT_TRUE(locked(rows[2].get()));
    // The title at 0 was passed before 90 and the one at 200 is still above 150. Only the one at
    // 100 applies, and it sets the leadership to 30.
    EXPECT_EQ(hero().m_leader, 30) << "only the title at 100 was reached since 90";
    // The stored glory moves up to 150 with it; this is what keeps a later opening from applying
    // the same title again.
    EXPECT_EQ(hero().m_glory, 150);

    // The open popup holds every touch: the second opening is the screen's.
    hero().m_leader = kLeadership;
    screen->onShowGlory(nullptr);
    PvPGlory* again = screen->getGloryPopup();
    EXPECT_NE(again, popup);
    EXPECT_EQ(hero().m_leader, kLeadership) << "nothing is reached twice";
    // Only the new popup hangs on the screen, so opening twice does not stack them.
    EXPECT_EQ(popupsOn(screen), std::vector<PvPGlory*>{again}) << "the earlier popup went";
}

TEST_F(PvPGloryTest, AStoredGloryOfZeroAppliesNothing) {
    useGloryTable(kThreeTitles);
    // The title at 100 lies between 0 and 150 as well, but a stored 0 is a case of its own: no
    // title applies, and the stored glory is still brought up to 150.
    hero().m_glory = 0;
    PvPScene* screen = open();
    showGlory(screen);
    EXPECT_EQ(hero().m_leader, kLeadership);
    EXPECT_EQ(hero().m_glory, 150);
}

TEST_F(PvPGloryTest, AfterAFailedRankingRequestTheTitlesListAgainstTheRolesOwnGlory) {
    useGloryTable(kThreeTitles);
    // Set before the screen opens, because opening it sends the request.
    server().addFailure(gameUrl("GetPvPRankings"), "refused");
    PvPScene* screen = open("");
    closeBoxes();
    PvPGlory* popup = showGlory(screen);
    ASSERT_TRUE(popup);
    const auto& rows = popup->getView()->getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(locked(rows[0].get()));
    // With no glory from the server the list falls back on the role's 90, so the title at 100,
    // open in the first test, is locked here.
    EXPECT_TRUE(locked(rows[1].get())) << "listed against the stored 90";
    // A failed request must leave the role as it was: no new glory and no title applied.
    EXPECT_EQ(hero().m_glory, kStoredGlory);
    EXPECT_EQ(hero().m_leader, kLeadership);
}

TEST_F(PvPGloryTest, TheListLaysOutItsRowsByTheirCount) {
    // Six rows need 571, while four rows and none both give 385, so the list does not shrink below
    // that. The first row sits 55 under the top: 571 - 55 = 516 and 385 - 55 = 330. With no titles
    // firstY is not used.
    const struct {
        int titles;
        float height;
        float firstY;
    } cases[] = {{6, 571, 516}, {4, 385, 330}, {0, 385, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles);
        useGloryTable(titles(c.titles));
        PvPScene* screen = open();
        PvPGlory* popup = showGlory(screen);
        ASSERT_TRUE(popup);
        const auto& rows = popup->getView()->getRows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.titles));
        // Rows run downwards: y starts at the first row and drops by one row height for each
        // further one.
        float y = c.firstY;
        for (const auto& row : rows) {
            EXPECT_EQ(row->getPosition(), Point(PvPGloryView::kRowX, y));
            y -= PvPGloryView::kRowHeight;
        }
        EXPECT_EQ(popup->getView()->getContentSize().height, c.height);
        // The scroll view has to take over the height of its content, or its range of offsets
        // would not fit the rows.
        EXPECT_EQ(popup->getScrollView()->getContentSize().height, c.height);
        EXPECT_EQ(popup->getScrollView()->getContentOffset(), popup->getScrollView()->minContainerOffset());
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(PvPGloryTest, TheOpenPopupTakesTheTouchesUntilItsCloseButton) {
    PvPScene* screen = open();
    PvPGlory* popup = showGlory(screen);
    ASSERT_TRUE(popup);
    // Keeps the popup alive after it is closed, so that its parent can still be asked for below.
    RefPtr<PvPGlory> held(popup);
    // Drops the opening sound, so the later checks see only what their own taps cause.
    takeEffects();
    tap(screen->getSwitchButton());
    EXPECT_EQ(screen->getSwitchButton()->getTag(), PvPScene::kRankingList) << "the screen under it is shut";
    EXPECT_TRUE(takeEffects().empty());

    tap(popup->getCloseButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PvPGlory::kCloseSound});
    EXPECT_FALSE(popup->getParent());
    // The screen must let go of the popup as well, not only take it off the display.
    EXPECT_FALSE(screen->getGloryPopup());
    // The same tap that had no effect under the popup now switches the list, so the popup was what
    // held it back.
    tap(screen->getSwitchButton());
    EXPECT_EQ(screen->getSwitchButton()->getTag(), PvPScene::kTotalList);
}

}  // namespace
