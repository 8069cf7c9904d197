/*
 * Runs stone actions built from XML against a known board and reads what they announce. The
 * actions post events to m_listener and leave the board itself unchanged at that point, while
 * m_recorder holds the notices that the fixture collects, such as a change of turn. The last test
 * needs no battle: it puts questions to a stone group written by hand.
 */
#include <gtest/gtest.h>

#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/StoneGroups.h"
#include "Battle/Support/ActionRunner.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/RecordingListener.h"

// A board of red stones (TID 8) with a few others; in-server events recorded.
class BoardActionsTest : public BattleFixture {
protected:
    // The matrix is indexed row first, tids[y][x], whereas getStone and oid take x first. Six
    // cells differ from TID 8, and the tests below count on that number.
    void SetUp() override {
        m_battle->registEventHandle(&m_listener);
        m_battle->m_firstSide = 1;
        CBejeweledBoardS::Matrix tids;
        for (auto& row : tids) {
            for (int& tid : row) tid = 8;
        }
        tids[0][0] = 10;  // blue
        tids[0][1] = 1;   // red bomb
        tids[4][4] = 9;   // white
        tids[5][0] = 14;  // wildcard
        tids[5][1] = 13;  // gray
        tids[5][2] = 7;   // cross stone
        ASSERT_TRUE(m_battle->m_board.init(tids));
    }
    int oid(int x, int y) const { return m_battle->m_board.getStone(x, y).oid; }
    // The acting unit is hero 1 unless one is given. The target id is a stone's oid for actions
    // aimed at one stone, and 0 for those that choose cells themselves.
    void run(const std::string& xml, int targetId, Creature* unit = nullptr) {
        auto action = makeAction(xml);
        ASSERT_TRUE(action) << xml;
        SkillActionContex ctx{1, nullptr, nullptr, nullptr};
        action->exec(unit ? unit : m_hero1.get(), ctx, 32, targetId, false);
    }

    RecordingListener m_listener;
};

TEST_F(BoardActionsTest, ChangeStonePicksDistinctCellsOfAnotherType) {
    // Draws come in (y, x) pairs: (0,0) is already blue, (0,1) is picked
    // twice, so both are drawn again.
    engine::ScriptedRandom draws{0, 0, 0, 1, 0, 1, 2, 3, 5, 5};
    run(R"(<ChangeStone type="10" num="3"/>)", 0);
    auto changes = m_listener.all<EV_ChangeStone>();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->objId, m_hero1->m_objectId);
    // Cells are listed as x, y, so the draw pair 2, 3 appears as {3, 2}. The bomb's new TID is 3
    // and not 10, since TID 3 is the blue stone with radius 1.
    const std::vector<CCXYZTO> expected = {
        {1, 0, 0, 3, oid(1, 0)},  // a bomb stays a bomb, of the new colour
        {3, 2, 0, 10, oid(3, 2)},
        {5, 5, 0, 10, oid(5, 5)},
    };
    EXPECT_EQ(changes[0]->cells, expected);
    EXPECT_EQ(m_battle->m_board.getStone(3, 2).getTID(), 8);  // the board resolves it later
    EXPECT_TRUE(m_recorder.m_events.empty());
}

TEST_F(BoardActionsTest, ChangeStoneStopsWhenNoCellIsLeft) {
    // (y, x) pairs walking every cell in row order.
    long draw = 0;
    // Even draws give the row and odd draws the column of the same cell: draws 14 and 15 are cell
    // 7, so y = 1 and x = 1. The row is taken modulo 6, so the walk starts over after 36 cells.
    engine::Random::script([&draw] {
        long cell = draw / 2;
        return draw++ % 2 == 0 ? cell / 6 % 6 : cell % 6;
    });
    // Asks for more stones than the board has cells; the action has to end by itself instead of
    // drawing forever.
    run(R"(<ChangeStone type="8" num="40"/>)", 0);
    auto changes = m_listener.all<EV_ChangeStone>();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->cells.size(), 6u);  // every cell that is not red already
}

TEST_F(BoardActionsTest, ChangeStoneThatChoosesNothingPostsNothing) {
    run(R"(<ChangeStone type="10" num="0"/>)", 0);
    // A negative count acts like zero, and no event with an empty cell list is sent.
    run(R"(<ChangeStone type="10" num="-3"/>)", 0);
    EXPECT_TRUE(m_listener.all<EV_ChangeStone>().empty());
}

TEST_F(BoardActionsTest, ToCommonStoneMakesTheGemAWildcard) {
    run("<ToCommonStone/>", oid(2, 3));
    auto changes = m_listener.all<EV_ChangeStone>();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->cells, (std::vector<CCXYZTO>{{2, 3, 0, 14, oid(2, 3)}}));
    // No stone has the id -5. The listener still holds the first event, so a count of 1 means
    // nothing was added.
    run("<ToCommonStone/>", -5);
    EXPECT_EQ(m_listener.all<EV_ChangeStone>().size(), 1u);
}

TEST_F(BoardActionsTest, ExplodeStoneSetsOffBombsAndColourStones) {
    struct Row {
        const char* name;
        int x, y, tid;
    };
    // The last number is the TID expected in the event, not the one on the board; 0 means no
    // event. A plain stone is reported as the bomb of its colour: white 9 becomes 2 and gray 13
    // becomes 6, while bomb 1 stays 1.
    const Row rows[] = {
        {"white stone", 4, 4, 2}, {"red bomb", 1, 0, 1},    {"gray stone", 1, 5, 6},
        {"wildcard", 0, 5, 0},    {"cross stone", 2, 5, 0},
    };
    // A creature sets off the stones because a hero doing so would end its move, as the next test
    // shows; the check after the loop relies on this.
    auto creature = place(1, 0);
    for (const auto& row : rows) {
        m_listener.m_events.clear();
        run("<ExplodeStone/>", oid(row.x, row.y), creature.get());
        auto explosions = m_listener.all<EV_ExplodeStone>();
        if (row.tid == 0) {
            EXPECT_TRUE(explosions.empty()) << row.name;
            continue;
        }
        ASSERT_EQ(explosions.size(), 1u) << row.name;
        EXPECT_EQ(*explosions[0]->cell, (CCXYZTO{row.x, row.y, 0, row.tid, oid(row.x, row.y)})) << row.name;
    }
    EXPECT_TRUE(m_recorder.all<NTF_ChangeTurn>().empty());
}

TEST_F(BoardActionsTest, HeroThatExplodesAStoneEndsItsMove) {
    run("<ExplodeStone/>", oid(4, 4));
    EXPECT_TRUE(m_hero1->m_acted);
    auto turn = m_recorder.last<NTF_ChangeTurn>();
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->roleId, m_hero2->m_objectId);
}

TEST(StoneGroupsTest, QuestionsAnsweredFromTheStoneTable) {
    // Fields are x, y, z, TID and oid. The z values run against the group order on purpose, so
    // that the two orders can be told apart below.
    const CCXYZTOGroup group = {{0, 0, 0, 14, 1}, {1, 0, 2, 10, 2}, {2, 0, 1, 8, 3}, {3, 0, 0, 13, 4}};
    EXPECT_EQ(getUseColour(group, BU_ORDINARY), BC_BLUE);
    EXPECT_EQ(getUseColour(group, BU_GRAY), BC_GRAY);
    EXPECT_EQ(getUseColour(group, 0x8000), 0);
    // The first stone that shares a colour bit answers, and the wildcard comes before the red
    // stone. It also counts as red, giving 2 below, and is the sole match for dark.
    EXPECT_EQ(getColourUse(group, BC_RED), BU_WILDCARD);
    EXPECT_EQ(getColourCount(group, BC_RED), 2);
    EXPECT_EQ(getColourCount(group, BC_GRAY), 1);
    EXPECT_TRUE(isColour(group, BC_DARK));
    EXPECT_EQ(getUseCount(group, BU_ORDINARY), 3);
    EXPECT_FALSE(isUse(group, BU_CROSS_EXPLOSION));
    // The z list sets the priority: {1, 2} finds the z 1 stone although the z 2 stone comes
    // earlier in the group. With {3, 2} nothing has z 3, so the search falls through to z 2.
    EXPECT_EQ(getCXYZTO_Z_(group, {1, 2})->TID, 8);
    EXPECT_EQ(getCXYZTO_Z_(group, {3, 2})->TID, 10);
    EXPECT_EQ(getCXYZTO_Z_(group, {5, 6}), nullptr);
    EXPECT_EQ(getUseColour({}, BU_ORDINARY), 0);
}
