#pragma once

#include "Model/Board/CCXYZTO.h"

// Helpers on groups of cell records. Groups are scanned in order and each
// group in order, so "first" means the order the client plays them in.

// The first record of the cell; null when none.
CCXYZTO* find(CCXYZTOGroups& groups, int x, int y);
const CCXYZTO* find(const CCXYZTOGroups& groups, int x, int y);
// Drops from the list every record whose cell is in a group.
void removeEqualXY(CCXYZTOGroup& list, const CCXYZTOGroups& groups);
// Erases the first record of the cell and drops its group when that leaves
// it empty; true when a record was erased.
bool removeXY(CCXYZTOGroups& groups, int x, int y);
// removeXY for every cell of groups2.
void removeXY(CCXYZTOGroups& groups, const CCXYZTOGroups& groups2);
// Erases from the list the records whose cells are in groups.
void removeXY(CCXYZTOGroup& list, const CCXYZTOGroups& groups);
// Whether a record with that cell and that mark exists.
bool isBeXYZ(const CCXYZTOGroups& groups, int x, int y, int z);
// Sets the mark of every record of groups whose cell is also in groups2.
void setZ(CCXYZTOGroups& groups, const CCXYZTOGroups& groups2, int z);
