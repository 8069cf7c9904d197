#pragma once

// A board cell: x the column 0-5 from the left, y the row 0-5 from the top.
struct CCXY {
    int x = 0;
    int y = 0;

    bool operator==(const CCXY& other) const { return x == other.x && y == other.y; }
};
