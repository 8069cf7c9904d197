// The rows of the records tab: what each kind of record shows from the
// player's side, the revenge action it offers, and how long ago it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AvengeTest.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "Client/CTexture2DCache.h"
#include "platform/controls/ControlButton.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

// One participant as a record describes it. The uid is text because the record carries it as an
// attribute and the winner is named by the same text.
struct Side {
    const char* uid;
    const char* name;
    int party;
    int level;
};

// Agrees with the player set up by the base fixture: uid 10001, party 1, level 10. The opponent's
// level is 20, so a text computed from the wrong side's level shows up as a wrong number.
constexpr Side kMe{"10001", "Aldric", 1, 10};
constexpr Side kBrana{"20002", "Brana", 3, 20};

// The first side is the one that attacked, the second the one attacked, and the winner is given by
// uid. The constants feed the expected texts: scoreApart -15 gives "Score +15" or "Score -15",
// score1 1200 gives the duel's score, and culNum 3 enters the card experience.
std::string record(const Side& one, const Side& two, int mode, const char* winner, int loot, int isAvenge,
                   const std::string& time = "2015-06-10 15:30:00") {
    return std::string("<PvPRecord uid1=\"") + one.uid + "\" uid2=\"" + two.uid + "\" name1=\"" + one.name +
           "\" name2=\"" + two.name + "\" party1=\"" + std::to_string(one.party) + "\" party2=\"" +
           std::to_string(two.party) + "\" lv1=\"" + std::to_string(one.level) + "\" lv2=\"" +
           std::to_string(two.level) + "\" mode=\"" + std::to_string(mode) + "\" uidWin=\"" + winner +
           "\" lootRatio=\"" + std::to_string(loot) + "\" culNum=\"3\" isAvenge=\"" +
           std::to_string(isAvenge) + "\" scoreApart=\"-15\" score1=\"1200\" score2=\"1100\" battleTime=\"" +
           time + "\"/>";
}

class AvengeItemTest : public AvengeTest {};

TEST_F(AvengeItemTest, EachRecordShowsTheOpponentWhatItGainedAndTheRevengeItOffers) {
    const Color3B challenge{198, 45, 248};
    const Color3B loot{255, 255, 0};
    const Color3B duel{95, 127, 247};
    const struct {
        const char* name;
        std::string record;
        bool won;
        // Mode 2 is split by the loot ratio: 0 reads as a challenge, 1 as loot. Modes 1 and 3 both
        // read as a duel.
        const char* mode;
        Color3B colour;
        const char* gain;
        // For the known modes the button shows just when the player was attacked, lost and has not
        // taken revenge yet. A battle the player started offers none, even when lost.
        bool button;
        // Set from the kind of record and independent of the button: a record that was won or
        // already avenged keeps its action while the button is hidden.
        int action;
    } cases[] = {
        {"challenged and won", record(kMe, kBrana, 2, "10001", 0, 0), true, "Challenge", challenge,
         "Score +15", false, AvengeItem::kAvenge},
        {"challenged and lost", record(kMe, kBrana, 2, "20002", 0, 0), false, "Challenge", challenge,
         "Score unchanged", false, AvengeItem::kAvenge},
        {"attacked and lost", record(kBrana, kMe, 2, "20002", 0, 0), false, "Challenge", challenge,
         "Score -15", true, AvengeItem::kAvenge},
        {"attacked, lost, avenged", record(kBrana, kMe, 2, "20002", 0, 1), false, "Challenge", challenge,
         "Score -15", false, AvengeItem::kAvenge},
        {"attacked and won", record(kBrana, kMe, 2, "10001", 0, 0), true, "Challenge", challenge,
         "Score unchanged", false, AvengeItem::kAvenge},
        // The victim's level: the player's own 10 when looted.
        {"looted", record(kBrana, kMe, 2, "20002", 1, 0), false, "Loot", loot,
         "Lost hero exp\u00a0900, card exp\u00a054", true, AvengeItem::kLootBack},
        {"looted, avenged", record(kBrana, kMe, 2, "20002", 1, 1), false, "Loot", loot,
         "Lost hero exp\u00a0900, card exp\u00a054", false, AvengeItem::kLootBack},
        {"loot held off", record(kBrana, kMe, 2, "10001", 1, 0), true, "Loot", loot,
         "Lost hero exp\u00a00, card exp\u00a00", false, AvengeItem::kLootBack},
        // The opponent's level 20 when the player looted.
        {"looted them", record(kMe, kBrana, 2, "10001", 1, 0), true, "Loot", loot,
         "Looted hero exp\u00a01200, card exp\u00a063", false, AvengeItem::kLootBack},
        {"loot failed", record(kMe, kBrana, 2, "20002", 1, 0), false, "Loot", loot,
         "Looted hero exp\u00a00, card exp\u00a00", false, AvengeItem::kLootBack},
        {"duel lost", record(kBrana, kMe, 1, "20002", 0, 0), false, "Duel", duel, "Score:\u00a01200", false,
         AvengeItem::kNoAction},
        {"fallback duel won", record(kMe, kBrana, 3, "10001", 0, 0), true, "Duel", duel, "Score:\u00a01200", false,
         AvengeItem::kNoAction},
        // An unknown mode writes nothing and offers nothing, the button as
        // the loss left it.
        {"unknown mode", record(kBrana, kMe, 7, "20002", 0, 0), false, "", Color3B{255, 255, 255}, "", true,
         AvengeItem::kNoAction},
    };
    // All cases go into one answer and come back as rows in document order, so row i belongs to
    // case i.
    std::vector<std::string> records;
    for (const auto& c : cases) records.push_back(c.record);
    answerRecords(records, {});
    openRecords();
    std::vector<AvengeItem*> rows = recordRows();
    // Asserted, since the loop below indexes the case table by row.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        AvengeItem* row = rows[i];
        // Brana is the other side in every case, so uid, name, level and portrait must come out
        // the same whether she stands first or second in the record.
        EXPECT_EQ(row->getOpponent(), "20002");
        EXPECT_EQ(row->getUserName()->getString(), "Brana");
        EXPECT_EQ(row->getLevel()->getString(), "20");
        EXPECT_TRUE(row->getPic()->isFrameDisplayed(findFrame("monster/renyutou.png")));
        EXPECT_TRUE(row->getState()->isFrameDisplayed(
            findFrame(c.won ? AvengeItem::kWinMark : AvengeItem::kLossMark)));
        EXPECT_EQ(row->getMode()->getString(), c.mode);
        EXPECT_EQ(row->getMode()->getColor(), c.colour);
        EXPECT_EQ(row->getScoreMsg()->getString(), c.gain);
        EXPECT_EQ(row->getAvengeButton()->isVisible(), c.button);
        EXPECT_EQ(row->getAction(), c.action);
    }
}

// Neither uid is the player's 10001, so there is no side to show the record from: the texts stay
// empty and the button stays hidden.
TEST_F(AvengeItemTest, ARecordThePlayerTookNoPartInKeepsTheLoadedRow) {
    const Side corin{"20003", "Corin", 2, 18};
    answerRecords({record(corin, kBrana, 2, "20002", 0, 0)}, {});
    openRecords();
    ASSERT_EQ(recordRows().size(), 1u);
    AvengeItem* row = recordRows()[0];
    EXPECT_EQ(row->getOpponent(), "");
    EXPECT_EQ(row->getUserName()->getString(), "");
    EXPECT_EQ(row->getScoreMsg()->getString(), "");
    EXPECT_FALSE(row->getAvengeButton()->isVisible());
    // The handler is called directly because a hidden button cannot be tapped; the row has no
    // opponent to send.
    row->onAvenge(nullptr);
    frames(2);
    EXPECT_EQ(sentCount("avenge") + sentCount("loot"), 0) << "the button does nothing";
}

// The largest unit that fits is shown and the rest is dropped: 2014-04-10 lies 426 days back and
// reads as 1y, 2015-04-10 lies 61 days back and reads as 2mo. Thirty seconds ago and five minutes
// in the future both come out as 1min, the smallest value shown.
TEST_F(AvengeItemTest, TheTimeLabelSaysHowLongAgoInItsLargestUnit) {
    // The clock stands at 2015-06-10 18:30:00 UTC.
    const struct {
        const char* time;
        const char* shown;
    } cases[] = {
        {"2015-06-10 18:29:30", "1min ago"},  {"2015-06-10 18:35:00", "1min ago"},
        {"2015-06-10 18:10:00", "20min ago"}, {"2015-06-10 15:30:00", "3h ago"},
        {"2015-06-08 18:30:00", "2d ago"},    {"2015-04-10 18:30:00", "2mo ago"},
        {"2014-04-10 18:30:00", "1y ago"},    {"yesterday", ""},
    };
    std::vector<std::string> records;
    for (const auto& c : cases) records.push_back(record(kMe, kBrana, 2, "10001", 0, 0, c.time));
    answerRecords(records, {});
    openRecords();
    std::vector<AvengeItem*> rows = recordRows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getTimePass()->getString(), cases[i].shown) << cases[i].time;
        // An unreadable time empties the text but does not hide the label.
        EXPECT_TRUE(rows[i]->getTimePass()->isVisible());
    }
}

// The player was attacked and lost, so the text is a minus followed by the size of the change. For
// -2147483648 that size is one more than an int can hold, so negating it as an int would overflow.
// The opponent stands first here, which is why the level comes from lv1.
TEST_F(AvengeItemTest, AScoreChangeLosesItsSignEvenAtTheIntLimit) {
    answerRecords({"<PvPRecord uid1=\"20002\" uid2=\"10001\" mode=\"2\" uidWin=\"20002\" "
                   "scoreApart=\"-2147483648\" lv1=\"x\"/>"},
                  {});
    openRecords();
    ASSERT_EQ(recordRows().size(), 1u);
    EXPECT_EQ(recordRows()[0]->getScoreMsg()->getString(), "Score -2147483648");
    EXPECT_EQ(recordRows()[0]->getLevel()->getString(), "0") << "a level that is no number";
}

TEST_F(AvengeItemTest, LootedExperienceIsComputedInSinglePrecisionAndClamped) {
    // The role values are three tenths of 100 L + 2000: (1000 + 2000) * 0.3 = 900 for level 10,
    // and 2100 * 0.3 = 630 for level 1.
    EXPECT_EQ(AvengeItem::lootedRoleExp(10), 900);
    EXPECT_EQ(AvengeItem::lootedCardExp(10, 3), 54);
    EXPECT_EQ(AvengeItem::lootedRoleExp(1), 630);
    // With a count of 0 there is no card experience, whatever the level.
    EXPECT_EQ(AvengeItem::lootedCardExp(1, 0), 0);
    // The sum stops at INT_MAX, which becomes 2147483648 as a float. Times 0.3f that is 644245120,
    // where exact arithmetic would give about 644245094, so a change to double breaks this check.
    EXPECT_EQ(AvengeItem::lootedRoleExp(INT_MAX), 644245120) << "100 L + 2000 kept inside the int range";
    EXPECT_EQ(AvengeItem::lootedCardExp(INT_MAX, INT_MAX), INT_MAX);
}

}  // namespace
