#pragma once

#include <cstddef>
#include <new>

// Blocks for the board's containers (step lists, waves, drops), which a
// move's resolution builds and every hop's copy and its reader drop again:
// a free list per size class and thread, so after the first moves they cost
// no heap call. Sizes go up in steps of kGrain to kLargest; larger ones go
// to the heap. A list keeps at most what its thread once held at the same
// time, so resident memory stays at the peak, and is handed back when the
// thread ends. A block freed on another thread joins that thread's list.
class BoardBlocks {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kLargest = 4096;

    static void* take(std::size_t bytes) {
        if (bytes - 1 >= kLargest) return ::operator new(bytes);
        Block*& head = t_free[(bytes - 1) / kGrain];
        if (!head) return ::operator new(roundUp(bytes));
        Block* block = head;
        head = block->next;
        return block;
    }

    static void give(void* p, std::size_t bytes) noexcept {
        if (bytes - 1 >= kLargest || !keeping()) {
            ::operator delete(p);
            return;
        }
        Block*& head = t_free[(bytes - 1) / kGrain];
        Block* block = static_cast<Block*>(p);
        block->next = head;
        head = block;
    }

    // The size of the block a request of that many bytes gets.
    static std::size_t roundUp(std::size_t bytes) { return ((bytes - 1) / kGrain + 1) * kGrain; }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kClasses = kLargest / kGrain;

    // Plain thread-locals, usable until the thread's storage goes: a block
    // dropped after the lists were handed back goes straight to the heap.
    struct Closer {
        ~Closer();
    };

    static bool keeping() {
        thread_local Closer closer;
        return !t_closed;
    }

    static thread_local inline Block* t_free[kClasses] = {};
    static thread_local inline bool t_closed = false;
};
