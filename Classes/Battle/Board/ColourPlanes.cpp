#include "Battle/Board/ColourPlanes.h"

// Most stones carry one colour bit: each cell goes straight to the plane of
// its lowest bit without a branch (an empty cell to the spare plane past the
// colour bits), the loops unrolled so each cell's bit is a constant. Only
// when wildcards are present does a second pass add their other bits.
ColourPlanes::ColourPlanes(const PaddedGrid& m) {
    unsigned present = 0, several = 0;
#pragma GCC unroll 6
    for (int y = 0; y < kBoardSize; ++y) {
        const int* row = &m.v[y + PaddedGrid::kBorder][PaddedGrid::kBorder];
#pragma GCC unroll 6
        for (int x = 0; x < kBoardSize; ++x) {
            unsigned c = static_cast<unsigned>(row[x]);
            present |= c;
            several |= c & (c - 1);
            m_planes[__builtin_ctzll(c | uint64_t{1} << kBits)] |= uint64_t{1} << bitOf(x, y);
        }
    }
    m_present = present;
    if (several) addSeveral(m);
}

void ColourPlanes::addSeveral(const PaddedGrid& m) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            unsigned c = static_cast<unsigned>(m.at(x, y));
            if (!(c & (c - 1))) continue;
            uint64_t cell = uint64_t{1} << bitOf(x, y);
            m_several |= cell;
            for (c &= c - 1; c; c &= c - 1) m_planes[__builtin_ctz(c)] |= cell;
        }
    }
}

// A line through a cell starts with two matching cells on one side or one on
// each side, in a row or a column.
uint64_t ColourPlanes::lineCells() const {
    uint64_t cells = m_several;
    for (unsigned bits = m_present; bits; bits &= bits - 1) {
        uint64_t p = m_planes[__builtin_ctz(bits)];
        uint64_t u1 = at(p, -kRow), d1 = at(p, kRow), l1 = at(p, -1), r1 = at(p, 1);
        uint64_t lines = (u1 & (at(p, -2 * kRow) | d1)) | (d1 & at(p, 2 * kRow)) | (l1 & (at(p, -2) | r1)) |
                         (r1 & at(p, 2));
        cells |= p & ~m_several & lines;
    }
    return cells;
}
