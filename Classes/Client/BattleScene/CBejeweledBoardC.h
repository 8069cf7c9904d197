#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Battle/Board/BejeweledBits.h"
#include "Battle/Board/CBejeweledReplay.h"
#include "Battle/Board/ColorAdvice.h"
#include "Client/BattleScene/BSelected.h"
#include "Client/BattleScene/CBejeweledC.h"
#include "Client/BattleScene/CNventCache.h"
#include "Client/BattleScene/IBoardViewHost.h"
#include "Model/Board/CCXYZ2.h"
#include "platform/base/WeakRef.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/touch/Touch.h"

class Role;

// The client's picture of the 6x6 gem board. The battle server owns the
// board and sends every change as board steps; the view shows one gem per
// cell, turns taps and swipes into swaps (played at once, checked by the
// server) and gem targets, and plays everything the battle screen shows one
// record at a time through its playback queue.
//
// Cells are 81 units square around the view's origin; column x grows to the
// right, row y downward, and every matrix is indexed [y][x].
//
// Board steps play wave by wave. Beside its gems the view keeps a replay of
// the board (set by the initial board and reshuffles, each wave applied
// when it starts, a real local swap when it ends); each started step ends
// by an action on the view lasting the step's time, so a step never waits
// on a gem. When every step of a wave has ended, cells that differ from the
// replay are rebuilt from it and gems held by no cell are dropped (both
// logged), so steps that do not fit the board never leave it wrong.
class CBejeweledBoardC : public engine::Node {
public:
    static constexpr float kCellSize = 81;
    // The tag of the move hint's pulse on a gem.
    static constexpr int kTipActionTag = 101;

    static CBejeweledBoardC* create();

    // The battle screen that owns the view (not owned); answers true.
    bool bindBattleScene(IBoardViewHost* scene);
    // Touches as the battle screen forwards them; `selected` is set while
    // the target selection waits for a gem.
    bool onTouchBegan(engine::Touch* touch, BSelected* selected);
    void onTouchMoved(engine::Touch* touch, BSelected* selected);
    void onTouchEnded(engine::Touch* touch, BSelected* selected);

    // Cells and gems.
    static engine::Point getPoint(int x, int y);
    static engine::Point getPoint(const CCXY& cell) { return getPoint(cell.x, cell.y); }
    // Null for an empty cell or one off the board.
    CBejeweledC* getBejeweled(int x, int y) const;
    // The gem whose cell box, centred on the gem, holds the point (rows 0
    // to 5, then columns 0 to 5: the first hit wins).
    CBejeweledC* seekBejeweled(const engine::Point& point) const;
    bool seekBejeweledXY(int oid, int& x, int& y) const;
    // Replaces the cell's gem; an unknown TID leaves the cell empty.
    void createBejeweledTO(int x, int y, int tid, int oid);
    // Every cell from a whole board.
    void createBejeweledTO(const CBBInit& board);
    void removeBejeweled(int x, int y);
    void removeBejeweled(const CCXYZTOGroups& groups);
    // Cells whose z differs from the given one.
    void removeBejeweled(const CCXYZTOGroups& groups, int z);
    bool isReplace(CBejeweledC* a, CBejeweledC* b) const;
    bool isEliminate(CBejeweledC* a, CBejeweledC* b) const;
    // Queues the local swap of a with b when they may be swapped.
    bool onEventC2CReplace(CBejeweledC* a, CBejeweledC* b);
    // Local stone changes, sent to the server when they play; the board
    // changes when the server answers.
    void randChangeBejeweled(int n);
    void changeBejeweled(int x, int y, int tid);
    void onEventC2CChange(const std::vector<std::shared_ptr<CCXYZTO>>& changes);
    CBejeweledC* getSelected() const;
    void removeEnabled();
    // The selection marker at a point; (0, 0) only removes it.
    void setStateAni(const engine::Point& point);
    // Colour and use bits of each cell's stone; 0 for an empty cell.
    void getColourMatrix(int m[kBoardSize][kBoardSize]) const;
    void getUseMatrix(int m[kBoardSize][kBoardSize]) const;
    // Call-back of actions: detaches `data` (a node) from the view.
    void removeChildCallBack(engine::Node* node, void* data);

    // Playback queue.
    // Appends; a record pushed into an empty queue plays at once.
    void pushNventCache(const std::shared_ptr<CNventCache>& record);
    // Plays the head record unless it is already playing.
    void runNventCache();
    // Removes the head and plays the next records.
    void popNventCache();
    // The end of a presentation the screen played: pops the head when it
    // is of that kind. Board steps end by themselves: reports of kind 12
    // change nothing.
    void popNventCache(int kind, int type, void* payload);
    const std::deque<std::shared_ptr<CNventCache>>& getNventCache() const { return m_qeNventCache; }
    // The board as the notices have shaped it.
    const CBBInit& getReplay() const { return m_replay.getBoard(); }
    // The TIDs and OIDs the gems show.
    CBBInit getBoard() const;

    // Move hint.
    // The best swap on the view's board for the search of the battle
    // server; none when no swap makes a line.
    std::optional<CCXYZ2> seekEliminateBest(int colour, const ColorAdvice& advice) const;
    // Weights for the hint: per skill of the role and per colour it costs,
    // the mana still missing, at least 1.
    static ColorAdvice colorAdviceFor(const Role& role);
    void eliminateTip(const CCXYZ2& swap);
    void endEliminateTip();

protected:
    CBejeweledBoardC() = default;

private:
    // Cells and gems.
    static bool onBoard(int x, int y);
    CBejeweledC* place(int x, int y, CBejeweledC* gem);
    void exchange(CBejeweledC* a, CBejeweledC* b);
    engine::Point positionOf(int x, int y) const;
    void send(const std::shared_ptr<GameEvent>& event);
    void playSound(const char* file);

    // Queue.
    void drain();
    void play(const std::shared_ptr<CNventCache>& record);
    void playHosted(const std::shared_ptr<CNventCache>& record);
    void playReplace(const std::shared_ptr<CNventCache>& record);
    void endReplace(const CNventCache& record, bool real);
    void playChange(const CNventCache& record);

    // Board steps.
    void playWaves();
    void endWave();
    void repair();
    void dropStrays();
    void startStep(const CCAnalysis& step);
    void startSwap(const CCAnalysis& step);
    void startRemove(const CCXYZTOGroups& groups);
    void startCombine(const CCXYZTOGroups& groups);
    void startExplode(const CCXYZTOGroups& groups);
    void startShrink(const CCXYZTOGroups& groups);
    void startBurst(const CCXYZTOGroups& groups);
    void startDrop(const CCXYTOMoveOrGroups& groups);
    void startChange(const CCXYZTOGroups& groups);
    void startReshuffle(const CCAnalysis& step);
    // Runs work by an action on the view after a delay.
    void later(float seconds, std::function<void()> work);
    // The same while the head record still plays the wave that started it;
    // a step's end also counts the step done.
    void laterInWave(float seconds, std::function<void()> work, bool endsStep);
    bool isPlaying(const CNventCache* record, size_t wave) const;
    void popIfHead(const CNventCache* record);
    engine::ParticleSystem* particleStars(const engine::Point& point, const char* texture);

    IBoardViewHost* m_battleScene = nullptr;
    engine::RefPtr<CBejeweledC> m_bejeweled[kBoardSize][kBoardSize];
    engine::WeakRef<CBejeweledC> m_selected;
    std::deque<std::shared_ptr<CNventCache>> m_qeNventCache;
    engine::RefPtr<engine::Sprite> m_stateAni;

    // Whether the head record has started, and whether records are being
    // played (pops then leave the next record to the loop).
    bool m_headStarted = false;
    bool m_draining = false;
    CBejeweledReplay m_replay;
    // The wave of the head record that plays and its steps still running.
    size_t m_wave = 0;
    int m_stepsRunning = 0;
};
