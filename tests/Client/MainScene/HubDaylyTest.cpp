// The row of daily icons: their places, their counts of uses left, the VIP
// extra uses, taps on them and the daily manager's post.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebRequest.h"
#include "HubTest.h"
#include "Model/GameRes.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// Writes rows of daily entries into the client logic's daily manager, lets the hub build its icons
// from them and reads back the pictures, places, dots and count labels. The uses left are the base
// uses plus the extra of the player's VIP rank, less the uses made. An icon's place follows from
// its index in the list, while a tap selects by the entry's own id. The hub reads the entries when
// it is shown or told to rebuild, so a test sets them first.
struct Entry {
    int id;
    const char* icon;
    // The uses a day without VIP and the uses already made: 3 and 1 leave 2.
    int base, times;
    // The extra uses by rank, with rank 1 at index 0. A rank takes its own number alone, not the
    // sum of those below it. May be left empty, but not be longer than the entry's m_vipAdd.
    std::vector<int> vip;
};

class HubDaylyTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The daily answer makes the client logic's daily manager.
        answer("getUserDayly", "getUserDayly.xml", "DaylyTaskService.asmx");
        // The request goes out here and its answer is taken in the following frame; before that
        // there may be no manager for setEntries to write to.
        logic()->updateDayly();
        frames(1);
        ASSERT_TRUE(logic()->getDaylyManager());
    }
    // Changes the manager's list in place. A hub already on show keeps its old icons until showHub
    // or GetDaylyData runs.
    void setEntries(const std::vector<Entry>& entries) {
        std::list<std::shared_ptr<DaylyData>>& list = logic()->getDaylyManager()->m_daylys;
        list.clear();
        for (const Entry& e : entries) {
            auto entry = std::make_shared<DaylyData>();
            entry->m_id = e.id;
            entry->m_iconName = e.icon;
            entry->m_baseTime = e.base;
            entry->m_times = e.times;
            for (size_t i = 0; i < e.vip.size(); ++i) entry->m_vipAdd[i] = e.vip[i];
            list.push_back(entry);
        }
    }
    Sprite* icon(size_t index) const { return m_hub->getDaylyIcons().at(index).get(); }
    // The count label on an icon, or null.
    static LabelTTF* countOf(Node* icon) {
        for (Node* child : icon->getChildren()) {
            if (auto* label = dynamic_cast<LabelTTF*>(child)) return label;
        }
        return nullptr;
    }
};

TEST_F(HubDaylyTest, ThreeEntriesWithUsesLeftShowTheirDotsAndCountsRightToLeft) {
    setEntries({{1, "sign", 1, 0, {}}, {2, "dig", 3, 1, {}}, {3, "energy", 2, 0, {}}});
    showHub();
    ASSERT_EQ(m_hub->getDaylyIcons().size(), 3u);
    const struct {
        float x;
        const char* picture;
        const char* count;
    } expected[] = {
        {850, "Icon/dayly/sign", "1"}, {780, "Icon/dayly/dig", "2"}, {710, "Icon/dayly/energy", "2"}};
    // Icons run leftwards from 850 in steps of 70, so index 2 sits at 850 - 140 = 710.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Sprite* shown = icon(static_cast<size_t>(i));
        EXPECT_EQ(shown->getParent(), m_hub);
        EXPECT_EQ(shown->getPosition(), Point(expected[i].x, 600));
        EXPECT_TRUE(shown->isFrameDisplayed(findFrame(expected[i].picture)));
        // A daily icon's dot carries the icon's index as its id.
        std::vector<Sprite*> dots = dotsOn(shown, i);
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0]->getPosition(), Point(30, 33));
        EXPECT_EQ(dots[0]->getScale(), 0.7f);
        LabelTTF* count = countOf(shown);
        ASSERT_TRUE(count);
        EXPECT_EQ(count->getString(), expected[i].count);
        EXPECT_EQ(count->getFontName(), "SimHei");
        EXPECT_EQ(count->getFontSize(), 22);
        EXPECT_EQ(count->getAnchorPoint(), Point(0.5f, 0.5f));
        // Hung 10 below the icon's top edge, so the label's height follows the picture's size.
        EXPECT_EQ(count->getPosition(), Point(55, shown->getContentSize().height - 10));
    }
}

TEST_F(HubDaylyTest, EntriesWithoutUsesLeftShowNoDotAndNoCount) {
    // The first entry is used up exactly, 1 - 1 = 0. The second is overdrawn, 3 - 5 = -2, and has
    // to look the same rather than show a negative count.
    setEntries({{1, "sign", 1, 1, {}}, {2, "dig", 3, 5, {}}});
    showHub();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(dotsOn(icon(i), static_cast<int>(i)).empty()) << i;
        EXPECT_FALSE(countOf(icon(i))) << i;
    }
}

TEST_F(HubDaylyTest, TheFourthIconsDotIsNotTheSkillButtonsDot) {
    setEntries(
        {{1, "sign", 1, 0, {}}, {2, "dig", 1, 0, {}}, {3, "energy", 1, 0, {}}, {4, "arena", 1, 0, {}}});
    // Without skill points the hub takes the skill button's dot away as it is shown. The fourth
    // icon's dot has to outlast that, and the making of a new skill dot below.
    m_role->m_skillPoint = 0;
    showHub();
    EXPECT_EQ(dotsOn(icon(3), 3).size(), 1u) << "the skill dot's removal leaves it";
    m_hub->createAttention(m_hub->getButton("btnSkillView"), MainScene::kSkillDot, MainScene::kButtonStyle);
    EXPECT_EQ(dotsOn(icon(3), 3).size(), 1u);
}

TEST_F(HubDaylyTest, VipRanksAddTheirUsesAndRanksAboveFiveTakeRankFives) {
    // A VIP table with a sixth rank.
    std::filesystem::create_directories(GameRes::cachePath(""));
    // The unnamed stream closes at the end of this statement, so the file is complete when loadRes
    // reads it.
    std::ofstream(GameRes::cachePath("vip.xml")) << "<vips><vip id=\"1\" unlocknum=\"100\"/><vip id=\"2\" "
                                                    "unlocknum=\"500\"/><vip id=\"3\" unlocknum=\"1500\"/>"
                                                    "<vip id=\"4\" unlocknum=\"5000\"/><vip id=\"5\" "
                                                    "unlocknum=\"15000\"/><vip id=\"6\" unlocknum=\"30000\"/>"
                                                    "</vips>";
    GameRes::loadRes(true);
    const struct {
        int record, rank;
        const char* left;
    } cases[] = {{0, 0, "1"}, {100, 1, "2"}, {1500, 3, "4"}, {15000, 5, "6"}, {30000, 6, "6"}};
    // Record 1500 is rank 3 and gives 1 + 3 = 4 uses. Record 30000 is rank 6, for which the entry
    // has no number, so it takes rank five's: 1 + 5 = 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        ASSERT_EQ(logic()->getVipRank(c.record), c.rank);
        // The count is worked out while the hub is built, so the record and the entries are set
        // before showHub.
        ShopVipPage::setVipRecord(c.record);
        setEntries({{2, "dig", 1, 0, {1, 2, 3, 4, 5}}});
        showHub();
        ASSERT_TRUE(countOf(icon(0)));
        EXPECT_EQ(countOf(icon(0))->getString(), c.left);
    }
}

TEST_F(HubDaylyTest, ATapOnAnIconShowsItsEntryAndTheButtonUnderItStillFires) {
    setEntries({{1, "sign", 1, 0, {}}, {3, "energy", 2, 0, {}}});
    showHub();
    answerPolls();
    int presses = 0;
    // Lies exactly under the second icon, so one tap can reach both.
    ControlButton* under = addCountingButton(780, 600, presses);
    // Asked after the hub, as the list rows are.
    under->setTouchPriority(MainScene::kTouchPriority + 1);
    Node* page = Node::create();
    m_hub->ShowDaylyPage(page);
    EXPECT_EQ(page->getParent(), m_hub);
    EXPECT_EQ(page->getPosition(), Point(480, 320));
    tapAt(780, 600);
    // The id of the entry at index 1, not the index itself.
    EXPECT_EQ(logic()->getDaylyManager()->getSelectedId(), 3);
    EXPECT_EQ(childrenOf<MessageBox3>(m_hub).size(), 1u) << "the energy purchase's question";
    EXPECT_EQ(presses, 1) << "the hub does not claim the touch";
    EXPECT_FALSE(page->getParent()) << "the open page goes first";
    EXPECT_FALSE(m_hub->getDaylyPage());
    // Closes the question, so that a box found after the next tap could only come from that tap.
    for (MessageBox3* box : childrenOf<MessageBox3>(m_hub)) tap(box->getCancelButton());
    // Halfway between the icons at 850 and 780.
    tapAt(815, 600);
    EXPECT_TRUE(childrenOf<MessageBox3>(m_hub).empty()) << "between the icons";
}

TEST_F(HubDaylyTest, AnIconNameLeavingTheArtFolderShowsAnEmptyIcon) {
    // This name would lead out of the icon folder. Its entry keeps its slot without a picture, as
    // the places are counted by entry.
    setEntries({{1, "../../secret", 1, 0, {}}, {3, "energy", 2, 0, {}}});
    showHub();
    ASSERT_EQ(m_hub->getDaylyIcons().size(), 2u);
    EXPECT_EQ(icon(0)->getContentSize(), Size(0, 0));
    EXPECT_EQ(icon(1)->getPosition(), Point(780, 600)) << "the next icon keeps its place";
}

TEST_F(HubDaylyTest, TheIconsAreRebuiltFromTheEntries) {
    setEntries({{1, "sign", 1, 0, {}}, {3, "energy", 2, 0, {}}});
    showHub();
    Sprite* first = icon(0);
    // Keeps the old icon alive over the rebuild, so that its parent can still be read.
    first->retain();
    setEntries({{2, "dig", 3, 0, {}}});
    m_hub->GetDaylyData();
    ASSERT_EQ(m_hub->getDaylyIcons().size(), 1u);
    EXPECT_FALSE(first->getParent());
    first->release();
}

TEST_F(HubDaylyTest, TheDailyPostGoesThroughTheManagerAndItsAnswerRefreshesTheHub) {
    setEntries({{1, "sign", 1, 0, {}}});
    showHub();
    answerPolls();
    m_hub->onDaylyPost();
    // The empty case is asked first because back() needs at least one request.
    EXPECT_TRUE(m_backend->sent().empty() || sentMethods().back() != "DaylyTaskService.asmx/daylyPost")
        << "nothing is selected";

    m_backend->setAnswer(url("daylyPost", "DaylyTaskService.asmx"), "<result>0</result>");
    // Changed behind the hub's back, so the head panel can show the new name only if the answer
    // refreshes it.
    m_role->m_name = "Brenna";
    // Holding the old icon keeps its address in use, so a rebuilt icon cannot get the same one and
    // pass for the old.
    RefPtr<Sprite> before = icon(0);
    // Sent by hand with the hub's own answer method, since onDaylyPost sends nothing without a
    // selection.
    WebRequest(WebRequest::Host::Game, "DaylyTaskService.asmx", "daylyPost")
        .field("uid", "10001")
        .overlay(m_hub)
        .send(m_hub, &MainScene::onDaylyPostRequest);
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(m_hub->getHead()->getNameLabel()->getString(), "Brenna");
    EXPECT_NE(icon(0), before.get()) << "rebuilt";
}

}  // namespace
