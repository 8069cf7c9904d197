#pragma once

#include "Battle/Board/BejeweledBits.h"

// A 6x6 matrix of masks inside a border of zeros: a walk from a board cell
// stops at the border (0 matches nothing) without bounds checks.
struct PaddedGrid {
    int v[kBoardSize + 2][kBoardSize + 2] = {};

    PaddedGrid() = default;
    explicit PaddedGrid(const int (&m)[kBoardSize][kBoardSize]) {
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) v[y + 1][x + 1] = m[y][x];
        }
    }

    // x and y from -1 to 6.
    int at(int x, int y) const { return v[y + 1][x + 1]; }
    void set(int x, int y, int value) { v[y + 1][x + 1] = value; }
    void exchange(int x1, int y1, int x2, int y2) {
        int t = at(x1, y1);
        set(x1, y1, at(x2, y2));
        set(x2, y2, t);
    }
};
