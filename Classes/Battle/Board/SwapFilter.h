#pragma once

#include <cstdint>

#include "Battle/Board/PaddedGrid.h"

// The swaps of two neighbouring cells that may make a line, found for all
// cells at once: one 64-bit board per colour bit (cell (x, y) at bit 8y + x,
// the spare columns and rows zero) gives, by shifts, the cells where an
// arriving stone of that colour would complete a line. A stone of one
// colour bit matches a cell exactly when the cell holds that bit; every swap
// of a stone of several bits (a wildcard) is kept. So the filter never drops
// a swap that makes a line, and the few it keeps are measured in full.
class SwapFilter {
public:
    explicit SwapFilter(const PaddedGrid& m);

    // Bit 8y + x: the swap of (x, y) with (x + 1, y), or with (x, y + 1).
    uint64_t rightSwaps() const { return m_right; }
    uint64_t downSwaps() const { return m_down; }

    static constexpr int kRow = 8;
    static int bitOf(int x, int y) { return kRow * y + x; }

private:
    uint64_t m_right = 0;
    uint64_t m_down = 0;
};
