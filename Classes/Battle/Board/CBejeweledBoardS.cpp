#include "Battle/Board/CBejeweledBoardS.h"

#include <algorithm>
#include <memory>

#include "Battle/Board/BejeweledGroups.h"
#include "Battle/Board/CBejeweledSearch.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Battle/Board/CLogicBejeweledBoard.h"
#include "Battle/Board/ColourPlanes.h"
#include "Battle/Board/LineArms.h"
#include "Battle/Board/PaddedGrid.h"
#include "platform/base/Random.h"

namespace {
constexpr int kBoardAStage = 10101;

using Matrix = CBejeweledBoardS::Matrix;

// Opening boards, rows from the top.
// clang-format off
const Matrix kBoardA = {
    {8,  8,  10, 8,  12, 13},
    {9,  10, 11, 12, 13, 12},
    {13, 12, 8,  9,  10, 8},
    {8,  9,  13, 13, 12, 13},
    {13, 10, 11, 12, 10, 11},
    {10, 11, 8,  9,  9,  11},
};
const Matrix kBoardB = {
    {8,  8,  10, 8,  12, 13},
    {9,  10, 11, 12, 13, 12},
    {13, 12, 8,  9,  10, 8},
    {10, 9,  13, 13, 11, 9},
    {13, 10, 9,  12, 10, 11},
    {10, 11, 8,  9,  9,  11},
};
// clang-format on

template <typename Cell>
bool onBoard(const Cell& c) {
    return CLogicBejeweledBoard::onBoard(c.x, c.y);
}

// A new step of the type at the end of the wave, built in place.
CCAnalysis& appendStep(CCWave& wave, int type) {
    CCAnalysis& step = wave.emplace_back();
    step.type = type;
    return step;
}

// A new wave of one step of the type at the end of W.
CCAnalysis& appendStep(CCWaves& W, int type) {
    return appendStep(W.emplace_back(), type);
}

void appendSwapWave(CCWaves& W, const CCXY& a, const CCXY& b) {
    CCAnalysis& step = appendStep(W, AT_SWAP);
    step.a = a;
    step.b = b;
}

template <typename Matrix6, typename Read>
void fillMatrix(const CBejeweledS (&cells)[kBoardSize * kBoardSize], Matrix6& m, Read read) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) m[y][x] = read(cells[kBoardSize * y + x]);
    }
}
}  // namespace

bool CBejeweledBoardS::init(const Matrix& tids) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) cell(x, y) = CBejeweledS::bejeweledWithTableTID(tids[y][x]);
    }
    return true;
}

void CBejeweledBoardS::randInit() {
    do {
        drawBoard();
    } while (!hasMove());
}

void CBejeweledBoardS::fixedInit(int stage) {
    init(stage == kBoardAStage ? kBoardA : kBoardB);
}

// Each cell is drawn again while two matching stones next to each other lie
// anywhere above it in its column or left of it in its row, so the board
// never holds a line.
void CBejeweledBoardS::drawBoard() {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            do {
                cell(x, y) = CBejeweledS::bejeweledWithRand(m_demo);
            } while (drawsPair(x, y));
        }
    }
}

bool CBejeweledBoardS::drawsPair(int x, int y) const {
    int c = getStone(x, y).getColour();
    for (int k = y - 1; k >= 1; --k) {
        if ((getStone(x, k).getColour() & c) && (getStone(x, k - 1).getColour() & c)) return true;
    }
    for (int k = x - 1; k >= 1; --k) {
        if ((getStone(k, y).getColour() & c) && (getStone(k - 1, y).getColour() & c)) return true;
    }
    return false;
}

void CBejeweledBoardS::getColourMatrix(Matrix& m) const {
    fillMatrix(m_cells, m, [](const CBejeweledS& s) { return s.getColour(); });
}

void CBejeweledBoardS::getUseMatrix(Matrix& m) const {
    fillMatrix(m_cells, m, [](const CBejeweledS& s) { return s.getUse(); });
}

void CBejeweledBoardS::getTIDMatrix(Matrix& m) const {
    fillMatrix(m_cells, m, [](const CBejeweledS& s) { return s.getTID(); });
}

void CBejeweledBoardS::getOIDMatrix(Matrix& m) const {
    fillMatrix(m_cells, m, [](const CBejeweledS& s) { return s ? s.oid : 0; });
}

void CBejeweledBoardS::getColourMatrix(const CCXYZTOGroups& groups, Matrix& m) const {
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (CLogicBejeweledBoard::onBoard(record.x, record.y)) {
                m[record.y][record.x] = getStone(record.x, record.y).getColour();
            }
        }
    }
}

void CBejeweledBoardS::getBBInit(CBBInit& board) const {
    getTIDMatrix(board.m_TID);
    getOIDMatrix(board.m_OID);
}

bool CBejeweledBoardS::seekBejeweledXY(int oid, int& x, int& y) const {
    for (int i = 0; i < kBoardSize * kBoardSize; ++i) {
        if (m_cells[i] && m_cells[i].oid == oid) {
            x = i % kBoardSize;
            y = i / kBoardSize;
            return true;
        }
    }
    return false;
}

void CBejeweledBoardS::setRoleDemo(int a, int b) {
    if (a == 1 && b == 1) m_demo = 1;
}

void CBejeweledBoardS::replaceBejeweled(const CCXY& a, const CCXY& b) {
    if (onBoard(a) && onBoard(b)) std::swap(cell(a.x, a.y), cell(b.x, b.y));
}

void CBejeweledBoardS::changeBejeweled(const CCXYZTO& record) {
    if (!CLogicBejeweledBoard::onBoard(record.x, record.y)) return;
    CBejeweledS& stone = cell(record.x, record.y);
    const CBejeweledTable* type = CBejeweledTableMap::getInstance().find(record.TID);
    if (stone && type) stone.type = type;
}

void CBejeweledBoardS::changeBejeweled(const CCXYZTOGroup& cells) {
    for (const auto& record : cells) changeBejeweled(record);
}

void CBejeweledBoardS::changeBejeweled(const CCXYZTOGroups& groups) {
    for (const auto& group : groups) changeBejeweled(group);
}

void CBejeweledBoardS::removeBejeweled(CCXYZTO& record) {
    if (!CLogicBejeweledBoard::onBoard(record.x, record.y)) return;
    CBejeweledS& stone = cell(record.x, record.y);
    if (!stone) return;
    record.TID = stone.getTID();
    stone = {};
}

void CBejeweledBoardS::removeBejeweled(CCXYZTOGroup& cells) {
    for (auto& record : cells) removeBejeweled(record);
}

void CBejeweledBoardS::removeBejeweled(CCXYZTOGroups& groups) {
    for (auto& group : groups) removeBejeweled(group);
}

void CBejeweledBoardS::createBejeweled(CCXYZTO& record) {
    if (!CLogicBejeweledBoard::onBoard(record.x, record.y)) return;
    CBejeweledS& stone = cell(record.x, record.y);
    if (stone) return;
    stone = CBejeweledS::bejeweledWithRand(m_demo);
    record.OID = stone.oid;
}

void CBejeweledBoardS::createBejeweled(CCXYZTOGroup& cells) {
    for (auto& record : cells) createBejeweled(record);
}

void CBejeweledBoardS::createBejeweled(CCXYZTOGroups& groups) {
    for (auto& group : groups) createBejeweled(group);
}

void CBejeweledBoardS::createBejeweledT(CCXYZTO& record) {
    if (!CLogicBejeweledBoard::onBoard(record.x, record.y) || record.TID == 0) return;
    CBejeweledS& stone = cell(record.x, record.y);
    if (stone) return;
    stone = CBejeweledS::bejeweledWithTableTID(record.TID);
    if (stone) record.OID = stone.oid;
}

void CBejeweledBoardS::createBejeweledT(CCXYZTOGroup& cells) {
    for (auto& record : cells) createBejeweledT(record);
}

void CBejeweledBoardS::createBejeweledT(CCXYZTOGroups& groups) {
    for (auto& group : groups) createBejeweledT(group);
}

bool CBejeweledBoardS::replaceBejeweled(CCWaves& W, const CCXY& a, const CCXY& b) {
    if (!onBoard(a) || !onBoard(b)) return false;
    // A move rarely cascades into more waves than this; waves are copied,
    // not moved, when their list grows.
    W.reserve(W.size() + 16);
    replaceBejeweled(a, b);
    appendSwapWave(W, a, b);
    size_t waves = W.size();
    analysisBejeweled(W);
    if (W.size() > waves) return true;
    replaceBejeweled(a, b);
    appendSwapWave(W, a, b);
    return false;
}

// The step reports what the board did: each record carries the stone's type
// after the change and its object id, and records the board could not apply
// (outside the board, on an empty cell) are left out.
void CBejeweledBoardS::changeBejeweled(CCWaves& W, const CCXYZTOGroup& cells) {
    CCXYZTOGroup applied;
    for (const auto& record : cells) {
        if (!CLogicBejeweledBoard::onBoard(record.x, record.y) || !getStone(record.x, record.y)) continue;
        changeBejeweled(record);
        const CBejeweledS& stone = getStone(record.x, record.y);
        applied.push_back({record.x, record.y, record.z, stone.getTID(), stone.oid});
    }
    if (applied.empty()) return;
    appendStep(W, AT_CHANGE).change.push_back(std::move(applied));
    analysisBejeweled(W);
}

// The stone change and the lone eliminate step that sets the bomb off are
// internal: clients see the blast (and any cascade the change itself
// started) but neither of those two waves.
void CBejeweledBoardS::explodeBejeweled(CCWaves& W, const CCXYZTO& record) {
    if (!CLogicBejeweledBoard::onBoard(record.x, record.y)) return;
    size_t changeWave = W.size();
    changeBejeweled(W, CCXYZTOGroup{record});
    if (W.size() > changeWave) W.erase(W.begin() + changeWave);
    appendStep(W, AT_ELIMINATE).eliminate.push_back({record});
    doAnalysisBejeweled(W);
    analysisBejeweled(W);
}

// Each pass reads the board once: the line search and the quiet board's
// move check share its grid and colour planes. Lines found go into the
// wave that shows them.
void CBejeweledBoardS::analysisBejeweled(CCWaves& W) {
    for (;;) {
        PaddedGrid grid = colourGrid();
        ColourPlanes planes(grid);
        CCXYZTOGroups lines;
        CLogicBejeweledBoard::seekEliminate(grid, planes, lines);
        if (!lines.empty()) {
            appendStep(W, AT_ELIMINATE).eliminate = std::move(lines);
            doAnalysisBejeweled(W);
            continue;
        }
        SwapFilter swaps(planes);
        if (CBejeweledSearch::hasEliminateMove(grid, swaps)) {
            m_quietGrid = grid;
            m_quietSwaps = swaps;
            return;
        }
        randInit();
        CCAnalysis& reshuffle = appendStep(W, AT_RESHUFFLE);
        reshuffle.board = std::make_shared<CBBInit>();
        getBBInit(*reshuffle.board);
        return;
    }
}

bool CBejeweledBoardS::hasMove() const {
    PaddedGrid grid = colourGrid();
    return CBejeweledSearch::hasEliminateMove(grid, SwapFilter(ColourPlanes(grid)));
}

PaddedGrid CBejeweledBoardS::colourGrid() const {
    PaddedGrid grid;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) grid.set(x, y, m_cells[index(x, y)].getColour());
    }
    return grid;
}

std::optional<CCXYZ2> CBejeweledBoardS::seekEliminateBest(int colour, const ColorAdvice* advice) const {
    PaddedGrid grid;
    Matrix uses;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const CBejeweledTable* type = m_cells[index(x, y)].type;
            grid.set(x, y, type ? type->colour : 0);
            uses[y][x] = type ? type->use : 0;
        }
    }
    if (grid == m_quietGrid)
        return CBejeweledSearch::seekEliminateBest(grid, m_quietSwaps, uses, colour, advice);
    return CBejeweledSearch::seekEliminateBest(grid, SwapFilter(ColourPlanes(grid)), uses, colour, advice);
}

void CBejeweledBoardS::seekEliminateAllXY(std::vector<CCXYZ2>& list) const {
    Matrix colour;
    getColourMatrix(colour);
    PaddedGrid grid(colour);
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize - 1; ++x) {
            grid.exchange(x, y, x + 1, y);
            int n1 = CLogicBejeweledBoard::isEliminateCount(grid, x, y);
            int n2 = CLogicBejeweledBoard::isEliminateCount(grid, x + 1, y);
            grid.exchange(x, y, x + 1, y);
            if (n1 > 0 || n2 > 0) list.push_back({x, y, n1, x + 1, y, n2});
        }
    }
}

std::optional<CCXYZ2> CBejeweledBoardS::seekEliminateRandXY() const {
    std::vector<CCXYZ2> list;
    seekEliminateAllXY(list);
    if (list.empty()) return std::nullopt;
    return list[engine::Random::next() % list.size()];
}

std::optional<CCXYZ2> CBejeweledBoardS::seekEliminateMaxXY() const {
    std::vector<CCXYZ2> list;
    seekEliminateAllXY(list);
    return seekEliminateMaxXY(list);
}

std::optional<CCXYZ2> CBejeweledBoardS::seekEliminateMaxXY(const std::vector<CCXYZ2>& list) {
    const CCXYZ2* best = nullptr;
    for (const auto& swap : list) {
        if (!best || std::max(swap.n1, swap.n2) > std::max(best->n1, best->n2)) best = &swap;
    }
    if (!best) return std::nullopt;
    return *best;
}

int CBejeweledBoardS::seekEliminateUse(const std::vector<CCXYZ2>& list, int use,
                                       std::vector<CCXYZ2>& out) const {
    for (const auto& swap : list) {
        if ((getStone(swap.x1, swap.y1).getUse() & use) || (getStone(swap.x2, swap.y2).getUse() & use)) {
            out.push_back(swap);
        }
    }
    return static_cast<int>(out.size());
}

int CBejeweledBoardS::seekEliminateColour(const std::vector<CCXYZ2>& list, int colour,
                                          std::vector<CCXYZ2>& out) const {
    for (const auto& swap : list) {
        if ((getStone(swap.x1, swap.y1).getColour() & colour) ||
            (getStone(swap.x2, swap.y2).getColour() & colour)) {
            out.push_back(swap);
        }
    }
    return static_cast<int>(out.size());
}

// Order matters: the client plays the wave [eliminate, combine, explode]
// from the records as they stand at the end of the pass. The eliminate step
// is the last wave's, where it stays unless the pass empties it; the drop
// is built in a wave of its own after it.
void CBejeweledBoardS::doAnalysisBejeweled(CCWaves& W) {
    CCAnalysis& S4 = W.back().front();
    CCXYZTOGroups combined = combine(S4, W);
    CCXYZTOGroups blasts = explode(S4);
    removeXY(S4.eliminate, blasts);
    removeBejeweled(blasts);
    removeBejeweled(S4.eliminate);
    removeXY(S4.eliminate, combined);
    createBejeweledT(combined);
    for (auto& group : combined) {
        group.erase(
            std::remove_if(group.begin(), group.end(),
                           [&blasts](const CCXYZTO& r) { return r.TID == 0 && find(blasts, r.x, r.y); }),
            group.end());
    }
    // Only seats are left among the combined cells that exploded: their new stone stays.
    setZ(blasts, combined, 4);
    CCWave& wave = W.back();
    bool eliminates = !S4.eliminate.empty();
    if (!combined.empty()) appendStep(wave, AT_COMBINE).combine = std::move(combined);
    if (!blasts.empty()) appendStep(wave, AT_EXPLODE).explode = std::move(blasts);
    if (!eliminates) wave.erase(wave.begin());
    if (wave.empty()) W.pop_back();
    CCAnalysis& S8 = appendStep(W, AT_DROP);
    drop(S8.drop);
    if (S8.drop.empty()) W.pop_back();
}

namespace {
// Whether the matched cells (bits as in ColourPlanes) hold what every
// combination shape needs whatever the colours: four in a row or a column,
// or a cell with two more in its row and two more in its column.
bool mayCombine(uint64_t m) {
    constexpr int kRow = ColourPlanes::kRow;
    auto at = [m](int d) { return ColourPlanes::at(m, d); };
    uint64_t l1 = at(-1), r1 = at(1), u1 = at(-kRow), d1 = at(kRow);
    uint64_t rowPair = (l1 & at(-2)) | (l1 & r1) | (r1 & at(2));
    uint64_t columnPair = (u1 & at(-2 * kRow)) | (u1 & d1) | (d1 & at(2 * kRow));
    uint64_t rowFour = m & r1 & at(2) & at(3);
    uint64_t columnFour = m & d1 & at(2 * kRow) & at(3 * kRow);
    return ((m & rowPair & columnPair) | rowFour | columnFour) != 0;
}
}  // namespace

// A move's swapped cells are examined first, so a combination made by the
// swap sits where the player moved the stone.
CCXYZTOGroups CBejeweledBoardS::combine(const CCAnalysis& S4, const CCWaves& W) const {
    CCXYZTOGroups combined;
    uint64_t cells = 0;
    for (const auto& group : S4.eliminate) {
        for (const auto& record : group) cells |= uint64_t{1} << ColourPlanes::bitOf(record.x, record.y);
    }
    // Most passes clear lone lines of three, which make no shape.
    if (!mayCombine(cells)) return combined;
    PaddedGrid matched;
    for (const auto& group : S4.eliminate) {
        for (const auto& record : group) {
            if (onBoard(record)) matched.set(record.x, record.y, getStone(record.x, record.y).getColour());
        }
    }
    const CCAnalysis* swap = nullptr;
    for (const auto& wave : W) {
        for (const auto& step : wave) {
            if (!swap && step.type == AT_SWAP) swap = &step;
        }
    }
    if (swap) {
        if (onBoard(swap->a)) combineAt(matched, swap->a.x, swap->a.y, combined);
        if (onBoard(swap->b) && !(swap->b == swap->a)) combineAt(matched, swap->b.x, swap->b.y, combined);
    }
    // Unmatched cells take no part: only the matched ones are visited, in row order.
    for (; cells; cells &= cells - 1) {
        int bit = __builtin_ctzll(cells);
        CCXY here{bit % ColourPlanes::kRow, bit / ColourPlanes::kRow};
        if (!swap || !(here == swap->a || here == swap->b)) combineAt(matched, here.x, here.y, combined);
    }
    return combined;
}

namespace {
bool seats(const CCXYZTOGroups& combine, int x, int y) {
    for (const auto& group : combine) {
        for (const auto& record : group) {
            if (record.x == x && record.y == y && record.TID != 0) return true;
        }
    }
    return false;
}

bool runSeated(const CCXYZTOGroups& combine, const LineArm& run, int z) {
    for (int i = 0; i < run.count; ++i) {
        if (isBeXYZ(combine, run.cells[i].x, run.cells[i].y, z)) return true;
    }
    return false;
}

void appendRun(CCXYZTOGroup& group, const LineArm& run) {
    for (int i = 0; i < run.count; ++i) group.push_back({run.cells[i].x, run.cells[i].y, 0, 0, 0});
}

// Straight shapes in the order they are tried: the run, its length, the
// seat's mark and whether the row's combineFive (else combineFour) applies.
struct StraightShape {
    bool horizontal;
    int length;
    int z;
    bool five;
};
constexpr StraightShape kStraightShapes[] = {
    {true, 3, 2, false}, {false, 3, 3, false}, {true, 4, 4, true},
    {false, 4, 5, true}, {true, 5, 6, true},   {false, 5, 7, true},
};
}  // namespace

void CBejeweledBoardS::combineAt(const PaddedGrid& matched, int x, int y, CCXYZTOGroups& combined) const {
    int c = matched.at(x, y);
    if (!c) return;
    const CBejeweledS& stone = getStone(x, y);
    if (!stone) return;
    if ((stone.getUse() & BU_WILDCARD) || !(stone.getUse() & BU_COMBINABLE) || seats(combined, x, y)) return;
    LineArm V, H;
    V.walk(matched, x, y, 0, -1, c);
    V.walk(matched, x, y, 0, 1, c);
    H.walk(matched, x, y, -1, 0, c);
    H.walk(matched, x, y, 1, 0, c);
    // Every shape needs a cross or a run of three other cells.
    if (!(V.count >= 2 && H.count >= 2) && V.count < 3 && H.count < 3) return;
    CCXYZTOGroup group;
    if (V.count >= 2 && H.count >= 2) {
        group.push_back({x, y, 1, stone.type->combineCross, 0});
        appendRun(group, H);
        appendRun(group, V);
    } else {
        for (const StraightShape& shape : kStraightShapes) {
            const LineArm& run = shape.horizontal ? H : V;
            if (run.count != shape.length || runSeated(combined, run, shape.z)) continue;
            group.push_back(
                {x, y, shape.z, shape.five ? stone.type->combineFive : stone.type->combineFour, 0});
            appendRun(group, run);
            break;
        }
    }
    if (group.empty() || !CBejeweledTableMap::getInstance().find(group.front().TID)) return;
    removeXY(combined, x, y);
    group.erase(std::remove_if(group.begin() + 1, group.end(),
                               [&combined](const CCXYZTO& r) { return find(combined, r.x, r.y); }),
                group.end());
    combined.push_back(std::move(group));
}

CCXYZTOGroups CBejeweledBoardS::explode(const CCAnalysis& S4) const {
    CCXYZTOGroups blasts;
    bool exploded[kBoardSize][kBoardSize] = {};
    // Only bombs go off: other stones are passed over here, without a call.
    constexpr int kBombs = BU_SQUARE_EXPLOSION | BU_CROSS_EXPLOSION;
    for (const auto& group : S4.eliminate) {
        for (const auto& record : group) {
            if (!exploded[record.y][record.x] && (getStone(record.x, record.y).getUse() & kBombs))
                explodeAt(record.x, record.y, blasts, exploded);
        }
    }
    return blasts;
}

// A bomb caught in a blast leaves the blast's group for its own, then goes off.
void CBejeweledBoardS::explodeAt(int x, int y, CCXYZTOGroups& blasts,
                                 bool (&exploded)[kBoardSize][kBoardSize]) const {
    const CBejeweledS& stone = getStone(x, y);
    int use = stone.getUse();
    if (!(use & (BU_SQUARE_EXPLOSION | BU_CROSS_EXPLOSION))) return;
    int r = stone.type->radius;
    removeXY(blasts, x, y);
    CCXYZTOGroup group;
    auto reach = [&](int cx, int cy) {
        if (CLogicBejeweledBoard::onBoard(cx, cy) && !exploded[cy][cx]) group.push_back({cx, cy, 0, 0, 0});
    };
    if (use & BU_SQUARE_EXPLOSION) {
        for (int cy = y - r; cy <= y + r; ++cy) {
            for (int cx = x - r; cx <= x + r; ++cx) {
                if (cx == x && cy == y) {
                    group.push_back({x, y, 2, 0, 0});
                } else {
                    reach(cx, cy);
                }
            }
        }
    } else {
        group.push_back({x, y, 3, 0, 0});
        for (int d = 1; d <= r; ++d) {
            reach(x, y - d);
            reach(x, y + d);
            reach(x - d, y);
            reach(x + d, y);
        }
    }
    for (const auto& record : group) exploded[record.y][record.x] = true;
    blasts.push_back(group);
    for (const auto& record : group) {
        if (record.z == 0) explodeAt(record.x, record.y, blasts, exploded);
    }
}

// Column by column: each empty cell, from the bottom up, takes the nearest
// stone above it, or a new stone entering from above the board. One walk up
// the column does it: the stones close up in order under the lowest gap.
void CBejeweledBoardS::drop(CCXYTOMoveOrGroups& columnsMoved) {
    // Only columns with a gap get a group; room for just those keeps the
    // allocation small.
    bool gap[kBoardSize] = {};
    int columns = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize && !gap[x]; ++y) gap[x] = !cell(x, y);
        columns += gap[x];
    }
    if (!columns) return;
    columnsMoved.reserve(columns);
    for (int x = 0; x < kBoardSize; ++x) {
        if (!gap[x]) continue;
        // Filled in place: a column's moves are held inline.
        auto& moves = columnsMoved.emplace_back();
        int to = kBoardSize - 1;
        for (int from = kBoardSize - 1; from >= 0; --from) {
            CBejeweledS& stone = cell(x, from);
            if (!stone) continue;
            if (from != to) {
                cell(x, to) = stone;
                stone = {};
                moves.push_back({x, from, x, to, 0, 0, false});
            }
            --to;
        }
        for (int drawn = 1; to >= 0; --to, ++drawn) {
            CBejeweledS& stone = cell(x, to);
            stone = CBejeweledS::bejeweledWithRand(m_demo);
            moves.push_back({x, -drawn, x, to, stone.getTID(), stone.oid, true});
        }
    }
}
