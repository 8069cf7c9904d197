#pragma once

#include "Battle/Board/CEliminateData.h"
#include "Battle/Board/FixedList.h"
#include "Model/Board/CCXYZ2.h"

// One candidate swap: the lines it makes at both swapped cells (at most four
// per cell), the swap, and its rank once compared.
struct CEliminateInfo {
    FixedList<CEliminateData, 8> groups;
    CCXYZ2 move;
    // 0 until ranked; then 6 (gray), 5 (advised colour), 4 (wildcard),
    // 3 (cross stone), 2 (bomb) or 1.
    int priority = 0;
    // Sum of the advice weights of the candidate's colours, once weighed.
    int weight = 0;
    bool weighed = false;

    // Cell count of the largest line (centre not counted); 0 without lines.
    int getEliminateNodeMaxSize() const {
        int best = 0;
        for (const auto& group : groups) best = group.cells.size() > best ? group.cells.size() : best;
        return best;
    }
};
