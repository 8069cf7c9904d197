#pragma once

#include <vector>

#include <boost/container/small_vector.hpp>

#include "Model/Board/BoardAllocator.h"

// A cell with a mark z and the stone it concerns (stone type id and object
// id). The meaning of z depends on the group the record is in: a line's
// centre, the seat and shape of a combination, the kind of an explosion.
struct CCXYZTO {
    int x = 0;
    int y = 0;
    int z = 0;
    int TID = 0;
    int OID = 0;

    bool operator==(const CCXYZTO& other) const {
        return x == other.x && y == other.y && z == other.z && TID == other.TID && OID == other.OID;
    }
};

// Groups keep their order and the order of their records: clients play them so.
// A group holds a line, a shape or a blast: up to six cells live in place,
// so building, copying and decoding the usual group touches no heap; the
// lists of groups take their arrays from the board's blocks.
using CCXYZTOGroup = boost::container::small_vector<CCXYZTO, 6, BoardAllocator<CCXYZTO>>;
using CCXYZTOGroups = std::vector<CCXYZTOGroup, BoardAllocator<CCXYZTOGroup>>;
