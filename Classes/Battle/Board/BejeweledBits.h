#pragma once

// Colour bits of a stone; two cells match when their masks share a bit. The
// same bits key mana and skill costs.
enum emBejeweledColour : int {
    BC_NONE = 0,
    BC_RED = 0x1,
    BC_BLUE = 0x100,
    BC_GREEN = 0x1000,
    BC_GRAY = 0x10000,
    BC_WHITE = 0x1000000,
    BC_DARK = 0x10000000,
    // Every colour but gray.
    BC_WILDCARD = 0x11001101,
};

// What a stone type does.
enum emBejeweledUse : int {
    BU_NONE = 0,
    BU_ORDINARY = 0x1,
    BU_WILDCARD = 0x2,
    BU_GRAY = 0x10,
    BU_SQUARE_EXPLOSION = 0x100,
    BU_CROSS_EXPLOSION = 0x200,
    BU_COMBINABLE = 0x1000,
};

// Board size; every 6x6 matrix is indexed [y][x].
constexpr int kBoardSize = 6;
