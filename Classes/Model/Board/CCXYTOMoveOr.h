#pragma once

#include <vector>

#include <boost/container/small_vector.hpp>

#include "Model/Board/BoardAllocator.h"

// One stone moving down in a drop. A new stone refilling its column comes
// from a negative row (-1 for the column's first new stone, -2 for the
// second, ...) and carries its type and object id; a stone already on the
// board does not.
struct CCXYTOMoveOr {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    int TID = 0;
    int OID = 0;
    bool isNew = false;

    bool operator==(const CCXYTOMoveOr& other) const {
        return fromX == other.fromX && fromY == other.fromY && toX == other.toX && toY == other.toY &&
               TID == other.TID && OID == other.OID && isNew == other.isNew;
    }
};

// A column's moves: at most one per row, all in place; the list of columns
// takes its array from the board's blocks.
using CCXYTOMoveOrGroup = boost::container::small_vector<CCXYTOMoveOr, 6, BoardAllocator<CCXYTOMoveOr>>;
using CCXYTOMoveOrGroups = std::vector<CCXYTOMoveOrGroup, BoardAllocator<CCXYTOMoveOrGroup>>;
