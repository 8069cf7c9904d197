#pragma once

#include <cstdint>

#include "Battle/Board/PaddedGrid.h"

// A colour matrix as one 64-bit board per colour bit: cell (x, y) at bit
// 8y + x, the spare columns and rows zero, so shifting a board reads the
// neighbours of every cell at once. For a stone of one colour bit, the
// plane of that bit holds exactly the cells it matches; stones of several
// bits (wildcards) are listed apart, since the callers treat them cell by
// cell.
class ColourPlanes {
public:
    static constexpr int kRow = 8;
    static constexpr int kBits = 32;

    explicit ColourPlanes(const PaddedGrid& m);

    static int bitOf(int x, int y) { return kRow * y + x; }
    // The board whose bit q is the cell q + d of the given board; cells off
    // the board read as zero.
    static uint64_t at(uint64_t cells, int d) { return d > 0 ? cells >> d : cells << -d; }

    // The colour bits present on the board.
    unsigned present() const { return m_present; }
    uint64_t plane(int bit) const { return m_planes[bit]; }
    // Cells holding a stone of several colour bits.
    uint64_t several() const { return m_several; }
    // Cells through which a line may pass (all stones of several bits among them).
    uint64_t lineCells() const;

private:
    // Cells of several bits: listed apart, their bits above the lowest added.
    void addSeveral(const PaddedGrid& m);

    // One more than the colour bits: the spare plane gathers the empty cells.
    uint64_t m_planes[kBits + 1] = {};
    uint64_t m_several = 0;
    unsigned m_present = 0;
};
