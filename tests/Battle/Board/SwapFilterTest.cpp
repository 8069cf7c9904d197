/*
 * Compares the swap bit masks of SwapFilter with a brute-force check that performs each swap and
 * asks isEliminate. The comparison runs one way: dropping a swap that makes a line fails, while
 * keeping one that makes none is allowed. The second test pins exact results for a dead board and
 * for the edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Battle/Board/CLogicBejeweledBoard.h"
#include "Battle/Board/SwapFilter.h"
#include "BoardFixtures.h"

namespace {

// Random matrices of every kind of mask, empty cells and wildcards
// included: the filter keeps every swap that makes a line.
TEST(SwapFilter, KeepsEverySwapThatMakesALine) {
    std::vector<int> masks = {0,        BC_RED,  BC_BLUE,     BC_GREEN,        BC_GRAY,
                              BC_WHITE, BC_DARK, BC_WILDCARD, BC_RED | BC_GRAY};
    // The fixed seed repeats the same boards on each run, so a reported round can be replayed.
    std::mt19937 random(7);
    int lines = 0;
    for (int round = 0; round < 3000; ++round) {
        // A few kinds per board, so that lines are common.
        std::shuffle(masks.begin(), masks.end(), random);
        // Runs from 2 kinds at round 0 to 6 at round 4, then starts over. The first masks of the
        // shuffled list are used.
        int kinds = 2 + round % 5;
        boardtest::Matrix m;
        for (auto& row : m) {
            for (int& c : row) c = masks[random() % kinds];
        }
        SwapFilter filter{ColourPlanes(PaddedGrid(m))};
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                for (bool right : {true, false}) {
                    // Looking right and down alone visits each pair of neighbours once.
                    int x2 = right ? x + 1 : x, y2 = right ? y : y + 1;
                    if (!CLogicBejeweledBoard::onBoard(x2, y2)) continue;
                    boardtest::Matrix swapped;
                    std::memcpy(swapped, m, sizeof m);
                    std::swap(swapped[y][x], swapped[y2][x2]);
                    // Either of the two moved stones can complete the line, so both ends are
                    // tested.
                    bool line = CLogicBejeweledBoard::isEliminate(swapped, x, y) ||
                                CLogicBejeweledBoard::isEliminate(swapped, x2, y2);
                    // A swap is filed under its left or upper cell, hence the bit of (x, y).
                    uint64_t kept = right ? filter.rightSwaps() : filter.downSwaps();
                    lines += line;
                    ASSERT_TRUE(!line || ((kept >> ColourPlanes::bitOf(x, y)) & 1))
                        << "round " << round << " swap (" << x << ", " << y << ") "
                        << (right ? "right" : "down");
                }
            }
        }
    }
    // Guards against an empty pass: without enough real lines the assertion above would prove
    // little.
    EXPECT_GT(lines, 10000);
}

TEST(SwapFilter, DropsSwapsOfADeadBoardAndOffTheEdge) {
    boardtest::Matrix m;
    boardtest::colours(boardtest::deadArt(), m);
    SwapFilter dead{ColourPlanes(PaddedGrid(m))};
    EXPECT_EQ(dead.rightSwaps(), 0u);
    EXPECT_EQ(dead.downSwaps(), 0u);
    boardtest::colours({"WWWWWW", "WWWWWW", "WWWWWW", "WWWWWW", "WWWWWW", "WWWWWW"}, m);
    SwapFilter wild{ColourPlanes(PaddedGrid(m))};
    for (int y = 0; y < kBoardSize; ++y) {
        // On a uniform board a swap leaves lines everywhere, so a missing edge mask would show
        // here. Column 5 has no right neighbour and row 5 none below.
        EXPECT_FALSE((wild.rightSwaps() >> ColourPlanes::bitOf(5, y)) & 1);
        EXPECT_FALSE((wild.downSwaps() >> ColourPlanes::bitOf(y, 5)) & 1);
    }
}

}  // namespace
