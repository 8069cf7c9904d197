#pragma once

#include <cstddef>

#include "Model/Board/BoardBlocks.h"

// The allocator of the board's containers: their arrays come from
// BoardBlocks. Stateless, so containers swap and move their arrays freely.
template <class T>
class BoardAllocator {
public:
    using value_type = T;

    BoardAllocator() = default;
    template <class U>
    BoardAllocator(const BoardAllocator<U>&) {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "blocks have the heap's alignment");
        return static_cast<T*>(BoardBlocks::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BoardBlocks::give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const BoardAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const BoardAllocator<U>&) const {
        return false;
    }
};
