#pragma once

#include <initializer_list>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CEliminateInfo.h"
#include "Battle/Board/ColourPlanes.h"
#include "Battle/Board/PaddedGrid.h"
#include "Model/Board/CCXY.h"
#include "Model/Board/CCXYZTO.h"

// Stateless match detection on a 6x6 matrix of colour bits (m[y][x], 0 for
// an empty cell). A cell outside the board is in no line.
class CLogicBejeweledBoard {
public:
    using Matrix = int[kBoardSize][kBoardSize];

    // Whether the stone at (x, y) is in a line of three or more.
    static bool isEliminate(const Matrix& m, int x, int y) { return isEliminateCount(m, x, y) > 0; }
    // The longest line through (x, y) after the joins, centre not counted; 0
    // when there is none.
    static int isEliminateCount(const Matrix& m, int x, int y);
    static int isEliminateCount(const PaddedGrid& m, int x, int y);
    // Appends one line per arm of 2 or more cells to info (as long as it has
    // room) and returns the same number as isEliminateCount.
    static int getEliminatePoint(const Matrix& m, int x, int y, CEliminateInfo& info);
    static int getEliminatePoint(const PaddedGrid& m, int x, int y, CEliminateInfo& info);

    // Adds the lines through (x, y) to groups and follows them on from each
    // plain member; a stone joins at most one group and line centres get z 1.
    static void seekEliminate(const Matrix& m, CCXYZTOGroups& groups, int x, int y);
    // The same from every cell not yet in a group, rows 0 to 5, columns 0 to 5.
    static void seekEliminate(const Matrix& m, CCXYZTOGroups& groups);
    static void seekEliminate(const PaddedGrid& m, CCXYZTOGroups& groups);
    // The same with the grid's colour planes already built.
    static void seekEliminate(const PaddedGrid& m, const ColourPlanes& planes, CCXYZTOGroups& groups);
    // The same from each cell of the list whose z is 0.
    static void seekEliminate(const Matrix& m, CCXYZTOGroups& groups, const CCXYZTOGroup& cells);
    // The same from each listed cell not yet in a group.
    static void seekEliminate(const Matrix& m, CCXYZTOGroups& groups, std::initializer_list<CCXY> cells);

    static bool onBoard(int x, int y) { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
};
