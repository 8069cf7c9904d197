/*
 * Checks the stateless line detection on drawn boards, from a single cell up to the whole board.
 * Drawings become colour matrices; isEliminateCount and isEliminate then answer for one cell,
 * getEliminatePoint also lists its lines, and seekEliminate floods from start cells and appends
 * the groups it finds. The last tests cover the helpers that remove, find and mark records in such
 * groups.
 */
#include <gtest/gtest.h>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/BejeweledGroups.h"
#include "Battle/Board/CLogicBejeweledBoard.h"
#include "BoardFixtures.h"

namespace {

using boardtest::Art;
using boardtest::Matrix;

// Every drawing puts the cell under test in column 2 or row 2 on an
// otherwise empty board, so nothing else can join.
struct CountCase {
    const char* name;
    Art art;
    int x, y;
    // The stones joined to the cell, without the cell itself: three in a row give 2, six give 5,
    // and 0 means no line. Two lines of different colours through a wildcard give 2, not 4.
    int count;  // isEliminateCount
};

TEST(MatchDetection, LineSizesThroughACell) {
    const CountCase cases[] = {
        {"two on one side", {"......", "......", "rrr...", "......", "......", "......"}, 0, 2, 2},
        {"one on each side", {"......", "......", "rrr...", "......", "......", "......"}, 1, 2, 2},
        {"a pair is no line", {"......", "......", "rr....", "......", "......", "......"}, 0, 2, 0},
        {"five in a column", {"..r...", "..r...", "..r...", "..r...", "..r...", "......"}, 2, 2, 4},
        {"six in a row", {"......", "......", "rrrrrr", "......", "......", "......"}, 3, 2, 5},
        {"empty centre", {"......", ".r....", "r.r...", ".r....", ".r....", "......"}, 1, 2, 0},
        {"empty cell stops the arm", {"......", "......", "rr.rr.", "......", "......", "......"}, 1, 2, 0},
        {"red, wildcard, blue", {"......", "......", "rWb...", "......", "......", "......"}, 1, 2, 0},
        {"wildcard centre, reds left, blues right",
         {"......", "......", "rrWbb.", "......", "......", "......"},
         2,
         2,
         2},
        {"a wildcard joins a red line",
         {"......", "......", "rWr...", "......", "......", "......"},
         0,
         2,
         2},
        {"bomb in a line of its colour",
         {"......", "......", "rRr...", "......", "......", "......"},
         1,
         2,
         2},
        {"gray matches gray", {"......", "......", "hhh...", "......", "......", "......"}, 0, 2, 2},
        {"gray does not match a wildcard",
         {"......", "......", "hWh...", "......", "......", "......"},
         0,
         2,
         0},
        {"L joins into four", {"..r...", "..r...", "..rrr.", "......", "......", "......"}, 2, 2, 4},
        {"T whose stem is one stone", {"......", "......", "rrr...", ".r....", "......", "......"}, 1, 2, 2},
        {"cross through the centre", {"......", "..r...", ".rrr..", "..r...", "......", "......"}, 2, 2, 4},
        {"outside the board", {"......", "......", "rrr...", "......", "......", "......"}, 6, 2, 0},
    };
    for (const CountCase& c : cases) {
        Matrix m;
        boardtest::colours(c.art, m);
        // A direction counts only when it is a line by itself: the T with a stem of one stone
        // gives 2, while the cross, with one stone on each of its four sides, gives 4.
        EXPECT_EQ(CLogicBejeweledBoard::isEliminateCount(m, c.x, c.y), c.count) << c.name;
        EXPECT_EQ(CLogicBejeweledBoard::isEliminate(m, c.x, c.y), c.count > 0) << c.name;
    }
}

TEST(MatchDetection, ArmsKeepEachPairSharingABit) {
    // Right from a wildcard centre: a red, then a blue that matches the
    // centre but not the red already in the arm, so the arm stops at one.
    // A second wildcard matches both and makes the arm a line.
    Matrix m;
    boardtest::colours({"......", "......", "......", "...Wrb", "......", "......"}, m);
    // Both calls share this object. The first finds nothing, so the single group expected below
    // comes from the second.
    CEliminateInfo info;
    EXPECT_EQ(CLogicBejeweledBoard::getEliminatePoint(m, 3, 3, info), 0);
    boardtest::colours({"......", "......", "......", "...WrW", "......", "......"}, m);
    EXPECT_EQ(CLogicBejeweledBoard::getEliminatePoint(m, 3, 3, info), 2);
    ASSERT_EQ(info.groups.size(), 1);
    // The wildcards could take other colours; the red between them settles the line's colour.
    EXPECT_EQ(info.groups[0].colour, BC_RED);
}

TEST(MatchDetection, EliminatePointReportsEachLineWithItsColour) {
    Matrix m;
    boardtest::colours({"......", "......", "rrWbb.", "......", "......", "......"}, m);
    CEliminateInfo info;
    EXPECT_EQ(CLogicBejeweledBoard::getEliminatePoint(m, 2, 2, info), 2);
    ASSERT_EQ(info.groups.size(), 2);
    EXPECT_EQ(info.groups[0].colour, BC_RED);
    // Cells run outward from the centre, which is kept in its own field and not among the cells.
    EXPECT_EQ(info.groups[0].cells[0], (CCXY{1, 2}));
    EXPECT_EQ(info.groups[0].cells[1], (CCXY{0, 2}));
    EXPECT_EQ(info.groups[1].colour, BC_BLUE);
    EXPECT_EQ(info.groups[1].centre, (CCXY{2, 2}));

    // An L: the up arm absorbs the right arm; one line of four.
    boardtest::colours({"..r...", "..r...", "..rrr.", "......", "......", "......"}, m);
    CEliminateInfo l;
    EXPECT_EQ(CLogicBejeweledBoard::getEliminatePoint(m, 2, 2, l), 4);
    ASSERT_EQ(l.groups.size(), 1);
    EXPECT_EQ(l.groups[0].cells.size(), 4);
    // The two cells of the up arm come first, so index 2 is the nearest cell of the absorbed right
    // arm.
    EXPECT_EQ(l.groups[0].cells[2], (CCXY{3, 2}));
}

// Searches the whole board, as no start cells are given. An empty result means that the drawing
// has no line.
CCXYZTOGroups flood(const Art& art) {
    Matrix m;
    boardtest::colours(art, m);
    CCXYZTOGroups groups;
    CLogicBejeweledBoard::seekEliminate(m, groups);
    return groups;
}

TEST(MatchDetection, FloodMarksEveryStoneOfAStraightLineAsCentre) {
    CCXYZTOGroups groups = flood({"......", "......", "......", "..r...", "..r...", "..r..."});
    ASSERT_EQ(groups.size(), 1u);
    // The start cell comes last.
    EXPECT_EQ(groups[0], (CCXYZTOGroup{{2, 4, 1, 0, 0}, {2, 5, 1, 0, 0}, {2, 3, 1, 0, 0}}));
}

TEST(MatchDetection, FloodFollowsLinesThatContinueFromAMember) {
    // A red row and a red column meeting at (4, 2): found from (2, 2), the
    // column is reached through the row's member at (4, 2).
    CCXYZTOGroups groups = flood({"......", "......", "..rrr.", "....r.", "....r.", "......"});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (CCXYZTOGroup{{3, 2, 1, 0, 0}, {4, 2, 1, 0, 0}, {2, 2, 1, 0, 0}}));
    // The column has three stones but only two records here, because (4, 2) is already listed in
    // the row's group and no cell is recorded twice.
    EXPECT_EQ(groups[1], (CCXYZTOGroup{{4, 3, 1, 0, 0}, {4, 4, 1, 0, 0}}));
}

TEST(MatchDetection, FloodKeepsSeparateColoursApart) {
    CCXYZTOGroups groups = flood({"hhh...", "......", "......", "......", "...bbb", "......"});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 3u);
    EXPECT_EQ(groups[1].size(), 3u);
    EXPECT_EQ(groups[1][0].y, 4);
    EXPECT_TRUE(flood(boardtest::deadArt()).empty());
}

TEST(MatchDetection, FloodFromListedCellsOnly) {
    Matrix m;
    boardtest::colours({"rrr...", "......", "......", "......", "...bbb", "......"}, m);
    CCXYZTOGroups groups;
    // The record at (0, 0) already has the centre mark in z, so no search starts from it and the
    // red line stays unreported.
    CLogicBejeweledBoard::seekEliminate(m, groups, CCXYZTOGroup{{4, 4, 0, 0, 0}, {0, 0, 1, 0, 0}});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].back(), (CCXYZTO{4, 4, 1, 0, 0}));
    // Groups are appended, not replaced. (4, 4) is already a centre in the first group and adds
    // nothing, so the only new group comes from (1, 0), the middle of the red row.
    CLogicBejeweledBoard::seekEliminate(m, groups, {CCXY{4, 4}, CCXY{1, 0}});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].back(), (CCXYZTO{1, 0, 1, 0, 0}));
}

TEST(BoardGroups, RemovingTheLastRecordDropsItsGroup) {
    CCXYZTOGroups groups = {{{0, 0, 0, 0, 0}}, {{1, 1, 0, 0, 0}, {2, 2, 0, 0, 0}}};
    EXPECT_TRUE(removeXY(groups, 0, 0));
    EXPECT_FALSE(removeXY(groups, 0, 0));
    ASSERT_EQ(groups.size(), 1u);
    // Records match by x and y alone: z is 5 here and 0 in the stored record, which is removed all
    // the same.
    removeXY(groups, CCXYZTOGroups{{{2, 2, 5, 0, 0}}});
    EXPECT_EQ(groups, (CCXYZTOGroups{{{1, 1, 0, 0, 0}}}));
}

TEST(BoardGroups, FindMarkAndFilterByCell) {
    CCXYZTOGroups groups = {{{0, 0, 2, 0, 0}, {1, 0, 0, 0, 0}}, {{1, 0, 7, 0, 0}}};
    EXPECT_EQ(find(groups, 1, 0)->z, 0);  // the first record of the cell
    EXPECT_EQ(find(groups, 3, 3), nullptr);
    // Cell (1, 0) has a record in each group. find stops at the first, with z 0, while isBeXYZ
    // goes on to the one with z 7.
    EXPECT_TRUE(isBeXYZ(groups, 1, 0, 7));
    EXPECT_FALSE(isBeXYZ(groups, 0, 0, 7));
    // Marks every record of the cell, in both groups, with the z passed as the argument; the z in
    // the list of cells is not used.
    setZ(groups, CCXYZTOGroups{{{1, 0, 0, 0, 0}}}, 4);
    EXPECT_EQ(groups[0][1].z, 4);
    EXPECT_EQ(groups[1][0].z, 4);
    EXPECT_EQ(groups[0][0].z, 2);
    CCXYZTOGroup list = {{0, 0, 0, 0, 0}, {5, 5, 0, 0, 0}, {1, 0, 0, 0, 0}};
    // A cell leaves the list when any group has a record of it, so only (5, 5) stays.
    removeEqualXY(list, groups);
    EXPECT_EQ(list, (CCXYZTOGroup{{5, 5, 0, 0, 0}}));
}

}  // namespace
