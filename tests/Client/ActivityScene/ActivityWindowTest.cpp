// The activity window: its tabs from the page table, the rows of the shown
// activities, and what a tap on a row does.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ActivityTest.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ActivityScene/ActivityView.h"
#include "Client/ActivityScene/GameActivity.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/PvP.h"
#include "Model/GameRes.h"
#include "platform/controls/ControlButton.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

class ActivityWindowTest : public ActivityTest {
protected:
    // The page table is static and points into the documents that m_pages owns, so the added
    // entries must go before the fixture's members are destroyed. Otherwise a later test would
    // read freed elements.
    void TearDown() override {
        for (int index : m_addedPages) GameRes::s_ActivePageRes.erase(index);
        ActivityTest::TearDown();
    }
    // A page element added to the page table for this test.
    void addPage(int index, const std::string& xml) {
        // The table stores a pointer to the root element, so its document has to outlive the test
        // body. Holding the documents by unique_ptr keeps them in place when the vector grows.
        m_pages.emplace_back(std::make_unique<TiXmlDocument>());
        m_pages.back()->Parse(xml.c_str());
        GameRes::s_ActivePageRes[index] = m_pages.back()->RootElement();
        m_addedPages.push_back(index);
    }
    // Half the content size is a point in the node's own coordinates. The conversion then takes in
    // the positions and scales of its parents, which gives the place where a finger would touch
    // it.
    Point middleOf(Node* node) const {
        const Size& size = node->getContentSize();
        return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }

    std::vector<std::unique_ptr<TiXmlDocument>> m_pages;
    std::vector<int> m_addedPages;
};

// The matchmaking a duel activity opened is modal: close it before the next tap.
void closeMatchmaking() {
    // There may be no matchmaking at all, as after a tap that only shows a box. The reset runs
    // either way.
    if (PvP* popup = PvP::getPvP()) popup->removeFromParent();
    PvP::reset();
}

TEST_F(ActivityWindowTest, TheTabsFollowThePageTable) {
    // The two pages differ in how they fail: index 4 has a child of an unknown kind and still gets
    // a visible, captioned tab, while index 8 has a known kind but gets neither a visible tab nor
    // a page.
    addPage(4, "<activityPage index=\"4\" name=\"Odd\"><SomethingElse/></activityPage>");
    addPage(8, "<activityPage index=\"8\" name=\"Eighth\"><NormalPage/></activityPage>");
    ActivityScene* shown = openWindow();
    ASSERT_TRUE(shown);
    for (int tab = 1; tab <= ActivityScene::kTabs; ++tab) {
        EXPECT_EQ(shown->getTab(tab)->isVisible(), tab <= 4) << "tab " << tab;
        EXPECT_EQ(shown->getTab(tab)->getTag(), tab);
        EXPECT_EQ(shown->getTab(tab)->getTouchPriority(), 0);
    }
    EXPECT_EQ(shown->getTabCaption(1)->getString(), "Activities");
    EXPECT_EQ(shown->getTabCaption(4)->getString(), "Odd");
    EXPECT_EQ(shown->getPages().size(), 3u) << "the unknown kind and index 8 make no page";
    EXPECT_EQ(shown->getTimeLeft()->getString(), "");
    EXPECT_EQ(shown->getCloseButton()->getTouchPriority(), 0);

    // The activities arrive while the window is already open, and the tap on the first tab brings
    // them into the list. The one row also gives the next tap something to clear.
    logic()->getActivityManager()->loadActivitys("<a><BattleActivity id=\"4\"/></a>");
    tap(shown->getTab(1));
    EXPECT_EQ(shown->getDesc()->getString(), "Timed battles and feasts.");
    EXPECT_EQ(rows().size(), 1u);
    tap(shown->getTab(4));
    EXPECT_TRUE(rows().empty()) << "an unknown page only clears the list";
    EXPECT_EQ(shown->getActivityView()->getChildrenCount(), 0u);
}

TEST_F(ActivityWindowTest, RowsStackDownFromTheTop) {
    // Rows are 186 apart and the content is 186 per row plus 8, but at least the list's own 380.
    // Three rows give 3 * 186 + 8 = 566, with the first at 566 - 92 = 474; one row would need 194
    // and gets 380, with the row at 380 - 92 = 288.
    const struct {
        const char* state;
        std::vector<float> ys;
        float height;
    } cases[] = {
        {"<BattleActivity id=\"4\"/>", {288}, 380},
        {"<BattleActivity id=\"4\"/><BattleActivity id=\"5\"/>", {288, 102}, 380},
        {"<BattleActivity id=\"4\"/><BattleActivity id=\"5\"/><FoodActivity id=\"2\"/>",
         {474, 288, 102},
         566},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A fresh manager drops the activities of the case before, which would otherwise add to
        // the row count.
        activities() = ActivityManager();
        feed(c.state);
        ActivityScene* shown = openWindow();
        ASSERT_TRUE(shown);
        ASSERT_EQ(rows().size(), c.ys.size());
        for (size_t k = 0; k < c.ys.size(); ++k)
            EXPECT_EQ(rows()[k]->getPosition(), Point(220, c.ys[k])) << k;
        EXPECT_EQ(shown->getScroll()->getContentSize().height, c.height);
        // The offset lines up the top of the content with the top of the list: 380 - 566 = -186
        // for three rows, and 0 when the content just fills the list.
        EXPECT_EQ(shown->getScroll()->getContentOffset(), Point(0, 380 - c.height));
        tap(shown->getCloseButton());
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{kButtonSound}));
        EXPECT_FALSE(window());
    }
}

TEST_F(ActivityWindowTest, ARowShowsItsPictureStatusAndPlace) {
    // Activity 3 names the place 203: the third scene, hard.
    feed(
        "<PVPActivity id=\"1\" win=\"3\"/><PVEActivity id=\"3\"/><PVPAttendActivity id=\"6\"/>"
        "<PVPAttendActivity id=\"7\"/>");
    openWindow();
    std::vector<ActivityItem*> shown = rows();
    ASSERT_EQ(shown.size(), 3u) << "one member of the group";
    EXPECT_EQ(shown[2]->getActivity()->m_id, 7) << "the evening member at 20:30";
    EXPECT_EQ(shown[0]->getCount()->getString(), "Duel wins: 3/10");
    EXPECT_TRUE(shown[0]->getCount()->isVisible());
    EXPECT_FALSE(shown[0]->getLevelName()->isVisible());
    // A no-break space joins the scene's name and the difficulty, so an ordinary space would not
    // match here.
    EXPECT_EQ(shown[1]->getLevelName()->getString(), "River Keep\u00a0(hard)");
    EXPECT_TRUE(shown[1]->getLevelName()->isVisible());
    // Frames are compared by pointer, which works because findFrame gives the same cached frame
    // each time it is asked for a name.
    EXPECT_EQ(shown[0]->getButton()->getBackgroundSpriteForState(ControlState::Normal)->getSpriteFrame(),
              findFrame("ui/activity/huodong_PK.png"));

    ClientLogic::s_HeXieCode = 1;
    // Tapping the tab again makes the list anew under the changed code, so the rows are fetched
    // again instead of using the pointers in shown.
    tap(window()->getTab(1));
    EXPECT_EQ(rows()[0]->getButton()->getBackgroundSpriteForState(ControlState::Selected)->getSpriteFrame(),
              findFrame("ui/activity/huodong_PK2.png"))
        << "the rated server's picture";
    EXPECT_EQ(rows()[2]->getButton()->getBackgroundSpriteForState(ControlState::Normal)->getSpriteFrame(),
              findFrame("ui/activity/huodong_PK.png"));
}

TEST_F(ActivityWindowTest, ATapStartsAnOpenActivityAndClosesTheWindow) {
    const struct {
        const char* name;
        const char* state;
        std::vector<std::string> boxes;
        bool matchmaking;
    } cases[] = {
        {"duels", "<PVPActivity id=\"1\"/>", {}, true},
        {"a meal out of its hours", "<FoodActivity id=\"2\"/>", {"This activity is not open now."}, false},
        {"battles done", "<BattleActivity id=\"4\" isDone=\"3\"/>", {"Done for today"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        activities() = ActivityManager();
        feed(c.state);
        openWindow();
        ASSERT_EQ(rows().size(), 1u);
        tap(rows()[0]);
        EXPECT_FALSE(window()) << "closed";
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(PvP::getPvP() != nullptr, c.matchmaking);
        const std::vector<std::string> played = takeEffects();
        // The button sound is counted, not compared with a whole list, so other effects played
        // during the tap do not matter. It belongs to an activity that starts; a tap answered with
        // a box is silent in this respect.
        EXPECT_EQ(std::count(played.begin(), played.end(), kButtonSound), c.matchmaking ? 1 : 0);
        closeMatchmaking();
        closeBoxes();
        frames(1);
    }
}

TEST_F(ActivityWindowTest, ADragOrARowOutsideTheListIsNoTap) {
    feed(
        "<PVPActivity id=\"1\"/><BattleActivity id=\"4\" isDone=\"3\"/><BattleActivity id=\"5\" "
        "isDone=\"3\"/>");
    ActivityScene* shown = openWindow();
    ASSERT_EQ(rows().size(), 3u);
    const Point first = middleOf(rows()[0]);
    // The two touches enclose the limit between a drag and a tap. Sixty points straight down
    // scroll the list, while 20 across and 40 down, about 45 in a straight line, still start the
    // activity.
    touch(first, Point(first.x, first.y - 60));
    EXPECT_TRUE(window()) << "a 60-point drag";
    touch(first, Point(first.x + 20, first.y - 40));
    EXPECT_FALSE(window()) << "40 points is still a tap";
    EXPECT_TRUE(PvP::getPvP()) << "the duel row opened the matchmaking";
    closeMatchmaking();

    // The accepted tap closed the window, so it is opened again and the row pointers are taken
    // from the new one.
    shown = openWindow();
    // The third row lies 186 below the second: out of the 380-high list.
    ActivityItem* third = rows()[2];
    const Point below = third->convertToWorldSpace(Point(210, 40));
    const Point listBottom = shown->getScroll()->convertToWorldSpace(Point(0, 0));
    // Checks the set-up first: at offset -186 the third row's position is 102 - 186 = -84 from the
    // list's lower edge. Without this, a touch that landed inside the list would test something
    // else.
    ASSERT_LT(below.y, listBottom.y);
    touch(below, below);
    EXPECT_TRUE(window()) << "a scrolled-out row takes no tap";
    EXPECT_FALSE(PvP::getPvP());
}

}  // namespace
