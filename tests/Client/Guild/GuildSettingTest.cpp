// The guild settings page: the master's part, the declaration and notice
// typed into the two-button box, leaving the guild and the join requests.
#include <gtest/gtest.h>

#include "Client/CommonUI/Transferring.h"
#include "Client/Guild/GuildSetting.h"
#include "GuildTest.h"
#include "platform/controls/ControlButton.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Opens the settings page as the master and answers its questions. The actions under test share a
// path: a button opens a two-button box, OK sends the request, and the next frame brings the
// answer that changes the record, the page or the boxes shown.
class GuildSettingTest : public GuildTest {
protected:
    // The master of guild 7 on the settings page.
    GuildSetting* openSettings() {
        openAsMaster();
        tapTab(3);
        std::vector<Node*> shown = pageChildren();
        // The settings page has to be the sole child of the page area; leftovers from the list
        // page would give null.
        return shown.size() == 1 ? dynamic_cast<GuildSetting*>(shown[0]) : nullptr;
    }
    // Types into the open box's entry and presses OK.
    void enter(const std::string& text) {
        // The latest box is last in the list. Its entry is checked as well, because a plain
        // question such as the one for leaving needs no text.
        std::vector<MessageBox3*> open = questions();
        ASSERT_FALSE(open.empty());
        ASSERT_TRUE(open.back()->getEntry());
        open.back()->getEntry()->typeText(text);
        answerQuestion(true);
    }
};

TEST_F(GuildSettingTest, OnlyTheMasterSeesTheMastersPart) {
    const struct {
        const char* master;
        bool shown;
    } cases[] = {{"10001", true}, {"20002", false}};
    openAsMaster();
    for (const auto& c : cases) {
        // The master has to be set before the tap, because the page decides what to show while it
        // is built. It is set again in each pass, after the guild list's answer, which can write
        // the same field.
        logic()->setGuildMasterUid(c.master);
        tapTab(3);
        std::vector<Node*> shown = pageChildren();
        ASSERT_EQ(shown.size(), 1u) << c.master;
        auto* page = dynamic_cast<GuildSetting*>(shown[0]);
        ASSERT_TRUE(page && page->getENode()) << c.master;
        EXPECT_EQ(page->getENode()->isVisible(), c.shown) << c.master;
        // Going back to the list drops the page, so the next tap on tab 3 builds a new one for the
        // other master.
        tapTab(4);
        frames(1);
    }
}

TEST_F(GuildSettingTest, TheDeclarationGoesOutAndTheEnteredTextIsCleared) {
    // Zero is the one result that counts as saved; a positive and a negative failure share a box.
    // One page serves all three passes, so it has to stay usable after each answer.
    const struct {
        int result;
        const char* box;
    } cases[] = {{0, "Saved."}, {1, "The change was not saved."}, {-3, "The change was not saved."}};
    GuildSetting* page = openSettings();
    ASSERT_TRUE(page);
    for (const auto& c : cases) {
        guildResult("updateGuildInfo", c.result);
        tap(page->getBtnGuildInfo());
        EXPECT_EQ(lastQuestion(), "Your guild's new declaration:");
        enter("Be kind");
        // The body is form encoded, which turns the space into a plus sign.
        EXPECT_EQ(guildBody("updateGuildInfo"), "uid=10001&info=Be+kind");
        frames(1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.box}) << c.result;
        // The entered text is read through a static function and so outlives its box. It has to be
        // cleared after a failure too, or it could turn up in a later request.
        EXPECT_EQ(MessageBox3::getEnteredText(), "") << c.result;
        closeBoxes();
    }
}

TEST_F(GuildSettingTest, ANewNoticeIsKeptOnlyWhenTheServerTookIt) {
    // The failures come first, while the record still holds "Raid at nine"; after the accepted
    // case an unchanged notice could no longer be told from a changed one. The unknown result 5
    // neither saves nor shows a box.
    const struct {
        int result;
        const char* notice;
        std::vector<std::string> boxes;
    } cases[] = {
        {1, "Raid at nine", {"The change was not saved."}},
        {5, "Raid at nine", {}},
        {0, "Raid at ten", {"Saved."}},
    };
    GuildSetting* page = openSettings();
    ASSERT_TRUE(page);
    for (const auto& c : cases) {
        guildResult("updateGuildNotice", c.result);
        tap(page->getBtnGuildBoard());
        enter("Raid at ten");
        EXPECT_EQ(guildBody("updateGuildNotice"), "uid=10001&info=Raid+at+ten");
        frames(1);
        EXPECT_EQ(logic()->getGuildNotice(), c.notice) << c.result;
        EXPECT_EQ(boxTexts(), c.boxes) << c.result;
        EXPECT_EQ(MessageBox3::getEnteredText(), "") << c.result;
        closeBoxes();
    }
    // Opening the centre afterwards must not bring the old notice back.
    tapTab(2);
    frames(1);
    EXPECT_EQ(logic()->getGuildNotice(), "Raid at ten");
}

TEST_F(GuildSettingTest, LeavingReturnsToTheGuildListWithTheCreateButton) {
    GuildSetting* page = openSettings();
    ASSERT_TRUE(page);
    // Both answers are set before OK, since the answer to leaving causes the list request.
    guildResult("leaveGuild", 0);
    guildAnswer("getGuildList", "getGuildList.xml");
    tap(page->getBtnExit());
    EXPECT_EQ(lastQuestion(), "Leave your guild?");
    answerQuestion(true);
    EXPECT_EQ(guildBody("leaveGuild"), "uid=10001");
    EXPECT_FALSE(overlayOpen()) << "leaving shows no overlay";
    // This frame delivers the answer to leaving, which resets the id and selects the list page.
    // The rows need the second frame below, when the list's own answer arrives.
    frames(1);
    EXPECT_EQ(logic()->getGuildId(), -1);
    EXPECT_EQ(frame()->getCurrentPage(), GuildFrame::kGuildList);
    frames(1);
    EXPECT_EQ(guildRows().size(), 3u);
    EXPECT_TRUE(frame()->getBtnCreateGuild()->isVisible());
    tapTab(1);
    tapTab(3);
    EXPECT_EQ(frame()->getCurrentPage(), GuildFrame::kGuildList) << "tabs 1-3 do nothing after leaving";
}

TEST_F(GuildSettingTest, ARefusedOrFailedLeaveKeepsThePlayerInTheGuild) {
    // In the last case 0 does not mean success: it marks the pass in which the request itself
    // fails. Like the unknown result 4, that shows no box.
    const struct {
        const char* name;
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"refused", 1, {"You could not leave the guild."}},
        {"the master of members", 2, {"A master cannot leave a guild with members."}},
        {"unknown", 4, {}},
        {"failed", 0, {}},
    };
    GuildSetting* page = openSettings();
    ASSERT_TRUE(page);
    for (const auto& c : cases) {
        if (c.result == 0) {
            guildFail("leaveGuild");
        } else {
            guildResult("leaveGuild", c.result);
        }
        tap(page->getBtnExit());
        answerQuestion(true);
        // Another request's overlay, open while the leave is answered.
        int other = Transferring::onTransferring(runningScene(), true, nullptr);
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        // Leaving opens no overlay of its own, so its answer must not close one either; doing so
        // would uncover the window while another request is still waiting.
        EXPECT_TRUE(overlayOpen()) << "the other overlay stays: " << c.name;
        // The overlay is closed with the number it was opened under, which clears the scene for
        // the next pass.
        Transferring::onTransferringClosed(true, other);
        EXPECT_EQ(logic()->getGuildId(), 7) << c.name;
        EXPECT_EQ(frame()->getCurrentPage(), GuildFrame::kSettings) << c.name;
        closeBoxes();
    }
}

// The join requests take over the settings page's area without changing tabs. Each row carries its
// own request id, so accepting one leaves the others alone.
TEST_F(GuildSettingTest, JoinRequestsReplaceThePageAndARowAnswersForItself) {
    GuildSetting* page = openSettings();
    ASSERT_TRUE(page);
    guildAnswer("getGuildRequest", "getGuildRequest.xml");
    tap(page->getBtnJoinRequest());
    EXPECT_EQ(guildBody("getGuildRequest"), "uid=10001&guildId=7");
    frames(1);
    std::vector<Node*> shown = pageChildren();
    std::vector<ChatSingle*> rows = memberRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(shown.size(), 2u) << "the settings page went";
    const struct {
        float y;
        const char* name;
        const char* level;
        int requestId;
    } expected[] = {{20, "Fenna", "12", 71}, {175, "Garm", "30", 72}};
    // The rows use the guild list's spacing, not that of the members: 20 and 20 + 155 = 175, with
    // a content height of 2 * 155 = 310.
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(corner(rows[i]), Point(0, expected[i].y)) << i;
        EXPECT_EQ(rows[i]->getPlayerName(), expected[i].name) << i;
        EXPECT_EQ(rows[i]->getLbbmLv()->getString(), expected[i].level) << i;
        EXPECT_EQ(rows[i]->getKind(), Invitation::kGuild) << i;
        EXPECT_EQ(rows[i]->getRequestId(), expected[i].requestId) << i;
    }
    EXPECT_EQ(frame()->getScrollViewGuild()->getContentSize().height, 310);

    guildResult("aproveGuildRequest", 0);
    // Calls the row's handler directly with no sender. Request 71 in the body comes from the row
    // itself.
    rows[0]->onYes(nullptr);
    EXPECT_EQ(guildBody("aproveGuildRequest"), "uid=10001&requestId=71&accept=1");
    frames(1);
    // Fenna's row goes after the answer and Garm's stays, without the list being asked for again
    // by the test.
    EXPECT_EQ(memberRows().size(), 1u);
}

TEST_F(GuildSettingTest, AnEmptyRequestListEmptiesThePageArea) {
    GuildSetting* page = openSettings();
    ASSERT_TRUE(page);
    guildAnswer("getGuildRequest", "getGuildRequest-none.xml");
    tap(page->getBtnJoinRequest());
    frames(1);
    // An empty answer still replaces the page: the settings go, no rows come, and the content
    // height is 0 * 155 = 0.
    EXPECT_TRUE(pageChildren().empty());
    EXPECT_EQ(frame()->getScrollViewGuild()->getContentSize().height, 0);
}

}  // namespace
