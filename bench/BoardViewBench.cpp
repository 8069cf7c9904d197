// The battle board view's costs: building a whole board of 36 gems into an
// empty view (target under 30 us; the old gems' removal and release are not
// timed) and one typical move played from push to pop (a swap and 2 to 4
// waves that a seeded server board resolved; target under 50 us of frame
// time beyond as many idle frames), on the pictures of the build's resource
// folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Battle/Board/CBejeweledBoardS.h"
#include "Client/BattleScene/CBejeweledBoardC.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Move {
    CBBInit board;
    CCWaves waves;
};

// The view on a running scene, once for the program.
CBejeweledBoardC* view() {
    static engine::LogCapture quiet;
    static engine::RefPtr<CBejeweledBoardC> s_view = [] {
        // The launch's art folder.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addSearchPath(files->getResourceRoot() + "iphonehd");
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->step(1);
        engine::RefPtr<CBejeweledBoardC> board = CBejeweledBoardC::create();
        board->setPosition(480, 320);
        scene->addChild(board.get());
        return board;
    }();
    return s_view.get();
}

// Moves of seeded random boards whose resolution shows a swap and 2 to 4 waves.
const std::vector<Move>& typicalMoves() {
    static const std::vector<Move> s_moves = [] {
        engine::Random::seed(2024);
        std::vector<Move> moves;
        while (moves.size() < 64) {
            CBejeweledBoardS server;
            server.randInit();
            Move move;
            server.getBBInit(move.board);
            auto best = server.seekEliminateBest(0, nullptr);
            if (!best || !server.replaceBejeweled(move.waves, {best->x1, best->y1}, {best->x2, best->y2}))
                continue;
            if (move.waves.size() >= 3 && move.waves.size() <= 5) moves.push_back(std::move(move));
        }
        return moves;
    }();
    return s_moves;
}

void BM_BuildBoard(benchmark::State& state) {
    CBejeweledBoardC* board = view();
    const std::vector<Move>& moves = typicalMoves();
    CBBInit empty;
    size_t i = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        board->createBejeweledTO(moves[i++ % moves.size()].board);
        Clock::time_point built = Clock::now();
        board->createBejeweledTO(empty);
        engine::AutoreleasePool::getInstance()->drain();
        state.SetIterationTime(std::chrono::duration<double>(built - start).count());
    }
}
BENCHMARK(BM_BuildBoard)->UseManualTime();

// Frame time of a move's record from its push until the queue is empty,
// less the time of as many frames of an idle view.
void BM_TypicalMove(benchmark::State& state) {
    CBejeweledBoardC* board = view();
    engine::Director* director = engine::Director::getInstance();
    const std::vector<Move>& moves = typicalMoves();
    size_t i = 0;
    for (auto _ : state) {
        const Move& move = moves[i++ % moves.size()];
        auto initial = std::make_shared<CNventCache>(CNventCache::NC_INIT);
        initial->m_board = std::make_shared<CBBInit>(move.board);
        board->pushNventCache(initial);
        board->popNventCache(CNventCache::NC_INIT, 0, nullptr);
        auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
        record->m_waves = move.waves;

        Clock::time_point start = Clock::now();
        board->pushNventCache(record);
        int frames = 0;
        while (!board->getNventCache().empty()) {
            director->mainLoop(1.0f / 60);
            ++frames;
        }
        Clock::time_point played = Clock::now();
        for (int f = 0; f < frames; ++f) director->mainLoop(1.0f / 60);
        Clock::time_point idle = Clock::now();

        std::chrono::duration<double> busy = (played - start) - (idle - played);
        state.SetIterationTime(std::max(0.0, busy.count()));
    }
}
BENCHMARK(BM_TypicalMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
