/*
 * Checks the stone table against rows written out by hand, then how CBejeweledS turns a TID or a
 * random draw into a stone. Making a stone looks its TID up in the table and takes the next id
 * from a counter shared by the whole process. That counter outlives a test, so each test that
 * reads ids first sets it, and the StoneCounter fixture resets it afterwards.
 */
#include <gtest/gtest.h>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CBejeweledS.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "BoardFixtures.h"

namespace {

const CBejeweledTableMap& table() {
    return CBejeweledTableMap::getInstance();
}

TEST(StoneTable, KnowsExactlyTidsOneToTwenty) {
    EXPECT_EQ(table().find(0), nullptr);
    EXPECT_EQ(table().find(21), nullptr);
    EXPECT_EQ(table().find(-1), nullptr);
    for (int tid = 1; tid <= 20; ++tid) {
        ASSERT_NE(table().find(tid), nullptr) << tid;
        EXPECT_EQ(table().find(tid)->TID, tid);
    }
}

TEST(StoneTable, RowsDescribeTheirStones) {
    struct Row {
        int tid;
        int use;
        int colour;
        int radius;
        int combine;  // the same for every shape
        const char* name;
    };
    // TIDs 16 to 19 have no row here; they are covered by the lookup test above. In these rows a
    // combine value goes with radius 0, and a stone of radius 1 has none.
    const Row rows[] = {
        {1, 0x1101, BC_RED, 1, 0, "red"},        {2, 0x1101, BC_WHITE, 1, 0, "yellow"},
        {3, 0x1101, BC_BLUE, 1, 0, "blue"},      {4, 0x1101, BC_GREEN, 1, 0, "green"},
        {5, 0x1101, BC_DARK, 1, 0, "purple"},    {6, 0x111, BC_GRAY, 1, 0, "hui"},
        {7, 0x1201, BC_WHITE, 1, 0, "test7"},    {8, 0x1001, BC_RED, 0, 1, "red"},
        {9, 0x1001, BC_WHITE, 0, 2, "yellow"},   {10, 0x1001, BC_BLUE, 0, 3, "blue"},
        {11, 0x1001, BC_GREEN, 0, 4, "green"},   {12, 0x1001, BC_DARK, 0, 5, "purple"},
        {13, 0x11, BC_GRAY, 0, 0, "hui"},        {14, 0x2, BC_WILDCARD, 0, 0, "tongpei"},
        {15, 0x2, BC_WILDCARD, 0, 0, "MatchS3"}, {20, 0x2, BC_WILDCARD, 0, 0, "MatchS8"},
    };
    for (const Row& row : rows) {
        const CBejeweledTable& t = *table().find(row.tid);
        EXPECT_EQ(t.use, row.use) << "TID " << row.tid;
        EXPECT_EQ(t.colour, row.colour) << "TID " << row.tid;
        EXPECT_EQ(t.radius, row.radius) << "TID " << row.tid;
        EXPECT_EQ(t.combineCross, row.combine) << "TID " << row.tid;
        EXPECT_EQ(t.combineFour, row.combine) << "TID " << row.tid;
        EXPECT_EQ(t.combineFive, row.combine) << "TID " << row.tid;
        EXPECT_EQ(t.name, row.name) << "TID " << row.tid;
    }
    // Gray is not part of the wildcard mask, so a wildcard does not match gray stones.
    EXPECT_EQ(BC_WILDCARD, BC_RED | BC_BLUE | BC_GREEN | BC_WHITE | BC_DARK);
}

class StoneCounter : public ::testing::Test {
protected:
    void TearDown() override { CBejeweledS::resetOIDCounter(); }
};

TEST_F(StoneCounter, IdsRiseFromOne) {
    CBejeweledS::resetOIDCounter();
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(8).oid, 1);
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(14).oid, 2);
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(1).getTID(), 1);
}

TEST_F(StoneCounter, WrapsFromOneMillionToOne) {
    // The argument is the last id taken, not the next one: after 999998 the next stone gets
    // 999999. Id 0 is skipped on wrapping.
    CBejeweledS::resetOIDCounter(999998);
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(8).oid, 999999);
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(8).oid, 1000000);
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(8).oid, 1);
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(8).oid, 2);
}

TEST_F(StoneCounter, UnknownTidMakesNoStoneAndDrawsNoId) {
    CBejeweledS::resetOIDCounter(41);
    EXPECT_FALSE(CBejeweledS::bejeweledWithTableTID(0));
    EXPECT_FALSE(CBejeweledS::bejeweledWithTableTID(21));
    // Had the two failed calls drawn ids, this stone would get 44 instead of 42.
    EXPECT_EQ(CBejeweledS::bejeweledWithTableTID(9).oid, 42);
}

TEST(RandomStone, DrawsPlainKindsAndNoGrayOnADemoBoard) {
    // With argument 0 the TID is 8 + draw % 6, so 5 gives gray 13 and 6 wraps to 8. With argument
    // 1 it is 8 + draw % 5, which cannot reach 13: 5 gives 8 and 9 gives 12.
    boardtest::Draws draws({0, 5, 6, 4, 5, 9});
    EXPECT_EQ(CBejeweledS::bejeweledWithRand(0).getTID(), 8);
    EXPECT_EQ(CBejeweledS::bejeweledWithRand(0).getTID(), 13);
    EXPECT_EQ(CBejeweledS::bejeweledWithRand(0).getTID(), 8);
    EXPECT_EQ(CBejeweledS::bejeweledWithRand(1).getTID(), 12);
    EXPECT_EQ(CBejeweledS::bejeweledWithRand(1).getTID(), 8);
    EXPECT_EQ(CBejeweledS::bejeweledWithRand(1).getTID(), 12);
}

}  // namespace
