#pragma once

#include "Battle/Board/CEliminateInfo.h"

struct CEliminateInfoVr {
    // Ordering predicate: both exist and a's largest line is the larger.
    static bool sortEliminateSizeIf(const CEliminateInfo* a, const CEliminateInfo* b) {
        return a && b && a->getEliminateNodeMaxSize() > b->getEliminateNodeMaxSize();
    }
};
