/*
 * Compares the bit planes of 500 random colour matrices with the matrices themselves, cell by cell
 * and bit by bit. The generator has a fixed seed, so a failing round can be repeated.
 */
#include <gtest/gtest.h>

#include <random>

#include "Battle/Board/ColourPlanes.h"
#include "BoardFixtures.h"

namespace {

// Random matrices of single bits, several bits and empty cells: every plane
// holds exactly the cells whose mask has its bit, and only stones of
// several bits are listed apart.
TEST(ColourPlanes, EachPlaneHoldsTheCellsOfItsBit) {
    // Zero is the empty cell, BC_RED | BC_GRAY has several bits, and the last two masks are the
    // single bits 1 and 30.
    const int masks[] = {0,       BC_RED,      BC_BLUE,          BC_GREEN, BC_GRAY,   BC_WHITE,
                         BC_DARK, BC_WILDCARD, BC_RED | BC_GRAY, 0x2,      0x40000000};
    std::mt19937 random(11);
    for (int round = 0; round < 500; ++round) {
        boardtest::Matrix m;
        unsigned present = 0;
        for (auto& row : m) {
            for (int& c : row) {
                c = masks[random() % std::size(masks)];
                present |= static_cast<unsigned>(c);
            }
        }
        ColourPlanes planes{PaddedGrid(m)};
        ASSERT_EQ(planes.present(), present) << "round " << round;
        // Collects the bits of the real cells, so the check below catches a plane that sets a bit
        // belonging to no cell.
        uint64_t onBoard = 0;
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) onBoard |= uint64_t{1} << ColourPlanes::bitOf(x, y);
        }
        for (int b = 0; b < ColourPlanes::kBits; ++b)
            ASSERT_EQ(planes.plane(b) & ~onBoard, 0u) << "bit " << b;
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                unsigned c = static_cast<unsigned>(m[y][x]);
                int bit = ColourPlanes::bitOf(x, y);
                // c & (c - 1) clears the lowest set bit, so a remainder means at least two: 6 & 5
                // is 4, while 4 & 3 is 0. For an empty cell the unsigned subtraction wraps and the
                // result is still 0.
                ASSERT_EQ((planes.several() >> bit) & 1, (c & (c - 1)) != 0)
                    << "round " << round << " cell (" << x << ", " << y << ")";
                for (int b = 0; b < ColourPlanes::kBits; ++b) {
                    ASSERT_EQ((planes.plane(b) >> bit) & 1, (c >> b) & 1)
                        << "round " << round << " cell (" << x << ", " << y << ") bit " << b;
                }
            }
        }
    }
}

}  // namespace
