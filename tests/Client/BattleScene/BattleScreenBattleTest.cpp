/*
 * Plays battles from loading to the result view and holds three boards against each other: the
 * screen's, the server's and a replay built from the notices on the bus. start opens a battle, and
 * play runs it frame by frame while checkBoard compares the screen with the replay's history.
 * Touch battles act through move and castSmite at idle turns; automatic play just watches. The
 * counters run on over the battles of one test, so play compares differences, while the board
 * history starts again with each begin notice.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "Battle/Battle.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CommonUI/SkillDesc.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/RemoteBusRecorder.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/LocalNetWork.h"
#include "ScreenBattleEntry.h"
#include "Server/BattleSvr.h"
#include "Server/ServerLogic.h"
#include "Support/BattleScreenFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/textures/TextureCache.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

constexpr int kWhite = 0x1000000;
// Bounds the loop in play, so that a stalled battle ends in a failed assertion and not in a hang.
constexpr long kFrameLimit = 200000;

// Whole battles on the battle screen against the embedded server's
// computer opponent, started as the level screens start them and entered
// by the battle glue behind the loading screen.
class BattleScreenBattleTest : public BattleScreenFixture {
protected:
    BattleScreenBattleTest()
        : m_notices({NTF_BattleBegin::s_eventId, NTF_BBAnalysis::s_eventId, NTF_BattleEnd::s_eventId},
                    [this](GameEvent* event) { onNotice(event); }) {
        web().addAnswer(gameUrl("winBattle"), answer("winBattle.xml"));
    }
    // The seed and the reward view are global and would otherwise carry over into the next test.
    ~BattleScreenBattleTest() override {
        Random::reset();
        RewardView::reset();
    }

    // Null when there is no server or no battle subsystem. onNotice allows for that; castSmite and
    // play do not check, so they need a running battle.
    std::shared_ptr<Battle> serverBattle() const {
        auto battles =
            server() ? std::dynamic_pointer_cast<BattleSvr>(server()->findSubSystem("battle")) : nullptr;
        return battles ? battles->findBattleWithPlayer(launched.logic()->getLocalPlayerId()) : nullptr;
    }
    // What the notices make of the board, one board after each notice.
    void onNotice(GameEvent* event) {
        // Copied at each notice so that play can compare the final board without having to find
        // the server's battle after its end.
        if (std::shared_ptr<Battle> fight = serverBattle()) fight->getBoard().getBBInit(m_serverBoard);
        if (auto* begin = dynamic_cast<NTF_BattleBegin*>(event)) {
            m_replay = CBejeweledReplay(*begin->board);
            // Entry 0 is the opening board. Each analysis notice adds one, so entry n is the board
            // after the nth such notice, which is what checkBoard counts on.
            m_boards = {m_replay.getBoard()};
        } else if (auto* moves = dynamic_cast<NTF_BBAnalysis*>(event)) {
            m_replay.apply(moves->waves);
            m_boards.push_back(m_replay.getBoard());
        } else if (auto* end = dynamic_cast<NTF_BattleEnd*>(event)) {
            m_winner = end->winner;
        }
    }

    void start(int stage) {
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(kHeroData));
        hero->recover(-1);
        int boss = 0;
        GameRes::resFindLevelsData(stage)->QueryIntAttribute("bossId", &boss);
        // Cleared so that the winner of an earlier battle cannot pass for this one's.
        m_winner = 0;
        screen_battle::start(hero, stage, boss);
        for (int frame = 0; frame < 600; ++frame) {
            // Waiting for the textures in each frame keeps the 600-frame limit independent of how
            // fast they load.
            TextureCache::getInstance()->waitForAsyncLoads();
            frames(1);
            m_screen = screen_battle::runningScreen();
            // An existing screen is not enough: until touches are dispatched, the taps that follow
            // would be lost.
            if (m_screen && TouchDispatcher::getInstance()->isDispatchEvents()) return;
        }
        // A fatal failure leaves just the function it occurs in, so callers must test
        // HasFatalFailure before they go on. The same holds for checkBoard and move.
        FAIL() << "the battle screen did not open";
    }
    int myId() const { return launched.logic()->getOwnRole()->m_objectId; }
    bool ended() const {
        RewardView* view = RewardView::getRewardView();
        // The listener is compared so that a view belonging to another screen does not count as
        // the end of this battle.
        return view && view->getListener() == m_screen;
    }
    // The condition for touching the board: no record left to play, the battle still open, our
    // turn, and the hint in the state expected here. play also uses it as the moment when screen
    // and server must agree exactly.
    bool idleOwnTurn() const {
        return m_screen->getBoard()->getNventCache().empty() && !m_screen->isBattleOver() &&
               m_screen->getTurnRoleId() == myId() && m_screen->getHintState() == 2;
    }

    // Between board records the view shows the board of the notices played.
    void checkBoard(const std::string& where) {
        const auto& queue = m_screen->getBoard()->getNventCache();
        // With an analysis record at the front, the board may be halfway through its changes and
        // match no entry, so this frame is skipped.
        if (!queue.empty() && queue.front()->m_type == CNventCache::NC_ANALYSIS) return;
        size_t waiting = 0;
        for (const auto& record : queue) waiting += record->m_type == CNventCache::NC_ANALYSIS;
        // Counts the analysis notices already shown. With 6 boards and 2 records waiting, 6 - 1 -
        // 2 = 3, so the screen must show m_boards[3].
        size_t played = m_boards.size() - 1 - waiting;
        // The subtraction is unsigned: 2 boards with 2 records waiting would wrap to a huge
        // number. The assertion stops that before it is used as an index.
        ASSERT_LT(played, m_boards.size()) << where;
        ASSERT_EQ(m_screen->getBoard()->getBoard(), m_boards[played])
            << where << " after board notice " << played;
        ++m_checks;
    }

    // The hint's swap, by two taps or by a swipe, in turn; the player's own
    // notice carries no swap, so the replay takes it here.
    void move(const std::string& where) {
        std::shared_ptr<Role> role = logic().getCurrentRole();
        std::optional<CCXYZ2> best =
            m_screen->getBoard()->seekEliminateBest(0, CBejeweledBoardC::colorAdviceFor(*role));
        ASSERT_TRUE(best) << where;
        CCAnalysis swap;
        swap.type = AT_SWAP;
        swap.a = {best->x1, best->y1};
        swap.b = {best->x2, best->y2};
        // Must come before the touches. The server's answer arrives during them, as the assertion
        // on m_boards below shows, and its waves have to be applied to a board that is already
        // swapped.
        m_replay.applyStep(swap);
        size_t before = m_boards.size();
        // Even counts tap both cells and odd ones swipe. The count is not reset between battles,
        // so the alternation carries on into the next one.
        if (m_moves % 2 == 0) {
            tapAt(cellPoint(best->x1, best->y1));
            tapAt(cellPoint(best->x2, best->y2));
        } else {
            Point from = cellPoint(best->x1, best->y1);
            Point to = cellPoint(best->x2, best->y2);
            TouchDispatcher::getInstance()->touchBegan(0, from);
            // The finger first moves a quarter of the way, so cells 80 apart give a step of 20,
            // and is then lifted over the neighbouring cell.
            TouchDispatcher::getInstance()->touchMoved(
                0, from + Point((to.x - from.x) / 4, (to.y - from.y) / 4));
            TouchDispatcher::getInstance()->touchEnded(0, to);
        }
        ASSERT_GT(m_boards.size(), before) << where << ": the server answered the touched swap";
        ++m_moves;
    }

    // Skill 102 of the hero on an enemy creature, through its button, the
    // popup's confirm and a tap on the creature.
    bool castSmite(const std::string& where) {
        std::shared_ptr<Role> hero = logic().getCurrentRole();
        CreatureCard* foe = nullptr;
        for (int slot = 0; slot < BattleScene::kSlots && !foe; ++slot) {
            CreatureCard* card = m_screen->getCreatureCard(1, slot);
            if (card->getCreature() && !card->getCreature()->isDie()) foe = card;
        }
        // With no living enemy creature there is nothing to aim at. play then makes a normal move
        // and tries the cast again at a later idle turn.
        if (!foe) return false;
        std::shared_ptr<Role> serverHero = serverBattle()->findRole(myId());
        // The mana is set on the server's hero and reaches the client by the broadcast, so both
        // sides agree that the skill can be paid for. The check after the next frame confirms that
        // it arrived.
        serverHero->m_mana[kWhite] = 4;
        serverHero->broadcastMana();
        frames(1);
        EXPECT_EQ(hero->m_mana[kWhite], 4) << where;
        SkillButton* smite = nullptr;
        for (int i = 0; i < BattleScene::kSkillButtons; ++i) {
            SkillButton* button = m_screen->getSkillButton(0, i);
            if (button->getSkill() && button->getSkill()->m_id == 102) smite = button;
        }
        EXPECT_TRUE(smite && smite->isReady()) << where;
        if (!smite) return false;
        // The recorder still holds the requests of earlier turns, so the checks below look for one
        // more than before.
        const size_t uses = m_requests.count(REQ_UseSkill::s_eventId);
        const size_t targets = m_requests.count(REQ_SelectTargetOk::s_eventId);
        tap(smite);
        SkillDesc* popup = m_screen->getSkillDesc();
        EXPECT_TRUE(popup && popup->getOkButton()->isEnabled()) << where;
        if (!popup) return false;
        tap(popup->getOkButton());
        frames(1);
        EXPECT_EQ(m_requests.count(REQ_UseSkill::s_eventId), uses + 1) << where;
        EXPECT_TRUE(m_screen->getSelectControl().isSelecting()) << where << ": the server asked for a target";
        // Read before the tap, because the spell may take the creature off its card.
        const int target = foe->getCreature()->m_objectId;
        tap(foe);
        frames(1);
        std::vector<ServerRequests::Seen> chosen = m_requests.of(REQ_SelectTargetOk::s_eventId);
        EXPECT_EQ(chosen.size(), targets + 1) << where;
        if (!chosen.empty()) EXPECT_EQ(chosen.back().a, target) << where;
        return true;
    }

    // Plays to the result view; by touch, or on automatic play.
    void play(const std::string& where, bool byTouch, bool cast) {
        LogCapture log;
        // Starts as done when no cast is wanted, which skips castSmite and satisfies the check
        // after the loop.
        bool cast102 = !cast;
        if (!byTouch) tap(m_screen->getHostingButton());
        long frame = 0;
        for (; frame < kFrameLimit && !ended(); ++frame) {
            // Sampled before each frame, so the last value from the battle remains once the client
            // no longer has one. The star rating below is worked out from it.
            if (std::shared_ptr<Battle> fight = logic().getBattle()) {
                if (std::shared_ptr<Role> hero = fight->findRole(myId()))
                    m_heroShare =
                        hero->getMaxHp() > 0 ? static_cast<float>(hero->m_hp) / hero->getMaxHp() : 0;
            }
            frames(1);
            checkBoard(where);
            if (testing::Test::HasFatalFailure()) return;
            // Automatic play goes no further than this: it compares boards and leaves the moves to
            // the game.
            if (!byTouch || !idleOwnTurn()) continue;
            CBBInit board;
            serverBattle()->getBoard().getBBInit(board);
            ASSERT_EQ(m_screen->getBoard()->getBoard(), board) << where << ": at an idle turn of ours";
            if (!cast102) {
                cast102 = castSmite(where);
                // The cast takes this turn of the loop. The board may no longer be idle, so a move
                // waits until idleness has been tested again.
                if (cast102) continue;
            }
            move(where);
            if (testing::Test::HasFatalFailure()) return;
        }
        ASSERT_TRUE(ended()) << where << ": no result view after " << frame << " frames";
        EXPECT_TRUE(cast102) << where << ": skill 102 was cast";
        EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << where;
        EXPECT_EQ(m_screen->getBoard()->getBoard(), m_serverBoard)
            << where << ": the view ends as the server's";
        // Matching boards alone would not reveal a screen that had to be rebuilt on the way, so
        // the log is searched as well.
        EXPECT_FALSE(log.contains("rebuilt from the notices")) << where;
        EXPECT_FALSE(log.contains("held by no cell")) << where;
        bool won = m_winner == myId();
        EXPECT_EQ(RewardView::getRewardView()->isFailedView(), !won) << where;
        // The list of sent requests covers the whole test. The reports counted up to the previous
        // battle are taken off, which leaves 1 for a win and 0 for a loss.
        EXPECT_EQ(winReports() - m_reports, won ? 1u : 0u) << where << ": one winBattle for a win";
        if (won) {
            // Both bounds are exclusive: 149 of 600 hit points give one star, 150 (0.25) give two
            // and 300 (0.5) give three.
            const int stars = m_heroShare < 0.25f ? 1 : (m_heroShare < 0.5f ? 2 : 3);
            EXPECT_NE(lastWinReport().find("evaluation=" + std::to_string(stars)), std::string::npos)
                << where << ": by the hero's hit points, " << lastWinReport();
            EXPECT_EQ(RewardView::getRewardView()->getRewards().size(), 3u)
                << where << ": the answer's rewards";
            ++m_won;
        }
        m_reports = winReports();
        EXPECT_EQ(enteredBattles(), m_battles + 1) << where << ": one entry";
        ++m_battles;
    }

    std::string lastWinReport() const {
        std::string body;
        for (const auto& sent : launched.web().sent()) {
            if (sent.url == gameUrl("winBattle")) body = sent.body;
        }
        return body;
    }
    int enteredBattles() const { return static_cast<int>(m_requests.count(REQ_EnterBattleOk::s_eventId)); }
    size_t winReports() const {
        size_t count = 0;
        for (const auto& sent : launched.web().sent()) count += sent.url == gameUrl("winBattle");
        return count;
    }

    RemoteBusRecorder m_notices;
    CBejeweledReplay m_replay;
    std::vector<CBBInit> m_boards;
    CBBInit m_serverBoard;
    int m_winner = 0;
    // The player's hero's share of its hit points when the battle ended.
    float m_heroShare = 0;
    int m_moves = 0;
    int m_checks = 0;
    int m_battles = 0;
    int m_won = 0;
    // Number of win reports already sent when the current battle began; play moves it forward at
    // its end.
    size_t m_reports = 0;
};

TEST_F(BattleScreenBattleTest, BattlesPlayedByTouchAgainstTheComputer) {
    struct Case {
        int stage;
        bool cast;
    };
    for (const Case& c : {Case{10101, true}, Case{10104, false}}) {
        std::string where = "stage " + std::to_string(c.stage);
        SCOPED_TRACE(where);
        // Seeded before start, so the set-up of the battle repeats along with its play.
        Random::seed(3);
        start(c.stage);
        if (testing::Test::HasFatalFailure()) return;
        play(where, true, c.cast);
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_GT(m_moves, 2);
        // Leaves the result view and gives the scene change two frames, so that the next start
        // waits for a new screen.
        RewardView::getRewardView()->ExitScene();
        frames(2);
    }
}

TEST_F(BattleScreenBattleTest, BattlesOnAutomaticPlayMatchTheNotices) {
    for (long seed = 1; seed <= 6; ++seed) {
        std::string where = "seed " + std::to_string(seed);
        SCOPED_TRACE(where);
        Random::seed(seed);
        // m_checks runs on over the seeds, so the comparisons of this battle are the difference.
        // m_boards starts anew and is read directly.
        int checks = m_checks;
        start(10101);
        if (testing::Test::HasFatalFailure()) return;
        play(where, false, false);
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_GT(m_checks - checks, 100) << "the board was compared throughout";
        EXPECT_GT(m_boards.size(), 10u);
        RewardView::getRewardView()->ExitScene();
        frames(2);
    }
    // No single seed has to win, but one of the six must, or the checks on stars and rewards in
    // play would never have run.
    EXPECT_GT(m_won, 0) << "the results of wins were seen too";
}

}  // namespace
