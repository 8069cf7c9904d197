#pragma once

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/Board/CBejeweledSearch.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Battle/Board/CLogicBejeweledBoard.h"
#include "platform/base/Random.h"

namespace boardtest {

using Matrix = CBejeweledBoardS::Matrix;
using Art = std::vector<std::string>;

// One letter per stone type: plain r(ed) y(ellow, white) b(lue) g(reen)
// p(urple, dark) h (gray); bombs in capitals, H the gray bomb; X the cross
// stone, W a wildcard; '.' an empty cell.
inline int tidOf(char c) {
    switch (c) {
        case 'R':
            return 1;
        case 'Y':
            return 2;
        case 'B':
            return 3;
        case 'G':
            return 4;
        case 'P':
            return 5;
        case 'H':
            return 6;
        case 'X':
            return 7;
        case 'r':
            return 8;
        case 'y':
            return 9;
        case 'b':
            return 10;
        case 'g':
            return 11;
        case 'p':
            return 12;
        case 'h':
            return 13;
        case 'W':
            return 14;
        default:
            return 0;
    }
}

inline void tids(const Art& art, Matrix& m) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) m[y][x] = tidOf(art[y][x]);
    }
}

// The colour matrix of a drawing, for the stateless detection.
inline void colours(const Art& art, Matrix& m) {
    Matrix t;
    tids(art, t);
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const CBejeweledTable* row = CBejeweledTableMap::getInstance().find(t[y][x]);
            m[y][x] = row ? row->colour : 0;
        }
    }
}

inline void board(CBejeweledBoardS& b, const Art& art) {
    Matrix m;
    tids(art, m);
    b.init(m);
}

// No line and no move anywhere: each row holds six kinds, each column
// alternates two.
inline Art deadArt() {
    return {"rybgph", "gphryb", "rybgph", "gphryb", "rybgph", "gphryb"};
}

// The listed draws, then lrand48 as seeded; back to the plain seam at the end.
class Draws {
public:
    explicit Draws(std::vector<long> draws) : m_draws(std::move(draws)) {
        engine::Random::script([this] { return m_next < m_draws.size() ? m_draws[m_next++] : lrand48(); });
    }
    ~Draws() { engine::Random::reset(); }
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;

private:
    std::vector<long> m_draws;
    size_t m_next = 0;
};

// Whether some swap of two neighbouring cells makes a line, trying each one
// in full (the search itself skips most swaps by a quick filter).
inline bool hasMoveByHand(const Matrix& colour) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            for (const CCXY& other : {CCXY{x + 1, y}, CCXY{x, y + 1}}) {
                if (!CLogicBejeweledBoard::onBoard(other.x, other.y)) continue;
                Matrix m;
                std::memcpy(m, colour, sizeof m);
                std::swap(m[y][x], m[other.y][other.x]);
                if (CLogicBejeweledBoard::isEliminate(m, x, y) ||
                    CLogicBejeweledBoard::isEliminate(m, other.x, other.y)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// What must hold between two board operations; empty when all of it does.
inline std::string brokenInvariant(const CBejeweledBoardS& b) {
    Matrix colour, oid;
    b.getColourMatrix(colour);
    b.getOIDMatrix(oid);
    std::set<int> oids;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            std::string cell = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (!b.getStone(x, y)) return "empty cell" + cell;
            if (CLogicBejeweledBoard::isEliminate(colour, x, y)) return "line" + cell;
            if (!oids.insert(oid[y][x]).second) return "duplicate OID" + cell;
        }
    }
    if (!hasMoveByHand(colour)) return "no move";
    return "";
}

}  // namespace boardtest
