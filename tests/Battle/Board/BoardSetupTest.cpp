#include <gtest/gtest.h>

#include <cstring>

#include "Battle/Board/CBejeweledBoardS.h"
#include "BoardFixtures.h"
#include "platform/base/Clock.h"

namespace {

using boardtest::Matrix;

class BoardSetup : public ::testing::Test {
protected:
    void SetUp() override { CBejeweledS::resetOIDCounter(); }
    void TearDown() override { CBejeweledS::resetOIDCounter(); }
};

TEST_F(BoardSetup, FixedBoardsByStage) {
    const Matrix boardA = {{8, 8, 10, 8, 12, 13},  {9, 10, 11, 12, 13, 12},  {13, 12, 8, 9, 10, 8},
                           {8, 9, 13, 13, 12, 13}, {13, 10, 11, 12, 10, 11}, {10, 11, 8, 9, 9, 11}};
    const Matrix boardB = {{8, 8, 10, 8, 12, 13},  {9, 10, 11, 12, 13, 12}, {13, 12, 8, 9, 10, 8},
                           {10, 9, 13, 13, 11, 9}, {13, 10, 9, 12, 10, 11}, {10, 11, 8, 9, 9, 11}};
    const struct {
        int stage;
        const Matrix& tids;
    } stages[] = {{10101, boardA}, {10102, boardB}, {10103, boardB}, {0, boardB}};
    for (const auto& stage : stages) {
        CBejeweledS::resetOIDCounter();
        CBejeweledBoardS board;
        board.fixedInit(stage.stage);
        Matrix tid, oid;
        board.getTIDMatrix(tid);
        board.getOIDMatrix(oid);
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                EXPECT_EQ(tid[y][x], stage.tids[y][x])
                    << "stage " << stage.stage << " (" << x << ", " << y << ")";
                // New stones in row order.
                EXPECT_EQ(oid[y][x], 6 * y + x + 1) << "stage " << stage.stage;
            }
        }
        EXPECT_EQ(boardtest::brokenInvariant(board), "") << "stage " << stage.stage;
    }
}

TEST_F(BoardSetup, InitFillsEveryCellAndLeavesUnknownTidsEmpty) {
    CBejeweledBoardS board;
    Matrix tids;
    boardtest::tids(boardtest::deadArt(), tids);
    tids[2][3] = 21;
    EXPECT_TRUE(board.init(tids));
    EXPECT_FALSE(board.getStone(3, 2));
    EXPECT_EQ(board.getStone(5, 5).getTID(), 10);
    EXPECT_EQ(CBejeweledS::getOIDCounter(), 35);
    int x = -1, y = -1;
    ASSERT_TRUE(board.seekBejeweledXY(board.getStone(4, 1).oid, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(board.seekBejeweledXY(36, x, y));
}

TEST_F(BoardSetup, RandomBoardHasNoLineAndAMoveWhateverTheSeed) {
    for (long seed = 1; seed <= 200; ++seed) {
        engine::Random::seed(seed);
        CBejeweledBoardS board;
        board.randInit();
        ASSERT_EQ(boardtest::brokenInvariant(board), "") << "seed " << seed;
    }
}

TEST_F(BoardSetup, RandomBoardRedrawsWhenTwoMatchingStonesLieAboveOrLeft) {
    // Row 0 draws red, red, then red again for (2, 0), which the two reds
    // to its left force to be drawn anew (blue); red for (4, 0) is redrawn
    // too (green), although those reds are not its neighbours. The other
    // rows need no redraw and the board has a move, so nothing else is drawn.
    boardtest::Draws draws({0, 0, 0, 2, 1, 0, 3, 4,  // row 0: r r (r) b y (r) g p
                            1, 2, 3, 4, 5, 0,        // row 1: y b g p h r
                            0, 1, 2, 3, 4, 5,        // row 2: r y b g p h
                            1, 2, 3, 4, 5, 0,        // row 3
                            0, 1, 2, 3, 4, 5,        // row 4
                            1, 2, 3, 4, 5, 0});      // row 5
    CBejeweledBoardS board;
    board.randInit();
    Matrix tid, oid;
    board.getTIDMatrix(tid);
    board.getOIDMatrix(oid);
    EXPECT_EQ(tid[0][0], 8);
    EXPECT_EQ(tid[0][1], 8);
    EXPECT_EQ(tid[0][2], 10);
    EXPECT_EQ(oid[0][2], 4);  // each draw takes an id
    EXPECT_EQ(tid[0][4], 11);
    EXPECT_EQ(oid[0][4], 7);
    EXPECT_EQ(tid[5][5], 8);
    EXPECT_EQ(boardtest::brokenInvariant(board), "");
}

TEST_F(BoardSetup, DrawsComeFromTheSeedAndRandInitNeverReseeds) {
    // With the clock frozen, a reseed from the clock would give both boards
    // the same draws.
    engine::Clock::set(1700000000);
    engine::Random::seed(77);
    CBejeweledBoardS first, second, again;
    first.randInit();
    second.randInit();
    engine::Random::seed(77);
    again.randInit();
    engine::Clock::reset();
    Matrix a, b, c;
    first.getTIDMatrix(a);
    second.getTIDMatrix(b);
    again.getTIDMatrix(c);
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    EXPECT_EQ(std::memcmp(a, c, sizeof a), 0);
}

TEST_F(BoardSetup, DemoBoardDrawsNoGray) {
    CBejeweledBoardS board;
    board.setRoleDemo(1, 0);
    EXPECT_EQ(board.getDemo(), 0);
    board.setRoleDemo(1, 1);
    EXPECT_EQ(board.getDemo(), 1);
    board.setRoleDemo(0, 0);
    EXPECT_EQ(board.getDemo(), 1);
    for (long seed = 1; seed <= 20; ++seed) {
        engine::Random::seed(seed);
        board.randInit();
        Matrix colour;
        board.getColourMatrix(colour);
        for (const auto& row : colour) {
            for (int c : row) ASSERT_NE(c, BC_GRAY) << "seed " << seed;
        }
    }
}

}  // namespace
