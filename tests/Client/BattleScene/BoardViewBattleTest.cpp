#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "Battle/Battle.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/LaunchedApp.h"
#include "Client/RemoteBusRecorder.h"
#include "NetWork/LocalNetWork.h"
#include "Server/BattleSvr.h"
#include "Support/BoardViewStage.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

using Record = std::shared_ptr<CNventCache>;

template <class T>
std::shared_ptr<T> copyOf(GameEvent* event) {
    return std::make_shared<T>(*static_cast<T*>(event));
}

// What the battle screen queues, from the events of the remote bus.
Record recordOf(GameEvent* event) {
    Record r;
    auto make = [&r](int kind) { return (r = std::make_shared<CNventCache>(kind)).get(); };
    switch (event->getEventId()) {
        case NTF_BattleBegin::s_eventId:
            make(CNventCache::NC_INIT)->m_board = copyOf<NTF_BattleBegin>(event)->board;
            break;
        case NTF_BBAnalysis::s_eventId:
            make(CNventCache::NC_ANALYSIS)->m_waves = copyOf<NTF_BBAnalysis>(event)->waves;
            break;
        case NTF_ChangeTurn::s_eventId: {
            auto turn = copyOf<NTF_ChangeTurn>(event);
            make(CNventCache::NC_CHANGETURN)->m_turn =
                std::make_shared<ProssChangeTurn>(ProssChangeTurn{turn->roleId, turn->round});
            break;
        }
        case NTF_UseSkill::s_eventId:
            make(CNventCache::NC_USESKILL)->m_useSkill = copyOf<NTF_UseSkill>(event);
            break;
        case EV_Attack::s_eventId:
            make(CNventCache::NC_ATTACK)->m_attack = copyOf<EV_Attack>(event);
            break;
        case NTF_Sommon::s_eventId:
            make(CNventCache::NC_SOMMON)->m_sommon = copyOf<NTF_Sommon>(event);
            break;
        case EV_CreatureDie::s_eventId:
            make(CNventCache::NC_CREATUREDIE)->m_creatureDie = copyOf<EV_CreatureDie>(event);
            break;
        case EV_PropertyChange::s_eventId:
            make(CNventCache::NC_PROPERTYCHANGE)->m_propertyChange = copyOf<EV_PropertyChange>(event);
            break;
        case NTF_AddEffect::s_eventId:
            make(CNventCache::NC_ADDEFFECT)->m_addEffect = copyOf<NTF_AddEffect>(event);
            break;
        case NTF_TrigerEffect::s_eventId:
            make(CNventCache::NC_TRIGEREFFECT)->m_trigerEffect = copyOf<NTF_TrigerEffect>(event);
            break;
        case NTF_TrigerAwake::s_eventId:
            make(CNventCache::NC_TRIGERAWAKE)->m_trigerAwake = copyOf<NTF_TrigerAwake>(event);
            break;
        case NTF_RemoveEffect::s_eventId:
            make(CNventCache::NC_REMOVEEFFECT)->m_removeEffect = copyOf<NTF_RemoveEffect>(event);
            break;
        case EV_FriendBackup::s_eventId:
            make(CNventCache::NC_FRIENDBACKUP)->m_friendBackup = copyOf<EV_FriendBackup>(event);
            break;
        case NTF_BattleEnd::s_eventId:
            make(CNventCache::NC_BATTLEEND)->m_winner = static_cast<NTF_BattleEnd*>(event)->winner;
            break;
        default:
            break;
    }
    return r;
}

// Whole battles against campaign stages in the launched application, played
// on the board view: the application's in-process transport and client
// logic carry the battle, every notice the screen would queue becomes a
// record, fed to the view whenever its queue is empty (the stand-in screen
// releases the records that wait for it at once), and the view's local
// swaps go to the server through the application as the player's moves.
// The battle is entered through the client logic's loading screen, after
// which the stage stands where the battle screen would.
class BoardViewBattleTest : public ::testing::Test {
protected:
    BoardViewBattleTest()
        : m_events({NTF_BattleBegin::s_eventId, NTF_BBAnalysis::s_eventId, NTF_ChangeTurn::s_eventId,
                    NTF_UseSkill::s_eventId, EV_Attack::s_eventId, NTF_Sommon::s_eventId,
                    EV_CreatureDie::s_eventId, EV_PropertyChange::s_eventId, NTF_AddEffect::s_eventId,
                    NTF_TrigerEffect::s_eventId, NTF_TrigerAwake::s_eventId, NTF_RemoveEffect::s_eventId,
                    EV_FriendBackup::s_eventId, NTF_BattleEnd::s_eventId, RSP_RoleReady::s_eventId},
                   [this](GameEvent* event) { onEvent(event); }) {
        m_stage.m_host.releaseAtOnce = true;
        BoardViewStage::frames(1);
    }
    ~BoardViewBattleTest() override { engine::Random::reset(); }

    std::shared_ptr<ClientLogic> logic() const { return m_app.logic(); }

    std::shared_ptr<Battle> serverBattle() const {
        auto network = std::dynamic_pointer_cast<LocalNetWork>(m_app.app()->getNetWork());
        auto battles =
            network ? std::dynamic_pointer_cast<BattleSvr>(network->getServerLogic()->findSubSystem("battle"))
                    : nullptr;
        return battles ? battles->findBattleWithPlayer(logic()->getLocalPlayerId()) : nullptr;
    }

    void onEvent(GameEvent* event) {
        if (auto battle = serverBattle()) battle->getBoard().getBBInit(m_serverBoard);
        if (event->getEventId() == NTF_BattleBegin::s_eventId) m_begun = true;
        if (event->getEventId() == NTF_BattleEnd::s_eventId) m_ended = true;
        if (event->getEventId() == NTF_BBAnalysis::s_eventId) ++m_notices;
        if (Record record = recordOf(event)) m_pending.push_back(record);
    }

    // As the battle glue does: the role, a battle against the stage's boss,
    // the start; entry is confirmed once the battle has begun.
    void startBattle(int stage) {
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(2));
        hero->recover(-1);
        logic()->setOwnRole(hero);
        int boss = 0;
        GameRes::resFindLevelsData(stage)->QueryIntAttribute("bossId", &boss);
        auto select = REQ_SelectRole::create();
        select->role = hero;
        logic()->sentToServer(select);
        auto create = REQ_CreateBattle::create();
        create->npcRoleId = boss;
        create->npcLevel = 1;
        logic()->sentToServer(create);
        auto start = REQ_StartBattle::create();
        start->stageId = stage;
        m_begun = m_ended = false;
        logic()->sentToServer(start);
    }

    int myRoleId() const { return logic()->getOwnRole() ? logic()->getOwnRole()->m_objectId : 0; }
    bool myTurn() const { return m_stage.m_host.turnRoleId != 0 && m_stage.m_host.turnRoleId == myRoleId(); }

    // Feeds the view while its queue is empty; after each board record it
    // has played, the view must show exactly what the notices made of it.
    void feed(const std::string& where) {
        CBejeweledBoardC& view = *m_stage.m_view;
        while (view.getNventCache().empty()) {
            if (m_lastWasBoard) {
                m_lastWasBoard = false;
                ++m_boardRecords;
                ASSERT_EQ(view.getBoard(), m_expected.getBoard())
                    << where << " board record " << m_boardRecords;
                ASSERT_EQ(view.getReplay(), m_expected.getBoard())
                    << where << " board record " << m_boardRecords;
            }
            if (m_pending.empty()) return;
            Record next = m_pending.front();
            m_pending.pop_front();
            if (next->m_type == CNventCache::NC_INIT) m_expected = CBejeweledReplay(*next->m_board);
            if (next->m_type == CNventCache::NC_ANALYSIS) {
                m_expected.apply(next->m_waves);
                m_lastWasBoard = true;
            }
            view.pushNventCache(next);
            // The screen becomes active once the board is up.
            if (next->m_type == CNventCache::NC_INIT) view.popNventCache(CNventCache::NC_INIT, 0, nullptr);
        }
    }

    // The hint's swap, by two taps or by a swipe, in turn. The server
    // answers a swap that makes a line, which the notices' board then holds.
    void move(const std::string& where) {
        auto best = m_stage.m_view->seekEliminateBest(0, {});
        ASSERT_TRUE(best) << where;
        long notices = m_notices;
        if (m_moves % 2 == 0) {
            m_stage.tap(best->x1, best->y1);
            m_stage.tap(best->x2, best->y2);
        } else {
            Point from = BoardViewStage::windowPoint(best->x1, best->y1);
            Point to = BoardViewStage::windowPoint(best->x2, best->y2);
            m_stage.touchDown(from);
            m_stage.touchMove(from + Point((to.x - from.x) / 4, (to.y - from.y) / 4));
            m_stage.touchUp();
        }
        ASSERT_GT(m_notices, notices) << where << ": the server answered the touched swap";
        CCAnalysis swap;
        swap.type = AT_SWAP;
        swap.a = {best->x1, best->y1};
        swap.b = {best->x2, best->y2};
        m_expected.applyStep(swap);
        ++m_moves;
    }

    // The battle glue shows the loading screen and then the stand-in battle
    // screen, which confirms the entry; the stage takes the screen's place.
    void enterThroughTheLoadingScreen(const std::string& where) {
        for (int frame = 0; frame < 600; ++frame) {
            Scene* running = Director::getInstance()->getRunningScene();
            if (running && running->getChildrenCount() > 0 &&
                dynamic_cast<BattleScene*>(running->getChildren().front())) {
                Director::getInstance()->replaceScene(m_stageScene.get());
                BoardViewStage::frames(1);
                return;
            }
            TextureCache::getInstance()->waitForAsyncLoads();
            BoardViewStage::frames(1);
        }
        FAIL() << where << ": the battle screen never opened";
    }

    // Plays until the end of the battle has been shown; by touches when asked.
    void playBattle(const std::string& where, bool byTouch) {
        LogCapture log;
        bool entered = false;
        for (int frame = 0; frame < 200000; ++frame) {
            if (m_begun && !entered) {
                entered = true;
                enterThroughTheLoadingScreen(where);
                if (testing::Test::HasFatalFailure()) return;
                if (!byTouch) {
                    auto handOver = REQ_BackControl::create();
                    handOver->roleId = myRoleId();
                    logic()->sentToServer(handOver);
                }
            }
            feed(where);
            if (testing::Test::HasFatalFailure()) return;
            bool idle = m_pending.empty() && m_stage.m_view->getNventCache().empty();
            if (idle && m_ended) break;
            if (idle && byTouch && myTurn()) move(where);
            if (testing::Test::HasFatalFailure()) return;
            BoardViewStage::frames(1);
        }
        ASSERT_TRUE(m_ended) << where;
        EXPECT_EQ(m_stage.m_view->getBoard(), m_serverBoard)
            << where << ": the view ends as the server's board";
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                CBejeweledC* gem = m_stage.m_view->getBejeweled(x, y);
                EXPECT_TRUE(gem && gem->getSprite()) << where << ": the picture of " << x << "," << y;
            }
        }
        EXPECT_FALSE(log.contains("rebuilt from the notices")) << where;
        EXPECT_FALSE(log.contains("held by no cell")) << where;
        EXPECT_EQ(m_stage.m_host.calls.back().rfind("runBattleEndWithDelay", 0), 0u) << where;
    }

    LaunchedApp m_app;
    BoardViewStage m_stage;
    RefPtr<Scene> m_stageScene{m_stage.m_scene};
    RemoteBusRecorder m_events;
    std::deque<Record> m_pending;
    CBejeweledReplay m_expected;
    CBBInit m_serverBoard;
    bool m_begun = false;
    bool m_ended = false;
    bool m_lastWasBoard = false;
    long m_notices = 0;
    int m_boardRecords = 0;
    int m_moves = 0;
};

TEST_F(BoardViewBattleTest, SeededBattlesPlayOnTheViewAsTheServerResolvedThem) {
    for (int stage : {10101, 20101}) {
        for (long seed = 1; seed <= 6; ++seed) {
            std::string where = "stage " + std::to_string(stage) + " seed " + std::to_string(seed);
            engine::Random::seed(seed);
            int before = m_boardRecords;
            startBattle(stage);
            playBattle(where, false);
            if (testing::Test::HasFatalFailure()) return;
            EXPECT_GT(m_boardRecords - before, 10) << where;
        }
    }
}

TEST_F(BoardViewBattleTest, ABattleMovedByTapsAndSwipes) {
    engine::Random::seed(3);
    startBattle(10101);
    playBattle("taps and swipes", true);
    EXPECT_GT(m_moves, 4);
}

}  // namespace
