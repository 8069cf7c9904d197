#pragma once

#include <initializer_list>

#include "Model/Board/CCXYZTO.h"

// Questions about one group of cell records, answered from the stone-type
// table by each record's TID. "First" follows the group's order.

// The colour of the first stone whose use bits include all of use; 0 when none.
int getUseColour(const CCXYZTOGroup& group, int use);
// The use bits of the first stone whose colour includes all of colour; 0 when none.
int getColourUse(const CCXYZTOGroup& group, int colour);
// The number of stones whose colour includes all of colour.
int getColourCount(const CCXYZTOGroup& group, int colour);
bool isColour(const CCXYZTOGroup& group, int colour);
// The number of stones whose use bits include all of use.
int getUseCount(const CCXYZTOGroup& group, int use);
bool isUse(const CCXYZTOGroup& group, int use);
// The first record whose z is the first mark, else the first whose z is the
// second, and so on; none when no mark matches.
const CCXYZTO* getCXYZTO_Z_(const CCXYZTOGroup& group, std::initializer_list<int> marks);
