#include "Battle/Board/SwapFilter.h"

namespace {
constexpr int kRow = ColourPlanes::kRow;

uint64_t at(uint64_t cells, int d) {
    return ColourPlanes::at(cells, d);
}

// Cells where a stone arriving from its neighbour at offset `partner` (which
// now holds the other stone) completes a line with stones of plane p:
// lines that avoid the partner's cell, and, where the partner matches,
// lines through it (with the cell beyond it or the cell opposite it).
uint64_t completes(uint64_t p, int partner, int side, uint64_t partnerMatches) {
    uint64_t along =
        (at(p, -side) & at(p, -2 * side)) | (at(p, -side) & at(p, side)) | (at(p, side) & at(p, 2 * side));
    uint64_t behind = at(p, -partner) & at(p, -2 * partner);
    uint64_t through = at(p, 2 * partner) | at(p, -partner);
    return along | behind | (partnerMatches & through);
}

constexpr uint64_t cellsOf(int columns, int rows) {
    uint64_t cells = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) cells |= uint64_t{1} << (kRow * y + x);
    }
    return cells;
}

// The cells that have a right neighbour, and those that have one below.
constexpr uint64_t kHasRight = cellsOf(kBoardSize - 1, kBoardSize);
constexpr uint64_t kHasBelow = cellsOf(kBoardSize, kBoardSize - 1);
}  // namespace

SwapFilter::SwapFilter(const ColourPlanes& planes) {
    // Swaps whose two stones share a bit, at the left or upper cell.
    uint64_t sameRight = 0, sameDown = 0;
    for (unsigned bits = planes.present(); bits; bits &= bits - 1) {
        uint64_t p = planes.plane(__builtin_ctz(bits));
        sameRight |= p & at(p, 1);
        sameDown |= p & at(p, kRow);
    }
    uint64_t several = planes.several();
    uint64_t right = several | at(several, 1), down = several | at(several, kRow);
    for (unsigned bits = planes.present(); bits; bits &= bits - 1) {
        uint64_t p = planes.plane(__builtin_ctz(bits));
        uint64_t single = p & ~several;
        // The stone of the right (lower) cell arrives at the left (upper)
        // one, and the other way round.
        right |= at(single, 1) & completes(p, 1, kRow, sameRight);
        right |= at(at(single, -1) & completes(p, -1, kRow, at(sameRight, -1)), 1);
        down |= at(single, kRow) & completes(p, kRow, 1, sameDown);
        down |= at(at(single, -kRow) & completes(p, -kRow, 1, at(sameDown, -kRow)), kRow);
    }
    m_right = right & kHasRight;
    m_down = down & kHasBelow;
}
