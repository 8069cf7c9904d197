// The battle screen in the launched application: a frame in the middle of a
// battle (every widget bound, a board wave playing, two creature attacks
// and hero damage numbers in flight; target under 1 ms), the same frame
// drawn in software for comparison, and whole battles on the screen on
// automatic play against the embedded server, in battles a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Battle.h"
#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/LevelSelect/RewardView.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "ScreenBattleEntry.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

// A fixed step: each frame moves the game on by the same amount however long it took to compute,
// so the work per frame does not depend on the machine's speed.
constexpr float kFrame = 1.0f / 60;
constexpr const char* kGameHost = "bench.local";
constexpr const char* kWinBattle =
    "<getStepRewardResult><m_ev><EventType>1</EventType><Rewards><Reward><RewardType>2</RewardType>"
    "<RewardValue>1</RewardValue></Reward></Rewards></m_ev></getStepRewardResult>";

// The application launched as the Java side starts it, once for the program,
// with a player past the tutorial and the winBattle answer scripted.
ClientLogic& launched() {
    static engine::LogCapture quiet;
    static runner::ScratchFolder scratch;
    // Launches on the first call only; the three benchmarks share one application, so each has to
    // leave it without its own battle screen.
    static std::shared_ptr<ClientLogic> logic = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        auto web = std::make_shared<engine::ScriptedHttpBackend>();
        // The answer is scripted before the backend is handed over and the application starts.
        web->addAnswer(std::string("http://") + kGameHost + "/velmora.asmx/winBattle", kWinBattle);
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kGameHost;
        Tutorial::setTutorialStep(91, true);
        DC()->setUserId("bench");
        return DC();
    }();
    return *logic;
}

void step() {
    engine::Director::getInstance()->mainLoop(kFrame);
}

// Builds a new Role on each call, so two calls with the same number give separate objects that can
// be changed independently.
std::shared_ptr<Role> roleOf(int data) {
    auto role = std::make_shared<Role>();
    role->import(GameRes::resFindRoleData(data));
    role->recover(-1);
    return role;
}

// A battle the client holds, on its screen, with four creatures a side.
struct MidBattle {
    // Sets up the client's side by hand, with no battle running on the embedded server: first the
    // roles and the battle, then the screen with its board, then the creatures. The screen is
    // loaded after setBattle and setOwnRole, so that it finds both in the client logic.
    MidBattle() {
        ClientLogic& logic = launched();
        auto fight = std::make_shared<Battle>(1, logic.getLocalPlayerId());
        auto boss = roleOf(1101);
        boss->m_summonLevel = 1;
        auto hero = roleOf(2);
        hero->m_pid = logic.getLocalPlayerId();
        fight->addRole(2, boss, false);
        fight->addRole(1, hero, false);
        // The player's own role is a second object beside the hero in the battle. It takes the
        // hero's object id and side, so that both stand for the same fighter, and a plain pointer
        // to the battle, which the client logic is given just below.
        auto own = roleOf(2);
        own->m_objectId = hero->m_objectId;
        own->m_side = 1;
        own->m_battle = fight.get();
        logic.setOwnRole(own);
        logic.setBattle(fight);

        // Seeded before the board is filled, so that every run begins from the same random
        // sequence.
        engine::Random::seed(7);
        server.randInit();
        screen = BattleScene::Load();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen.get());
        auto board = std::make_shared<CBBInit>();
        // The screen's board is filled from the server board's state. The two must match, because
        // later moves are worked out on the server board and only played back on the screen.
        server.getBBInit(*board);
        screen->OnEventS2CInit(board);
        engine::Director::getInstance()->replaceScene(scene);
        // The scene change takes effect with a frame, so the screen is up before the first
        // creature notice reaches it.
        step();
        for (int slot = 0; slot < BattleScene::kSlots; ++slot) {
            // The hero's creatures get ids from 10 and the boss's from 20, each plus the slot.
            // startMove counts on this numbering when it fills in attacker and target.
            summon(hero->m_objectId, slot, 10 + slot);
            summon(boss->m_objectId, slot, 20 + slot);
        }
        while (!screen->getBoard()->getNventCache().empty()) step();
    }

    void summon(int roleId, int slot, int objectId) {
        auto unit = std::make_shared<Creature>();
        unit->m_objectId = objectId;
        unit->m_pic = "monster/lang";
        unit->m_hp = 100;
        unit->m_maxHpAdd = 100;
        auto notice = NTF_Sommon::create();
        notice->roleId = roleId;
        notice->slot = slot;
        notice->creature = unit;
        // Goes in where server notices arrive, so the screen reacts as it would in a real battle.
        GameApp::App()->receiveServerEvent(notice.get());
    }

    // The next move of the server's board as a notice, two creature attacks
    // and two hits on each hero.
    void startMove() {
        auto best = server.seekEliminateBest(0, nullptr);
        CCWaves waves;
        // Two cases lead to the reshuffle: no move is left on the board, or the swap is refused.
        // best is tested first and read only when it is set. A swap that succeeds changes the
        // server board and fills waves with what the screen has to play.
        if (!best || !server.replaceBejeweled(waves, {best->x1, best->y1}, {best->x2, best->y2})) {
            server.randInit();
            auto board = std::make_shared<CBBInit>();
            server.getBBInit(*board);
            auto reshuffle = std::make_shared<CNventCache>(CNventCache::NC_INIT);
            reshuffle->m_board = board;
            // The new board goes through the same queue as the moves and is then popped to start
            // it. This call adds no attacks; they come again with the next move.
            screen->getBoard()->pushNventCache(reshuffle);
            screen->getBoard()->popNventCache(CNventCache::NC_INIT, 0, nullptr);
            return;
        }
        auto moves = NTF_BBAnalysis::create();
        moves->waves = waves;
        GameApp::App()->receiveServerEvent(moves.get());
        std::shared_ptr<Battle> fight = DC()->getBattle();
        for (int pair = 0; pair < 2; ++pair) {
            // Side 1 holds the boss's cards and side 0 the hero's, in line with the ids below:
            // pair 0 sends 20 against 10, pair 1 sends 21 against 11.
            CreatureCard* attacker = screen->getCreatureCard(1, pair);
            CreatureCard* target = screen->getCreatureCard(0, pair);
            auto hit = EV_Attack::create();
            hit->attackerId = 20 + pair;
            hit->targetId = 10 + pair;
            hit->damage = 5;
            // 100 HP less the damage of 5. The same figure is sent on every move instead of being
            // counted down, so the creatures last however long the benchmark runs.
            hit->targetHp = 95;
            attacker->attack(target, *hit);
        }
        for (int hit = 0; hit < 2; ++hit) {
            screen->roleBeAttack(fight->findRole(1), 12, 0, "");
            screen->roleBeAttack(fight->findRole(2), 7, 0, "");
        }
    }

    CBejeweledBoardS server;
    engine::RefPtr<BattleScene> screen;
};

void BM_MidBattleScreenFrame(benchmark::State& state) {
    MidBattle battle;
    for (auto _ : state) {
        // An empty queue means the last move has been played out. The next one is prepared off the
        // clock, so the timed part is just the frame.
        if (battle.screen->getBoard()->getNventCache().empty()) {
            state.PauseTiming();
            battle.startMove();
            state.ResumeTiming();
        }
        step();
    }
    // The battle screen is taken off before the battle object goes out of scope, and the extra
    // frame carries out the change, so the next benchmark does not start with this screen still
    // showing.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
}
BENCHMARK(BM_MidBattleScreenFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn in software into a picture, as a snapshot draws it.
void BM_MidBattleScreenDrawnFrame(benchmark::State& state) {
    MidBattle battle;
    engine::Director* director = engine::Director::getInstance();
    // Switched on after the set-up, whose frames need no drawing, and off again below so that
    // later benchmarks are not slowed by it.
    director->setDrawsFrames(true);
    for (auto _ : state) {
        if (battle.screen->getBoard()->getNventCache().empty()) {
            state.PauseTiming();
            battle.startMove();
            state.ResumeTiming();
        }
        step();
    }
    director->setDrawsFrames(false);
    director->replaceScene(engine::Scene::create());
    step();
}
BENCHMARK(BM_MidBattleScreenDrawnFrame)->Unit(benchmark::kMicrosecond);

// One battle against the first campaign level's boss on automatic play,
// from its start through the loading screen to the player leaving its
// result view.
void BM_ScreenBattles(benchmark::State& state) {
    // Called for its effect alone: the launch happens here and not inside the first timed battle.
    launched();
    long frames = 0;
    for (auto _ : state) {
        screen_battle::start(roleOf(2), 10101, 1101);
        bool handedOver = false;
        // The limit ends an iteration whose battle never finishes. At 60 frames a second it stands
        // for about 55 minutes of game time.
        for (long frame = 0; frame < 200000; ++frame, ++frames) {
            step();
            BattleScene* screen = screen_battle::runningScreen();
            // No battle screen exists yet while the loading screen is up; such frames count but
            // need nothing done.
            if (!screen) continue;
            // The tap has to wait until the screen is running and touches are being dispatched, or
            // it would not reach the button. The flag keeps it to one tap per battle.
            if (!handedOver && screen->isRunning() &&
                engine::TouchDispatcher::getInstance()->isDispatchEvents()) {
                engine::ControlButton* hosting = screen->getHostingButton();
                const engine::Size size = hosting->getContentSize();
                engine::TouchDispatcher::getInstance()->tap(
                    hosting->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2)));
                handedOver = true;
            }
            RewardView* view = RewardView::getRewardView();
            // Only a result view that reports to this battle's screen is closed.
            if (view && view->getListener() == screen) {
                view->ExitScene();
                // One more frame lets the exit take effect before the next battle starts.
                step();
                break;
            }
        }
    }
    // A rate counter is divided by the measured time, so 30 battles in 60 seconds show as 0.5. The
    // frame counter below is a plain average over the battles.
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/battle"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScreenBattles)->Unit(benchmark::kMillisecond);

}  // namespace
