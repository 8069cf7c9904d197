/*
 * Holds the fixed rows that describe every stone type and copies them into the table object when
 * it is built. Lookups index by TID without comparing the row's own TID, so row order is part of
 * the data: TID n must sit at index n - 1. The combine columns refer to other rows by TID, as when
 * plain stone 8 turns into bomb 1, so renumbering a row means updating those too.
 */
#include "Battle/Board/CBejeweledTableMap.h"

#include "Battle/Board/BejeweledBits.h"

namespace {
// The gray bomb spells out its own bits in its row because it has BU_GRAY and lacks BU_COMBINABLE.
constexpr int kBombUse = BU_ORDINARY | BU_SQUARE_EXPLOSION | BU_COMBINABLE;
constexpr int kPlainUse = BU_ORDINARY | BU_COMBINABLE;

// TID 1-5 bombs, 6 gray bomb, 7 cross stone, 8-12 colours, 13 gray, 14-20 wildcards.
// Plain colour stones combine into the bomb of their colour whatever the shape.
const CBejeweledTable kRows[CBejeweledTableMap::kRowCount] = {
    {1, kBombUse, BC_RED, 1, "red", 1, 1.0f, 1, 0, 0, 0, 0},
    {2, kBombUse, BC_WHITE, 1, "yellow", 1, 1.0f, 1, 0, 0, 0, 0},
    {3, kBombUse, BC_BLUE, 1, "blue", 1, 1.0f, 1, 0, 0, 0, 0},
    {4, kBombUse, BC_GREEN, 1, "green", 1, 1.0f, 1, 0, 0, 0, 0},
    {5, kBombUse, BC_DARK, 1, "purple", 1, 1.0f, 1, 0, 0, 0, 0},
    {6, BU_ORDINARY | BU_GRAY | BU_SQUARE_EXPLOSION, BC_GRAY, 1, "hui", 1, 1.0f, 1, 0, 0, 0, 0},
    {7, BU_ORDINARY | BU_CROSS_EXPLOSION | BU_COMBINABLE, BC_WHITE, 1, "test7", 20, 0.04f, 1, 0, 0, 0, 0},
    {8, kPlainUse, BC_RED, 2, "red", 1, 1.0f, 0, 1, 1, 1, 1},
    {9, kPlainUse, BC_WHITE, 2, "yellow", 1, 1.0f, 0, 2, 2, 2, 2},
    {10, kPlainUse, BC_BLUE, 2, "blue", 1, 1.0f, 0, 3, 3, 3, 3},
    {11, kPlainUse, BC_GREEN, 2, "green", 1, 1.0f, 0, 4, 4, 4, 4},
    {12, kPlainUse, BC_DARK, 2, "purple", 1, 1.0f, 0, 5, 5, 5, 5},
    {13, BU_ORDINARY | BU_GRAY, BC_GRAY, 2, "hui", 1, 1.0f, 0, 0, 0, 0, 0},
    {14, BU_WILDCARD, BC_WILDCARD, 0, "tongpei", 1, 1.0f, 0, 0, 0, 0, 0},
    {15, BU_WILDCARD, BC_WILDCARD, 0, "MatchS3", 1, 1.0f, 0, 0, 0, 0, 0},
    {16, BU_WILDCARD, BC_WILDCARD, 0, "MatchS4", 1, 1.0f, 0, 0, 0, 0, 0},
    {17, BU_WILDCARD, BC_WILDCARD, 0, "MatchS5", 1, 1.0f, 0, 0, 0, 0, 0},
    {18, BU_WILDCARD, BC_WILDCARD, 0, "MatchS6", 1, 1.0f, 0, 0, 0, 0, 0},
    {19, BU_WILDCARD, BC_WILDCARD, 0, "MatchS7", 1, 1.0f, 0, 0, 0, 0, 0},
    {20, BU_WILDCARD, BC_WILDCARD, 0, "MatchS8", 1, 1.0f, 0, 0, 0, 0, 0},
};
}  // namespace

CBejeweledTableMap::CBejeweledTableMap() {
    // Copies exactly kRowCount rows; raising that count without adding a row would leave a default
    // entry with TID 0 that find still returns.
    for (int i = 0; i < kRowCount; ++i) m_rows[i] = kRows[i];
}
