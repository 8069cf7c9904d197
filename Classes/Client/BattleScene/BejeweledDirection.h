#pragma once

#include "Model/Board/CCXY.h"

// Where cell (ax, ay) lies as seen from a centre (cx, cy), rows growing
// downward: 1 straight below, 2 straight above, 3 straight right, 4 straight
// left, 5 below-right, 6 below-left, 7 above-right, 8 above-left, 0 the
// centre itself.
int getDirection(int ax, int ay, int cx, int cy);
// The centre's neighbour on the side of (ax, ay); the centre for the centre.
CCXY getAroundXY(int ax, int ay, int cx, int cy);
