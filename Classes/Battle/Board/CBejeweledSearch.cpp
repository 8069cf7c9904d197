/*
 * Finds the best swap by trying the swaps a filter lets through, one at a time, on a working copy
 * of the colour and use matrices. Each trial exchanges two cells, collects the lines at both,
 * compares the result with the best so far and puts the cells back. Comparison goes from line
 * length to priority to advice weight, and a random draw settles full ties. Priorities read the
 * use matrix, so they must be worked out while the candidate's own swap is applied. The yes-or-no
 * query shares the walk but stops at the first line.
 */
#include "Battle/Board/CBejeweledSearch.h"

#include <utility>

#include "Battle/Board/CLogicBejeweledBoard.h"
#include "Battle/Board/LineArms.h"
#include "Battle/Board/PaddedGrid.h"
#include "Battle/Board/SwapFilter.h"
#include "platform/base/Random.h"

namespace {
constexpr int kGrayLine = 3;

// Calls visit(x1, y1, x2, y2) for every swap of two neighbouring cells that
// may make a line, in the search order: rows 0 to 5, columns 0 to 5, the
// right neighbour before the one below. Stops early when visit returns true.
template <typename Visit>
bool forEachSwap(const SwapFilter& filter, Visit visit) {
    uint64_t right = filter.rightSwaps(), down = filter.downSwaps();
    // Each round handles the lowest set bit and then clears it, which yields row order. A cell set
    // in both masks is visited once, with up to two swaps.
    for (uint64_t cells = right | down; cells; cells &= cells - 1) {
        int bit = __builtin_ctzll(cells);
        int x = bit % ColourPlanes::kRow, y = bit / ColourPlanes::kRow;
        if (((right >> bit) & 1) && visit(x, y, x + 1, y)) return true;
        if (((down >> bit) & 1) && visit(x, y, x, y + 1)) return true;
    }
    return false;
}

// One search: the matrices with the swap under test applied, and two
// candidate slots, the best so far and the one being measured.
class Search {
public:
    Search(const PaddedGrid& colour, const CBejeweledSearch::Matrix& use, int advisedColour,
           const ColorAdvice* advice)
        : m_grid(colour), m_advisedColour(advisedColour), m_advice(advice) {
        // Copied because every trial exchanges cells in it, while the caller's matrix is const.
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) m_use[y][x] = use[y][x];
        }
    }

    std::optional<CCXYZ2> run(const SwapFilter& swaps) {
        // Returning false keeps the walk going, so every filtered swap is tried.
        forEachSwap(swaps, [this](int x1, int y1, int x2, int y2) {
            trySwap(x1, y1, x2, y2);
            return false;
        });
        if (!m_best) return std::nullopt;
        return m_best->move;
    }

private:
    // Measures one swap in place. The closing exchange undoes the opening one and must run on
    // every path, or later trials would start from a changed board.
    void trySwap(int x1, int y1, int x2, int y2) {
        exchange(x1, y1, x2, y2);
        CEliminateInfo& candidate = *m_next;
        // The slot may hold an earlier loser: leftover lines would mix with the new ones, and a
        // leftover priority would pass for a finished rank.
        candidate.groups.clear();
        candidate.priority = 0;
        candidate.weighed = false;
        // Both calls append to the same candidate. The counts leave out the centre, so a line of
        // three gives 2.
        int n1 = CLogicBejeweledBoard::getEliminatePoint(m_grid, x1, y1, candidate);
        int n2 = CLogicBejeweledBoard::getEliminatePoint(m_grid, x2, y2, candidate);
        if (n1 > 0 || n2 > 0) {
            candidate.move = {x1, y1, n1, x2, y2, n2};
            // The first candidate, or one that wins on length, comes back unranked with priority
            // 0.
            if (CBejeweledSearch::getBestEliminateInfo(m_use, m_best, &candidate, m_advisedColour,
                                                       m_advice) == &candidate) {
                // Ranked while its own swap is in the matrix: a later
                // comparison sees the matrix of another swap.
                if (!candidate.priority)
                    candidate.priority = CBejeweledSearch::rank(m_use, candidate, m_advisedColour);
                m_best = &candidate;
                // The winner keeps its slot and the next trial overwrites the other one, so no
                // candidate is copied.
                m_next = m_best == &m_slots[0] ? &m_slots[1] : &m_slots[0];
            }
        }
        exchange(x1, y1, x2, y2);
    }

    // Colour and use must move together, or lines found in one would be ranked by the wrong stones
    // in the other.
    void exchange(int x1, int y1, int x2, int y2) {
        m_grid.exchange(x1, y1, x2, y2);
        std::swap(m_use[y1][x1], m_use[y2][x2]);
    }

    PaddedGrid m_grid;
    int m_use[kBoardSize][kBoardSize];
    int m_advisedColour;
    const ColorAdvice* m_advice;
    CEliminateInfo m_slots[2];
    CEliminateInfo* m_best = nullptr;
    // Points into this object's own slots, so a copied Search would still write to the slots of
    // the original.
    CEliminateInfo* m_next = &m_slots[0];
};
}  // namespace

std::optional<CCXYZ2> CBejeweledSearch::seekEliminateBest(const Matrix& colour, const Matrix& use,
                                                          int advisedColour, const ColorAdvice* advice) {
    PaddedGrid grid(colour);
    return seekEliminateBest(grid, SwapFilter(ColourPlanes(grid)), use, advisedColour, advice);
}

std::optional<CCXYZ2> CBejeweledSearch::seekEliminateBest(const PaddedGrid& colour, const SwapFilter& swaps,
                                                          const Matrix& use, int advisedColour,
                                                          const ColorAdvice* advice) {
    return Search(colour, use, advisedColour, advice).run(swaps);
}

bool CBejeweledSearch::hasEliminateMove(const Matrix& colour) {
    PaddedGrid grid(colour);
    return hasEliminateMove(grid, SwapFilter(ColourPlanes(grid)));
}

bool CBejeweledSearch::hasEliminateMove(const PaddedGrid& colour, const SwapFilter& swaps) {
    // A private copy, since the trial swaps change the grid.
    PaddedGrid grid = colour;
    return forEachSwap(swaps, [&grid](int x1, int y1, int x2, int y2) {
        grid.exchange(x1, y1, x2, y2);
        bool line = CLogicBejeweledBoard::isEliminateCount(grid, x1, y1) > 0 ||
                    CLogicBejeweledBoard::isEliminateCount(grid, x2, y2) > 0;
        // Undone before returning, so the next swap is tested on the original arrangement.
        grid.exchange(x1, y1, x2, y2);
        return line;
    });
}

bool CBejeweledSearch::beUse(const Matrix& use, const CEliminateInfo& info, int bits, int count) {
    for (const CEliminateData& line : info.groups) {
        // The centre is not among line.cells, so it is counted separately.
        int n = (use[line.centre.y][line.centre.x] & bits) ? 1 : 0;
        for (const CCXY& cell : line.cells) {
            if (use[cell.y][cell.x] & bits) ++n;
        }
        if (n >= count) return true;
    }
    return false;
}

bool CBejeweledSearch::beColour(const CEliminateInfo& info, int colour) {
    for (const CEliminateData& line : info.groups) {
        if (line.colour & colour) return true;
    }
    return false;
}

CEliminateInfo* CBejeweledSearch::getBestEliminateInfo(const Matrix& use, CEliminateInfo* p,
                                                       CEliminateInfo* q, int advisedColour,
                                                       const ColorAdvice* advice) {
    if (!p) return q;
    if (!q) return p;
    int pSize = p->getEliminateNodeMaxSize();
    int qSize = q->getEliminateNodeMaxSize();
    // Length settles most clearly and needs no ranking: a line of four (size 3) beats three grays
    // in a row (size 2).
    if (qSize != pSize) return qSize > pSize ? q : p;
    for (CEliminateInfo* candidate : {p, q}) {
        if (!candidate->priority) candidate->priority = rank(use, *candidate, advisedColour);
        // Weighing reads only the line colours, not the use matrix, so unlike the rank it can wait
        // until after the swap is undone.
        if (!candidate->weighed) {
            candidate->weight = weigh(*candidate, advice);
            candidate->weighed = true;
        }
    }
    if (p->priority != q->priority) return q->priority > p->priority ? q : p;
    if (p->weight != q->weight) return q->weight > p->weight ? q : p;
    // Drawn only on a full tie, so the number of random values used depends on the board. Ties are
    // settled pairwise: with a fair bit, the last of three equal candidates wins half the time and
    // the first two a quarter each.
    return (engine::Random::next() & 1) ? q : p;
}

// The rules in order: a line of three grays (beUse with count 3), the
// advised colour (beColour), then a wildcard, a cross stone or a bomb
// anywhere (beUse with count 1); read in one pass over the lines.
int CBejeweledSearch::rank(const Matrix& use, const CEliminateInfo& info, int advisedColour) {
    // Grays are counted per line but use bits are pooled over all lines, so two lines with two
    // grays each do not reach 6. The result is at least 1, which leaves 0 free to mean unranked.
    bool grayLine = false;
    int uses = 0;
    for (const CEliminateData& line : info.groups) {
        int u = use[line.centre.y][line.centre.x];
        int grays = (u & BU_GRAY) ? 1 : 0;
        uses |= u;
        for (const CCXY& cell : line.cells) {
            u = use[cell.y][cell.x];
            grays += (u & BU_GRAY) ? 1 : 0;
            uses |= u;
        }
        grayLine = grayLine || grays >= kGrayLine;
    }
    if (grayLine) return 6;
    if (advisedColour && beColour(info, advisedColour)) return 5;
    if (uses & BU_WILDCARD) return 4;
    if (uses & BU_CROSS_EXPLOSION) return 3;
    if (uses & BU_SQUARE_EXPLOSION) return 2;
    return 1;
}

int CBejeweledSearch::weigh(const CEliminateInfo& info, const ColorAdvice* advice) {
    if (!advice) return 0;
    int weight = 0;
    for (const auto& [colour, value] : *advice) {
        // Each advice entry counts once however many lines match: with red 3 and blue 2, a red and
        // a blue line weigh 5, two red lines weigh 3.
        if (beColour(info, colour)) weight += value;
    }
    return weight;
}
