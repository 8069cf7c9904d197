// Costs of the gem board's hot paths on random boards: the best-move search,
// one whole move (swap, cascade, quiet check) and drawing an opening board.
#include <benchmark/benchmark.h>

#include <vector>

#include "Battle/Board/CBejeweledBoardS.h"
#include "platform/base/Random.h"

namespace {

constexpr int kBoards = 256;

std::vector<CBejeweledBoardS> randomBoards() {
    engine::Random::seed(12345);
    std::vector<CBejeweledBoardS> boards(kBoards);
    for (auto& board : boards) board.randInit();
    return boards;
}

void BM_SeekEliminateBest(benchmark::State& state) {
    std::vector<CBejeweledBoardS> boards = randomBoards();
    const ColorAdvice advice = {{BC_RED, 2}, {BC_BLUE, 1}};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(boards[i++ % kBoards].seekEliminateBest(0, &advice));
    }
}
BENCHMARK(BM_SeekEliminateBest);

// Each iteration resolves the best move of a fresh copy of a random board.
void BM_ResolveMove(benchmark::State& state) {
    std::vector<CBejeweledBoardS> boards = randomBoards();
    std::vector<CCXYZ2> moves;
    for (const auto& board : boards) moves.push_back(*board.seekEliminateBest(0, nullptr));
    size_t i = 0;
    for (auto _ : state) {
        size_t n = i++ % kBoards;
        CBejeweledBoardS board = boards[n];
        CCWaves W;
        const CCXYZ2& move = moves[n];
        benchmark::DoNotOptimize(board.replaceBejeweled(W, {move.x1, move.y1}, {move.x2, move.y2}));
        benchmark::DoNotOptimize(W.data());
    }
}
BENCHMARK(BM_ResolveMove);

void BM_RandInit(benchmark::State& state) {
    engine::Random::seed(12345);
    CBejeweledBoardS board;
    for (auto _ : state) {
        board.randInit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RandInit);

}  // namespace
