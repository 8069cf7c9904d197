/*
 * Answers questions about a group of stones by looking up each record's type in the stone table.
 * Two templates do the walking, one for the first match and one for the count, and the public
 * functions supply the bit test. The mark search at the end reads only the records and needs no
 * table.
 */
#include "Battle/StoneGroups.h"

#include <algorithm>

#include "Battle/Board/CBejeweledTableMap.h"

namespace {
const CBejeweledTable* typeOf(const CCXYZTO& record) {
    return CBejeweledTableMap::getInstance().find(record.TID);
}

// All wanted bits must be present: 0x1100 includes 0x100 but not 0x101. A wanted value of 0
// matches every known type.
bool includes(int bits, int wanted) {
    return (bits & wanted) == wanted;
}

template <class Test>
const CBejeweledTable* firstType(const CCXYZTOGroup& group, Test test) {
    for (const auto& record : group) {
        const CBejeweledTable* type = typeOf(record);
        // Records whose TID is not in the table are passed over.
        if (type && test(*type)) return type;
    }
    return nullptr;
}

template <class Test>
int countTypes(const CCXYZTOGroup& group, Test test) {
    return static_cast<int>(std::count_if(group.begin(), group.end(), [&](const CCXYZTO& record) {
        const CBejeweledTable* type = typeOf(record);
        return type && test(*type);
    }));
}
}  // namespace

int getUseColour(const CCXYZTOGroup& group, int use) {
    const CBejeweledTable* type =
        firstType(group, [use](const CBejeweledTable& t) { return includes(t.use, use); });
    return type ? type->colour : 0;
}

int getColourUse(const CCXYZTOGroup& group, int colour) {
    const CBejeweledTable* type =
        firstType(group, [colour](const CBejeweledTable& t) { return includes(t.colour, colour); });
    return type ? type->use : 0;
}

int getColourCount(const CCXYZTOGroup& group, int colour) {
    return countTypes(group, [colour](const CBejeweledTable& t) { return includes(t.colour, colour); });
}

bool isColour(const CCXYZTOGroup& group, int colour) {
    return getColourCount(group, colour) > 0;
}

int getUseCount(const CCXYZTOGroup& group, int use) {
    return countTypes(group, [use](const CBejeweledTable& t) { return includes(t.use, use); });
}

bool isUse(const CCXYZTOGroup& group, int use) {
    return getUseCount(group, use) > 0;
}

const CCXYZTO* getCXYZTO_Z_(const CCXYZTOGroup& group, std::initializer_list<int> marks) {
    // Mark order outranks group order: with z values 5 and 2, marks 1 to 7 find the 2. The pointer
    // leads into the group and lasts only as long as its records stay in place.
    for (int mark : marks) {
        for (const auto& record : group) {
            if (record.z == mark) return &record;
        }
    }
    return nullptr;
}
