#pragma once

#include "Battle/Board/FixedList.h"
#include "Model/Board/CCXY.h"

// One matched line through a centre: its cells (the centre not among them)
// and the colour bits they all share. A joined line has at most the other
// ten cells of the centre's row and column.
struct CEliminateData {
    FixedList<CCXY, 10> cells;
    CCXY centre;
    int colour = 0;
};
