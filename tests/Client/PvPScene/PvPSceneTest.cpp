// The PvP ranking screen: what it shows once loaded, its ranking reply and
// the two lists behind the switch, the tutorial steps it starts, and the
// rules notice.
#include <gtest/gtest.h>

#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PvP.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPRankingView.h"
#include "Client/PvPScene/PvPScene.h"
#include "PvPTest.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Adds the readers these tests share on top of PvPTest. They look at the live nodes of the screen,
// so what a test compares is what was laid out, not only what the reply held.
class PvPSceneTest : public PvPTest {
protected:
    static std::vector<std::string> uidsOf(const std::vector<PvPItemData>& list) {
        std::vector<std::string> uids;
        for (const PvPItemData& entry : list) uids.push_back(entry.uid);
        return uids;
    }
    // Gives the y of each row, top down, so the values fall from front to back. The x of each row
    // is checked on the way. That check is an EXPECT, so a row out of its column is reported and
    // the ys are still returned.
    static std::vector<float> rowYs(PvPScene* screen) {
        std::vector<float> ys;
        for (PvPRankingItem* row : rows(screen)) {
            EXPECT_EQ(row->getPosition().x, PvPRankingView::kRowX);
            ys.push_back(row->getPosition().y);
        }
        return ys;
    }
    // The list fills the view's content and opens at its upper end.
    static void expectListHeight(PvPScene* screen, float height) {
        EXPECT_EQ(screen->getRankingView()->getContentSize().height, height);
        ScrollView* scroll = screen->getScrollView();
        EXPECT_EQ(scroll->getContentSize().height, height);
        // With y pointing up, the lowest container offset is the one that brings the top row into
        // view. A list left at another offset would open scrolled away from its first entry.
        EXPECT_EQ(scroll->getContentOffset(), scroll->minContainerOffset());
    }
};

TEST_F(PvPSceneTest, TheLoadedScreenShowsItsCaptionsAndZerosAndAsksForTheRankingOnce) {
    // The reply is held back, so the zeros, the captions and the overlay below belong to the
    // waiting state. The empty argument of open() also keeps it from scripting a ranking answer.
    server().holdAnswers(true);
    PvPScene* screen = open("");
    ASSERT_TRUE(screen);
    const struct {
        const char* member;
        const char* key;
    } captions[] = {
        {"labBMPvPRanking1", "PvPRanking1"}, {"lbbmTitle", "PvPRanking2"},
        {"lbbmShowGlory", "PvPRanking3"},    {"lbbmOnInfo", "PvPRanking4"},
        {"lbbmOnGetReward", "PvPRanking5"},  {"lbbmGlory", "PvPRanking6"},
        {"lbbmOnSearching", "PvPRanking7"},
    };
    for (const auto& c : captions) {
        SCOPED_TRACE(c.member);
        ASSERT_TRUE(screen->getCaption(c.member));
        EXPECT_EQ(screen->getCaption(c.member)->getString(), text(c.key));
        // Guards the comparison above: if the lookup handed back the key itself for an absent
        // text, both sides would agree and the caption check would prove nothing.
        EXPECT_NE(text(c.key), c.key) << "the table has the text";
    }
    EXPECT_EQ(screen->getSwitchCaption()->getString(), text("PvPRankingSwitch1"));
    EXPECT_EQ(screen->getSwitchButton()->getTag(), PvPScene::kRankingList);
    EXPECT_EQ(screen->getGloryLabel()->getString(), "0");
    EXPECT_EQ(screen->getRewardLabel()->getString(), "0");
    EXPECT_EQ(screen->getSculpture()->getZOrder(), 12);
    EXPECT_EQ(screen->getSearchingCaption()->getZOrder(), 13);
    // Comparing the whole vector checks two things at once: exactly one request went out, and its
    // body carries the user id.
    EXPECT_EQ(bodiesOf("GetPvPRankings"), (std::vector<std::string>{"uid=p1001"}));
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(logic().isScreenOpen(ClientLogic::Screen::Duel));

    // The flag is read after a frame, because the director changes scenes between frames and the
    // screen clears the flag when it leaves.
    Director::getInstance()->popScene();
    frames(1);
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::Duel)) << "cleared when it left";
}

TEST_F(PvPSceneTest, ShowingTheScreenAdvancesTheTwoRankingTutorialSteps) {
    // A started value of 0 means that the step stays as it was. Steps 66 and 78 each move on by
    // one when the screen shows, while 65, just below the first of them, must remain 65.
    const struct {
        int step;
        int started;
    } cases[] = {{66, 67}, {78, 79}, {65, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Tutorial::setTutorialStep(c.step, true);
        open();
        EXPECT_EQ(Tutorial::getTutorialStep(), c.started ? c.started : c.step);
        // Takes the screen down again, so that the next case's open() is a new showing and the
        // screens do not pile up.
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(PvPSceneTest, TheRankingReplyFillsTheCountsAndTheSwitchTurnsBetweenTheLists) {
    PvPScene* screen = open();
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(screen->getRewardLabel()->getString(), "5");
    EXPECT_EQ(screen->getGloryLabel()->getString(), "150");
    EXPECT_EQ(screen->getChallengeLabel()->getString(), "3");
    EXPECT_EQ(screen->getChallengeTime(), 3);
    EXPECT_EQ(screen->getGlory(), 150);

    // Eight challengers: 91 each, the first at 8 x 91 - 45.
    ASSERT_EQ(rows(screen).size(), 8u);
    EXPECT_EQ(rows(screen)[0]->getNameLabel()->getString(), "Brana");
    EXPECT_EQ(rows(screen)[0]->getParent(), screen->getRankingView());
    std::vector<float> ys = rowYs(screen);
    // The top row's centre: 8 x 91 = 728 is the height of the list, and 728 - 45 = 683. The last
    // row is seven steps lower, at 683 - 637 = 46.
    EXPECT_EQ(ys.front(), 683);
    EXPECT_EQ(ys.back(), 683 - 7 * 91);
    expectListHeight(screen, 728);

    tap(screen->getSwitchButton());
    // open() has already discarded the earlier effects, so this list holds just the sound of the
    // tap.
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PvPScene::kButtonSound});
    // The button's tag tells which list is on show, and the caption follows it. Both must change
    // together with the rows.
    EXPECT_EQ(screen->getSwitchButton()->getTag(), PvPScene::kTotalList);
    EXPECT_EQ(screen->getSwitchCaption()->getString(), text("PvPRankingSwitch2"));
    ASSERT_EQ(rows(screen).size(), 3u);
    EXPECT_EQ(rows(screen)[0]->getNameLabel()->getString(), "Ivo");
    // Three rows need only 3 x 91 = 273, but the list is 455 high, the room of five rows. The rows
    // still hang from the upper end: 455 - 45 = 410, then 91 less each time.
    EXPECT_EQ(rowYs(screen), (std::vector<float>{410, 319, 228}));
    expectListHeight(screen, 455);
    // Looks at the child nodes as well as the row list. Rows dropped from the list but left in the
    // view would still be drawn under the new ones.
    EXPECT_EQ(screen->getRankingView()->getChildrenCount(), 3u) << "the earlier rows are gone";

    tap(screen->getSwitchButton());
    EXPECT_EQ(screen->getSwitchButton()->getTag(), PvPScene::kRankingList);
    EXPECT_EQ(screen->getSwitchCaption()->getString(), text("PvPRankingSwitch1"));
    EXPECT_EQ(rows(screen).size(), 8u);
    expectListHeight(screen, 728);
}

TEST_F(PvPSceneTest, RepliesWithoutAUsableRankingKeepTheZerosAndEmptyLists) {
    // Two kinds of useless reply. One that parses but brings no ranking passes without a message
    // box and still gets the notice made; one that cannot be parsed shows the transfer error and
    // makes no notice.
    const struct {
        const char* name;
        const char* file;
        // The reply was readable: the notice popup is made.
        bool notice;
        std::vector<std::string> boxes;
    } cases[] = {
        {"result 0", "GetPvPRankings-refused.xml", true, {}},
        {"no result", "GetPvPRankings-no-result.xml", true, {}},
        {"not XML", "html.txt", false, {text("TransferringError1")}},
        {"no root", "empty.txt", false, {text("TransferringError1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that no answer or sent request of the previous case is
        // left over.
        fresh();
        PvPScene* screen = open(c.file);
        EXPECT_EQ(screen->getRewardLabel()->getString(), "0");
        EXPECT_EQ(screen->getGloryLabel()->getString(), "0");
        EXPECT_EQ(screen->getChallengeTime(), 0);
        // The label shows "0" here although no glory was received. isGloryKnown() is what tells
        // this placeholder from a real glory of zero.
        EXPECT_FALSE(screen->isGloryKnown());
        EXPECT_TRUE(screen->getRankingList().empty());
        EXPECT_TRUE(screen->getTotalList().empty());
        EXPECT_TRUE(rows(screen).empty());
        EXPECT_EQ(screen->getNotice() != nullptr, c.notice);
        EXPECT_EQ(boxTexts(), c.boxes);
        // The overlay opened for the request must go after a failed reply too, or the screen would
        // stay covered.
        EXPECT_FALSE(overlayOpen());
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(PvPSceneTest, ANestedListThatIsMissingOrUnreadableKeepsTheListBefore) {
    // This first reply fills both lists, eight challengers and three in the total list. They are
    // the "list before" that the later replies are measured against.
    PvPScene* screen = open();
    fresh();
    answerWith("GetPvPRankings", answer("GetPvPRankings-no-total.xml"));
    // Asks again on the open screen instead of opening a new one, since a new screen would start
    // with empty lists and have nothing to keep.
    screen->getPvPRankings();
    frames(1);
    EXPECT_EQ(uidsOf(screen->getRankingList()), (std::vector<std::string>{"p3001"}));
    EXPECT_EQ(uidsOf(screen->getTotalList()), (std::vector<std::string>{"p3001", "p1001", "p3003"}))
        << "no totalRankings: list 2 stays";
    // The visible rows are rebuilt from the new list as well: one row in place of eight.
    EXPECT_EQ(rows(screen).size(), 1u);
    EXPECT_EQ(screen->getRewardLabel()->getString(), "2");

    // Started only now, so the message looked for below must come from the garbled reply and not
    // from the earlier ones.
    LogCapture log;
    fresh();
    answerWith("GetPvPRankings", answer("GetPvPRankings-garbled.xml"));
    screen->getPvPRankings();
    frames(1);
    // What stays is the list of the reply just before, p3001, not the eight entries the screen
    // opened with. Each nested list is judged alone, so an unreadable one does not discard the
    // rest of the reply.
    EXPECT_EQ(uidsOf(screen->getRankingList()), (std::vector<std::string>{"p3001"})) << "kept";
    EXPECT_TRUE(log.contains("PvPScene: \"rankings\" is no ranking document"));
    EXPECT_EQ(screen->getChallengeTime(), 2) << "the counts still apply";
}

TEST_F(PvPSceneTest, TheSearchButtonOpensTheMatchmakingOnTheScreen) {
    PvPScene* screen = open();
    tap(screen->getSearchingButton());
    ASSERT_TRUE(PvP::getPvP());
    EXPECT_EQ(PvP::getPvP()->getParent(), screen);
    // The same tap that opens the matchmaking also sends one enterPvP request, with no further
    // step by the player.
    EXPECT_EQ(bodiesOf("enterPvP"), std::vector<std::string>{"uid=p1001"});
}

TEST_F(PvPSceneTest, TheCloseButtonPopsTheScreen) {
    PvPScene* screen = open();
    tap(screen->getCloseButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{PvPScene::kButtonSound});
    frames(1);
    // The plain screen below is running again. running() gives null for it because its layer is no
    // PvPScene.
    EXPECT_FALSE(running());
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

// ---- The rules notice ----

TEST_F(PvPSceneTest, TheInfoButtonGetsTheRulesIntoTheNoticeOverTheScreen) {
    PvPScene* screen = open();
    OperationNotice* notice = screen->getNotice();
    // The popup already exists before the button is tapped, since the ranking reply made it. The
    // tap only has to fill and show it.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getParent(), screen);
    EXPECT_EQ(notice->getPosition(), Point(380, 320));
    EXPECT_TRUE(notice->isNoticeClosed()) << "hidden until asked for";

    answerWith("GetPvPNotice", answer("GetPvPNotice.xml"));
    tap(screen->getInfoButton());
    ASSERT_EQ(server().sent().back().url, gameUrl("GetPvPNotice"));
    EXPECT_FALSE(server().sent().back().post);
    // Checked before the next frame: the request is out, its answer is not yet handled, and the
    // overlay covers the screen meanwhile.
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(notice->isNoticeClosed());
    EXPECT_EQ(notice->getTheme()->getString(), text("PvPRanking4"));
    ASSERT_TRUE(notice->getParagraphs());
    EXPECT_GT(notice->getParagraphs()->getChildrenCount(), 0u);
    EXPECT_EQ(notice->getZOrder(), PvPScene::kNoticeZ);
}

TEST_F(PvPSceneTest, AfterAFailedRankingRequestTheInfoButtonMakesTheNoticeItself) {
    // The failure is set before open(), and open("") adds no answer of its own, so the first
    // ranking request meets the failure.
    server().addFailure(gameUrl("GetPvPRankings"), "refused");
    PvPScene* screen = open("");
    EXPECT_FALSE(screen->getNotice());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("TransferringError1")});

    answerWith("GetPvPNotice", answer("GetPvPNotice.xml"));
    // Calls the handler directly instead of tapping, because the error box from the failed request
    // is still open over the screen. The handler gets by with a null sender.
    screen->onInfo(nullptr);
    frames(1);
    OperationNotice* notice = screen->getNotice();
    // No ranking reply made the popup this time, so the rules request did. It must end up with the
    // same parent, title and z-order as one made the usual way.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getParent(), screen);
    EXPECT_FALSE(notice->isNoticeClosed());
    EXPECT_EQ(notice->getTheme()->getString(), text("PvPRanking4"));
    EXPECT_EQ(notice->getZOrder(), PvPScene::kNoticeZ);
}

TEST_F(PvPSceneTest, ANoticeThatIsNotXmlLeavesThePopupAsItWas) {
    PvPScene* screen = open();
    answerWith("GetPvPNotice", answer("html.txt"));
    tap(screen->getInfoButton());
    frames(1);
    // The popup from the ranking reply exists but stays hidden and without paragraphs. The player
    // sees the transfer error instead of an empty notice.
    EXPECT_TRUE(screen->getNotice()->isNoticeClosed());
    EXPECT_FALSE(screen->getNotice()->getParagraphs());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("TransferringError1")});
}

}  // namespace
