/*
 * Runs random operations on a server board and checks after each one that the board keeps its
 * invariants and that a client board, fed with the encoded waves alone, equals it. A session holds
 * both boards and its own generator. Each step picks an operation, collects its waves and then
 * compares the two sides, so the client has to receive the waves of every operation in order. A
 * second test hands the client single steps that do not fit a tiny board.
 */
#include <gtest/gtest.h>

#include <random>

#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "BoardFixtures.h"
#include "Model/Events/Events.h"
#include "Model/MemoryFactory.h"

namespace {

// The waves as a client receives them: through the wire encoding.
CCWaves overTheWire(const CCWaves& waves) {
    // A copy that fails or has another type becomes an empty list of waves, so a changed server
    // board then shows up as a difference in step.
    auto notice = NTF_BBAnalysis::create();
    notice->waves = waves;
    auto copy = std::dynamic_pointer_cast<NTF_BBAnalysis>(MemoryFactory::copyEvent(notice));
    return copy ? copy->waves : CCWaves{};
}

// Plays random operations on one board: mostly the best swap, sometimes any
// neighbouring swap, stone changes to any type (bombs, wildcards, cross
// stones, gray bombs) and skill explosions.
class Session {
public:
    // The generator for choices is separate from engine::Random, so picking an operation takes no
    // draw from the board's stream. The demo role is set after randInit, so the opening board is
    // drawn without it.
    Session(long seed, bool demo) : m_choice(static_cast<unsigned>(seed)) {
        engine::Random::seed(seed);
        m_board.randInit();
        if (demo) m_board.setRoleDemo(1, 1);
        CBBInit start;
        m_board.getBBInit(start);
        m_replay = CBejeweledReplay(start);
    }

    // Empty while every check holds.
    std::string step() {
        CCWaves W;
        std::string op = operate(W);
        std::string broken = boardtest::brokenInvariant(m_board);
        if (!broken.empty()) return op + ": " + broken;
        if (!m_replay.apply(overTheWire(W))) return op + ": the waves do not fit the client's board";
        CBBInit server;
        m_board.getBBInit(server);
        if (!(m_replay.getBoard() == server)) return op + ": the client's board differs";
        return "";
    }

private:
    int pick(int n) { return static_cast<int>(m_choice() % static_cast<unsigned>(n)); }

    // The 20 values split 12, 3, 3 and 2: 60% best swaps, 15% arbitrary swaps, 15% changes and 10%
    // explosions.
    std::string operate(CCWaves& W) {
        int kind = pick(20);
        if (kind < 12) return bestSwap(W);
        if (kind < 15) return anySwap(W);
        if (kind < 18) return change(W);
        CCXYZTO cell{pick(6), pick(6), 0, 1 + pick(7), 0};
        m_board.explodeBejeweled(W, cell);
        return "explode";
    }

    std::string bestSwap(CCWaves& W) {
        ColorAdvice advice = {{BC_RED, pick(3)}, {BC_DARK, pick(3)}};
        std::optional<CCXYZ2> best = m_board.seekEliminateBest(pick(2) ? BC_BLUE : 0, &advice);
        if (!best) return "no best swap";
        if (!m_board.replaceBejeweled(W, {best->x1, best->y1}, {best->x2, best->y2}))
            return "best swap refused";
        return "best swap";
    }

    // a.x ends at 4, so b stays on the board. Exchanging x and y in both cells turns (4, 2), (5,
    // 2) into (2, 4), (2, 5).
    std::string anySwap(CCWaves& W) {
        CCXY a{pick(5), pick(6)};
        CCXY b{a.x + 1, a.y};
        if (pick(2)) {  // the vertical pair instead
            a = {a.y, a.x};
            b = {b.y, b.x};
        }
        CBBInit before;
        m_board.getBBInit(before);
        if (m_board.replaceBejeweled(W, a, b)) return "swap";
        CBBInit after;
        m_board.getBBInit(after);
        if (W.size() != 2 || !(before == after)) return "swap without line changed the board";
        return "swap without line";
    }

    // One to three cells, and the same cell may come up twice in one call.
    std::string change(CCWaves& W) {
        CCXYZTOGroup cells;
        for (int n = 1 + pick(3); n > 0; --n) cells.push_back({pick(6), pick(6), 0, 1 + pick(20), 0});
        m_board.changeBejeweled(W, cells);
        return "change";
    }

    std::mt19937 m_choice;
    CBejeweledBoardS m_board;
    CBejeweledReplay m_replay;
};

TEST(BoardInvariant, EveryOperationLeavesAFullQuietPlayableBoardThatClientsReplay) {
    for (long seed = 1; seed <= 300; ++seed) {
        Session session(seed, seed % 4 == 0);
        for (int move = 0; move < 40; ++move) {
            std::string broken = session.step();
            ASSERT_EQ(broken, "") << "seed " << seed << ", operation " << move;
        }
    }
}

TEST(BoardReplay, RejectsWavesThatDoNotFitTheBoard) {
    CBBInit start;
    start.m_TID[0][0] = 8;
    start.m_OID[0][0] = 1;
    CBejeweledReplay replay(start);
    CCAnalysis eliminate;
    eliminate.type = AT_ELIMINATE;
    eliminate.eliminate = {{{1, 0, 0, 0, 0}}};
    EXPECT_FALSE(replay.applyStep(eliminate));
    CCAnalysis drop;
    drop.type = AT_DROP;
    // The new stone enters from row -1, but (0, 0) is still occupied.
    drop.drop = {{{0, -1, 0, 0, 9, 2, true}}};
    EXPECT_FALSE(replay.applyStep(drop));
    EXPECT_TRUE(replay.getBoard() == start);
    // Moving the old stone down to (0, 1) first frees the cell for the new one.
    drop.drop = {{{0, 0, 0, 1, 0, 0, false}, {0, -1, 0, 0, 9, 2, true}}};
    EXPECT_TRUE(replay.applyStep(drop));
    EXPECT_EQ(replay.getBoard().m_TID[1][0], 8);
    EXPECT_EQ(replay.getBoard().m_OID[0][0], 2);
    CCAnalysis swap;
    swap.type = AT_SWAP;
    swap.a = {0, 0};
    swap.b = {3, 3};
    EXPECT_FALSE(replay.applyStep(swap));
}

}  // namespace
