// A ranking row as filled from an entry: medal and grade by score, badge
// or rank text, the challenge button or the picture by list, the player's
// own row highlighted; and the values at the edges of their range.
#include <gtest/gtest.h>

#include <climits>

#include "Client/CTexture2DCache.h"
#include "Client/PvPScene/PvPItemData.h"
#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPScene.h"
#include "PvPTest.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// Most tests here fill rows directly from a PvPItemData made by hand; the last two go through the
// whole screen. The pictures are compared by sprite frame.
class PvPRankingItemTest : public PvPTest {
protected:
    // False for a null sprite, so a missing part fails the expectation instead of crashing the
    // test.
    static bool shows(Sprite* sprite, const char* picture) {
        return sprite && sprite->isFrameDisplayed(findFrame(picture));
    }
};

TEST_F(PvPRankingItemTest, ARowShowsTheEntryByScoreRankListAndOwner) {
    open();
    const struct {
        const char* name;
        int list;
        const char* uid;
        int score;
        int ranking;
        const char* medal;
        const char* grade;
        // Null: the rank text shows instead.
        const char* badge;
        // True only for another player's row in list 1. List 2 and the player's own row show the
        // picture in its place.
        bool challenge;
        bool ownRow;
    } cases[] = {
        {"negative score", 1, "p2", -5, 4, "Icon/qintongxunzhan.png", "IV", nullptr, true, false},
        {"899", 1, "p2", 899, 4, "Icon/qintongxunzhan.png", "IV", nullptr, true, false},
        {"900", 1, "p2", 900, 4, "Icon/qintongxunzhan.png", "III", nullptr, true, false},
        {"1199", 2, "p2", 1199, 4, "Icon/qintongxunzhan.png", "I", nullptr, false, false},
        {"1200", 2, "p2", 1200, 4, "Icon/baiyinxunzhan.png", "IV", nullptr, false, false},
        {"2699", 1, "p2", 2699, 4, "Icon/zuanshixunzhan.png", "II", nullptr, true, false},
        {"2700", 1, "p2", 2700, 4, "Icon/zuanshixunzhan.png", "I", nullptr, true, false},
        {"5000", 1, "p2", 5000, 4, "Icon/zuanshixunzhan.png", "I", nullptr, true, false},
        {"rank 0 shows as the first", 1, "p2", 1000, 0, "Icon/qintongxunzhan.png", "II", "PK_jb1.png", true,
         false},
        {"rank 2 shows as the third", 2, "p2", 1000, 2, "Icon/qintongxunzhan.png", "II", "PK_jb3.png", false,
         false},
        {"rank 3 shows its number", 1, "p2", 1000, 3, "Icon/qintongxunzhan.png", "II", nullptr, true, false},
        {"own row in list 1", 1, kUid, 1650, 3, "Icon/huangjinxunzhan.png", "IV", nullptr, false, true},
        {"own row in list 2", 2, kUid, 1750, 3, "Icon/huangjinxunzhan.png", "III", nullptr, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so nothing an earlier entry set can make a later one pass.
        RefPtr<PvPRankingItem> row(PvPRankingItem::Load());
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->getGradeLabel()->isVisible()) << "hidden until filled";
        PvPItemData entry;
        entry.uid = c.uid;
        entry.uname = "Dorin";
        entry.party = 3;
        entry.lv = 27;
        entry.score = c.score;
        entry.ranking = c.ranking;
        row->setPvPRankingItem(c.list, entry);

        EXPECT_EQ(row->getUid(), c.uid);
        EXPECT_EQ(row->getNameLabel()->getString(), "Dorin");
        EXPECT_EQ(row->getLevelLabel()->getString(), "Lv.27");
        EXPECT_TRUE(shows(row->getMedal(), c.medal));
        EXPECT_EQ(row->getGradeLabel()->getString(), c.grade);
        EXPECT_TRUE(row->getGradeLabel()->isVisible());
        // The entry counts ranks from 0 and the text from 1, so ranking 3 reads as 4. The text is
        // filled in even when a badge hides it.
        EXPECT_EQ(row->getRankLabel()->getString(),
                  text("PvPRankingItm2") + " " + std::to_string(c.ranking + 1));
        EXPECT_EQ(row->getRankLabel()->isVisible(), c.badge == nullptr);
        EXPECT_EQ(row->getBadge()->isVisible(), c.badge != nullptr);
        if (c.badge) EXPECT_TRUE(shows(row->getBadge(), c.badge));
        EXPECT_EQ(row->getChallengeButton()->isVisible(), c.challenge);
        // Hidden and disabled go together, so a row without a challenge cannot be tapped where its
        // button would be.
        EXPECT_EQ(row->getChallengeButton()->isEnabled(), c.challenge);
        // Button and picture exclude each other, and the picture's back and frame follow the
        // picture.
        const bool picture = !c.challenge;
        EXPECT_EQ(row->getPicture()->isVisible(), picture);
        EXPECT_EQ(row->getPictureBack()->isVisible(), picture);
        EXPECT_EQ(row->getPictureFrame()->isVisible(), picture);
        EXPECT_TRUE(shows(row->getPicture(), "monster/renyutou.png"));
        // Compared both ways: the player's own row must have the special back, and no other row
        // may have it.
        EXPECT_EQ(shows(row->getBack(), PvPRankingItem::kOwnRowPicture), c.ownRow);
    }
}

TEST_F(PvPRankingItemTest, AClassOutsideOneToFiveKeepsThePictureShown) {
    open();
    RefPtr<PvPRankingItem> row(PvPRankingItem::Load());
    ASSERT_TRUE(row);
    PvPItemData entry;
    // Class 4 gives a known picture first. Without it the test could not tell a picture that was
    // kept from one that was never set.
    entry.party = 4;
    row->setPvPRankingItem(2, entry);
    ASSERT_TRUE(shows(row->getPicture(), "monster/yaojingtou.png"));
    // The values just outside both ends, 0 and 6, and a negative one.
    for (int party : {0, 6, -1}) {
        SCOPED_TRACE(party);
        entry.party = party;
        row->setPvPRankingItem(2, entry);
        EXPECT_TRUE(shows(row->getPicture(), "monster/yaojingtou.png"));
    }
}

TEST_F(PvPRankingItemTest, ValuesAtTheIntLimitsShowWithoutOverflowing) {
    PvPScene* screen = open("GetPvPRankings-limits.xml");
    EXPECT_EQ(screen->getRewardLabel()->getString(), std::to_string(INT_MAX));
    EXPECT_EQ(screen->getGloryLabel()->getString(), std::to_string(INT_MAX));
    std::vector<PvPRankingItem*> shown = rows(screen);
    ASSERT_EQ(shown.size(), 2u);
    // One is added to a rank for display; at the top of the range the sum must stop at INT_MAX and
    // not wrap to a negative number.
    EXPECT_EQ(shown[0]->getRankLabel()->getString(), text("PvPRankingItm2") + " " + std::to_string(INT_MAX));
    EXPECT_FALSE(shown[0]->getBadge()->isVisible());
    EXPECT_TRUE(shows(shown[0]->getMedal(), "Icon/zuanshixunzhan.png"));
    EXPECT_EQ(shown[0]->getGradeLabel()->getString(), "I");
    // A rank below zero is neither hidden nor clamped, and it gets no badge's place in the text:
    // the number is shown as it comes out, here -4.
    EXPECT_EQ(shown[1]->getRankLabel()->getString(), text("PvPRankingItm2") + " -4");
    EXPECT_TRUE(shows(shown[1]->getMedal(), "Icon/qintongxunzhan.png"));
    EXPECT_EQ(shown[1]->getGradeLabel()->getString(), "IV");
}

TEST_F(PvPRankingItemTest, RowsFilledAgainAtASwitchCarryNothingOver) {
    PvPScene* screen = open();
    // Two switches lead to the other list and back, so the rows are checked in the list they began
    // with, after having been filled for both.
    for (int k = 0; k < 2; ++k) screen->onSwitchRanking(nullptr);
    std::vector<PvPRankingItem*> shown = rows(screen);
    ASSERT_EQ(shown.size(), 8u);
    for (PvPRankingItem* row : shown) {
        SCOPED_TRACE(row->getUid());
        // The highlight and the missing button must stay with the player's own entry and not with
        // a row's position.
        const bool own = row->getUid() == kUid;
        EXPECT_EQ(shows(row->getBack(), PvPRankingItem::kOwnRowPicture), own);
        EXPECT_EQ(row->getChallengeButton()->isVisible(), !own);
    }
    // This entry's class sets no picture, so a picture taken over from another entry would show
    // here first.
    EXPECT_EQ(shown[7]->getNameLabel()->getString(), "Hale");
    EXPECT_TRUE(shows(shown[7]->getPicture(), "monster/datianshitou.png")) << "class 9: the laid-out picture";
}

}  // namespace
