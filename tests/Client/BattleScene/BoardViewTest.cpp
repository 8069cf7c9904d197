/*
 * Drives the 6 by 6 gem board with simulated touches, queued records and counted frames, and
 * checks both what it shows and what it asks of the server. A touch reaches the view, which picks
 * a gem, starts a swap or names a target, and the resulting requests pile up in m_link.sent until
 * a test clears them. A record at the head of the view's queue holds back touches until it is
 * popped, so order matters: tests that swap repeatedly let the view go idle before the next touch.
 * Gems belong to the board and may leave it, so tests that need one afterwards hold it by RefPtr.
 */
#include <gtest/gtest.h>

#include <string>

#include "Client/BattleScene/BejeweledDirection.h"
#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"
#include "Support/BoardViewFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/touch/TouchDispatcher.h"

#include <filesystem>

using namespace engine;

namespace {

// Each test starts with the fixture board already shown. Showing another board replaces the gems,
// so a gem pointer taken before showBoard must not be used after it unless a reference is held.
class BoardViewTest : public BoardViewFixture {
protected:
    BoardViewTest() { showBoard(fixtureBoard()); }

    CBejeweledC* gem(int x, int y) const { return m_view->getBejeweled(x, y); }

    // Row 0 reads 8 8 9 8: swapping (2, 0) with (3, 0) makes a line of red.
    void showLineBoard() {
        CBBInit board = fixtureBoard();
        // m_TID is indexed by row and then column, the reverse of the (x, y) order that gem() and
        // getPoint() take. Type 8 is the red gem and 9 another kind, so the swap turns 8 8 9 8
        // into 8 8 8 9.
        board.m_TID[0][0] = 8;
        board.m_TID[0][1] = 8;
        board.m_TID[0][2] = 9;
        board.m_TID[0][3] = 8;
        showBoard(board);
    }

    // Returns each board request sent since the last clear, not just swaps: a swap has kind 1, a
    // stone change kind 10. Tests that count on an exact size must clear m_link.sent or allow for
    // the earlier requests.
    std::vector<std::shared_ptr<REQ_BBAnalysis>> swaps() const { return m_link.sentOf<REQ_BBAnalysis>(); }
};

// Columns grow to the right and rows downward, while y grows upward. Cell (2, 3) is therefore at
// -203 + 2 * 81 = -41 and 203 - 3 * 81 = -40.
TEST_F(BoardViewTest, CellsAreEightyOneUnitsAroundTheCentre) {
    EXPECT_EQ(CBejeweledBoardC::getPoint(0, 0), Point(-203, 203));
    EXPECT_EQ(CBejeweledBoardC::getPoint(5, 5), Point(202, -202));
    EXPECT_EQ(CBejeweledBoardC::getPoint(CCXY{2, 3}), Point(-41, -40));
}

TEST_F(BoardViewTest, InitialBoardBuildsEveryGemAtItsCell) {
    EXPECT_EQ(m_view->getBoard(), fixtureBoard());
    // The view's board and its replay are compared separately because they are updated apart; both
    // must start from the same cells.
    EXPECT_EQ(m_view->getReplay(), fixtureBoard());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            CBejeweledC* g = gem(x, y);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->getPosition(), CBejeweledBoardC::getPoint(x, y));
            EXPECT_EQ(g->getX(), x);
            EXPECT_EQ(g->getY(), y);
            EXPECT_EQ(g->getState(), 0);
            ASSERT_NE(g->getSprite(), nullptr);
            EXPECT_EQ(g->getParent(), m_view.get());
        }
    }
}

TEST_F(BoardViewTest, UnknownOrEmptyTypesLeaveTheCellEmpty) {
    CBBInit board = fixtureBoard();
    board.m_TID[2][2] = 99;
    board.m_TID[3][3] = 0;
    showBoard(board);
    EXPECT_EQ(gem(2, 2), nullptr);
    EXPECT_EQ(gem(3, 3), nullptr);
    EXPECT_NE(gem(4, 4), nullptr);
    // Of 36 cells two stay empty, which leaves 34 children. A larger number would mean that gems
    // of the previous board were still attached.
    EXPECT_EQ(m_view->getChildrenCount(), 34u) << "the old gems left with the new board";
}

// Type 1 carries the light and type 7 does not. The light is a child of the gem with a negative z
// order, so it is drawn behind the picture, and it must go when the gem turns into a plain type.
TEST_F(BoardViewTest, SquareExplosionStonesGlowBehind) {
    CBBInit board = fixtureBoard();
    board.m_TID[0][0] = 1;
    board.m_TID[0][1] = 7;
    showBoard(board);
    Node* glow = gem(0, 0)->getChildByTag(GameAnimationManager::kLightTag);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getZOrder(), -1);
    EXPECT_EQ(gem(1, 0)->getChildByTag(GameAnimationManager::kLightTag), nullptr) << "a cross stone does not";
    EXPECT_EQ(gem(2, 0)->getChildByTag(GameAnimationManager::kLightTag), nullptr);
    gem(0, 0)->setChange(8, 500);
    EXPECT_EQ(gem(0, 0)->getChildByTag(GameAnimationManager::kLightTag), nullptr);
}

TEST_F(BoardViewTest, NewGemsAreTintedByTheActingSide) {
    EXPECT_EQ(gem(0, 0)->getSprite()->getColor(), Color3B::white());
    m_link.ownSideActing = false;
    // The tint is settled when a gem is built, so the board has to be shown again after the acting
    // side changes.
    showBoard(fixtureBoard());
    EXPECT_EQ(gem(0, 0)->getSprite()->getColor(), (Color3B{150, 150, 150}));
    gem(0, 0)->setChange(9, 100);
    EXPECT_EQ(gem(0, 0)->getSprite()->getColor(), (Color3B{150, 150, 150}))
        << "a rebuilt picture keeps the tint";
}

TEST_F(BoardViewTest, PicturesFollowStateAndType) {
    CBejeweledC* g = gem(0, 0);
    SpriteFrame* plain = findFrame("red.png");
    SpriteFrame* picked = findFrame("red_l.png");
    EXPECT_TRUE(g->getSprite()->isFrameDisplayed(plain));
    g->setState(1);
    EXPECT_TRUE(g->getSprite()->isFrameDisplayed(picked));
    g->setState(0);
    EXPECT_TRUE(g->getSprite()->isFrameDisplayed(plain));

    // With the type unchanged, setChange takes just the new object id and leaves the sprite's
    // frame alone.
    g->setChange(8, 777);
    EXPECT_EQ(g->getOID(), 777);
    EXPECT_TRUE(g->getSprite()->isFrameDisplayed(plain)) << "same type: the picture stays";
    g->setChange(11, 778);
    EXPECT_EQ(g->getTID(), 11);
    EXPECT_TRUE(g->getSprite()->isFrameDisplayed(findFrame("green.png")));
    // The type is refused but the id 779 is still taken, which the last check of this test relies
    // on.
    g->setChange(99, 779);
    EXPECT_EQ(g->getTID(), 11) << "an unknown type is not taken";
    // Once cleared, a gem has no type and setChange does nothing at all: the id stays 779 and does
    // not become 780.
    g->clear();
    g->setChange(8, 780);
    EXPECT_EQ(g->getOID(), 779) << "nothing without a type";
}

TEST_F(BoardViewTest, AMissingPictureLeavesAGemWithoutOne) {
    CBBInit board = fixtureBoard();
    board.m_TID[0][0] = 14;
    // The picture has to be gone before the board is shown, since the gem looks for it while it is
    // being built.
    std::filesystem::remove(picturePath("tongpei.png"));
    showBoard(board);
    ASSERT_NE(gem(0, 0), nullptr);
    EXPECT_EQ(gem(0, 0)->getSprite(), nullptr);
    // Without a sprite there is nothing to switch to the picked look, so the state stays 0 instead
    // of claiming a pick that can't be seen.
    gem(0, 0)->setState(1);
    EXPECT_EQ(gem(0, 0)->getState(), 0);
}

TEST_F(BoardViewTest, TouchOnASharedEdgePicksTheCellFoundFirst) {
    // Half a cell is 40.5 units, so this point is the corner shared by (0, 0), (1, 0), (0, 1) and
    // (1, 1). Cell bounds include their edges, and the lowest row and column win.
    Point corner = CBejeweledBoardC::getPoint(0, 0) + Point(40.5f, -40.5f);
    EXPECT_EQ(m_view->seekBejeweled(corner), gem(0, 0));
    EXPECT_EQ(m_view->seekBejeweled(CBejeweledBoardC::getPoint(1, 1) + Point(40.5f, 0)), gem(1, 1));
    EXPECT_EQ(m_view->seekBejeweled(Point(400, 0)), nullptr);
    int x = -1, y = -1;
    // Looks a gem up by object id, not by position. The fixture numbers its gems 100 + 6 * row +
    // column, so 127 is column 3 of row 4, and 5 belongs to no gem.
    EXPECT_TRUE(m_view->seekBejeweledXY(100 + 6 * 4 + 3, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_FALSE(m_view->seekBejeweledXY(5, x, y));
}

TEST_F(BoardViewTest, TapPicksAGemAndMarksIt) {
    tap(2, 3);
    ASSERT_EQ(m_view->getSelected(), gem(2, 3));
    EXPECT_EQ(gem(2, 3)->getState(), 1);
    // The marker is added to the view after the gems, so it is the last child right after a pick.
    auto* marker = dynamic_cast<Sprite*>(m_view->getChildren().back());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isFrameDisplayed(findFrame("setout_green.png")));
    EXPECT_EQ(marker->getPosition(), CBejeweledBoardC::getPoint(2, 3));
    // At 60 frames a second 150 frames last 2.5 s, half of the 5 s turn, hence 180 degrees.
    frames(150);
    EXPECT_NEAR(marker->getRotation(), 180, 0.01) << "a turn every 5 s";

    tap(2, 3);
    EXPECT_EQ(m_view->getSelected(), gem(2, 3)) << "the picked gem again changes nothing";
    tap(3, 4);
    EXPECT_EQ(m_view->getSelected(), gem(3, 4)) << "a diagonal gem takes the pick";
    EXPECT_EQ(gem(2, 3)->getState(), 0);
    EXPECT_EQ(gem(3, 4)->getState(), 1);
    EXPECT_TRUE(swaps().empty());
    TouchDispatcher::getInstance()->tap(windowPoint(0, 0) + Point(-300, 0));
    EXPECT_EQ(m_view->getSelected(), gem(3, 4)) << "a touch off the board is refused";
}

// A swap is sent to the server whether or not it makes a line; the line only decides if the gems
// stay or return. One way takes 9 frames, so a swap that goes back needs 18.
TEST_F(BoardViewTest, TappingANeighbourSendsOneSwapWithOrWithoutALine) {
    struct Case {
        const char* name;
        bool line;
        int framesToEnd;
    };
    const Case cases[] = {{"no line: swap and back", false, 18}, {"a line: the swap stays", true, 9}};
    for (const Case& c : cases) {
        if (c.line) showLineBoard();
        // The requests of the previous case would otherwise be counted again, as both cases share
        // one link.
        m_link.sent.clear();
        CBBInit before = m_view->getBoard();
        // The references keep both gems valid through the swap, and let the checks tell a gem that
        // moved from one that was merely redrawn in the other's cell.
        RefPtr<CBejeweledC> picked = gem(3, 0);
        RefPtr<CBejeweledC> tapped = gem(2, 0);
        tap(3, 0);
        tap(2, 0);
        ASSERT_EQ(swaps().size(), 1u) << c.name;
        EXPECT_EQ(swaps()[0]->kind, 1) << c.name;
        EXPECT_EQ(swaps()[0]->a, (CCXY{2, 0})) << c.name << ": the tapped gem first";
        EXPECT_EQ(swaps()[0]->b, (CCXY{3, 0})) << c.name;
        EXPECT_EQ(m_view->getSelected(), picked.get()) << c.name << ": the pick stays while the swap plays";
        EXPECT_EQ(framesUntilIdle(), c.framesToEnd) << c.name;
        EXPECT_EQ(m_view->getSelected(), nullptr) << c.name;
        EXPECT_EQ(picked->getState(), 0) << c.name;
        if (c.line) {
            EXPECT_EQ(gem(2, 0), picked.get()) << c.name;
            EXPECT_EQ(gem(3, 0), tapped.get()) << c.name;
            EXPECT_EQ(picked->getPosition(), CBejeweledBoardC::getPoint(2, 0)) << c.name;
            EXPECT_EQ(picked->getX(), 2) << c.name;
            EXPECT_EQ(m_view->getReplay(), m_view->getBoard())
                << c.name << ": the replay takes the local swap";
        } else {
            EXPECT_EQ(m_view->getBoard(), before) << c.name;
            EXPECT_EQ(picked->getPosition(), CBejeweledBoardC::getPoint(3, 0)) << c.name;
            EXPECT_EQ(m_view->getReplay(), before) << c.name;
        }
        // Counted again after the animation, because neither the way back nor the end of the swap
        // may send a second request.
        EXPECT_EQ(swaps().size(), 1u) << c.name;
    }
}

// A swipe needs a step that is long enough and clearly along one axis. Upward on the screen means
// a smaller row, so (2, 10) leads from (2, 2) to (2, 1).
TEST_F(BoardViewTest, SwipesMoveThePickByTheirLastStep) {
    struct Case {
        const char* name;
        Point step;
        bool moves;
        CCXY neighbour;
    };
    const Case cases[] = {
        {"(3, 2) is too short", Point(3, 2), false, {}}, {"(10, 8) is too diagonal", Point(10, 8), false, {}},
        {"(10, 2) right", Point(10, 2), true, {3, 2}},   {"(-10, 2) left", Point(-10, 2), true, {1, 2}},
        {"(2, 10) up", Point(2, 10), true, {2, 1}},      {"(-2, -10) down", Point(-2, -10), true, {2, 3}},
    };
    for (const Case& c : cases) {
        m_link.sent.clear();
        Point start = windowPoint(2, 2);
        touchDown(start);
        ASSERT_EQ(m_view->getSelected(), gem(2, 2)) << c.name;
        // Only the step since the previous move event counts.
        touchMove(start + Point(-30, 30));
        // The first step, (-30, 30), is diagonal and moves nothing. In the case to the right the
        // finger ends at (-20, 32) from its start, which is no swipe to the right; only the
        // difference of the two events, (10, 2), is.
        touchMove(start + Point(-30, 30) + c.step);
        touchUp();
        if (!c.moves) {
            EXPECT_TRUE(swaps().empty()) << c.name;
            EXPECT_EQ(m_view->getSelected(), gem(2, 2)) << c.name;
            m_view->removeEnabled();
            continue;
        }
        ASSERT_EQ(swaps().size(), 1u) << c.name;
        EXPECT_EQ(swaps()[0]->a, (CCXY{2, 2})) << c.name << ": the picked gem first";
        EXPECT_EQ(swaps()[0]->b, c.neighbour) << c.name;
        // Unlike a swap by taps, a swipe gives up the pick at once, before the animation has
        // ended.
        EXPECT_EQ(m_view->getSelected(), nullptr) << c.name;
        // The swap must finish first, since a touch is ignored while the queue holds a record and
        // the next case would pick nothing.
        framesUntilIdle();
    }
}

TEST_F(BoardViewTest, SwipeOffTheBoardKeepsThePick) {
    Point start = windowPoint(0, 3);
    touchDown(start);
    touchMove(start + Point(-10, 2));
    EXPECT_EQ(m_view->getSelected(), gem(0, 3));
    EXPECT_TRUE(swaps().empty());
    // The step counts from (-10, 2), not from the start, so it is (10, 2): to the right, where (1,
    // 3) exists.
    touchMove(start + Point(0, 4));
    EXPECT_EQ(swaps().size(), 1u) << "a later step of the same touch still swipes";
    touchMove(start + Point(-20, 6));
    touchUp();
    EXPECT_EQ(swaps().size(), 1u) << "once the pick is used the touch does nothing more";
}

// A skill record stays at the head of the queue until it is popped, and meanwhile taps are
// dropped, not stored. This holds for picking a gem as well as for choosing a target, so after the
// pop only the last tap yields a request.
TEST_F(BoardViewTest, TouchesWaitForAnEmptyQueue) {
    auto cast = std::make_shared<CNventCache>(CNventCache::NC_USESKILL);
    cast->m_useSkill = NTF_UseSkill::create();
    m_view->pushNventCache(cast);
    tap(1, 1);
    EXPECT_EQ(m_view->getSelected(), nullptr);
    m_touches->wantsGem = true;
    tap(1, 1);
    EXPECT_TRUE(m_link.sent.empty());
    EXPECT_TRUE(m_link.notified.empty());
    m_view->popNventCache(CNventCache::NC_USESKILL, 0, nullptr);
    tap(1, 1);
    EXPECT_EQ(m_link.sent.size(), 1u);
}

TEST_F(BoardViewTest, SwipeFromAnEarlierPickWaitsInTheQueue) {
    Point start = windowPoint(4, 4);
    touchDown(start);
    // The pick is made while the queue is empty and the record arrives during the touch, so the
    // swipe finds the view busy.
    auto cast = std::make_shared<CNventCache>(CNventCache::NC_USESKILL);
    cast->m_useSkill = NTF_UseSkill::create();
    m_view->pushNventCache(cast);
    touchMove(start + Point(10, 0));
    touchUp();
    EXPECT_TRUE(swaps().empty());
    ASSERT_EQ(m_view->getNventCache().size(), 2u);
    // The swap joins the queue behind the skill as a record of its own, and its request is sent
    // only when that record's turn comes. Sending it at once would overtake what is still to be
    // shown.
    EXPECT_EQ(m_view->getNventCache().back()->m_type, CNventCache::NC_REPLACE);
    m_view->popNventCache(CNventCache::NC_USESKILL, 0, nullptr);
    ASSERT_EQ(swaps().size(), 1u);
    EXPECT_EQ(swaps()[0]->b, (CCXY{5, 4}));
}

TEST_F(BoardViewTest, GemTargetTapSendsTheStoneNotTheCell) {
    m_link.currentRoleId = 7;
    m_touches->wantsGem = true;
    TouchDispatcher::getInstance()->tap(windowPoint(0, 0) + Point(-300, 0));
    EXPECT_TRUE(m_link.sent.empty()) << "a touch on no gem is refused";
    tap(4, 1);
    auto targets = m_link.sentOf<REQ_SelectTargetOk>();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->roleId, 7);
    EXPECT_EQ(targets[0]->targetType, 32);
    EXPECT_EQ(targets[0]->mode, 1);
    // The target is the stone's object id, 100 + 6 * 1 + 4 = 110, and not its column and row.
    EXPECT_EQ(targets[0]->target, 100 + 6 * 1 + 4);
    EXPECT_EQ(targets[0]->side, 1);
    ASSERT_EQ(m_link.notified.size(), 1u);
    // Besides the request to the server, a local event ends the selection.
    EXPECT_EQ(m_link.notified[0]->getEventId(), EV_ResetSelectControl::s_eventId);
    EXPECT_EQ(m_view->getSelected(), nullptr) << "no pick in a selection";
    EXPECT_TRUE(m_view->getNventCache().empty());
}

// isReplace asks whether two gems on the board are direct neighbours in a row or column;
// isEliminate asks whether exchanging them would make a line, however far apart they are.
// Exchanging (0, 0) and (2, 0) gives 9 8 8 8, a line, though the two may not swap.
TEST_F(BoardViewTest, WhichGemsMaySwapAndWhichMakeALine) {
    showLineBoard();
    struct Case {
        const char* name;
        CBejeweledC* a;
        CBejeweledC* b;
        bool replace;
        bool line;
    };
    // The reference is taken before the removal because the cell is empty afterwards, and it keeps
    // the gem alive so that it can be passed as one that has left the board.
    RefPtr<CBejeweledC> removed = gem(5, 5);
    m_view->removeBejeweled(5, 5);
    const Case cases[] = {
        {"neighbours in a row making a line", gem(2, 0), gem(3, 0), true, true},
        {"either order", gem(3, 0), gem(2, 0), true, true},
        {"neighbours in a column", gem(0, 0), gem(0, 1), true, false},
        // A line through either cell, whether or not the two may swap.
        {"diagonal, column 1 of reds", gem(0, 0), gem(1, 1), false, true},
        {"two apart, row 0 of reds", gem(0, 0), gem(2, 0), false, true},
        {"two apart, no line", gem(0, 1), gem(0, 3), false, false},
        {"the same gem", gem(0, 0), gem(0, 0), false, false},
        {"a gem off the board", gem(5, 4), removed.get(), false, false},
        {"none", gem(5, 4), nullptr, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_view->isReplace(c.a, c.b), c.replace) << c.name;
        EXPECT_EQ(m_view->isEliminate(c.a, c.b), c.line) << c.name;
    }
}

TEST_F(BoardViewTest, RemovingThePickedGemEndsThePick) {
    tap(1, 1);
    size_t withMarker = m_view->getChildrenCount();
    m_view->removeBejeweled(1, 1);
    EXPECT_EQ(m_view->getSelected(), nullptr);
    EXPECT_EQ(m_view->getChildrenCount(), withMarker - 2) << "the gem and the marker";
    // Removing from a cell that is already empty, or from one outside the board, has no effect.
    m_view->removeBejeweled(1, 1);
    m_view->removeBejeweled(9, -1);
    CCXYZTOGroups groups = {{{0, 0, 0, 0, 0}, {1, 0, 4, 0, 0}}, {{2, 0, 0, 0, 0}}};
    // The second argument names a z value to spare. Each cell lists x, y, z, type and object id,
    // so (1, 0) with z 4 stays while (0, 0) and (2, 0) go; without the argument it goes too, and
    // the cells emptied before do no harm.
    m_view->removeBejeweled(groups, 4);
    EXPECT_EQ(gem(0, 0), nullptr);
    EXPECT_NE(gem(1, 0), nullptr) << "z 4 is kept";
    EXPECT_EQ(gem(2, 0), nullptr);
    m_view->removeBejeweled(groups);
    EXPECT_EQ(gem(1, 0), nullptr);
}

TEST_F(BoardViewTest, LocalStoneChangesAreSentNotShown) {
    m_view->changeBejeweled(2, 3, 12);
    auto sent = swaps();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->kind, 10);
    ASSERT_EQ(sent[0]->cells.size(), 1u);
    EXPECT_EQ(sent[0]->cells[0], (CCXYZTO{2, 3, 0, 12, 100 + 6 * 3 + 2}));
    // The view queues nothing and leaves its own board alone: the change is only asked for.
    EXPECT_TRUE(m_view->getNventCache().empty());
    EXPECT_EQ(m_view->getBoard(), fixtureBoard());

    {
        // Cells (1, 2), (1, 2) again (drawn anew), (4, 0); TIDs 8 + 3 and 8 + 7 % 6.
        ScriptedRandom draws({1, 2, 3, 1, 2, 4, 0, 7});
        // Each change draws a column, a row and then a type. The repeated cell uses up its column
        // and row but no type, so the eight numbers make exactly two changes: 3 + 2 + 3.
        m_view->randChangeBejeweled(2);
    }
    sent = swaps();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[1]->cells.size(), 2u);
    EXPECT_EQ(sent[1]->cells[0], (CCXYZTO{1, 2, 0, 11, 100 + 6 * 2 + 1}));
    EXPECT_EQ(sent[1]->cells[1], (CCXYZTO{4, 0, 0, 9, 104}));

    // As repeated cells are drawn anew, a count above 36 could never be reached, so it is cut to
    // the size of the board.
    m_view->randChangeBejeweled(40);
    EXPECT_EQ(swaps().back()->cells.size(), 36u) << "never more cells than the board holds";
}

// Only the signs of the column and row differences matter, not the distance or an exact diagonal.
// From (2, 2) to (0, 5) the differences are -2 and 3, which is direction 6, left and down, and the
// neighbour one step that way is (1, 3). The centre itself gives 0 and its own cell.
TEST_F(BoardViewTest, DirectionsAroundACentre) {
    struct Case {
        int ax, ay, direction;
        CCXY around;
    };
    // Centre (2, 2); rows grow downward.
    const Case cases[] = {
        {2, 2, 0, {2, 2}}, {2, 4, 1, {2, 3}}, {2, 0, 2, {2, 1}}, {5, 2, 3, {3, 2}}, {0, 2, 4, {1, 2}},
        {3, 3, 5, {3, 3}}, {0, 5, 6, {1, 3}}, {4, 1, 7, {3, 1}}, {1, 1, 8, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getDirection(c.ax, c.ay, 2, 2), c.direction) << c.ax << "," << c.ay;
        EXPECT_EQ(getAroundXY(c.ax, c.ay, 2, 2), c.around) << c.ax << "," << c.ay;
    }
}

}  // namespace
