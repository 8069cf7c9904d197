/*
 * Keeps a mirror of the board in step with a list of waves by writing TID and OID straight into
 * m_board. Control narrows from waves to one wave to one step, and applyStep hands the step's list
 * to the matching edit method. Those edits change TID and OID together and treat a TID of 0 as an
 * empty cell. A false result travels up without stopping later steps, and each step builds on the
 * board the earlier ones left, so order matters.
 */
#include "Battle/Board/CBejeweledReplay.h"

#include <utility>

#include "Battle/Board/CBejeweledTableMap.h"
#include "Battle/Board/CLogicBejeweledBoard.h"

namespace {
// z of an exploded cell that also seats a new combined stone, which stays.
constexpr int kSeatedExplosion = 4;

// Screens a TID before it is written; 0 is unknown too, so writing a new stone can't empty a cell.
bool known(int tid) {
    return CBejeweledTableMap::getInstance().find(tid) != nullptr;
}
}  // namespace

bool CBejeweledReplay::apply(const CCWaves& waves) {
    bool fits = true;
    // The call stands left of &&, so later waves still run once fits is false; the other order
    // would skip them after the first failure.
    for (const auto& wave : waves) fits = applyWave(wave) && fits;
    return fits;
}

bool CBejeweledReplay::applyWave(const CCWave& wave) {
    bool fits = true;
    for (const auto& step : wave) fits = applyStep(step) && fits;
    return fits;
}

bool CBejeweledReplay::applyStep(const CCAnalysis& step) {
    switch (step.type) {
        case AT_SWAP:
            return swap(step.a, step.b);
        case AT_ELIMINATE:
            return remove(step.eliminate, false);
        case AT_COMBINE:
            return combine(step.combine);
        case AT_EXPLODE:
            return remove(step.explode, true);
        case AT_ELIMINATE_EXPLODE: {
            // Kept in a variable so the explosions are cleared even when an elimination did not
            // fit.
            bool removed = remove(step.eliminate, false);
            return remove(step.explode, true) && removed;
        }
        case AT_DROP:
            return drop(step.drop);
        case AT_CHANGE:
            return change(step.change);
        case AT_RESHUFFLE:
            if (step.board) m_board = *step.board;
            return step.board != nullptr;
        default:
            return true;
    }
}

bool CBejeweledReplay::swap(const CCXY& a, const CCXY& b) {
    // Both cells are checked before either is written, so a refused swap changes nothing.
    if (!holds(a.x, a.y) || !holds(b.x, b.y)) return false;
    std::swap(m_board.m_TID[a.y][a.x], m_board.m_TID[b.y][b.x]);
    std::swap(m_board.m_OID[a.y][a.x], m_board.m_OID[b.y][b.x]);
    return true;
}

bool CBejeweledReplay::remove(const CCXYZTOGroups& groups, bool keepNewStones) {
    bool fits = true;
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (!holds(record.x, record.y)) {
                // A cell listed twice also ends here, because its first record has already emptied
                // it.
                fits = false;
            } else if (!(keepNewStones && record.z == kSeatedExplosion)) {
                clear(record.x, record.y);
            }
        }
    }
    return fits;
}

bool CBejeweledReplay::combine(const CCXYZTOGroups& groups) {
    // All groups are emptied before any seat is filled; the other order would wipe the new stone.
    // Records with TIDs 0, 0 and 1 clear three cells, then put stone 1 on the third.
    bool fits = remove(groups, false);
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (record.TID == 0) continue;
            // Tests onBoard rather than holds, since remove has just emptied the seat.
            if (!known(record.TID) || !CLogicBejeweledBoard::onBoard(record.x, record.y)) {
                fits = false;
                continue;
            }
            m_board.m_TID[record.y][record.x] = record.TID;
            m_board.m_OID[record.y][record.x] = record.OID;
        }
    }
    return fits;
}

// Checked on a copy first: the view abandons a drop that does not fit.
bool CBejeweledReplay::drop(const CCXYTOMoveOrGroups& groups) {
    CBBInit next = m_board;
    auto empty = [&next](int x, int y) {
        return CLogicBejeweledBoard::onBoard(x, y) && next.m_TID[y][x] == 0;
    };
    // Moves build on each other: with a hole at y 5 and stones at 4 and 3, the move 4 to 5 must be
    // listed before 3 to 4, or its target is still taken.
    for (const auto& group : groups) {
        for (const auto& move : group) {
            if (!empty(move.toX, move.toY)) return false;
            if (move.isNew) {
                if (!known(move.TID)) return false;
                next.m_TID[move.toY][move.toX] = move.TID;
                next.m_OID[move.toY][move.toX] = move.OID;
                continue;
            }
            // The onBoard test is needed as well, because empty is also false for a cell off the
            // board.
            if (!CLogicBejeweledBoard::onBoard(move.fromX, move.fromY) || empty(move.fromX, move.fromY))
                return false;
            // The target holds 0 here, so the exchange also empties the source.
            std::swap(next.m_TID[move.fromY][move.fromX], next.m_TID[move.toY][move.toX]);
            std::swap(next.m_OID[move.fromY][move.fromX], next.m_OID[move.toY][move.toX]);
        }
    }
    m_board = next;
    return true;
}

// The view plays only the first change group.
bool CBejeweledReplay::change(const CCXYZTOGroups& groups) {
    if (groups.empty()) return true;
    bool fits = true;
    for (const auto& record : groups.front()) {
        if (!holds(record.x, record.y) || !known(record.TID)) {
            fits = false;
            continue;
        }
        m_board.m_TID[record.y][record.x] = record.TID;
        m_board.m_OID[record.y][record.x] = record.OID;
    }
    return fits;
}

bool CBejeweledReplay::holds(int x, int y) const {
    // onBoard comes first to keep the array index in range.
    return CLogicBejeweledBoard::onBoard(x, y) && m_board.m_TID[y][x] != 0;
}

void CBejeweledReplay::clear(int x, int y) {
    m_board.m_TID[y][x] = 0;
    m_board.m_OID[y][x] = 0;
}
