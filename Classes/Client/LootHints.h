#pragma once

// The hint a "loot" answer's refusal shows, for the results 2-5, 7 and 8
// that name one; null for the others (6 and 9 add a time, the rest say
// nothing). The loot screen and the PvP records both send "loot".
inline const char* lootRefusalKey(int result) {
    switch (result) {
        case 2:
            return "LootHint3";
        case 3:
            return "LootHint4";
        case 4:
            return "LootHint5";
        case 5:
            return "LootHint6";
        case 7:
            return "LootHint8";
        case 8:
            return "LootHint9";
        default:
            return nullptr;
    }
}
