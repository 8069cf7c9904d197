#include "Battle/Board/CBejeweledSearch.h"

#include <utility>

#include "Battle/Board/CLogicBejeweledBoard.h"
#include "Battle/Board/PaddedGrid.h"
#include "platform/base/Random.h"

namespace {
constexpr int kGrayLine = 3;

// Calls visit(x1, y1, x2, y2) for every swap of two neighbouring cells, in
// the search order: rows 0 to 5, columns 0 to 5, the right neighbour before
// the one below. Stops early when visit returns true.
template <typename Visit>
bool forEachSwap(Visit visit) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (x != kBoardSize - 1 && visit(x, y, x + 1, y)) return true;
            if (y != kBoardSize - 1 && visit(x, y, x, y + 1)) return true;
        }
    }
    return false;
}
}  // namespace

std::optional<CCXYZ2> CBejeweledSearch::seekEliminateBest(const Matrix& colour, const Matrix& use,
                                                          int advisedColour, const ColorAdvice* advice) {
    PaddedGrid grid(colour);
    int swapped[kBoardSize][kBoardSize];
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) swapped[y][x] = use[y][x];
    }
    CEliminateInfo slots[2];
    CEliminateInfo* best = nullptr;
    CEliminateInfo* next = &slots[0];
    forEachSwap([&](int x1, int y1, int x2, int y2) {
        grid.exchange(x1, y1, x2, y2);
        std::swap(swapped[y1][x1], swapped[y2][x2]);
        next->groups.clear();
        next->priority = 0;
        next->weighed = false;
        int n1 = CLogicBejeweledBoard::getEliminatePoint(grid, x1, y1, *next);
        int n2 = CLogicBejeweledBoard::getEliminatePoint(grid, x2, y2, *next);
        if (n1 > 0 || n2 > 0) {
            next->move = {x1, y1, n1, x2, y2, n2};
            if (getBestEliminateInfo(swapped, best, next, advisedColour, advice) == next) {
                // Ranked while its own swap is in the matrix: a later
                // comparison sees the matrix of another swap.
                if (!next->priority) next->priority = rank(swapped, *next, advisedColour);
                best = next;
                next = best == &slots[0] ? &slots[1] : &slots[0];
            }
        }
        grid.exchange(x1, y1, x2, y2);
        std::swap(swapped[y1][x1], swapped[y2][x2]);
        return false;
    });
    if (!best) return std::nullopt;
    return best->move;
}

bool CBejeweledSearch::hasEliminateMove(const Matrix& colour) {
    PaddedGrid grid(colour);
    return forEachSwap([&grid](int x1, int y1, int x2, int y2) {
        grid.exchange(x1, y1, x2, y2);
        bool line = CLogicBejeweledBoard::isEliminateCount(grid, x1, y1) > 0 ||
                    CLogicBejeweledBoard::isEliminateCount(grid, x2, y2) > 0;
        grid.exchange(x1, y1, x2, y2);
        return line;
    });
}

bool CBejeweledSearch::beUse(const Matrix& use, const CEliminateInfo& info, int bits, int count) {
    for (const CEliminateData& line : info.groups) {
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

CEliminateInfo* CBejeweledSearch::getBestEliminateInfo(const Matrix& use, CEliminateInfo* p, CEliminateInfo* q,
                                                       int advisedColour, const ColorAdvice* advice) {
    if (!p) return q;
    if (!q) return p;
    int pSize = p->getEliminateNodeMaxSize();
    int qSize = q->getEliminateNodeMaxSize();
    if (qSize != pSize) return qSize > pSize ? q : p;
    for (CEliminateInfo* candidate : {p, q}) {
        if (!candidate->priority) candidate->priority = rank(use, *candidate, advisedColour);
        if (!candidate->weighed) {
            candidate->weight = weigh(*candidate, advice);
            candidate->weighed = true;
        }
    }
    if (p->priority != q->priority) return q->priority > p->priority ? q : p;
    if (p->weight != q->weight) return q->weight > p->weight ? q : p;
    return (engine::Random::next() & 1) ? q : p;
}

int CBejeweledSearch::rank(const Matrix& use, const CEliminateInfo& info, int advisedColour) {
    if (beUse(use, info, BU_GRAY, kGrayLine)) return 6;
    if (advisedColour && beColour(info, advisedColour)) return 5;
    if (beUse(use, info, BU_WILDCARD, 1)) return 4;
    if (beUse(use, info, BU_CROSS_EXPLOSION, 1)) return 3;
    if (beUse(use, info, BU_SQUARE_EXPLOSION, 1)) return 2;
    return 1;
}

int CBejeweledSearch::weigh(const CEliminateInfo& info, const ColorAdvice* advice) {
    if (!advice) return 0;
    int weight = 0;
    for (const auto& [colour, value] : *advice) {
        if (beColour(info, colour)) weight += value;
    }
    return weight;
}
