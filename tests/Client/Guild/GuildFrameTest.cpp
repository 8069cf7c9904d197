// The guild window: its pages and tabs, the guild list and the player's
// guild record it keeps, and the member list.
#include <gtest/gtest.h>

#include "Client/Guild/GuildCenter.h"
#include "Client/Guild/GuildSetting.h"
#include "Client/StandInLog.h"
#include "GuildTest.h"

using namespace engine;

namespace {

using GuildFrameTest = GuildTest;

// Starts from a player without a guild. Opening the window chooses the guild list page by itself
// and asks for the list with the player's uid; the test then tries to leave that page in two ways.
TEST_F(GuildFrameTest, WithoutAGuildOnlyTheGuildListOpensAndItOffersTheCreateButton) {
    GuildFrame* window = openFrame();
    ASSERT_TRUE(window);
    EXPECT_EQ(GuildFrame::s_ins.get(), window);
    EXPECT_EQ(window->getCurrentPage(), GuildFrame::kGuildList);
    EXPECT_EQ(guildBody("getGuildList"), "uid=10001");
    // Page 4 is the list. Its tab is the one that is both enabled and selected, at full caption
    // opacity 255, while tabs 1 to 3 are disabled and their captions dimmed to 120.
    for (int page = 1; page <= 4; ++page) {
        EXPECT_EQ(window->getTab(page)->isEnabled(), page == 4) << page;
        EXPECT_EQ(window->getTab(page)->isSelected(), page == 4) << page;
        EXPECT_EQ(window->getTabCaption(page)->getOpacity(), page == 4 ? 255 : 120) << page;
    }
    EXPECT_TRUE(window->getBtnCreateGuild()->isVisible());
    EXPECT_TRUE(window->getBtnCreateGuild()->isEnabled());
    EXPECT_TRUE(window->getLabCreate()->isVisible());
    EXPECT_EQ(window->getLbbmTheme()->getString(), "Guild");

    // The tap goes through the tab's control and the direct call goes past it, so the guild check
    // has to hold in selectPage as well as in the disabled tab. The frame after them gives a
    // wrongly sent request time to show.
    tapTab(1);
    window->selectPage(3);
    frames(1);
    EXPECT_EQ(window->getCurrentPage(), GuildFrame::kGuildList) << "tabs 1-3 do nothing without a guild";
    EXPECT_EQ(guildSent("getGuildMember"), 0);
    EXPECT_EQ(guildRows().size(), 3u);
}

TEST_F(GuildFrameTest, TheListStacksRowsFromTheBottomAndOpensAtItsUpperEnd) {
    GuildFrame* window = openFrame();
    std::vector<GuildSingle*> rows = guildRows();
    ASSERT_EQ(rows.size(), 3u);
    // Row i sits at y = 20 + 155 * i, so the first guild of the answer is the lowest: 20, 175,
    // 330. The name holding tags must reach the label unchanged, and an empty declaration gives an
    // empty label.
    const struct {
        float y;
        const char* name;
        const char* master;
        const char* members;
        const char* word;
    } expected[] = {
        {20, "Ironhold", "Brana", "Members:12/20", "Steel and salt"},
        {175, "<b>Ember</b>", "Corin", "Members:20/20", "Markup stays text"},
        {330, "Tidewatch", "Dalla", "Members:0/20", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(corner(rows[i]), Point(0, expected[i].y)) << i;
        EXPECT_EQ(rows[i]->getLabName()->getString(), expected[i].name) << i;
        EXPECT_EQ(rows[i]->getLabMaster()->getString(), expected[i].master) << i;
        EXPECT_EQ(rows[i]->getBmlMemberNum()->getString(), expected[i].members) << i;
        EXPECT_EQ(rows[i]->getLabWord()->getString(), expected[i].word) << i;
    }
    EXPECT_EQ(rows[0]->getGuildId(), 3);
    // Three rows of 155 make the content 465 high. The list opens at its smallest offset, which
    // shifts the content down until its upper end is in view; the check below zero proves that the
    // content really is taller than the view.
    ScrollView* list = window->getScrollViewGuild();
    EXPECT_EQ(list->getContentSize(), Size(600, 465));
    EXPECT_EQ(list->getContentOffset(), list->minContainerOffset());
    EXPECT_LT(list->getContentOffset().y, 0) << "the last row, at the top, in view";
}

TEST_F(GuildFrameTest, TheListAnswerKeepsThePlayersGuildRecord) {
    // Each case starts from guild 4 with old values. An id of -1 overwrites the id alone, a
    // missing or non-numeric id changes nothing, and an answer naming guild 7 replaces all four
    // fields. Tabs 1 to 3 and the name label follow the answer, not the record: with id 4 merely
    // kept they stay off.
    const struct {
        const char* file;
        int id;
        const char* name;
        const char* master;
        const char* notice;
        bool tabsOn;
    } cases[] = {
        {"getGuildList.xml", -1, "Old", "1", "Old notice", false},
        {"getGuildList-no-id.xml", 4, "Old", "1", "Old notice", false},
        {"getGuildList-word-id.xml", 4, "Old", "1", "Old notice", false},
        {"getGuildList-member.xml", 7, "Nightjar", "10001", "Raid at nine", true},
    };
    openPanel();
    for (const auto& c : cases) {
        // The record has to be set before the menu tap, because opening the window both sends the
        // list request and decides about the create button.
        logic()->setGuildId(4);
        logic()->setGuildName("Old");
        logic()->setGuildMasterUid("1");
        logic()->setGuildNotice("Old notice");
        guildAnswer("getGuildList", c.file);
        tapMenu(3);
        frames(1);
        ASSERT_TRUE(frame()) << c.file;
        EXPECT_EQ(logic()->getGuildId(), c.id) << c.file;
        EXPECT_EQ(logic()->getGuildName(), c.name) << c.file;
        EXPECT_EQ(logic()->getGuildMasterUid(), c.master) << c.file;
        EXPECT_EQ(logic()->getGuildNotice(), c.notice) << c.file;
        EXPECT_EQ(frame()->getLabGuildName()->getString(), c.tabsOn ? c.name : "") << c.file;
        for (int page = 1; page <= 3; ++page)
            EXPECT_EQ(frame()->getTab(page)->isEnabled(), c.tabsOn) << c.file;
        // The button was decided while the id was still 4, so it stays hidden even in the first
        // case, where the answer then sets the id to -1.
        EXPECT_FALSE(frame()->getBtnCreateGuild()->isVisible())
            << "a guild id at the page's choice: " << c.file;
        // Leaving for another panel tab closes the window, so the next case opens a new one that
        // sends its own request.
        tapMenu(1);
    }
}

TEST_F(GuildFrameTest, UnreadableListAnswersLeaveThePageEmpty) {
    // An empty list is a readable answer: it is laid out with no rows and gives height 0. The
    // three unreadable answers never reach the layout and end at height 220. A message box appears
    // just for the body that is no XML, not for a document lacking a usable list.
    const struct {
        const char* name;
        const char* document;
        float height;
        size_t boxes;
    } cases[] = {
        {"an empty list", "getGuildList-empty.xml", 0, 0},
        {"a nested list that does not parse", "getGuildList-garbled.xml", 220, 0},
        {"an answer without text", "root-only.xml", 220, 0},
        {"a body that is no XML", "empty.txt", 220, 1},
    };
    openPanel();
    for (const auto& c : cases) {
        guildAnswer("getGuildList", c.document);
        tapMenu(3);
        frames(1);
        EXPECT_TRUE(guildRows().empty()) << c.name;
        EXPECT_EQ(frame()->getScrollViewGuild()->getContentSize().height, c.height) << c.name;
        EXPECT_EQ(logic()->getGuildId(), -1) << c.name;
        // The waiting overlay has to close on unreadable answers too, or it would go on covering
        // the window.
        EXPECT_FALSE(overlayOpen()) << c.name;
        EXPECT_EQ(boxTexts().size(), c.boxes) << c.name;
        // Boxes are counted over the whole case, so one left open here would be added to the next
        // case's count.
        closeBoxes();
        tapMenu(1);
    }
}

// The members page reuses the chat panel's friend rows. It needs the guild id from the record for
// its request, and its rows appear a frame later, when the answer is in.
TEST_F(GuildFrameTest, TheMembersPageListsFriendRowsOfTheGuild) {
    GuildFrame* window = openAsMaster();
    tapTab(1);
    frames(1);
    EXPECT_EQ(window->getCurrentPage(), GuildFrame::kMembers);
    EXPECT_EQ(guildBody("getGuildMember"), "_guildId=7");
    std::vector<ChatSingle*> rows = memberRows();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* uid;
        const char* name;
        const char* level;
    } expected[] = {{"10001", "Aldric", "20"}, {"30003", "Corin", "15"}, {"40004", "Dalla", "0"}};
    // Member rows are 100 apart and start at 0, unlike the guild rows with their step of 155 and
    // margin of 20. Three of them give y = 0, 100, 200 and the content height of 300 checked
    // below.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(corner(rows[i]), Point(0, 100.0f * static_cast<float>(i))) << i;
        EXPECT_EQ(rows[i]->getMemberUid(), expected[i].uid) << i;
        EXPECT_EQ(rows[i]->getLabName()->getString(), expected[i].name) << i;
        EXPECT_EQ(rows[i]->getLbbmLv()->getString(), expected[i].level) << i;
        ASSERT_TRUE(rows[i]->getFriend()) << i;
        EXPECT_EQ(rows[i]->getFriend()->lastLoginUTCTime, "2015-06-10 18:30:00") << i;
        EXPECT_EQ(rows[i]->getFriend()->friendhood, 0) << i;
    }
    EXPECT_EQ(window->getScrollViewGuild()->getContentSize().height, 300);
    EXPECT_EQ(window->getTab(1)->isSelected(), true);
    EXPECT_EQ(window->getTab(4)->isSelected(), false);
}

TEST_F(GuildFrameTest, SwitchingPagesEmptiesThePageBeforeTheNextRequest) {
    GuildFrame* window = openAsMaster();
    ASSERT_EQ(guildRows().size(), 1u);
    // Holding the answer back makes the time between request and answer visible: the old rows must
    // be gone and the offset back at zero before any member arrives.
    m_backend->hold(guildUrl("getGuildMember"));
    tapTab(1);
    EXPECT_EQ(guildSent("getGuildMember"), 1);
    EXPECT_TRUE(pageChildren().empty()) << "the guild rows went before the member list was asked";
    EXPECT_EQ(window->getScrollViewGuild()->getContentOffset(), Point(0, 0));
    m_backend->release(guildUrl("getGuildMember"));
    frames(1);
    ASSERT_EQ(memberRows().size(), 3u);

    // Empties the call log, so that the check on it below sees just what the tap on tab 2 caused.
    takeCalls();
    // No frame passes between this tap and the checks. The centre and settings pages are built
    // within the tap from what the client already holds, while the two list pages wait for an
    // answer.
    tapTab(2);
    std::vector<Node*> shown = pageChildren();
    ASSERT_EQ(shown.size(), 1u) << "the member rows went";
    auto* centre = dynamic_cast<GuildCenter*>(shown[0]);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->getPosition(), GuildFrame::kCentrePosition);
    EXPECT_EQ(centre->getLabNotice()->getString(), "Raid at nine");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"GuildCenter::Load"});

    tapTab(3);
    shown = pageChildren();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(dynamic_cast<GuildSetting*>(shown[0]));
    EXPECT_EQ(shown[0]->getPosition(), GuildFrame::kSettingPosition);

    // The settings page goes at once, and the guild row comes back with the answer one frame
    // later. The record still holds a guild at that moment, which keeps the create button hidden.
    tapTab(4);
    EXPECT_TRUE(pageChildren().empty());
    frames(1);
    EXPECT_EQ(guildRows().size(), 1u);
    EXPECT_FALSE(window->getBtnCreateGuild()->isVisible()) << "a member founds no guild";
    EXPECT_FALSE(window->getLabCreate()->isVisible());
}

TEST_F(GuildFrameTest, ThePanelsOtherTabsCloseTheWindowAndItsHandleGoes) {
    openFrame();
    ASSERT_TRUE(GuildFrame::s_ins.get());
    // The frame after the tap lets the window be released. From then on s_ins must read null,
    // since code reaching the window through it would otherwise touch a destroyed object.
    tapMenu(1);
    frames(1);
    EXPECT_FALSE(chat()->getGuildFrame());
    EXPECT_FALSE(GuildFrame::s_ins.get()) << "the closed window is released";
}

}  // namespace
