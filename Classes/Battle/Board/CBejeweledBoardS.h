#pragma once

#include <optional>
#include <vector>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CBejeweledS.h"
#include "Battle/Board/ColorAdvice.h"
#include "Battle/Board/ColourPlanes.h"
#include "Battle/Board/PaddedGrid.h"
#include "Battle/Board/SwapFilter.h"
#include "Model/Board/CBBInit.h"
#include "Model/Board/CCAnalysis.h"
#include "Model/Board/CCXY.h"
#include "Model/Board/CCXYZ2.h"
#include "Model/Board/CCXYZTO.h"

// The authoritative gem board of one battle. It draws the opening layout,
// resolves swaps into waves of numbered steps (cascade of eliminations,
// combinations, explosions, drops and refills until the board is quiet,
// reshuffle when no move is left) and applies the stone changes and
// explosions that skills ask for. Between two operations the board is full,
// holds no line and offers a move. Draws go through engine::Random; whoever
// owns the board seeds it, the board never does.
class CBejeweledBoardS {
public:
    using Matrix = int[kBoardSize][kBoardSize];

    CBejeweledBoardS() = default;
    virtual ~CBejeweledBoardS() = default;

    // Set-up. init fills every cell with a new stone of the given TID (a TID
    // the table does not know leaves the cell empty).
    virtual bool init(const Matrix& tids);
    // A random opening board without a line and with at least one move.
    virtual void randInit();
    // Stage 10101 takes board A, any other stage board B.
    virtual void fixedInit(int stage);

    // Board access; matrices are m[y][x], 0 for an empty cell.
    void getColourMatrix(Matrix& m) const;
    void getUseMatrix(Matrix& m) const;
    void getTIDMatrix(Matrix& m) const;
    void getOIDMatrix(Matrix& m) const;
    // m[y][x] = the stone's colour for every record's cell; other entries untouched.
    void getColourMatrix(const CCXYZTOGroups& groups, Matrix& m) const;
    void getBBInit(CBBInit& board) const;
    // No stone for an empty cell or a cell outside the board.
    const CBejeweledS& getStone(int x, int y) const {
        static const CBejeweledS s_none;
        return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize ? m_cells[index(x, y)] : s_none;
    }
    bool seekBejeweledXY(int oid, int& x, int& y) const;
    // Demo when both masters are demo roles: refills and reshuffles draw no gray.
    void setRoleDemo(int a, int b);
    int getDemo() const { return m_demo; }

    // Single-cell edits; cells outside the board are ignored.
    void replaceBejeweled(const CCXY& a, const CCXY& b);
    void changeBejeweled(const CCXYZTO& cell);
    void changeBejeweled(const CCXYZTOGroup& cells);
    void changeBejeweled(const CCXYZTOGroups& groups);
    void removeBejeweled(CCXYZTO& cell);
    void removeBejeweled(CCXYZTOGroup& cells);
    void removeBejeweled(CCXYZTOGroups& groups);
    void createBejeweled(CCXYZTO& cell);
    void createBejeweled(CCXYZTOGroup& cells);
    void createBejeweled(CCXYZTOGroups& groups);
    void createBejeweledT(CCXYZTO& cell);
    void createBejeweledT(CCXYZTOGroup& cells);
    void createBejeweledT(CCXYZTOGroups& groups);

    // Move and skill resolution; each appends waves to W.
    // A swap; false (the board unchanged, two swap waves) when it makes no
    // line, and false without a wave when a cell is outside the board.
    bool replaceBejeweled(CCWaves& W, const CCXY& a, const CCXY& b);
    // Stone changes to the records' TIDs, then the cascade. The change step
    // lists what was applied, with each stone's type and object id after it.
    void changeBejeweled(CCWaves& W, const CCXYZTOGroup& cells);
    // The cell's stone becomes the record's (bomb) type and goes off; the
    // waves show the blast, not the change.
    void explodeBejeweled(CCWaves& W, const CCXYZTO& cell);
    // The cascade, until the board is quiet.
    void analysisBejeweled(CCWaves& W);

    // Best-move search (colour 0: no advised colour; advice may be null).
    std::optional<CCXYZ2> seekEliminateBest(int colour, const ColorAdvice* advice) const;
    // Horizontal searches: swaps of (x, y) with (x + 1, y) only.
    void seekEliminateAllXY(std::vector<CCXYZ2>& list) const;
    std::optional<CCXYZ2> seekEliminateRandXY() const;
    std::optional<CCXYZ2> seekEliminateMaxXY() const;
    static std::optional<CCXYZ2> seekEliminateMaxXY(const std::vector<CCXYZ2>& list);
    int seekEliminateUse(const std::vector<CCXYZ2>& list, int use, std::vector<CCXYZ2>& out) const;
    int seekEliminateColour(const std::vector<CCXYZ2>& list, int colour, std::vector<CCXYZ2>& out) const;

private:
    static int index(int x, int y) { return kBoardSize * y + x; }
    CBejeweledS& cell(int x, int y) { return m_cells[index(x, y)]; }
    bool hasMove() const;
    PaddedGrid colourGrid() const;
    void drawBoard();
    bool drawsPair(int x, int y) const;
    // One cascade pass over the matched cells of the eliminate step that
    // is the last wave of W.
    void doAnalysisBejeweled(CCWaves& W);
    // The groups of the combine and explode steps of a pass.
    CCXYZTOGroups combine(const CCAnalysis& S4, const CCWaves& W) const;
    void combineAt(const PaddedGrid& matched, int x, int y, CCXYZTOGroups& combined) const;
    CCXYZTOGroups explode(const CCAnalysis& S4) const;
    void explodeAt(int x, int y, CCXYZTOGroups& blasts, bool (&exploded)[kBoardSize][kBoardSize]) const;
    // Closes the gaps and refills; a group of moves for each column that had one.
    void drop(CCXYTOMoveOrGroups& columnsMoved);

    CBejeweledS m_cells[kBoardSize * kBoardSize];
    int m_demo = 0;
    // The colours a cascade last left quiet and their swap filter, which
    // depends on the colours alone: the next search on the same colours
    // (mostly the next move's) starts from it. Always a matching pair.
    PaddedGrid m_quietGrid;
    SwapFilter m_quietSwaps{ColourPlanes(m_quietGrid)};
};
