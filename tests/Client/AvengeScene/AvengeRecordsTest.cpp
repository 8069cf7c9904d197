// The records screen: what the hub's button opens, the record answer, the
// two tabs with their list layout and the informs' red dot, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AvengeTest.h"
#include "Client/AvengeScene/AvengeCheck.h"
#include "Client/AvengeScene/AvengeData.h"
#include "Client/AvengeScene/AvengeInformData.h"
#include "Client/AvengeScene/AvengeInformItem.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "Client/AvengeScene/AvengeView.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/WebClientTest.h"
#include "Model/GameRes.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

// A tap on a tab plays the button's sound first and then this one, while setAvenge called directly
// plays this one without the button's.
constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

// A minimal attacked record for tests that care about the number of rows. Here k is a single
// digit, which keeps the uid at five digits; names, levels and time are left out.
std::string attacked(int k) {
    return "<PvPRecord uid1=\"2000" + std::to_string(k) + "\" uid2=\"10001\" mode=\"2\" uidWin=\"20001\"/>";
}

// The record answer is asked for when the screen opens, so a test that changes the answer has to
// open the screen again through reopen().
class AvengeRecordsTest : public AvengeTest {
protected:
    // The records screen opened afresh from the hub.
    void reopen() {
        // The first case starts on the hub with nothing to pop. Later ones leave the old screen
        // and run a frame, so that the hub is running again before its button is tapped.
        if (screen()) {
            Director::getInstance()->popScene();
            frames(1);
        }
        openRecords();
    }
};

// Relies on getPvPRecord.xml, which the base SetUp sets as the answer: three records and two
// informs.
TEST_F(AvengeRecordsTest, TheHubsButtonOpensTheRecordsTabWithTheInformsWaiting) {
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    EXPECT_TRUE(logic()->isScreenOpen(ClientLogic::Screen::Revenge));
    EXPECT_EQ(lastBody("getPvPRecord"), "uid=10001");
    EXPECT_EQ(sentCount("getPvPRecord"), 1);
    EXPECT_EQ(records->getTitle()->getString(), "PvP Records");
    EXPECT_EQ(records->getRecordsCaption()->getString(), "PvP Records");
    EXPECT_EQ(records->getInformsCaption()->getString(), "Informs");
    EXPECT_FALSE(records->getAvengeCheck()->isVisible());
    EXPECT_TRUE(records->isKeypadEnabled());
    EXPECT_FALSE(overlayOpen());

    ASSERT_EQ(recordRows().size(), 3u);
    EXPECT_EQ(recordRows()[0]->getUserName()->getString(), "Brana") << "in document order";
    EXPECT_EQ(recordRows()[2]->getUserName()->getString(), "Dagny");
    ASSERT_EQ(records->getInforms().size(), 2u);
    const AvengeInformData& first = *records->getInforms()[0];
    EXPECT_EQ(first.informCode, "inf-1");
    EXPECT_EQ(first.diamonds, 20) << "the last of two diamond rewards";
    ASSERT_EQ(first.items.size(), 2u);
    EXPECT_EQ(first.items[1].itemId, 5);
    EXPECT_EQ(first.items[1].count, 2);
    const AvengeInformData& second = *records->getInforms()[1];
    EXPECT_EQ(second.crystals, 30);
    EXPECT_TRUE(second.items.empty()) << "the class-4 item is not the player's";

    std::vector<Sprite*> dots = informDots();
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->getPosition(), Point(80, 20));
    EXPECT_FLOAT_EQ(dots[0]->getScaleX(), 0.46f);
    EXPECT_FLOAT_EQ(dots[0]->getScaleY(), 0.77f);
    EXPECT_TRUE(dots[0]->isFrameDisplayed(findFrame("Icon/n_hongdian.png")));
}

// Heights follow from the row pitch. Records take 122 * n + 4, so 4 rows fit the 492 of the view
// and 5 need 614; informs take 89 * n + 47, so 5 fit and 6 need 581. The first row sits 68 below
// the top for records and 52 for informs: 614 - 68 = 546, 581 - 52 = 529.
TEST_F(AvengeRecordsTest, TheListOpensAtItsTopWithRowsStackedDownward) {
    const struct {
        int records;
        int informs;
        int height;
        // Of no effect in the case with no rows, where the loop over positions does not run.
        float firstY;
    } cases[] = {
        {4, 0, 492, 424}, {5, 0, 614, 546}, {1, 0, 492, 424},
        {0, 5, 492, 440}, {0, 6, 581, 529}, {0, 0, 492, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.informs) + " informs");
        std::vector<std::string> records;
        for (int k = 0; k < c.records; ++k) records.push_back(attacked(k));
        std::vector<std::string> informs;
        for (int k = 0; k < c.informs; ++k) informs.push_back(inform("c" + std::to_string(k), "t", {}));
        answerRecords(records, informs);
        reopen();
        Avenge* shown = screen();
        ASSERT_TRUE(shown);
        // The screen opens on the records tab, and the inform rows are not built until their tab
        // is chosen.
        if (c.informs > 0) tap(shown->getInformsButton());
        const float step = c.informs > 0 ? 89 : 122;
        std::vector<Node*> rows;
        // One tab's rows exist at a time, so one of these two loops adds nothing and the list
        // holds the rows of the shown tab.
        for (AvengeItem* row : recordRows()) rows.push_back(row);
        for (AvengeInformItem* row : informRows()) rows.push_back(row);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.records + c.informs));
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(rows[k]->getPosition(), Point(433, c.firstY - step * k)) << "row " << k;
        ScrollView* list = shown->getScrollView();
        EXPECT_EQ(list->getContentSize(), Size(866, c.height));
        EXPECT_EQ(shown->getAvengeView()->getContentSize().height, c.height);
        // A list taller than the view starts with a negative offset, since the origin is at the
        // bottom: 5 records give 492 - 614 = -122. A list that fits stays at 0.
        EXPECT_EQ(list->getContentOffset(), Point(0, 492 - c.height)) << "the top of the list";
    }
}

TEST_F(AvengeRecordsTest, SwitchingTabsRebuildsTheRowsAndKeepsOneDot) {
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    tap(records->getInformsButton());
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kButtonSound, kTabSound}));
    EXPECT_TRUE(recordRows().empty());
    ASSERT_EQ(informRows().size(), 2u);
    EXPECT_EQ(informRows()[0]->getTheme()->getString(), "Season reward");
    EXPECT_EQ(informRows()[0]->getCheckCaption()->getString(), "Check");
    // Tapped twice on purpose: choosing the tab that is already shown must neither double the rows
    // nor add a dot.
    tap(records->getRecordsButton());
    tap(records->getRecordsButton());
    EXPECT_EQ(recordRows().size(), 3u);
    EXPECT_TRUE(informRows().empty());
    EXPECT_EQ(informDots().size(), 1u) << "never a second dot";
    EXPECT_EQ(records->getDots().size(), 1u);

    // 5 is neither of the two tabs. The sound still plays, but the rows of the last valid tab
    // remain.
    records->setAvenge(5);
    EXPECT_EQ(takeEffects().back(), kTabSound);
    EXPECT_EQ(recordRows().size(), 3u) << "another tab number keeps the rows";
}

TEST_F(AvengeRecordsTest, NoInformsNoDot) {
    answerRecords({attacked(1)}, {});
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    EXPECT_TRUE(informDots().empty());
    // Puts a dot on by hand although no inform waits, so that the tab change below has something
    // to take away.
    records->createAttention(records->getInformsButton(), Avenge::kInformDot);
    records->setAvenge(Avenge::kRecordsTab);
    EXPECT_TRUE(informDots().empty()) << "an empty list takes the dot away";
    EXPECT_TRUE(records->getDots().empty());
}

// An answer that parses as a document but carries no usable lists is taken as empty without a
// word. A text that is no document at all brings the failure box.
TEST_F(AvengeRecordsTest, AnswersThatFillNothingLeaveTheListsEmpty) {
    const struct {
        const char* name;
        const char* file;
        bool failureBox;
    } cases[] = {
        {"result 0", "getPvPRecord-refused.xml", false},
        {"unparseable lists", "getPvPRecord-malformed.xml", false},
        {"no document", "html.txt", true},
        {"root only", "root-only.xml", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer("getPvPRecord", c.file);
        reopen();
        ASSERT_TRUE(screen());
        EXPECT_TRUE(screen()->getRecords().empty());
        EXPECT_TRUE(screen()->getInforms().empty());
        EXPECT_TRUE(recordRows().empty());
        EXPECT_TRUE(informDots().empty());
        // Holds for every case: the waiting overlay goes away even when the answer is useless,
        // otherwise the screen would stay blocked.
        EXPECT_FALSE(overlayOpen());
        std::vector<std::string> texts = boxTexts();
        // Counts the failure text alone, so the check says nothing about other boxes that may be
        // open.
        EXPECT_EQ(
            std::count(texts.begin(), texts.end(), GameRes::resGetUIMessage("TransferringError1", true)),
            c.failureBox ? 1 : 0);
        // A box left open would be counted again in the next case.
        closeBoxes();
        frames(1);
    }
}

// Here the request itself fails, with no answer to read. The screen opens all the same, with an
// empty list under the box.
TEST_F(AvengeRecordsTest, AFailedRecordRequestShowsTheFailureBox) {
    fail("getPvPRecord");
    openRecords();
    ASSERT_TRUE(screen());
    EXPECT_TRUE(recordRows().empty());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{GameRes::resGetUIMessage("TransferringError1", true)}));
}

// One bad value must not cost the rest of the answer: the record and both informs are still read,
// and the second inform keeps its item although the first one's rewards are unreadable.
TEST_F(AvengeRecordsTest, OddValuesReadAsEmptyOrZero) {
    answer("getPvPRecord", "getPvPRecord-odd-values.xml");
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->getRecords().size(), 1u);
    EXPECT_EQ(records->getRecords()[0]->lv2, 0);
    EXPECT_EQ(recordRows()[0]->getTimePass()->getString(), "") << "an unreadable battle time";
    EXPECT_EQ(recordRows()[0]->getScoreMsg()->getString(), "Score unchanged");
    ASSERT_EQ(records->getInforms().size(), 2u);
    const AvengeInformData& broken = *records->getInforms()[0];
    EXPECT_EQ(broken.diamonds, 0);
    EXPECT_TRUE(broken.items.empty()) << "a reward text that does not parse gives none";
    ASSERT_EQ(records->getInforms()[1]->items.size(), 1u);
    EXPECT_EQ(records->getInforms()[1]->items[0].itemId, 777);
}

TEST_F(AvengeRecordsTest, CloseAndTheBackKey) {
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    // The back key is sent twice without a frame between, and the second press must find the first
    // box instead of adding another.
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    ASSERT_TRUE(ExitBox::getExitBox());
    EXPECT_EQ(ExitBox::getExitBox()->getParent(), records);
    EXPECT_EQ(childrenOf<ExitBox>(records).size(), 1u) << "one exit box";
    // The box is removed by hand, since it would lie over the close button tapped next. The
    // effects so far are then dropped, so that the check below sees the close button's sound
    // alone.
    ExitBox::getExitBox()->removeFromParent();
    takeEffects();

    tap(records->getCloseButton());
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{kButtonSound}));
    // The pop takes effect with the next frame; before it the records screen would still be the
    // running layer.
    frames(1);
    EXPECT_EQ(runningLayer(), m_hub);
    EXPECT_FALSE(logic()->isScreenOpen(ClientLogic::Screen::Revenge));
}

}  // namespace
