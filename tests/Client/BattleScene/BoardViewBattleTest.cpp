#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "../../../tools/battle-runner/BattleClient.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "Model/GameRes.h"
#include "Server/BattleSvr.h"
#include "Support/BoardViewFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

// Whole battles against campaign stages through the in-process transport,
// played on the board view: every notice the screen would queue becomes a
// record, fed to the view whenever its queue is empty (the stand-in screen
// releases the records that wait for it at once); the local swaps of the
// view reach the server as its moves.
class BoardViewBattleTest : public BoardViewFixture {
protected:
    BoardViewBattleTest() : BoardViewFixture(VELMORA_RESOURCES) {
        m_host.releaseAtOnce = true;
        m_session.client->setObserver([this](const EventPtr& event) { onEvent(event); });
        m_link.forward = [this](const EventPtr& event) { onRequest(event); };
    }
    ~BoardViewBattleTest() override { engine::Random::reset(); }

    struct Fed {
        std::shared_ptr<CNventCache> record;
    };

    std::shared_ptr<Role> hero() const {
        auto role = std::make_shared<Role>();
        role->import(GameRes::resFindRoleData(2));
        role->recover(-1);
        return role;
    }

    static int bossOf(int stage) {
        int boss = 0;
        GameRes::resFindLevelsData(stage)->QueryIntAttribute("bossId", &boss);
        return boss;
    }

    std::shared_ptr<Battle> serverBattle() const {
        auto battles =
            std::dynamic_pointer_cast<BattleSvr>(m_session.client->server()->findSubSystem("battle"));
        return battles ? battles->findBattleWithPlayer(m_session.client->getLocalPlayerId()) : nullptr;
    }

    template <class T>
    static std::shared_ptr<T> as(const EventPtr& event) {
        return std::dynamic_pointer_cast<T>(event);
    }

    // What the battle screen queues, by event.
    void onEvent(const EventPtr& event) {
        if (auto battle = serverBattle()) battle->getBoard().getBBInit(m_serverBoard);
        std::shared_ptr<CNventCache> r;
        auto make = [&r](int kind) { return r = std::make_shared<CNventCache>(kind); };
        switch (event->getEventId()) {
            case NTF_BattleBegin::s_eventId:
                make(CNventCache::NC_INIT)->m_board = as<NTF_BattleBegin>(event)->board;
                break;
            case NTF_BBAnalysis::s_eventId:
                make(CNventCache::NC_ANALYSIS)->m_waves = as<NTF_BBAnalysis>(event)->waves;
                break;
            case NTF_ChangeTurn::s_eventId: {
                auto turn = as<NTF_ChangeTurn>(event);
                make(CNventCache::NC_CHANGETURN)->m_turn =
                    std::make_shared<ProssChangeTurn>(ProssChangeTurn{turn->roleId, turn->round});
                break;
            }
            case NTF_UseSkill::s_eventId:
                make(CNventCache::NC_USESKILL)->m_useSkill = as<NTF_UseSkill>(event);
                break;
            case EV_Attack::s_eventId:
                make(CNventCache::NC_ATTACK)->m_attack = as<EV_Attack>(event);
                break;
            case NTF_Sommon::s_eventId:
                make(CNventCache::NC_SOMMON)->m_sommon = as<NTF_Sommon>(event);
                break;
            case EV_CreatureDie::s_eventId:
                make(CNventCache::NC_CREATUREDIE)->m_creatureDie = as<EV_CreatureDie>(event);
                break;
            case EV_PropertyChange::s_eventId:
                make(CNventCache::NC_PROPERTYCHANGE)->m_propertyChange = as<EV_PropertyChange>(event);
                break;
            case NTF_AddEffect::s_eventId:
                make(CNventCache::NC_ADDEFFECT)->m_addEffect = as<NTF_AddEffect>(event);
                break;
            case NTF_TrigerEffect::s_eventId:
                make(CNventCache::NC_TRIGEREFFECT)->m_trigerEffect = as<NTF_TrigerEffect>(event);
                break;
            case NTF_TrigerAwake::s_eventId:
                make(CNventCache::NC_TRIGERAWAKE)->m_trigerAwake = as<NTF_TrigerAwake>(event);
                break;
            case NTF_RemoveEffect::s_eventId:
                make(CNventCache::NC_REMOVEEFFECT)->m_removeEffect = as<NTF_RemoveEffect>(event);
                break;
            case NTF_BattleEnd::s_eventId:
                make(CNventCache::NC_BATTLEEND)->m_winner = as<NTF_BattleEnd>(event)->winner;
                break;
            default:
                break;
        }
        if (r) m_pending.push_back(r);
    }

    // The view's moves go to the server; a swap the server answers (it
    // answers only swaps that make a line) is part of the notices' board.
    void onRequest(const EventPtr& event) {
        long before = m_session.client->count(NTF_BBAnalysis::s_eventId);
        auto swap = as<REQ_BBAnalysis>(event);
        CCAnalysis step;
        if (swap) {
            step.type = AT_SWAP;
            step.a = swap->a;
            step.b = swap->b;
        }
        m_session.client->send(event);
        if (swap && m_session.client->count(NTF_BBAnalysis::s_eventId) > before) m_expected.applyStep(step);
        ++m_moves;
    }

    // Feeds the view while its queue is empty; after each board record it
    // has played, the view must show exactly what the notices made of it.
    void feed(const std::string& where) {
        while (m_view->getNventCache().empty()) {
            if (m_lastWasBoard) {
                m_lastWasBoard = false;
                ++m_boardRecords;
                ASSERT_EQ(m_view->getBoard(), m_expected.getBoard()) << where << " record " << m_fed;
                ASSERT_EQ(m_view->getReplay(), m_expected.getBoard()) << where << " record " << m_fed;
            }
            if (m_pending.empty()) return;
            std::shared_ptr<CNventCache> next = m_pending.front();
            m_pending.pop_front();
            ++m_fed;
            if (next->m_type == CNventCache::NC_INIT) m_expected = CBejeweledReplay(*next->m_board);
            if (next->m_type == CNventCache::NC_ANALYSIS) {
                m_expected.apply(next->m_waves);
                m_lastWasBoard = true;
            }
            m_view->pushNventCache(next);
            // The screen becomes active once the board is up.
            if (next->m_type == CNventCache::NC_INIT) m_view->popNventCache(CNventCache::NC_INIT, 0, nullptr);
        }
    }

    bool myTurn() const {
        return m_host.turnRoleId != 0 && m_host.turnRoleId == m_session.client->myRoleId();
    }

    // The hint's swap, by two taps or by a swipe, in turn.
    void move() {
        auto best = m_view->seekEliminateBest(0, {});
        ASSERT_TRUE(best);
        if (m_moves % 2 == 0) {
            tap(best->x1, best->y1);
            tap(best->x2, best->y2);
        } else {
            Point from = windowPoint(best->x1, best->y1);
            Point to = windowPoint(best->x2, best->y2);
            Point step((to.x - from.x) / 4, (to.y - from.y) / 4);
            touchDown(from);
            touchMove(from + step);
            touchUp();
        }
    }

    // Plays until the end of the battle has been shown; by taps when asked.
    void playBattle(const std::string& where, bool byTouch) {
        LogCapture log;
        for (int frame = 0; frame < 200000; ++frame) {
            feed(where);
            if (testing::Test::HasFatalFailure()) return;
            bool idle = m_pending.empty() && m_view->getNventCache().empty();
            if (idle && m_session.client->ended()) break;
            m_link.ownSideActing = myTurn();
            m_link.currentRoleId = m_session.client->myRoleId();
            if (idle && byTouch && myTurn()) {
                int moves = m_moves;
                move();
                ASSERT_EQ(m_moves, moves + 1) << where << ": the touches made a move";
            }
            m_session.client->tick(frame);
            m_session.client->pump();
            frames(1);
        }
        ASSERT_TRUE(m_session.client->ended()) << where;
        EXPECT_EQ(m_view->getBoard(), m_serverBoard) << where << ": the view ends as the server's board";
        EXPECT_FALSE(log.contains("rebuilt from the notices")) << where;
        EXPECT_FALSE(log.contains("held by no cell")) << where;
        EXPECT_EQ(m_host.calls.back(), "runBattleEndWithDelay " + std::to_string(m_session.client->winner()))
            << where;
    }

    BattleSession m_session;
    std::deque<std::shared_ptr<CNventCache>> m_pending;
    CBejeweledReplay m_expected;
    CBBInit m_serverBoard;
    bool m_lastWasBoard = false;
    int m_fed = 0;
    int m_boardRecords = 0;
    int m_moves = 0;
};

TEST_F(BoardViewBattleTest, SeededBattlesPlayOnTheViewAsTheServerResolvedThem) {
    for (int stage : {10101, 20101}) {
        for (long seed = 1; seed <= 6; ++seed) {
            std::string where = "stage " + std::to_string(stage) + " seed " + std::to_string(seed);
            engine::Random::seed(seed);
            int before = m_boardRecords;
            m_session.client->startBattle(hero(), bossOf(stage), 0, 1, stage);
            playBattle(where, false);
            if (testing::Test::HasFatalFailure()) return;
            EXPECT_GT(m_boardRecords - before, 10) << where;
        }
    }
}

TEST_F(BoardViewBattleTest, ABattleMovedByTapsAndSwipes) {
    m_session.client->setAutoPlay(false);
    engine::Random::seed(3);
    m_session.client->startBattle(hero(), bossOf(10101), 0, 1, 10101);
    playBattle("taps and swipes", true);
    EXPECT_GT(m_moves, 4);
    EXPECT_EQ(m_moves, static_cast<int>(m_link.sentOf<REQ_BBAnalysis>().size()));
}

}  // namespace
