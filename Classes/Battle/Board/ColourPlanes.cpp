#include "Battle/Board/ColourPlanes.h"

// Most stones carry one colour bit and go straight to their plane; only
// wildcards walk their bits.
ColourPlanes::ColourPlanes(const PaddedGrid& m) {
    for (int y = 0; y < kBoardSize; ++y) {
        const int* row = &m.v[y + PaddedGrid::kBorder][PaddedGrid::kBorder];
        for (int x = 0; x < kBoardSize; ++x) {
            unsigned c = static_cast<unsigned>(row[x]);
            uint64_t cell = uint64_t{1} << bitOf(x, y);
            m_present |= c;
            if (!(c & (c - 1))) {
                if (c) m_planes[__builtin_ctz(c)] |= cell;
                continue;
            }
            m_several |= cell;
            for (; c; c &= c - 1) m_planes[__builtin_ctz(c)] |= cell;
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
