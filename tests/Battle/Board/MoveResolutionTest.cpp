/*
 * Plays whole moves on the server board and checks the waves they produce: swaps, lines, new
 * bombs, blasts, drops and reshuffles. A test fills the board and takes a snapshot, lets a board
 * operation write its waves to W, and finally replays W on a client built from that snapshot. The
 * snapshot has to come before the operation, and W has to be empty when a case starts, or the
 * replay would not lead to the server's board.
 */
#include <gtest/gtest.h>

#include "Battle/Board/BejeweledGroups.h"
#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "BoardFixtures.h"

namespace {

using boardtest::Art;
using boardtest::Matrix;

// Each test starts from a drawn board with ids 1 to 36 and seeded draws, and
// checks that replaying the waves on a client copy gives the server's board.
class MoveResolution : public ::testing::Test {
protected:
    // With the counter reset, a full drawing gives cell (x, y) the id 6 * y + x + 1, and the first
    // stone made afterwards gets 37. The expected records below depend on this.
    void SetUp() override {
        CBejeweledS::resetOIDCounter();
        engine::Random::seed(5);
    }
    void TearDown() override { CBejeweledS::resetOIDCounter(); }

    void start(const Art& art) {
        boardtest::board(m_board, art);
        m_board.getBBInit(m_before);
    }

    // Also works when W is empty: the board must then still equal its snapshot. The invariant
    // check at the end requires a full board without a line and with a move.
    void expectReplayMatches() const {
        CBejeweledReplay replay(m_before);
        EXPECT_TRUE(replay.apply(W));
        CBBInit after;
        m_board.getBBInit(after);
        EXPECT_TRUE(replay.getBoard() == after);
        EXPECT_EQ(boardtest::brokenInvariant(m_board), "");
    }

    // The cascade from a drawn board that must open with a lone blast: the
    // blast's groups.
    CCXYZTOGroups firstBlast(const Art& art) {
        start(art);
        m_board.analysisBejeweled(W);
        // Checked by hand because the fatal assertions of the test library need a function
        // returning void. The early return also keeps W[0][0] from being read when it does not
        // exist. A second wave is required since a drop has to fill the holes.
        if (W.size() < 2 || W[0].size() != 1 || W[0][0].type != AT_EXPLODE) {
            ADD_FAILURE() << "the first wave is not a lone blast";
            return {};
        }
        return W[0][0].explode;
    }

    bool holdsStep(int type) const {
        for (const auto& wave : W) {
            for (const auto& step : wave) {
                if (step.type == type) return true;
            }
        }
        return false;
    }

    CBejeweledBoardS m_board;
    CBBInit m_before;
    CCWaves W;
};

// Comparing the whole list checks the order of the steps and also that the wave has no further
// step.
std::vector<int> types(const CCWave& wave) {
    std::vector<int> out;
    for (const auto& step : wave) out.push_back(step.type);
    return out;
}

TEST_F(MoveResolution, SwapWithoutLineRollsBack) {
    m_board.fixedInit(10101);
    // fixedInit bypasses start, so the snapshot has to be taken here.
    m_board.getBBInit(m_before);
    EXPECT_FALSE(m_board.replaceBejeweled(W, {0, 0}, {0, 1}));
    ASSERT_EQ(W.size(), 2u);
    // Both waves name the same two cells in the same order, as a second identical swap undoes the
    // first.
    for (const auto& wave : W) {
        ASSERT_EQ(wave.size(), 1u);
        EXPECT_EQ(wave[0].type, AT_SWAP);
        EXPECT_EQ(wave[0].a, (CCXY{0, 0}));
        EXPECT_EQ(wave[0].b, (CCXY{0, 1}));
    }
    CBBInit after;
    m_board.getBBInit(after);
    EXPECT_TRUE(after == m_before);
    expectReplayMatches();
}

TEST_F(MoveResolution, SwapNamingACellOffTheBoardIsRefused) {
    m_board.fixedInit(10101);
    m_board.getBBInit(m_before);
    EXPECT_FALSE(m_board.replaceBejeweled(W, {5, 5}, {6, 5}));
    EXPECT_FALSE(m_board.replaceBejeweled(W, {0, -1}, {0, 0}));
    EXPECT_TRUE(W.empty());
    expectReplayMatches();
}

TEST_F(MoveResolution, SwapWithoutLineOnABoardLeftWithoutMovesReshuffles) {
    start(boardtest::deadArt());
    // The result is true although no line was made. No swap back follows, because the reshuffle
    // replaces the whole board.
    EXPECT_TRUE(m_board.replaceBejeweled(W, {0, 0}, {1, 0}));
    ASSERT_EQ(W.size(), 2u);
    EXPECT_EQ(types(W[0]), std::vector<int>{AT_SWAP});
    EXPECT_EQ(types(W[1]), std::vector<int>{AT_RESHUFFLE});
    expectReplayMatches();
}

TEST_F(MoveResolution, BoardWithoutMovesReshufflesWithNewStones) {
    start(boardtest::deadArt());
    m_board.analysisBejeweled(W);
    ASSERT_EQ(W.size(), 1u);
    ASSERT_EQ(types(W[0]), std::vector<int>{AT_RESHUFFLE});
    ASSERT_TRUE(W[0][0].board);
    // The drawing used up the ids 1 to 36, so a larger id in every cell shows that no old stone
    // was kept.
    for (const auto& row : W[0][0].board->m_OID) {
        for (int oid : row) EXPECT_GT(oid, 36);
    }
    expectReplayMatches();
}

TEST_F(MoveResolution, QuietBoardWithAMoveIsLeftAlone) {
    m_board.fixedInit(10102);
    m_board.getBBInit(m_before);
    m_board.analysisBejeweled(W);
    EXPECT_TRUE(W.empty());
    expectReplayMatches();
}

TEST_F(MoveResolution, FourMadeBySwapSeatsItsBombAtTheSwappedCell) {
    // Swapping (2, 4) with (2, 5) brings a red down and completes four reds in columns 0 to 3 of
    // the bottom row.
    start({"rybgph", "gphryb", "rybgph", "gphryb", "ryrgph", "rrbryb"});
    ASSERT_TRUE(m_board.replaceBejeweled(W, {2, 4}, {2, 5}));
    ASSERT_GE(W.size(), 3u);
    // The four show in the combine step only: no eliminate step is left.
    ASSERT_EQ(types(W[1]), std::vector<int>{AT_COMBINE});
    // The seat comes first, with the red bomb's type 1 and the new id 37. It is (2, 5), where the
    // swap put the red, and not the leftmost cell (0, 5) as for a standing four.
    EXPECT_EQ(W[1][0].combine,
              (CCXYZTOGroups{{{2, 5, 2, 1, 37}, {1, 5, 0, 0, 0}, {0, 5, 0, 0, 0}, {3, 5, 0, 0, 0}}}));
    ASSERT_EQ(types(W[2]), std::vector<int>{AT_DROP});
    int drawn = 0;
    for (const auto& column : W[2][0].drop) {
        for (const auto& move : column) drawn += move.isNew;
    }
    // The bomb fills its own cell, so only columns 0, 1 and 3 have a hole, with one new stone for
    // each.
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(W[2][0].drop.size(), 3u);
    expectReplayMatches();
}

struct ShapeCase {
    const char* name;
    Art art;
    CCXYZTOGroup combine;  // the seat, then the members; empty: no combination
    size_t eliminated;     // cells left in the eliminate step
};

TEST_F(MoveResolution, StandingShapesCombineByTheirSeatRules) {
    // The seat's z depends on the shape: 1 for an L or T, 2 for four in a row, 3 for four in a
    // column, 4 for five and 7 for six. Its type is the bomb of the line's colour, so blue (b)
    // gives 3 and green (g) gives 4.
    const ShapeCase cases[] = {
        {"four in a row seats at the leftmost",
         {"rybgph", "gphryb", "rybgph", "gphryb", "rybgph", "bbbbyb"},
         {{0, 5, 2, 3, 37}, {1, 5, 0, 0, 0}, {2, 5, 0, 0, 0}, {3, 5, 0, 0, 0}},
         0},
        {"four in a column seats at the top",
         {"rybgph", "gphryb", "rybgbh", "gphrbb", "rybgbh", "gphrbb"},
         {{4, 2, 3, 3, 37}, {4, 3, 0, 0, 0}, {4, 4, 0, 0, 0}, {4, 5, 0, 0, 0}},
         0},
        {"five in a row",
         {"rybgph", "gphryb", "rybgph", "gphryb", "rggggg", "gphryb"},
         {{1, 4, 4, 4, 37}, {2, 4, 0, 0, 0}, {3, 4, 0, 0, 0}, {4, 4, 0, 0, 0}, {5, 4, 0, 0, 0}},
         0},
        {"six in a column",
         {"ryrgph", "gprryb", "ryrgph", "gprryb", "ryrgph", "gprryb"},
         {{2, 0, 7, 1, 37},
          {2, 1, 0, 0, 0},
          {2, 2, 0, 0, 0},
          {2, 3, 0, 0, 0},
          {2, 4, 0, 0, 0},
          {2, 5, 0, 0, 0}},
         0},
        {"L seats at its corner",
         {"rybgph", "gphryb", "rybgph", "bphryb", "bybgph", "bbbryb"},
         {{0, 5, 1, 3, 37}, {1, 5, 0, 0, 0}, {2, 5, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 3, 0, 0, 0}},
         0},
        {"T seats at the crossing",
         {"rybgph", "gphryb", "rybgph", "gbhryb", "rbbgph", "bbbryb"},
         {{1, 5, 1, 3, 37}, {0, 5, 0, 0, 0}, {2, 5, 0, 0, 0}, {1, 4, 0, 0, 0}, {1, 3, 0, 0, 0}},
         0},
        {"T on its side seats at the crossing",
         {"rybgph", "gphryb", "rrbgph", "grrryb", "rrbgph", "gphryb"},
         {{1, 3, 1, 1, 37}, {2, 3, 0, 0, 0}, {3, 3, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 4, 0, 0, 0}},
         0},
        {"three make no combination", {"rybgph", "gphryb", "rybgph", "gphryb", "rybgph", "bbbryb"}, {}, 3},
        {"gray never combines", {"rybgph", "gphryb", "rybgph", "gphryb", "rybgph", "hhhhyb"}, {}, 4},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one board and one W. Without the reset the new bomb would have id 37 in
        // the first case only, and old waves would spoil the replay.
        CBejeweledS::resetOIDCounter();
        W.clear();
        start(c.art);
        m_board.analysisBejeweled(W);
        ASSERT_GE(W.size(), 2u);
        size_t eliminated = 0;
        CCXYZTOGroups combine;
        for (const auto& step : W[0]) {
            if (step.type == AT_COMBINE) combine = step.combine;
            // Combined stones are not listed as eliminated, which gives 0 for the shapes that make
            // a bomb, while three blues or four grays are counted in full.
            for (const auto& group : step.eliminate) eliminated += group.size();
        }
        EXPECT_EQ(eliminated, c.eliminated);
        if (c.combine.empty()) {
            EXPECT_TRUE(combine.empty());
        } else {
            EXPECT_EQ(combine, CCXYZTOGroups{c.combine});
        }
        expectReplayMatches();
    }
}

TEST_F(MoveResolution, BombInABlastGoesOffInItsOwnGroup) {
    // The red bomb at (0, 5) reaches the four cells in columns 0 and 1 of the last two rows. The
    // blue bomb at (1, 4) is among them but opens the second group, which omits the three cells
    // the first blast already took. The last red, (2, 5), falls to the second blast, so no
    // eliminate step is needed.
    EXPECT_EQ(firstBlast({"rybgph", "gphryb", "rybgph", "gphryb", "rBbgph", "Rrrgyb"}),
              (CCXYZTOGroups{
                  {{0, 4, 0, 8, 0}, {0, 5, 2, 1, 0}, {1, 5, 0, 8, 0}},
                  {{0, 3, 0, 11, 0},
                   {1, 3, 0, 12, 0},
                   {2, 3, 0, 13, 0},
                   {1, 4, 2, 3, 0},
                   {2, 4, 0, 10, 0},
                   {2, 5, 0, 8, 0}},
              }));
    expectReplayMatches();
}

TEST_F(MoveResolution, CrossStoneSkipsNeighboursAlreadyExploded) {
    CCXYZTOGroups explode = firstBlast({"rybgph", "gphryb", "rybgph", "gphryb", "rybgph", "yYXryb"});
    ASSERT_EQ(explode.size(), 2u);
    EXPECT_EQ(explode[0].size(), 5u);
    EXPECT_EQ(explode[0][4], (CCXYZTO{1, 5, 2, 2, 0}));
    // Of the cross stone's neighbours, (1, 5) and (2, 4) went with the bomb at (1, 5) and the one
    // below is off the board, which leaves (3, 5).
    EXPECT_EQ(explode[1], (CCXYZTOGroup{{2, 5, 3, 7, 0}, {3, 5, 0, 8, 0}}));
    expectReplayMatches();
}

TEST_F(MoveResolution, SeatCaughtInABlastKeepsItsNewStone) {
    start({"rybgph", "gphryb", "rybgph", "rphryb", "Rybgph", "bbbbyb"});
    m_board.analysisBejeweled(W);
    ASSERT_GE(W.size(), 2u);
    ASSERT_EQ(types(W[0]), (std::vector<int>{AT_ELIMINATE, AT_COMBINE, AT_EXPLODE}));
    // The red column covers rows 2 to 4 and its bomb at (0, 4) reaches rows 3 to 5, so only (0, 2)
    // is left to eliminate.
    EXPECT_EQ(W[0][0].eliminate, (CCXYZTOGroups{{{0, 2, 1, 8, 0}}}));
    // The exploded member (1, 5) left the combination.
    EXPECT_EQ(W[0][1].combine, (CCXYZTOGroups{{{0, 5, 2, 3, 37}, {2, 5, 0, 0, 0}, {3, 5, 0, 0, 0}}}));
    // The seat (0, 5) is listed with its old type 10 and the special z 4, while the combine step
    // gives it the new bomb 37. The replay has to keep that bomb when it applies the blast.
    EXPECT_EQ(W[0][2].explode, (CCXYZTOGroups{{{0, 3, 0, 8, 0},
                                               {1, 3, 0, 12, 0},
                                               {0, 4, 2, 1, 0},
                                               {1, 4, 0, 9, 0},
                                               {0, 5, 4, 10, 0},
                                               {1, 5, 0, 10, 0}}}));
    expectReplayMatches();
}

TEST_F(MoveResolution, RefillsEnterFromRowsAboveTheBoard) {
    start({"rybgph", "gphryb", "rybgph", "bphryb", "bybgph", "bphryb"});
    // Scripted after the board is filled, so the three values go to the refills and give the types
    // 9, 10 and 11.
    boardtest::Draws draws({1, 2, 3});
    m_board.analysisBejeweled(W);
    ASSERT_GE(W.size(), 2u);
    ASSERT_EQ(types(W[1]), std::vector<int>{AT_DROP});
    // Rows 3 to 5 of column 0 are cleared, so every stone moves three rows, from -1 to 2 for
    // example. The lowest goes first, so each target cell is already free.
    EXPECT_EQ(W[1][0].drop, (CCXYTOMoveOrGroups{{{0, 2, 0, 5, 0, 0, false},
                                                 {0, 1, 0, 4, 0, 0, false},
                                                 {0, 0, 0, 3, 0, 0, false},
                                                 {0, -1, 0, 2, 9, 37, true},
                                                 {0, -2, 0, 1, 10, 38, true},
                                                 {0, -3, 0, 0, 11, 39, true}}}));
    expectReplayMatches();
}

TEST_F(MoveResolution, ChangeReportsWhatTheBoardDidThenCascades) {
    start(boardtest::deadArt());
    // A wildcard between two greens makes a line; an unknown TID leaves its
    // stone as it was; a cell off the board is skipped.
    m_board.changeBejeweled(W, CCXYZTOGroup{{3, 3, 0, 14, 0}, {9, 9, 0, 8, 0}, {0, 0, 0, 99, 0}});
    ASSERT_GE(W.size(), 3u);
    ASSERT_EQ(types(W[0]), std::vector<int>{AT_CHANGE});
    // The changed stone keeps its id 22, which is 6 * 3 + 3 + 1. The record for (0, 0) shows the
    // stone still there, type 8 with id 1, instead of the requested 99, and (9, 9) has no record.
    EXPECT_EQ(W[0][0].change, (CCXYZTOGroups{{{3, 3, 0, 14, 22}, {0, 0, 0, 8, 1}}}));
    ASSERT_EQ(types(W[1]), std::vector<int>{AT_ELIMINATE});
    EXPECT_EQ(W[1][0].eliminate[0].size(), 3u);
    expectReplayMatches();

    // An empty list, or one naming only a cell off the board, leaves no wave at all, not even an
    // empty change step.
    CCWaves none;
    m_board.changeBejeweled(none, CCXYZTOGroup{});
    m_board.changeBejeweled(none, CCXYZTOGroup{{6, 0, 0, 8, 0}});
    EXPECT_TRUE(none.empty());
}

TEST_F(MoveResolution, SkillExplosionShowsOnlyTheBlast) {
    const struct {
        const char* name;
        CCXYZTO cell;
        CCXYZTOGroup blast;
    } cases[] = {
        {"bomb",
         {2, 2, 0, 1, 0},
         {{1, 1, 0, 12, 0},
          {2, 1, 0, 13, 0},
          {3, 1, 0, 8, 0},
          {1, 2, 0, 9, 0},
          {2, 2, 2, 1, 0},
          {3, 2, 0, 11, 0},
          {1, 3, 0, 12, 0},
          {2, 3, 0, 13, 0},
          {3, 3, 0, 8, 0}}},
        {"cross stone in a corner", {0, 0, 0, 7, 0}, {{0, 0, 3, 7, 0}, {0, 1, 0, 11, 0}, {1, 0, 0, 9, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ids run on from the case before, which does no harm here because blast records have
        // 0 in the id field.
        W.clear();
        // One move, at the bottom, so the change leaves a board with a move.
        start({"rybgph", "gphryb", "rybgph", "gphryb", "rybgrh", "gphryb"});
        m_board.explodeBejeweled(W, c.cell);
        ASSERT_GE(W.size(), 2u);
        ASSERT_EQ(types(W[0]), std::vector<int>{AT_EXPLODE});
        // The skill's cell appears with the type it was changed to, 1 or 7, not with the drawn
        // stone. That is how the client learns of it, as no change step is sent.
        EXPECT_EQ(W[0][0].explode, CCXYZTOGroups{c.blast});
        EXPECT_EQ(types(W[1]), std::vector<int>{AT_DROP});
        EXPECT_FALSE(holdsStep(AT_CHANGE));
        expectReplayMatches();
    }
}

TEST_F(MoveResolution, SkillExplosionKeepsTheCascadeItsChangeStarted) {
    // The new red bomb at (2, 5) completes a red line: that line and its
    // blast are the first wave; the blast at (2, 5) follows on the stone
    // that has dropped there.
    start({"rybgph", "gphryb", "rybgph", "gphryb", "rybgph", "rrhgyb"});
    m_board.explodeBejeweled(W, {2, 5, 0, 1, 0});
    // The line's wave and its drop come first, then the blast at (2, 5), whose holes need another
    // drop.
    ASSERT_GE(W.size(), 4u);
    ASSERT_EQ(types(W[0]), (std::vector<int>{AT_ELIMINATE, AT_EXPLODE}));
    // The new bomb reaches columns 1 to 3, so (0, 5) is the only stone of the red line outside the
    // blast.
    EXPECT_EQ(W[0][0].eliminate, (CCXYZTOGroups{{{0, 5, 1, 8, 0}}}));
    EXPECT_TRUE(isBeXYZ(W[0][1].explode, 2, 5, 2));
    EXPECT_EQ(types(W[1]), std::vector<int>{AT_DROP});
    EXPECT_FALSE(holdsStep(AT_CHANGE));
    expectReplayMatches();
}

}  // namespace
