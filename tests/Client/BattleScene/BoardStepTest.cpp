/*
 * Plays single board steps and whole waves on the board view, and compares the resulting gems with
 * a replay of the same data. The helpers build steps, a record of waves is pushed to the view, and
 * frames are run until the view is idle. The view has to agree with the replay even when a step
 * names empty cells, cells off the board or unknown stones. Tests at the end look at the middle of
 * an animation, where the frame count matters. The last one feeds in a large number of random
 * waves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Battle/Board/CBejeweledReplay.h"
#include "Client/CTexture2DCache.h"
#include "Support/BoardViewFixture.h"
#include "platform/base/Log.h"
#include "platform/nodes/ParticleSystem.h"

using namespace engine;

namespace {

CCAnalysis swapStep(CCXY a, CCXY b) {
    CCAnalysis step;
    step.type = AT_SWAP;
    step.a = a;
    step.b = b;
    return step;
}

// Puts the groups into the one field that belongs to the type and leaves the others empty. A type
// not listed here gets no groups.
CCAnalysis cellsStep(int type, const CCXYZTOGroups& groups) {
    CCAnalysis step;
    step.type = type;
    if (type == AT_ELIMINATE) step.eliminate = groups;
    if (type == AT_COMBINE) step.combine = groups;
    if (type == AT_EXPLODE) step.explode = groups;
    if (type == AT_CHANGE) step.change = groups;
    return step;
}

CCAnalysis dropStep(const CCXYTOMoveOrGroups& groups) {
    CCAnalysis step;
    step.type = AT_DROP;
    step.drop = groups;
    return step;
}

// The board may be null, which the tests use for a reshuffle that brings nothing to show.
CCAnalysis reshuffleStep(std::shared_ptr<CBBInit> board) {
    CCAnalysis step;
    step.type = AT_RESHUFFLE;
    step.board = std::move(board);
    return step;
}

// Type and id are 0 and the last flag is false because the falling gem already exists and takes
// its own along.
CCXYTOMoveOr fall(int x, int fromY, int toY) {
    return {x, fromY, x, toY, 0, 0, false};
}

// The flag marks a new gem, which needs its type and id given here. Row 0 is the top, so a
// negative fromY starts above the board.
CCXYTOMoveOr refill(int x, int fromY, int toY, int tid, int oid) {
    return {x, fromY, x, toY, tid, oid, true};
}

std::shared_ptr<CBBInit> shuffled() {
    auto board = std::make_shared<CBBInit>(BoardViewFixture::fixtureBoard());
    // Raising the ids by 1000 gives each cell a gem id the fixture board did not have, such as
    // 1100 for 100 in cell (0, 0). The type changed below makes the first cell differ in its stone
    // too.
    for (auto& row : board->m_OID) {
        for (int& oid : row) oid += 1000;
    }
    board->m_TID[0][0] = 13;
    return board;
}

// Plays records on the view and keeps the expected result beside it, with helpers that read the
// view cell by cell.
class BoardStepTest : public BoardViewFixture {
protected:
    // Plays one record of the waves on the fixture board with the listed
    // cells emptied; returns the frames it took.
    int play(const std::vector<CCXY>& empty, const CCWaves& waves) {
        CBBInit board = fixtureBoard();
        // An empty cell has neither type nor id, so both are set to 0. The tables are indexed by
        // row first.
        for (const CCXY& cell : empty) board.m_TID[cell.y][cell.x] = board.m_OID[cell.y][cell.x] = 0;
        showBoard(board);
        // The replay starts from the same board as the view and takes the waves in one go, without
        // any animation, so it gives the final state to compare with.
        m_expected = CBejeweledReplay(board);
        m_expected.apply(waves);
        auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
        record->m_waves = waves;
        m_view->pushNventCache(record);
        // The limit is above the 64 * 126 = 8064 frames that the random test allows, so a slow run
        // there is reported by its own check.
        return framesUntilIdle(10000);
    }

    int tidAt(int x, int y) const {
        // An empty cell reads as 0, the same value the board data uses for it.
        CBejeweledC* gem = m_view->getBejeweled(x, y);
        return gem ? gem->getTID() : 0;
    }
    int oidAt(int x, int y) const {
        CBejeweledC* gem = m_view->getBejeweled(x, y);
        return gem ? gem->getOID() : 0;
    }
    // Counts the cells that hold a gem. Compared with gemsOnView, it reveals a gem left on the
    // view without a cell.
    int heldGems() const {
        int held = 0;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) held += m_view->getBejeweled(x, y) != nullptr;
        }
        return held;
    }
    int gemsOnView() const {
        int count = 0;
        // The view has other children too, such as particle effects, so they are sorted out by
        // type.
        for (Node* child : m_view->getChildren()) count += dynamic_cast<CBejeweledC*>(child) != nullptr;
        return count;
    }

    // What the board should hold once the waves passed to play are done.
    CBejeweledReplay m_expected;
};

TEST_F(BoardStepTest, EachStepTypeAndFaultPlaysToItsEnd) {
    // The cells in empty are cleared before playing. A frame count of 0 means that the step has
    // nothing to animate and ends at once. With repaired set, the view must have logged that it
    // rebuilt its board.
    struct Case {
        const char* name;
        std::vector<CCXY> empty;
        CCWaves waves;
        int frames;
        std::function<void()> check;
        bool repaired = false;
    };
    auto at = [this](int x, int y, int tid, int oid) {
        // Copies the arguments, because the check runs long after the call that made it has
        // returned. A type and id of 0 ask for an empty cell.
        return [=] {
            EXPECT_EQ(tidAt(x, y), tid) << x << "," << y;
            EXPECT_EQ(oidAt(x, y), oid) << x << "," << y;
        };
    };
    const int red = 8;
    // Times are counted at 60 frames a second. A drop of n rows takes sqrt(n / 10) s: four rows
    // take 0.632 s, which is 38 frames, and one row takes 19. The cells checked here start with
    // type 8 + (x + 2 * y) % 5 and id 100 + 6 * y + x, so after the swap cell (0, 0) holds type 9
    // and id 101, which came from (1, 0).
    const Case cases[] = {
        {"swap", {}, {{swapStep({0, 0}, {1, 0})}}, 9, at(0, 0, 9, 101)},
        {"remove",
         {},
         {{cellsStep(AT_ELIMINATE, {{{0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}})}},
         9,
         at(1, 0, 0, 0)},
        {"combine",
         {},
         {{cellsStep(AT_COMBINE, {{{1, 0, 2, 1, 900}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}})}},
         18,
         at(1, 0, 1, 900)},
        {"explode",
         {},
         {{cellsStep(AT_EXPLODE, {{{2, 2, 2, 0, 0}, {1, 1, 0, 0, 0}, {4, 4, 4, 0, 0}}})}},
         30,
         at(4, 4, 8 + (4 + 8) % 5, 100 + 6 * 4 + 4)},
        {"drop of four rows",
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 4}},
         {{dropStep({{fall(1, 0, 4), refill(1, -1, 3, red, 901), refill(1, -2, 2, red, 902),
                      refill(1, -3, 1, red, 903), refill(1, -4, 0, red, 904)},
                     {fall(0, 3, 4), refill(0, -1, 3, 12, 905)}})}},
         38,
         at(1, 4, 9, 101)},
        {"change",
         {},
         {{cellsStep(AT_CHANGE, {{{0, 0, 0, 12, 100}, {3, 3, 0, 13, 950}}})}},
         18,
         at(3, 3, 13, 950)},
        {"reshuffle", {}, {{reshuffleStep(shuffled())}}, 0, at(0, 0, 13, 1100)},
        {"remove without groups", {}, {{cellsStep(AT_ELIMINATE, {})}}, 0, nullptr},
        {"combine without a centre",
         {},
         {{cellsStep(AT_COMBINE, {{{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}})}},
         18,
         at(0, 0, 0, 0)},
        {"combine seating an unknown type",
         {},
         {{cellsStep(AT_COMBINE, {{{1, 0, 2, 99, 900}, {0, 0, 0, 0, 0}}})}},
         18,
         at(1, 0, 0, 0)},
        {"drop from an empty cell", {{2, 2}, {2, 3}}, {{dropStep({{fall(2, 2, 3)}})}}, 0, at(2, 3, 0, 0)},
        {"drop into a taken cell",
         {},
         {{dropStep({{fall(2, 0, 1)}})}},
         19,
         [this] { EXPECT_EQ(m_view->getBejeweled(2, 0)->getPosition(), CBejeweledBoardC::getPoint(2, 0)); }},
        {"drop of a new stone of unknown type",
         {{3, 0}},
         {{dropStep({{refill(3, -1, 0, 99, 990)}})}},
         0,
         at(3, 0, 0, 0)},
        // Six rows at most: sqrt(0.6) s.
        {"drop from far above the board",
         {{3, 0}},
         {{dropStep({{refill(3, -2000000000, 0, red, 990)}})}},
         47,
         at(3, 0, red, 990)},
        {"swap of an empty cell", {{0, 0}}, {{swapStep({0, 0}, {1, 0})}}, 0, at(1, 0, 9, 101)},
        {"change of an empty group", {}, {{cellsStep(AT_CHANGE, {{}})}}, 0, nullptr},
        {"change of an empty cell",
         {{3, 3}},
         {{cellsStep(AT_CHANGE, {{{3, 3, 0, 12, 950}}})}},
         18,
         at(3, 3, 0, 0)},
        {"reshuffle without a board", {}, {{reshuffleStep(nullptr)}}, 0, nullptr},
        {"cells off the board",
         {},
         {{cellsStep(AT_ELIMINATE, {{{7, 0, 0, 0, 0}, {0, 9, 0, 0, 0}, {-1, -1, 0, 0, 0}, {1, 1, 0, 0, 0}}}),
           cellsStep(AT_EXPLODE, {{{6, 6, 2, 0, 0}}}), cellsStep(AT_COMBINE, {{{-3, 0, 2, 1, 1}}}),
           cellsStep(AT_CHANGE, {{{0, 6, 0, 8, 1}}}), swapStep({5, 5}, {6, 5}),
           dropStep({{fall(-1, 0, 1), fall(4, 2, 9), refill(9, -1, 0, red, 1)}})}},
         30,
         at(1, 1, 0, 0)},
        {"two steps of one wave on the same cells",
         {},
         {{cellsStep(AT_COMBINE, {{{1, 0, 2, 1, 900}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}}),
           cellsStep(AT_EXPLODE, {{{1, 0, 0, 0, 0}}})}},
         30,
         at(1, 0, 0, 0),
         true},
        {"a swap not first in its wave",
         {},
         {{cellsStep(AT_ELIMINATE, {{{5, 5, 0, 0, 0}}}), swapStep({0, 0}, {1, 0})}},
         9,
         at(0, 0, 9, 101)},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by one case can't be found in the next.
        LogCapture log;
        EXPECT_EQ(play(c.empty, c.waves), c.frames) << c.name;
        // Both the cells on view and the view's own replay are compared with the expected board,
        // so an error in either one shows.
        EXPECT_EQ(m_view->getBoard(), m_expected.getBoard()) << c.name;
        EXPECT_EQ(m_view->getReplay(), m_expected.getBoard()) << c.name;
        // Cases that change nothing have no check of their own; the board comparison covers them.
        if (c.check) c.check();
        EXPECT_EQ(log.contains("rebuilt from the notices"), c.repaired) << c.name;
        EXPECT_FALSE(log.contains("held by no cell")) << c.name;
        EXPECT_EQ(gemsOnView(), heldGems()) << c.name << ": every gem on the view sits in a cell";
        // Stops at the first case that fails, so that its messages are not buried under those of
        // later ones.
        if (testing::Test::HasFailure()) return;
    }
}

TEST_F(BoardStepTest, ADropUpdatesItsCellsWhenTheLongestMoveLands) {
    // Clears column 1 below its top gem, which can then fall from row 0 to row 4.
    std::vector<CCXY> empty = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    CBBInit board = fixtureBoard();
    for (const CCXY& cell : empty) board.m_TID[cell.y][cell.x] = board.m_OID[cell.y][cell.x] = 0;
    showBoard(board);
    auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    // The two moves have different lengths: the fall covers four rows and the new gem one. The
    // short one alone would be done after 19 frames.
    record->m_waves = {{dropStep({{fall(1, 0, 4), refill(1, -1, 0, 10, 901)}})}};
    m_view->pushNventCache(record);
    CBejeweledC* fallen = m_view->getBejeweled(1, 0);
    // One frame before the long fall lands at frame 38. Neither cell may have changed yet,
    // although the new gem has long been in place to the eye.
    frames(37);
    EXPECT_EQ(m_view->getBejeweled(1, 4), nullptr);
    EXPECT_EQ(m_view->getBejeweled(1, 0), fallen);
    frames(1);
    // The same object must now sit in the new cell, which shows that the gem was moved and not
    // replaced by a copy.
    EXPECT_EQ(m_view->getBejeweled(1, 4), fallen);
    EXPECT_EQ(fallen->getY(), 4);
    ASSERT_NE(m_view->getBejeweled(1, 0), nullptr);
    EXPECT_EQ(m_view->getBejeweled(1, 0)->getOID(), 901);
    EXPECT_EQ(fallen->getPosition(), CBejeweledBoardC::getPoint(1, 4));
    EXPECT_TRUE(m_view->getNventCache().empty());
}

TEST_F(BoardStepTest, AChangeFlashesThenTakesTheNewStone) {
    showBoard(fixtureBoard());
    auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    // Two groups, of which the second must be ignored: cell (1, 1) keeps its type 8 + 3 % 5 = 11.
    record->m_waves = {{cellsStep(AT_CHANGE, {{{0, 0, 0, 12, 100}}, {{1, 1, 0, 12, 100}}})}};
    m_view->pushNventCache(record);
    Sprite* picture = m_view->getBejeweled(0, 0)->getSprite();
    frames(1);
    EXPECT_TRUE(picture->isFrameDisplayed(findFrame("beAttackB_1.png")));
    // With the frame before, this makes 12 frames, or 4 * 0.05 s at 60 frames a second. The six
    // left after it bring the step to its 18.
    frames(11);
    EXPECT_EQ(tidAt(0, 0), 12) << "after four frames of 0.05 s";
    EXPECT_EQ(tidAt(1, 1), 8 + 3 % 5) << "only the first group plays";
    EXPECT_EQ(framesUntilIdle(), 6);
}

TEST_F(BoardStepTest, ExplosionsShowTheirEffectForASecond) {
    showBoard(fixtureBoard());
    auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    record->m_waves = {{cellsStep(AT_EXPLODE, {{{1, 1, 2, 0, 0}, {2, 1, 0, 0, 0}, {1, 2, 0, 0, 0}}})}};
    m_view->pushNventCache(record);
    ParticleSystem* blast = nullptr;
    // The effect is looked for before any frame has run, so it must be created as soon as the
    // record is pushed.
    for (Node* child : m_view->getChildren()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) blast = system;
    }
    ASSERT_NE(blast, nullptr);
    // The cells (1, 1), (2, 1) and (1, 2) average 4 / 3 in both directions, and rounding down
    // gives (1, 1).
    EXPECT_EQ(blast->getPosition(), CBejeweledBoardC::getPoint(1, 1))
        << "the centre of the cells, rounded down";
    // The step is over after half a second while the effect stays for another 30 frames, so the
    // board does not wait for it.
    EXPECT_EQ(framesUntilIdle(), 30);
    EXPECT_EQ(blast->getParent(), m_view.get());
    frames(30);
    bool stays = false;
    // Compares addresses without using the object, since the effect may already have been freed.
    for (Node* child : m_view->getChildren()) stays = stays || child == blast;
    EXPECT_FALSE(stays);
    EXPECT_EQ(m_host.eliminates, 3);
}

TEST_F(BoardStepTest, CombinedStonesGatherIntoTheirCentre) {
    showBoard(fixtureBoard());
    // A cross of five around (2, 2): (2, 0) is two rows above, so it first reaches (2, 1).
    auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    // The centre, with type 7 and id 900, is second in the list on purpose: the centre is not
    // taken to be the first entry.
    record->m_waves = {{cellsStep(
        AT_COMBINE,
        {{{2, 0, 0, 0, 0}, {2, 2, 1, 7, 900}, {2, 1, 0, 0, 0}, {1, 2, 0, 0, 0}, {3, 2, 0, 0, 0}}})}};
    // The extra references keep both gems alive after the step has taken them off the board.
    RefPtr<CBejeweledC> far = m_view->getBejeweled(2, 0);
    RefPtr<CBejeweledC> near = m_view->getBejeweled(2, 1);
    m_view->pushNventCache(record);
    EXPECT_EQ(m_host.eliminates, 5);
    // With 81-unit cells around the board's middle, column 2 of six lies at -0.5 * 81 = -40.5 and
    // row 0 at 2.5 * 81 = 202.5, which the text shows rounded as -41 and 203.
    EXPECT_EQ(m_host.calls.front(), "runEliminate -41,203") << "at the group's first gem";
    frames(12);
    EXPECT_NEAR(far->getPositionY(), CBejeweledBoardC::getPoint(2, 1).y, 0.01);
    // After 12 of the 18 frames the far gem has just reached its neighbour's cell and is still
    // full size, while the nearer one is already shrinking into the centre.
    EXPECT_FLOAT_EQ(far->getScale(), 1.0f);
    EXPECT_LT(near->getScale(), 1.0f);
    EXPECT_EQ(framesUntilIdle(), 6);
    EXPECT_EQ(tidAt(2, 2), 7);
    EXPECT_EQ(oidAt(2, 2), 900);
    EXPECT_EQ(tidAt(2, 0), 0);
}

TEST_F(BoardStepTest, WavesThatDoNotFitNeverStallAndEndAsTheReplay) {
    // A fixed seed makes the same waves on each run, so a failure can be repeated.
    std::mt19937 draw(7);
    // Both bounds are included, so cell(0, 7) can give eight different values.
    auto cell = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    CCWaves waves(64);
    for (auto& wave : waves) {
        for (int s = 0; s < 36; ++s) {
            // Coordinates from -1 to 6 reach one cell past the board on either side, as valid ones
            // run from 0 to 5. The values are drawn in the order written, which keeps the sequence
            // fixed for the seed.
            int x = cell(-1, 6), y = cell(-1, 6), z = cell(0, 4), tid = cell(0, 21);
            switch (cell(0, 7)) {
                case 0:
                    wave.push_back(swapStep({x, y}, {cell(-1, 6), cell(-1, 6)}));
                    break;
                case 1:
                    wave.push_back(cellsStep(AT_ELIMINATE, {{{x, y, z, 0, 0}}}));
                    break;
                case 2:
                    wave.push_back(
                        cellsStep(AT_COMBINE, {{{x, y, z, tid, 5000 + s}, {cell(-1, 6), y, 0, 0, 0}}}));
                    break;
                case 3:
                    wave.push_back(cellsStep(AT_EXPLODE, {{{x, y, z, 0, 0}}}));
                    break;
                case 4:
                    wave.push_back(
                        dropStep({{fall(x, y, cell(-1, 6)), refill(x, cell(-7, 0), y, tid, 6000 + s)}}));
                    break;
                case 5:
                    wave.push_back(cellsStep(AT_CHANGE, {{{x, y, z, tid, 7000 + s}}}));
                    break;
                case 6:
                    // One in four of these steps has a board; the others carry null.
                    wave.push_back(reshuffleStep(cell(0, 3) == 0 ? shuffled() : nullptr));
                    break;
                default: {
                    // Reached for the value 7. This type carries two lists in one step, so it is
                    // filled by hand because cellsStep sets one.
                    CCAnalysis both;
                    both.type = AT_ELIMINATE_EXPLODE;
                    both.eliminate = {{{x, y, 0, 0, 0}}};
                    both.explode = {{{cell(-1, 6), cell(-1, 6), z, 0, 0}}};
                    wave.push_back(both);
                }
            }
        }
    }
    int frames = play({}, waves);
    // Allows 126 frames a wave, 2.1 s, or 8064 in all; the + 1 lets the limit itself pass. A wave
    // that stalled would go past it.
    EXPECT_LT(frames, 64 * 126 + 1);
    EXPECT_TRUE(m_view->getNventCache().empty());
    EXPECT_EQ(m_view->getBoard(), m_expected.getBoard());
    EXPECT_EQ(m_view->getReplay(), m_expected.getBoard());
    // Even after colliding steps, no gem may stay on the view without a cell that holds it.
    EXPECT_EQ(gemsOnView(), heldGems());
}

}  // namespace
