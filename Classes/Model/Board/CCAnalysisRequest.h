#pragma once

#include <vector>

#include "Model/Board/CCXY.h"
#include "Model/Board/CCXYZTO.h"

// The board part of a move request as the battle receives it: type 1 swaps
// a and b; type 10 changes cells to the TIDs they carry.
struct CCAnalysisRequest {
    int type = 0;
    CCXY a;
    CCXY b;
    std::vector<CCXYZTO> cells;
};
