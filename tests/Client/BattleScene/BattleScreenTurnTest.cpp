/*
 * Drives the battle screen through turn notices and checks what it shows and asks of the server:
 * round titles, the clock, the move hint, dimming, automatic play, arrow tips and the pauses of
 * the scripted battle. A notice goes out through turn, and settle lets its display finish before
 * the next one is sent. Tests that skip settle do so to look at the screen in the middle of a
 * turn. The tutorial step decides much of the behaviour, so it is set before the battle and the
 * screen are made. Requests sent by the screen are collected in m_requests.
 */
#include <gtest/gtest.h>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CBejeweledBoardC.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Model/Events/Events.h"
#include "Support/BattleScreenFixture.h"
#include "Support/BoardViewStage.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Adds ways to send a turn, recognise a sprite's picture and count hinted gems to the shared
// battle screen fixture.
class BattleScreenTurnTest : public BattleScreenFixture {
protected:
    // Compares the displayed frame with the one found under the picture's name. A missing sprite
    // gives false instead of a crash.
    bool shows(Sprite* sprite, const std::string& picture) const {
        return sprite && sprite->isFrameDisplayed(findFrame(picture));
    }
    // Delivers the notice and returns at once, without waiting for its display. The pid is always
    // that of the current local player, even when roleId names the enemy.
    void turn(int roleId, int round) {
        auto notice = NTF_ChangeTurn::create();
        notice->roleId = roleId;
        notice->round = round;
        notice->pid = logic().getLocalPlayerId();
        deliver(notice);
    }
    // A board on which swapping (2, 0) with (2, 1) makes a line of three.
    static CBBInit boardWithAMove() {
        CBBInit board = BoardViewStage::fixtureBoard();
        // The table is indexed by row and then column, so cell (2, 0) is m_TID[0][2]. Row 0 begins
        // 8, 8, 10 with an 8 under the 10; swapping those two gives 8, 8, 8.
        board.m_TID[0][0] = 8;
        board.m_TID[0][1] = 8;
        board.m_TID[0][2] = 10;
        board.m_TID[1][2] = 8;
        return board;
    }
    // Gems that pulse as the hint.
    int pulsing() const {
        int count = 0;
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                CBejeweledC* gem = m_screen->getBoard()->getBejeweled(x, y);
                // A gem counts while it still has the action with the hint's tag; an empty cell
                // adds 0.
                count += gem && gem->getActionByTag(CBejeweledBoardC::kTipActionTag);
            }
        }
        return count;
    }
};

TEST_F(BattleScreenTurnTest, RoundTitlesOnEachRoundsFirstTurn) {
    makeBattle();
    openScreen();
    const Size& size = m_screen->getContentSize();
    // The title's centre, 120 above the middle of the screen. The digits are placed relative to
    // it.
    const Point title(size.width / 2, size.height / 2 + 120);

    turn(kHeroId, 1);
    Sprite* first = m_screen->getRoundTitle();
    ASSERT_TRUE(first) << "the first turn of the battle opens round 1";
    EXPECT_TRUE(shows(first, "huihekaishizi.png"));
    EXPECT_TRUE(shows(m_screen->getRoundDigit(), "roundshuzi1.png"));
    EXPECT_EQ(m_screen->getRoundDigit()->getPosition(), title + Point(200, 0));
    EXPECT_FALSE(m_screen->getRoundTens());
    EXPECT_TRUE(shows(m_screen->getNoticeSprite(), "n_wofanghuihezi.png"));
    // Lets the turn finish, so that the next notice is handled at once and does not wait behind
    // this one.
    settle();

    turn(kEnemyId, 1);
    // The same sprite pointer as before means that no new title was made.
    EXPECT_EQ(m_screen->getRoundTitle(), first) << "the second side's first turn shows no title";
    EXPECT_TRUE(shows(m_screen->getNoticeSprite(), "n_difanghuihezi.png"));
    settle();

    turn(kHeroId, 2);
    EXPECT_NE(m_screen->getRoundTitle(), first);
    EXPECT_TRUE(shows(m_screen->getRoundDigit(), "roundshuzi2.png"));
    settle();

    // Round 12 needs two digits: 12 % 10 = 2 keeps the usual place at +200, and 12 / 10 = 1 goes
    // 40 to its left, at +160. Rounds may be skipped, since this follows round 2 directly.
    turn(kHeroId, 12);
    EXPECT_TRUE(shows(m_screen->getRoundDigit(), "roundshuzi2.png"));
    EXPECT_EQ(m_screen->getRoundDigit()->getPosition(), title + Point(200, 0));
    ASSERT_TRUE(m_screen->getRoundTens());
    EXPECT_TRUE(shows(m_screen->getRoundTens(), "roundshuzi1.png"));
    EXPECT_EQ(m_screen->getRoundTens()->getPosition(), title + Point(160, 0));
    EXPECT_EQ(battle()->m_round, 12);
    seconds(2.5f);
    EXPECT_EQ(m_screen->getRoundDigit()->getPosition(), title + Point(200, 0))
        << "back where it started, unseen";
    EXPECT_EQ(m_screen->getRoundDigit()->getOpacity(), 0);
}

TEST_F(BattleScreenTurnTest, TheClockRunningOutOnOurTurnAsksForTheNextTurnOnce) {
    struct Case {
        const char* name;
        int step;
        int actor;
        size_t requests;
    };
    // The first row must send a request. Each of the other two changes one thing, the tutorial
    // step or the acting side, and must send none.
    const Case cases[] = {
        {"our turn past the tutorial", 41, kHeroId, 1},
        {"our turn in the tutorial", 40, kHeroId, 0},
        {"the computer's turn", 41, kEnemyId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tutorial::setTutorialStep(c.step, true);
        makeBattle();
        openScreen();
        // Drops whatever was sent while the screen opened, so the counts below belong to this
        // turn.
        m_requests.clear();
        turn(c.actor, 3);
        // The label shows whole seconds rounded down, so the remaining 0.5 s reads as 0 although
        // the clock has not run out.
        seconds(59.5f);
        EXPECT_EQ(m_screen->getRoundTimeLabel()->getString(), "0") << "half a second left";
        EXPECT_EQ(m_requests.count(REQ_ChangeTurn::s_eventId), 0u);
        int waited = 0;
        // Steps one frame at a time until the restarted clock shows 59, and gives up after 60
        // frames. Half a second is 30 frames, and the range from 29 to 32 leaves room for rounding
        // of the frame times.
        for (; waited < 60 && m_screen->getRoundTimeLabel()->getString() != "59"; ++waited) frames(1);
        EXPECT_GE(waited, 29) << "the clock restarts at 60 once it runs out";
        EXPECT_LE(waited, 32);
        std::vector<ServerRequests::Seen> sent = m_requests.of(REQ_ChangeTurn::s_eventId);
        // Also shows that the request isn't repeated once the clock has started again. It has to
        // be an assertion, because the entries are indexed below.
        ASSERT_EQ(sent.size(), c.requests);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].a, 1) << "the player's side";
            EXPECT_EQ(sent[0].b, 3) << "the round";
        }
    }
}

TEST_F(BattleScreenTurnTest, TheMoveHintWaitsByTutorialStep) {
    // The wait is in seconds from the end of the turn's display; 0 means that the hint must not
    // come at all.
    struct Case {
        int step;
        float wait;
    };
    for (const Case& c : {Case{50, 1}, Case{51, 5}, Case{37, 0}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        Tutorial::setTutorialStep(c.step, true);
        makeBattle();
        // The scene is put together by hand instead of through openScreen, because the board with
        // a known move has to be in place before the screen is entered.
        m_screen = BattleScene::Load();
        Scene* scene = Scene::create();
        scene->addChild(m_screen);
        m_screen->OnEventS2CInit(std::make_shared<CBBInit>(boardWithAMove()));
        Director::getInstance()->replaceScene(scene);
        frames(1);
        turn(kHeroId, 1);
        settle();
        // State 2 means that the hint is waiting for its time; it becomes 1 once the hint shows.
        EXPECT_EQ(m_screen->getHintState(), 2) << "armed for our turn";
        if (c.wait == 0) {
            // Four times the longest wait in the table, so a hint that was merely late would still
            // be caught.
            seconds(20);
            EXPECT_EQ(pulsing(), 0) << "never at step 37";
            continue;
        }
        // Looks 0.1 s before and 0.1 s after the due time: at 0.9 s and 1.1 s for step 50, and at
        // 4.9 s and 5.1 s for step 51.
        seconds(c.wait - 0.1f);
        EXPECT_EQ(pulsing(), 0);
        seconds(0.2f);
        EXPECT_EQ(pulsing(), 2) << "the two gems of the swap";
        EXPECT_EQ(m_screen->getHintState(), 1);
        turn(kEnemyId, 1);
        EXPECT_EQ(pulsing(), 0) << "the next turn ends the hint";
        // The pulse may be cut off at any size, so ending the hint has to put the gem's scale back
        // as well as stop the action.
        EXPECT_EQ(m_screen->getBoard()->getBejeweled(2, 0)->getScale(), 1.0f);
    }
}

TEST_F(BattleScreenTurnTest, TheWaitingSideIsDimmed) {
    makeBattle();
    openScreen();
    const Color3B full{255, 255, 255};
    const Color3B dim{150, 150, 150};
    struct Case {
        int actor;
        bool ours;
    };
    // The enemy goes first, so that our turn has to bring back full colour on a side already
    // dimmed instead of finding it untouched.
    for (const Case& c : {Case{kEnemyId, false}, Case{kHeroId, true}}) {
        SCOPED_TRACE(c.ours ? "our turn" : "their turn");
        playTurn(c.actor);
        EXPECT_EQ(m_screen->getRoleHead(0)->GetBody()->getColor(), c.ours ? full : dim);
        EXPECT_EQ(m_screen->getRoleHead(1)->GetBody()->getColor(), c.ours ? dim : full);
        EXPECT_EQ(m_screen->getBoard()->getBejeweled(3, 3)->getSprite()->getColor(), c.ours ? full : dim);
        EXPECT_EQ(m_screen->getBoardGlow()->isVisible(), c.ours);
        EXPECT_EQ(battle()->m_currentSide, c.ours ? 1 : 2);
    }
}

TEST_F(BattleScreenTurnTest, AutomaticPlayTwiceSendsTwoRequestsAndLeavesTheFlag) {
    makeBattle();
    openScreen();
    // Each tap flips the local flag, on and then off again, yet both send the same request with
    // the hero's id.
    tap(m_screen->getHostingButton());
    EXPECT_TRUE(logic().getLocalRole()->m_autoPlay);
    tap(m_screen->getHostingButton());
    EXPECT_FALSE(logic().getLocalRole()->m_autoPlay);
    // Gives the requests a frame to go out before they are counted.
    frames(1);
    std::vector<ServerRequests::Seen> sent = m_requests.of(REQ_BackControl::s_eventId);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].a, kHeroId);
    EXPECT_EQ(sent[1].a, kHeroId);
}

TEST_F(BattleScreenTurnTest, InHotSeatPlayEachTurnHandsTheDeviceToTheActingSide) {
    makeBattle();
    const int mine = logic().getLocalPlayerId();
    // Any id other than the player's own would do; 40 more keeps the two apart.
    enemy()->m_pid = mine + 40;
    logic().setHotSeat(true);
    openScreen();
    // The notice carries the old local player's pid, so the change to mine + 40 must come from the
    // acting role. The turn back works the same way: its pid is mine + 40 but its role is the
    // hero.
    turn(kEnemyId, 1);
    EXPECT_EQ(logic().getLocalPlayerId(), mine + 40);
    EXPECT_EQ(logic().getCurrentRole(), enemy());
    settle();
    turn(kHeroId, 1);
    EXPECT_EQ(logic().getLocalPlayerId(), mine);
    // Switched off again so the mode does not outlast this test.
    logic().setHotSeat(false);
}

TEST_F(BattleScreenTurnTest, ATurnOfAnUnknownRoleIsReleasedAtOnce) {
    makeBattle();
    openScreen();
    turn(99, 1);
    // A second event is sent straight after the unknown turn. If that turn were still holding the
    // queue, the death would be left in the cache.
    auto death = EV_CreatureDie::create();
    death->creatureId = 5;
    deliver(death);
    EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << "nothing waits behind it";
    // The side is still 1 and no acting role is stored, so the notice changed nothing in the
    // battle.
    EXPECT_EQ(battle()->m_currentSide, 1);
    EXPECT_EQ(m_screen->getTurnRoleId(), 0);
}

TEST_F(BattleScreenTurnTest, ArrowTipsOnlyInTheTutorial) {
    // The state is the kind of arrow already on show, with 0 for none, and kind is the one being
    // asked for.
    struct Case {
        const char* name;
        int step;
        int state;
        int kind;
        bool shown;
    };
    // The first row is the one that shows an arrow. The rest differ from it in the step, 51 or 38,
    // or in an arrow of kind 2 that is already up.
    const Case cases[] = {
        {"a skill ready in the tutorial", 39, 0, 1, true},
        {"past the tutorial", 51, 0, 1, false},
        {"the skill-list step", 38, 0, 1, false},
        {"a kind-2 arrow already shown", 39, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tutorial::setTutorialStep(c.step, true);
        makeBattle();
        openScreen();
        logic().setArrowTipState(c.state);
        m_screen->onSetAutoArrowTips(Point(100, 300), c.kind);
        frames(1);
        EXPECT_EQ(m_screen->getArrowTip() != nullptr, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(logic().getArrowTipState(), c.kind);
        EXPECT_EQ(m_screen->getArrowTip()->getPositionX(), 100);
        // Hiding names the same kind that was shown, and must both remove the arrow and set the
        // state back to 0.
        m_screen->onHideAutoArrowTips(c.kind);
        EXPECT_FALSE(m_screen->getArrowTip());
        EXPECT_EQ(logic().getArrowTipState(), 0);
    }
}

TEST_F(BattleScreenTurnTest, TheScriptedBattlePausesAtItsTurnsUntilResumed) {
    Tutorial::setTutorialStep(1, true);
    makeBattle();
    openScreen();
    playTurn(kHeroId);
    EXPECT_EQ(Tutorial::getTutorialStep(), 1) << "the first turn counts nothing";
    // Sent without waiting for its end, because the director pauses during this turn and the
    // display can't finish until it is resumed.
    turn(kEnemyId, 1);
    EXPECT_EQ(Tutorial::getTutorialStep(), 2);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    ControlButton* resume = m_screen->getResumeButton();
    EXPECT_TRUE(resume->isVisible());
    EXPECT_TRUE(resume->isEnabled());
    // The tutorial's pages point the player at it; its handler is what a
    // press runs.
    m_screen->onResume(resume);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_FALSE(resume->isVisible());

    // The rest of the interrupted turn has to play before the next part sends more notices.
    settle();

    // Step 7 waits until eight turns have been counted.
    Tutorial::setTutorialStep(7, true);
    // The limit of 12 turns ends the loop if the pause never comes; the checks after it then fail
    // instead of the test hanging.
    while (!Director::getInstance()->isPaused() && m_screen->getTurnCount() < 12) {
        EXPECT_EQ(Tutorial::getTutorialStep(), 7);
        // Read before the notice is sent, so it holds the turns counted so far. Its parity picks
        // the side: the enemy acts on even counts and the hero on odd ones.
        int counted = m_screen->getTurnCount();
        turn(counted % 2 ? kHeroId : kEnemyId, 2);
        // The pause must come on the notice sent when eight turns have already been counted, not
        // earlier or later.
        if (Director::getInstance()->isPaused()) EXPECT_EQ(counted, 8);
        settle();
    }
    EXPECT_EQ(Tutorial::getTutorialStep(), 8);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    // Unlike the resume at step 2, which went on with the battle, this one moves from step 8
    // straight to 20 and leaves for another scene.
    m_screen->onResume(resume);
    EXPECT_EQ(Tutorial::getTutorialStep(), 20) << "the last resume ends the demo";
    frames(1);
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running && running->getChildrenCount() > 0);
    EXPECT_TRUE(dynamic_cast<CreateRoleScene*>(running->getChildren()[0]));
}

}  // namespace
