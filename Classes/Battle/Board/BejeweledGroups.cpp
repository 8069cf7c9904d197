/*
 * Linear scans over nested record lists match cells by x and y, and by mark only where one is
 * asked for. The bulk operations build on the single-cell lookup and erase, so duplicates matter:
 * some calls touch one record, others all of them.
 */
#include "Battle/Board/BejeweledGroups.h"

#include <algorithm>

CCXYZTO* find(CCXYZTOGroups& groups, int x, int y) {
    return const_cast<CCXYZTO*>(find(static_cast<const CCXYZTOGroups&>(groups), x, y));
}

// The result points into the group itself, so erasing from that group can invalidate it.
const CCXYZTO* find(const CCXYZTOGroups& groups, int x, int y) {
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (record.x == x && record.y == y) return &record;
        }
    }
    return nullptr;
}

void removeEqualXY(CCXYZTOGroup& list, const CCXYZTOGroups& groups) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&groups](const CCXYZTO& record) { return find(groups, record.x, record.y); }),
               list.end());
}

bool removeXY(CCXYZTOGroups& groups, int x, int y) {
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        auto record = std::find_if(group->begin(), group->end(),
                                   [x, y](const CCXYZTO& r) { return r.x == x && r.y == y; });
        if (record == group->end()) continue;
        group->erase(record);
        // Erasing here invalidates the loop's iterator; the return that follows keeps it from
        // being used.
        if (group->empty()) groups.erase(group);
        return true;
    }
    return false;
}

void removeXY(CCXYZTOGroups& groups, const CCXYZTOGroups& groups2) {
    for (const auto& group : groups2) {
        // One erase per mention: a cell held twice in groups and named once in groups2 keeps its
        // second record.
        for (const auto& record : group) removeXY(groups, record.x, record.y);
    }
}

void removeXY(CCXYZTOGroup& list, const CCXYZTOGroups& groups) {
    removeEqualXY(list, groups);
}

bool isBeXYZ(const CCXYZTOGroups& groups, int x, int y, int z) {
    for (const auto& group : groups) {
        for (const auto& record : group) {
            // A differing mark doesn't end the scan: marks 0 then 4 on one cell still answer true
            // for 4.
            if (record.x == x && record.y == y && record.z == z) return true;
        }
    }
    return false;
}

void setZ(CCXYZTOGroups& groups, const CCXYZTOGroups& groups2, int z) {
    for (auto& group : groups) {
        for (auto& record : group) {
            if (find(groups2, record.x, record.y)) record.z = z;
        }
    }
}
