#pragma once

#include <cstring>

#include "Battle/Board/BejeweledBits.h"

// A 6x6 matrix of masks inside a border of zeros two cells wide: a walk
// from a board cell stops at the border (0 matches nothing), and a cell's
// neighbours up to two away can be read, without bounds checks.
struct PaddedGrid {
    static constexpr int kBorder = 2;

    int v[kBoardSize + 2 * kBorder][kBoardSize + 2 * kBorder] = {};

    PaddedGrid() = default;
    explicit PaddedGrid(const int (&m)[kBoardSize][kBoardSize]) {
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) set(x, y, m[y][x]);
        }
    }

    // x and y from -2 to 7.
    int at(int x, int y) const { return v[y + kBorder][x + kBorder]; }
    void set(int x, int y, int value) { v[y + kBorder][x + kBorder] = value; }
    bool operator==(const PaddedGrid& other) const { return std::memcmp(v, other.v, sizeof v) == 0; }
    void exchange(int x1, int y1, int x2, int y2) {
        int t = at(x1, y1);
        set(x1, y1, at(x2, y2));
        set(x2, y2, t);
    }
};
