#pragma once

#include "Model/Board/CBBInit.h"
#include "Model/Board/CCAnalysis.h"

// A client-side copy of the board (the TID and OID of every cell) that
// plays a move's waves the way the board view does: swaps exchange cells,
// eliminated and exploded stones leave, a combination empties its cells and
// puts the new stone on its seat, drops move and refill, changes retype, a
// reshuffle replaces the board. Steps of one wave touch distinct cells, so
// they are applied in list order.
class CBejeweledReplay {
public:
    CBejeweledReplay() = default;
    explicit CBejeweledReplay(const CBBInit& board) : m_board(board) {}

    const CBBInit& getBoard() const { return m_board; }

    // Each returns false when a step does not fit the board (a cell that
    // should hold a stone is empty, a target is taken, a TID is unknown);
    // such a drop is not applied, other steps are applied where they fit.
    bool apply(const CCWaves& waves);
    bool applyWave(const CCWave& wave);
    bool applyStep(const CCAnalysis& step);

private:
    bool swap(const CCXY& a, const CCXY& b);
    bool remove(const CCXYZTOGroups& groups, bool keepNewStones);
    bool combine(const CCXYZTOGroups& groups);
    bool drop(const CCXYTOMoveOrGroups& groups);
    bool change(const CCXYZTOGroups& groups);
    bool holds(int x, int y) const;
    void clear(int x, int y);

    CBBInit m_board;
};
