#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "Model/PooledAllocator.h"

namespace {

struct Piece {
    int values[6] = {};
};

using Pool = PooledAllocator<Piece>;

// Each case runs on a thread of its own, so it starts with an empty list.
template <class Body>
void onFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(PooledAllocator, ReusesWhatItsThreadDropped) {
    onFreshThread([] {
        Pool pool;
        Piece* first = pool.allocate(1);
        Piece* second = pool.allocate(1);
        pool.deallocate(first, 1);
        pool.deallocate(second, 1);
        EXPECT_EQ(pool.allocate(1), second) << "the last dropped comes back first";
        EXPECT_EQ(pool.allocate(1), first);
        Piece* run = pool.allocate(3);
        EXPECT_NE(run, first);
        pool.deallocate(run, 3);
        pool.deallocate(first, 1);
        pool.deallocate(second, 1);
    });
}

TEST(PooledAllocator, MemoryDroppedOnAnotherThreadJoinsThatThreadsList) {
    Piece* made = nullptr;
    onFreshThread([&] { made = Pool().allocate(1); });
    onFreshThread([&] {
        Pool pool;
        pool.deallocate(made, 1);
        EXPECT_EQ(pool.allocate(1), made);
        pool.deallocate(made, 1);
    });
}

// Held by a thread-local made before the thread kept its first slot, so it
// is destroyed after the list was handed back: its memory goes to the heap
// (the sanitizer run sees neither a leak nor a second free).
struct LateHolder {
    std::shared_ptr<Piece> piece;
};

TEST(PooledAllocator, ObjectsDroppedAfterTheThreadsListWentBackAreFreed) {
    onFreshThread([] {
        thread_local LateHolder holder;
        holder.piece = std::allocate_shared<Piece>(Pool());
        for (int i = 0; i < 3; ++i) std::allocate_shared<Piece>(Pool());
        EXPECT_TRUE(holder.piece);
    });
}

}  // namespace
