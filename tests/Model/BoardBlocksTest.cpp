#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Model/Board/BoardBlocks.h"
#include "Model/Board/CCAnalysis.h"

namespace {

TEST(BoardBlocks, AGivenBlockServesTheNextRequestOfItsSizeClassWhole) {
    // Each request is served a block as large as its class: a block given
    // back after a small request holds a larger one of the same class.
    struct Case {
        std::size_t first;
        std::size_t second;
    };
    const Case cases[] = {{1, 64}, {65, 128}, {100, 70}, {4033, 4096}, {1601, 1664}};
    for (const Case& c : cases) {
        void* block = BoardBlocks::take(c.first);
        std::memset(block, 0xAB, BoardBlocks::roundUp(c.first));
        BoardBlocks::give(block, c.first);
        void* again = BoardBlocks::take(c.second);
        EXPECT_EQ(again, block) << c.first << " then " << c.second;
        std::memset(again, 0xCD, BoardBlocks::roundUp(c.second));
        BoardBlocks::give(again, c.second);
    }
}

TEST(BoardBlocks, ClassesAndLargeRequestsDoNotShareBlocks) {
    void* small = BoardBlocks::take(64);
    BoardBlocks::give(small, 64);
    void* larger = BoardBlocks::take(65);
    EXPECT_NE(larger, small);
    void* large = BoardBlocks::take(BoardBlocks::kLargest + 1);
    std::memset(large, 0, BoardBlocks::kLargest + 1);
    EXPECT_NE(large, small);
    BoardBlocks::give(large, BoardBlocks::kLargest + 1);
    BoardBlocks::give(larger, 65);
}

TEST(BoardBlocks, StepListsBuiltOnOneThreadAreDroppedOnAnother) {
    // A notice made by the server's thread is often dropped by a reader's;
    // its arrays join that thread's lists, handed back when it ends.
    CCWaves waves;
    std::thread maker([&waves] {
        for (int w = 0; w < 12; ++w) {
            CCWave& wave = waves.emplace_back();
            for (int s = 0; s < 3; ++s) {
                CCAnalysis& step = wave.emplace_back();
                step.type = AT_ELIMINATE;
                step.eliminate.emplace_back(9, CCXYZTO{w, s, 1, 8, w * 3 + s});
            }
        }
    });
    maker.join();
    CCWaves copy = waves;
    std::thread dropper([moved = std::move(waves)]() mutable { moved.clear(); });
    dropper.join();
    ASSERT_EQ(copy.size(), 12u);
    EXPECT_EQ(copy[11][2].eliminate[0][8].OID, 35);
}

}  // namespace
