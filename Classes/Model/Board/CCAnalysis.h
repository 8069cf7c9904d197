#pragma once

#include <memory>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "Model/Board/BoardAllocator.h"
#include "Model/Board/CBBInit.h"
#include "Model/Board/CCXY.h"
#include "Model/Board/CCXYTOMoveOr.h"
#include "Model/Board/CCXYZTO.h"

// Step types of a move's resolution; 2, 3 and 7 are never produced.
enum emAnalysisType {
    AT_NONE = 0,
    AT_SWAP = 1,
    AT_ELIMINATE = 4,
    AT_COMBINE = 5,
    AT_EXPLODE = 6,
    AT_ELIMINATE_EXPLODE = 7,
    AT_DROP = 8,
    AT_REMOVE = 9,
    AT_CHANGE = 10,
    AT_RESHUFFLE = 11,
};

// One numbered board step; each type fills only its own fields.
struct CCAnalysis {
    int type = AT_NONE;
    CCXY a;
    CCXY b;
    CCXYZTOGroups eliminate;
    CCXYZTOGroups combine;
    CCXYZTOGroups explode;
    CCXYZTOGroups remove;
    CCXYTOMoveOrGroups drop;
    std::shared_ptr<CBBInit> board;
    CCXYZTOGroups change;

    bool operator==(const CCAnalysis& other) const {
        bool sameBoard = board == other.board || (board && other.board && *board == *other.board);
        return type == other.type && a == other.a && b == other.b && eliminate == other.eliminate &&
               combine == other.combine && explode == other.explode && remove == other.remove &&
               drop == other.drop && change == other.change && sameBoard;
    }
};

// A move's result: waves shown one after the other, each a list of steps
// shown together. Most waves hold one step, kept in place; the arrays of
// the others and of the wave list come from the board's blocks.
using CCWave = boost::container::small_vector<CCAnalysis, 1, BoardAllocator<CCAnalysis>>;
using CCWaves = std::vector<CCWave, BoardAllocator<CCWave>>;
