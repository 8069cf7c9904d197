/*
 * Checks how the board finds and ranks swaps that make a line. Boards are drawn as rows of
 * characters and loaded through the boardtest helpers; the searches return a CCXYZ2 with both
 * swapped cells and, for each, the number of other stones in the line made there. The best-move
 * tests cover ranking and edits after a cascade, and the HorizontalSearch tests cover the searches
 * limited to swaps within a row. Scripted draws make random choices predictable.
 */
#include <gtest/gtest.h>

#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/Board/CBejeweledSearch.h"
#include "BoardFixtures.h"

// Lets GoogleTest print readable moves in failure messages. It is found through the type's own
// namespace, so it would be missed inside the unnamed namespace below.
std::ostream& operator<<(std::ostream& out, const CCXYZ2& m) {
    return out << "{(" << m.x1 << ", " << m.y1 << ") n " << m.n1 << ", (" << m.x2 << ", " << m.y2 << ") n "
               << m.n2 << "}";
}

namespace {

using boardtest::Art;
using boardtest::Matrix;

// Each call uses a new board, so no earlier cascade influences the search. A colour of 0 favours
// none, and a null advice means no weights.
std::optional<CCXYZ2> best(const Art& art, int colour, const ColorAdvice* advice) {
    CBejeweledBoardS board;
    boardtest::board(board, art);
    return board.seekEliminateBest(colour, advice);
}

// Two candidate swaps, each making a line of three: the first found in
// row 0, the second in row 4; the other rows are empty.
struct RankCase {
    const char* name;
    const char* row0;
    const char* row4;
    int colour;
    ColorAdvice advice;
    // The scripted draw that breaks a tie: 0 keeps the first candidate, 1 takes the second.
    long coin;
    bool second;
};

TEST(BestMoveSearch, EqualLinesRankByPriorityThenAdviceThenCoin) {
    // clang-format off
    const RankCase cases[] = {
        // The gray swap moves the third gray into place: its line is ranked
        // on the board it makes, not on the board of the later candidate.
        {"three grays beat an advised colour",   "hhrh..", "rrbr..", BC_RED, {},                          1, false},
        {"advised colour beats a wildcard line", "bWgb..", "rrbr..", BC_RED, {},                          0, true},
        {"wildcard line beats a plain one",      "bWgb..", "rrbr..", 0,      {},                          1, false},
        {"cross stone beats a bomb",             "yXby..", "rRbr..", 0,      {},                          1, false},
        {"bomb beats a plain line",              "bbgb..", "rRbr..", 0,      {},                          0, true},
        {"advice: red weighs more",              "bbgb..", "rrbr..", 0,      {{BC_RED, 2}, {BC_BLUE, 1}}, 0, true},
        {"advice: blue weighs more",             "bbgb..", "rrbr..", 0,      {{BC_RED, 2}, {BC_BLUE, 3}}, 1, false},
        {"coin 0 keeps the first",               "bbgb..", "rrbr..", 0,      {},                          0, false},
        {"coin 1 takes the second",              "bbgb..", "rrbr..", 0,      {},                          1, true},
    };
    // clang-format on
    for (const RankCase& c : cases) {
        // In the rows before the last two, the coin favours the candidate that must lose, so a
        // ranking that fell through to the coin would give the wrong move.
        boardtest::Draws coin({c.coin});
        Art art = {c.row0, "......", "......", "......", c.row4, "......"};
        std::optional<CCXYZ2> found = best(art, c.colour, c.advice.empty() ? nullptr : &c.advice);
        ASSERT_TRUE(found) << c.name;
        // Both candidates exchange columns 2 and 3 of their row: "rrbr" becomes "rrrb", where the
        // red stone at column 2 has two others in its line and the blue one at column 3 has none,
        // hence the counts 2 and 0.
        EXPECT_EQ(*found, c.second ? (CCXYZ2{2, 4, 2, 3, 4, 0}) : (CCXYZ2{2, 0, 2, 3, 0, 0})) << c.name;
    }
}

TEST(BestMoveSearch, LongerLineAtEitherCellWins) {
    // The first swap found makes a line of three; the swap of (2, 2) with
    // (2, 3) makes three in row 2 and four in row 3, so it wins by size.
    boardtest::Draws coin({0});
    // The vertical swap turns row 2 into "rrr" and row 3 into "bbbb", giving counts of 2 and 3.
    // The coin of 0 would keep the swap in row 0, so only the size can decide.
    EXPECT_EQ(*best({"rrbr..", "......", "rrb...", "bbrb..", "......", "......"}, 0, nullptr),
              (CCXYZ2{2, 2, 2, 2, 3, 3}));
}

TEST(BestMoveSearch, NoneWithoutAnyLine) {
    EXPECT_FALSE(best(boardtest::deadArt(), 0, nullptr));
    Matrix colour;
    boardtest::colours(boardtest::deadArt(), colour);
    // The quick yes-or-no check works on a colour matrix instead of a board and must agree with
    // the full search; the same matrix is then refilled with a board that has a move.
    EXPECT_FALSE(CBejeweledSearch::hasEliminateMove(colour));
    boardtest::colours({"rrbr..", "......", "......", "......", "......", "......"}, colour);
    EXPECT_TRUE(CBejeweledSearch::hasEliminateMove(colour));
}

// The board starts its next search from what the last cascade left quiet;
// single-cell edits made since (a skill's change, a removal, a new stone)
// must still be seen.
TEST(BestMoveSearch, SearchSeesCellsEditedAfterTheLastCascade) {
    CBejeweledBoardS board;
    boardtest::board(board, {"rr.r..", "......", "......", "......", "......", "......"});
    CCWaves W;
    board.analysisBejeweled(W);
    ASSERT_TRUE(W.empty()) << "quiet with a move";
    // The cell at column 2 is empty, so a stone may also be swapped into an empty cell to complete
    // a line.
    EXPECT_EQ(board.seekEliminateBest(0, nullptr), (CCXYZ2{2, 0, 2, 3, 0, 0}));

    board.changeBejeweled(CCXYZTO{3, 0, 0, boardtest::tidOf('b'), 0});
    EXPECT_FALSE(board.seekEliminateBest(0, nullptr)) << "the changed stone breaks the only move";
    // Builds "bb.b" in row 4, a new move in a row that was empty during the last cascade.
    for (int x : {0, 1, 3}) {
        CCXYZTO stone{x, 4, 0, boardtest::tidOf('b'), 0};
        board.createBejeweledT(stone);
    }
    EXPECT_EQ(board.seekEliminateBest(0, nullptr), (CCXYZ2{2, 4, 2, 3, 4, 0}));

    // Makes the board with the new stones the quiet starting point, so the removal below is the
    // only edit since then.
    board.analysisBejeweled(W);
    ASSERT_TRUE(W.empty());
    CCXYZTO removed{1, 4, 0, 0, 0};
    board.removeBejeweled(removed);
    EXPECT_FALSE(board.seekEliminateBest(0, nullptr)) << "the removed stone breaks the only move";
}

TEST(BestMoveSearch, ComparesCandidatesByTheirLargestLine) {
    CEliminateInfo small, large;
    small.groups.grow().cells.push_back({0, 0});
    small.groups[0].cells.push_back({1, 0});
    large.groups.grow().cells.push_back({0, 1});
    // Copies the two cells; the third is added to the copy only, so small stays at two. Large now
    // has groups of one and three cells, and the larger one counts.
    large.groups.grow() = small.groups[0];
    large.groups[1].cells.push_back({2, 0});
    Matrix use = {};
    EXPECT_EQ(large.getEliminateNodeMaxSize(), 3);
    // The bigger candidate wins in either argument position, and a null candidate loses to the
    // other one.
    EXPECT_EQ(CBejeweledSearch::getBestEliminateInfo(use, &small, &large, 0, nullptr), &large);
    EXPECT_EQ(CBejeweledSearch::getBestEliminateInfo(use, &large, &small, 0, nullptr), &large);
    EXPECT_EQ(CBejeweledSearch::getBestEliminateInfo(use, nullptr, &small, 0, nullptr), &small);
    EXPECT_EQ(CBejeweledSearch::getBestEliminateInfo(use, &small, nullptr, 0, nullptr), &small);
}

// Horizontal swaps make lines of three in rows 0, 2 and 5; the vertical
// swap of (2, 4) with (2, 5) makes five in row 5.
const Art kHorizontalArt = {"rrbr..", "......", "bWgb..", "......", "..b...", "bbgbb."};

class HorizontalSearch : public ::testing::Test {
protected:
    void SetUp() override { boardtest::board(m_board, kHorizontalArt); }
    CBejeweledBoardS m_board;
    // In row 5, "bbgbb" has two horizontal answers: moving the gap left leaves three blue stones
    // at columns 2 to 4, and moving it right leaves three at columns 0 to 2.
    const CCXYZ2 m_row0 = {2, 0, 2, 3, 0, 0};
    const CCXYZ2 m_row2 = {2, 2, 2, 3, 2, 0};
    const CCXYZ2 m_row5a = {1, 5, 0, 2, 5, 2};
    const CCXYZ2 m_row5b = {2, 5, 2, 3, 5, 0};
};

TEST_F(HorizontalSearch, ListsOnlyHorizontalSwaps) {
    std::vector<CCXYZ2> list;
    m_board.seekEliminateAllXY(list);
    EXPECT_EQ(list, (std::vector<CCXYZ2>{m_row0, m_row2, m_row5a, m_row5b}));
    // All four listed moves make a line of three, so the first is returned. The best-move search
    // also considers vertical swaps and finds the line of five, whose count is 4.
    EXPECT_EQ(*m_board.seekEliminateMaxXY(), m_row0);
    EXPECT_EQ(*m_board.seekEliminateBest(0, nullptr), (CCXYZ2{2, 4, 0, 2, 5, 4}));
}

TEST_F(HorizontalSearch, MaxPrefersTheLongestThenTheFirst) {
    EXPECT_FALSE(CBejeweledBoardS::seekEliminateMaxXY({}));
    EXPECT_EQ(
        *CBejeweledBoardS::seekEliminateMaxXY({{0, 0, 2, 1, 0, 0}, {0, 1, 0, 1, 1, 3}, {0, 2, 3, 1, 2, 0}}),
        (CCXYZ2{0, 1, 0, 1, 1, 3}));
}

TEST_F(HorizontalSearch, RandomPickIsDrawnFromTheList) {
    {
        // The draw is reduced to the length of the list: with four moves, 3 gives index 3 and 5
        // gives 5 mod 4 = 1. The inner block ends the first script before the second begins.
        boardtest::Draws draw({3});
        EXPECT_EQ(*m_board.seekEliminateRandXY(), m_row5b);
    }
    boardtest::Draws draw({5});
    EXPECT_EQ(*m_board.seekEliminateRandXY(), m_row2);
    CBejeweledBoardS dead;
    boardtest::board(dead, boardtest::deadArt());
    EXPECT_FALSE(dead.seekEliminateRandXY());
}

TEST_F(HorizontalSearch, FiltersBySwappedStones) {
    // The first move swaps blue with red, the second green with blue. The wildcard in row 2
    // belongs to the line but is not swapped itself, so the wildcard filter finds nothing.
    const std::vector<CCXYZ2> list = {m_row0, m_row2};
    const struct {
        const char* name;
        bool byUse;
        int mask;
        std::vector<CCXYZ2> expected;
    } cases[] = {
        {"red at the second cell", false, BC_RED, {m_row0}},
        {"green at the first cell", false, BC_GREEN, {m_row2}},
        {"blue at either cell", false, BC_BLUE, {m_row0, m_row2}},
        {"no wildcard swapped", true, BU_WILDCARD, {}},
        {"ordinary stones", true, BU_ORDINARY, {m_row0, m_row2}},
    };
    for (const auto& c : cases) {
        // Starts with one entry to show that matches are appended, not written over it; the
        // returned count is the size of the whole list, hence the + 1 below.
        std::vector<CCXYZ2> out = {m_row2};
        int count = c.byUse ? m_board.seekEliminateUse(list, c.mask, out)
                            : m_board.seekEliminateColour(list, c.mask, out);
        EXPECT_EQ(count, static_cast<int>(c.expected.size()) + 1) << c.name;
        EXPECT_EQ(std::vector<CCXYZ2>(out.begin() + 1, out.end()), c.expected) << c.name;
    }
}

}  // namespace
