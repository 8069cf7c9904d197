#pragma once

#include <optional>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CEliminateInfo.h"
#include "Battle/Board/ColorAdvice.h"
#include "Battle/Board/ColourPlanes.h"
#include "Battle/Board/PaddedGrid.h"
#include "Battle/Board/SwapFilter.h"
#include "Model/Board/CCXYZ2.h"

// The best-move search over a board's colour and use matrices (m[y][x], 0
// for an empty cell): the server board, the computer opponent and the
// client's move hint all rank swaps with it.
class CBejeweledSearch {
public:
    using Matrix = int[kBoardSize][kBoardSize];

    // The best swap of two neighbouring cells: longer line first, then the
    // line's priority, then the advice weight, then a coin toss. None when
    // no swap makes a line.
    static std::optional<CCXYZ2> seekEliminateBest(const Matrix& colour, const Matrix& use, int advisedColour,
                                                   const ColorAdvice* advice);
    // The same on a padded colour grid and the swap filter of its planes.
    static std::optional<CCXYZ2> seekEliminateBest(const PaddedGrid& colour, const SwapFilter& swaps,
                                                   const Matrix& use, int advisedColour,
                                                   const ColorAdvice* advice);
    // Whether any swap of two neighbouring cells makes a line. Draws nothing.
    static bool hasEliminateMove(const Matrix& colour);
    // The same on a padded colour grid and the swap filter of its planes.
    static bool hasEliminateMove(const PaddedGrid& colour, const SwapFilter& swaps);

    // Whether some line of the candidate has at least count stones (its
    // centre and its cells, read from the use matrix) sharing a use bit with bits.
    static bool beUse(const Matrix& use, const CEliminateInfo& info, int bits, int count);
    // Whether the common colour of some line of the candidate shares a bit with colour.
    static bool beColour(const CEliminateInfo& info, int colour);
    // The better of the best so far (p) and a new candidate (q). Ranks and
    // weighs each on first need, reading the use matrix as it is now.
    static CEliminateInfo* getBestEliminateInfo(const Matrix& use, CEliminateInfo* p, CEliminateInfo* q,
                                                int advisedColour, const ColorAdvice* advice);
    // A candidate's priority: 6 three grays in a line, 5 the advised colour,
    // 4 a wildcard, 3 a cross stone, 2 a bomb, else 1.
    static int rank(const Matrix& use, const CEliminateInfo& info, int advisedColour);

private:
    static int weigh(const CEliminateInfo& info, const ColorAdvice* advice);
};
