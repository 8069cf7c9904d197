#pragma once

#include <cstdint>

#include "Battle/Board/ColourPlanes.h"

// The swaps of two neighbouring cells that may make a line, found for all
// cells at once from the colour planes: the cells where an arriving stone of
// one colour bit would complete a line. Every swap of a stone of several
// bits (a wildcard) is kept. So the filter never drops a swap that makes a
// line, and the few it keeps are measured in full.
class SwapFilter {
public:
    explicit SwapFilter(const ColourPlanes& planes);

    // Bit 8y + x (ColourPlanes::bitOf): the swap of (x, y) with (x + 1, y),
    // or with (x, y + 1).
    uint64_t rightSwaps() const { return m_right; }
    uint64_t downSwaps() const { return m_down; }

private:
    uint64_t m_right = 0;
    uint64_t m_down = 0;
};
