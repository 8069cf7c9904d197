/*
 * These tests cover the move hint: which swap the board view suggests, how a role's skills turn
 * into colour weights, and how the suggested pair of gems pulses. The fixture shows a known board,
 * seekEliminateBest picks a swap from it with the help of a ColorAdvice, and eliminateTip animates
 * the result until endEliminateTip stops it. Random draws are scripted, because chance settles a
 * tie between equal candidates.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Support/BoardViewFixture.h"
#include "platform/base/Random.h"

using namespace engine;

namespace {

// Adds a board with exactly two rival moves to the shared board fixture, so that advice and chance
// alone decide between them.
class MoveHintTest : public BoardViewFixture {
protected:
    // Two plain lines of three to make: red by swapping (2, 0) with (3, 0),
    // blue by swapping (2, 5) with (3, 5).
    void showTwoLines() {
        // The table is indexed by row, then column. Row 0 becomes 8 8 9 8, and swapping columns 2
        // and 3 turns it into 8 8 8 9, a line of three. Row 5 does the same with 10 and 11.
        CBBInit board = fixtureBoard();
        const int row0[] = {8, 8, 9, 8};
        const int row5[] = {10, 10, 11, 10};
        for (int x = 0; x < 4; ++x) {
            board.m_TID[0][x] = row0[x];
            board.m_TID[5][x] = row5[x];
        }
        showBoard(board);
    }

    static std::set<std::pair<int, int>> cellsOf(const CCXYZ2& swap) {
        // A set makes the comparison ignore which end of the swap comes first.
        return {{swap.x1, swap.y1}, {swap.x2, swap.y2}};
    }

    static const std::set<std::pair<int, int>> kRedSwap;
    static const std::set<std::pair<int, int>> kBlueSwap;
};

const std::set<std::pair<int, int>> MoveHintTest::kRedSwap = {{2, 0}, {3, 0}};
const std::set<std::pair<int, int>> MoveHintTest::kBlueSwap = {{2, 5}, {3, 5}};

TEST_F(MoveHintTest, ABoardWithoutAMoveHasNoHint) {
    showBoard(fixtureBoard());
    EXPECT_FALSE(m_view->seekEliminateBest(0, {}));
}

TEST_F(MoveHintTest, EqualLinesAreDecidedByTheAdviceThenByChance) {
    showTwoLines();
    struct Case {
        const char* name;
        ColorAdvice advice;
        long draw;
        std::set<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"red weighs more", {{BC_RED, 5}, {BC_BLUE, 1}}, 0, kRedSwap},
        {"blue weighs more", {{BC_RED, 1}, {BC_BLUE, 5}}, 0, kBlueSwap},
        {"blue weighs more, whatever the draw", {{BC_RED, 1}, {BC_BLUE, 5}}, 1, kBlueSwap},
        {"equal weights, the earlier candidate kept", {{BC_RED, 2}, {BC_BLUE, 2}}, 0, kRedSwap},
        {"equal weights, the later candidate taken", {{BC_RED, 2}, {BC_BLUE, 2}}, 1, kBlueSwap},
    };
    for (const Case& c : cases) {
        // A fresh script for each case keeps one case's draw from reaching the next.
        ScriptedRandom draws({c.draw});
        auto best = m_view->seekEliminateBest(0, c.advice);
        ASSERT_TRUE(best) << c.name;
        EXPECT_EQ(cellsOf(*best), c.expected) << c.name;
    }
}

TEST_F(MoveHintTest, TheAdviceWeighsTheManaEachSkillStillNeeds) {
    Role role;
    role.m_mana = {{BC_RED, 3}, {BC_BLUE, 7}, {BC_GREEN, 4}};
    auto skill = [](std::map<int, int> costs) {
        auto s = std::make_shared<Skill>();
        s->m_costs = std::move(costs);
        return s;
    };
    // A skill adds its shortfall for a colour, or 1 if the mana covers it. Red is 10 - 3 = 7 for
    // the first skill and 1 for the second, which is compared with the full 3 again because
    // nothing is spent in between. The null entry has to be skipped.
    role.m_skills[1] = skill({{BC_RED, 10}, {BC_BLUE, 5}});
    role.m_skills[2] = skill({{BC_RED, 2}, {BC_GREEN, 4}});
    role.m_skills[4] = skill({{BC_DARK, 6}});
    role.m_skills[5] = nullptr;

    ColorAdvice advice = CBejeweledBoardC::colorAdviceFor(role);

    ColorAdvice expected = {
        {BC_RED, 7 + 1},  // short by 7, then covered
        {BC_BLUE, 1},     // covered
        {BC_GREEN, 1},    // exactly covered
        {BC_DARK, 6},     // none held
    };
    EXPECT_EQ(advice, expected);
    EXPECT_TRUE(CBejeweledBoardC::colorAdviceFor(Role()).empty());
}

TEST_F(MoveHintTest, TheHintPulsesBothGemsUntilStopped) {
    showTwoLines();
    auto best = m_view->seekEliminateBest(0, {{BC_RED, 1}});
    ASSERT_TRUE(best);
    m_view->eliminateTip(*best);
    CBejeweledC* a = m_view->getBejeweled(best->x1, best->y1);
    CBejeweledC* b = m_view->getBejeweled(best->x2, best->y2);
    for (CBejeweledC* gem : {a, b}) ASSERT_NE(gem->getActionByTag(CBejeweledBoardC::kTipActionTag), nullptr);
    // The gem peaks at 1.4 after 12 frames and is back at 1.0 by frame 36. Frame 54 finds it
    // enlarged again, so the pulse loops.
    frames(12);
    EXPECT_FLOAT_EQ(a->getScale(), 1.4f);
    frames(24);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    frames(18);
    EXPECT_GT(a->getScale(), 1.0f) << "it repeats";

    m_view->endEliminateTip();
    for (CBejeweledC* gem : {a, b}) {
        EXPECT_FLOAT_EQ(gem->getScale(), 1.0f);
        EXPECT_EQ(gem->getActionByTag(CBejeweledBoardC::kTipActionTag), nullptr);
    }
    // A few more frames show that no leftover action scales the gem after the stop.
    frames(5);
    EXPECT_FLOAT_EQ(a->getScale(), 1.0f);
}

TEST_F(MoveHintTest, AHintOffTheBoardOrOnAnEmptyCellShowsNothing) {
    CBBInit board = fixtureBoard();
    board.m_TID[1][1] = 0;
    showBoard(board);
    // The hints have, in turn, a second end at column 6 of a board six wide, a first end at column
    // -1, and a first end on the emptied cell. The valid other end must not pulse alone.
    const CCXYZ2 hints[] = {{5, 5, 0, 6, 5, 0}, {-1, 0, 0, 0, 0, 0}, {1, 1, 0, 2, 1, 0}};
    for (const CCXYZ2& hint : hints) {
        m_view->eliminateTip(hint);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                CBejeweledC* gem = m_view->getBejeweled(x, y);
                if (gem) EXPECT_EQ(gem->numberOfRunningActions(), 0u) << x << "," << y;
            }
        }
    }
}

}  // namespace
