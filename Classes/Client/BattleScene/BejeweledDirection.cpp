/*
 * Compares a cell's column and row with the centre's to get a direction number, then uses that
 * number as a table index to step one cell from the centre.
 */
#include "Client/BattleScene/BejeweledDirection.h"

int getDirection(int ax, int ay, int cx, int cy) {
    if (ax == cx) return ay > cy ? 1 : ay < cy ? 2 : 0;
    if (ay == cy) return ax > cx ? 3 : 4;
    if (ay > cy) return ax > cx ? 5 : 6;
    return ax > cx ? 7 : 8;
}

CCXY getAroundXY(int ax, int ay, int cx, int cy) {
    // Column and row offsets of the neighbour, by direction.
    static const CCXY kSteps[] = {{0, 0}, {0, 1},  {0, -1}, {1, 0},  {-1, 0},
                                  {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // For cell (5, 2) and centre (3, 2) the direction is 3, the step (1, 0) and the result (4, 2).
    const CCXY& step = kSteps[getDirection(ax, ay, cx, cy)];
    return {cx + step.x, cy + step.y};
}
