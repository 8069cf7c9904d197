#pragma once

// A swap of (x1, y1) with (x2, y2); n1 and n2 are the match sizes it makes at
// the first and the second cell (the cell itself not counted).
struct CCXYZ2 {
    int x1 = 0;
    int y1 = 0;
    int n1 = 0;
    int x2 = 0;
    int y2 = 0;
    int n2 = 0;

    bool operator==(const CCXYZ2& other) const {
        return x1 == other.x1 && y1 == other.y1 && n1 == other.n1 && x2 == other.x2 && y2 == other.y2 &&
               n2 == other.n2;
    }
};
