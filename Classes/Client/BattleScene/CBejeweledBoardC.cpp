/*
 * Shows the gem board and plays a queue of records on it, one at a time. A pushed record waits
 * until it is the head, starts in drain and stays in front until its animation, popIfHead or the
 * battle screen releases it. An analysis record is a list of waves: the replay takes in a wave
 * first, its steps animate side by side, and when the last one ends, repair makes the cells agree
 * with the replay before the next wave begins. Touches become swap records or target requests, and
 * new touches are refused while the queue holds anything.
 */
#include "Client/BattleScene/CBejeweledBoardC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Battle/Board/CBejeweledSearch.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Battle/Board/CLogicBejeweledBoard.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/BejeweledDirection.h"
#include "Client/BattleScene/BoardViewLink.h"
#include "Client/CTexture2DCache.h"
#include "Model/Events/Events.h"
#include "platform/actions/Animate.h"
#include "platform/actions/Animation.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/EaseInOut.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"

using namespace engine;

namespace {
// Cell centres: (81 x - 203, -81 y + 203).
constexpr float kOrigin = 203;

// Serves twice in onTouchMoved: as the least step that counts as a swipe and as the margin by
// which one axis must beat the other.
constexpr int kSwipeDeadZone = 3;

// Time for one way. A swap that makes no line goes there and back, so it takes 0.3 s.
constexpr float kSwapTime = 0.15f;
constexpr float kRemoveGrowTime = 0.05f;
constexpr float kRemoveGrowScale = 1.2f;
constexpr float kRemoveFadeTime = 0.1f;
constexpr float kRemoveFadeScale = 0.6f;
constexpr float kCombineTime = 0.3f;
// A part of kCombineTime, so it must stay below it: 0.3 - 0.2 leaves 0.1 s for the last stretch
// into the centre.
constexpr float kCombineApproachTime = 0.2f;
constexpr float kCombineScale = 0.1f;
constexpr float kExplodeTime = 0.5f;
// Longer than kExplodeTime, so the particles may still be fading while the next wave plays.
constexpr float kExplodeEffectLife = 1.0f;
constexpr float kShrinkTime = 2.1f;
constexpr float kShrinkScale = 0.1f;
constexpr float kBurstTime = 0.8f;
// Stands under a square root, so four times the rows take twice the time: 1 row about 0.32 s, 4
// rows about 0.63 s.
constexpr double kDropTimePerRow = 0.1;
constexpr float kDropEaseRate = 2.5f;
constexpr float kChangeFrameTime = 0.05f;
constexpr float kChangeSettleTime = 0.1f;
constexpr float kMarkerTurnTime = 5;
constexpr float kTipGrowTime = 0.2f;
constexpr float kTipShrinkTime = 0.4f;
constexpr float kTipScale = 1.4f;

// z 4 marks an exploded cell that seats a stone combined in the same wave.
constexpr int kSeatedExplosion = 4;
// These two z values mark the cells where startBurst sets off stars, each with its own texture.
constexpr int kSquareBlastCentre = 2;
constexpr int kCrossBlastCentre = 3;
// New stones enter from above the board, at most a column's height.
constexpr int kHighestRefillRow = -kBoardSize;

constexpr int kGemTarget = 32;
constexpr int kTargetMode = 1;
constexpr int kTargetSide = 1;

constexpr const char* kMarkerFrame = "setout_green.png";
constexpr const char* kChangeFrames = "beAttackB_%d.png";
constexpr const char* kExplodeEffect = "effect/explode.plist";
constexpr const char* kStarsTexture = "stars.png";
constexpr const char* kStars2Texture = "stars2.png";
constexpr const char* kRemoveSound = "soundeff/soundeff_0011.mp3";
constexpr const char* kCombineSound = "soundeff/soundeff_0012.mp3";
constexpr const char* kExplodeSound = "soundeff/soundeff_0013.mp3";
constexpr const char* kChangeSound = "soundeff/skilleff/skilleff_action_change.mp3";

constexpr int kStarCount = 80;
constexpr float kStarDuration = 0.5f;
constexpr float kStarLife = 1.0f;

// A list may hold groups that are all empty. The step starters test for that first and return
// without a timer, so such a step costs no time.
bool hasRecords(const CCXYZTOGroups& groups) {
    return std::any_of(groups.begin(), groups.end(), [](const CCXYZTOGroup& g) { return !g.empty(); });
}

// A TID without a table entry counts as an empty cell in repair and is passed over by startChange.
bool known(int tid) {
    return CBejeweledTableMap::getInstance().find(tid) != nullptr;
}

// Accepts null so that callers can pass the result of getBejeweled for an empty or off-board cell
// straight on.
void run(Node* node, Action* action) {
    if (node) node->runAction(action);
}
}  // namespace

CBejeweledBoardC* CBejeweledBoardC::create() {
    return engine::create<CBejeweledBoardC>();
}

// The screen may be null: each use tests it first, and records that need it are then released
// without being shown.
bool CBejeweledBoardC::bindBattleScene(IBoardViewHost* scene) {
    m_battleScene = scene;
    return true;
}

// ---- Cells and gems ----

bool CBejeweledBoardC::onBoard(int x, int y) {
    return CLogicBejeweledBoard::onBoard(x, y);
}

// Rows grow downward while y grows upward, hence the minus. Rows above the board work as well: row
// -1 gives y = 81 + 203 = 284, one cell above the top row, and startDrop relies on this for
// refills.
Point CBejeweledBoardC::getPoint(int x, int y) {
    return Point(kCellSize * x - kOrigin, -kCellSize * y + kOrigin);
}

// Null means either an empty cell or one off the board. The array is indexed by row first, the
// arguments are column first.
CBejeweledC* CBejeweledBoardC::getBejeweled(int x, int y) const {
    return onBoard(x, y) ? m_bejeweled[y][x].get() : nullptr;
}

// Tests the gems where they are drawn rather than the cells, so an empty cell is never hit. If two
// boxes overlap, the first gem in row order wins.
CBejeweledC* CBejeweledBoardC::seekBejeweled(const Point& point) const {
    for (const auto& row : m_bejeweled) {
        for (const auto& gem : row) {
            if (!gem) continue;
            const Point& at = gem->getPosition();
            Rect box(at.x - kCellSize / 2, at.y - kCellSize / 2, kCellSize, kCellSize);
            if (box.containsPoint(point)) return gem.get();
        }
    }
    return nullptr;
}

// Searches by OID and ignores the coordinates stored in the gem. x and y are left untouched when
// nothing is found, and of two gems with the same OID the first in row order is reported.
bool CBejeweledBoardC::seekBejeweledXY(int oid, int& x, int& y) const {
    for (int row = 0; row < kBoardSize; ++row) {
        for (int column = 0; column < kBoardSize; ++column) {
            if (m_bejeweled[row][column] && m_bejeweled[row][column]->getOID() == oid) {
                x = column;
                y = row;
                return true;
            }
        }
    }
    return false;
}

// Neither checks the cell nor takes a previous gem off the view. Callers must pass a cell on the
// board that is already empty, and add the gem as a child themselves.
CBejeweledC* CBejeweledBoardC::place(int x, int y, CBejeweledC* gem) {
    m_bejeweled[y][x] = gem;
    gem->setXY(x, y);
    return gem;
}

void CBejeweledBoardC::createBejeweledTO(int x, int y, int tid, int oid) {
    if (!onBoard(x, y)) return;
    // The old gem leaves before the new one is made, so a TID for which no gem is created leaves
    // the cell empty.
    removeBejeweled(x, y);
    CBejeweledC* gem = CBejeweledC::bejeweledWithTOID(tid, oid, x, y);
    if (!gem) return;
    place(x, y, gem);
    addChild(gem);
    gem->setPosition(getPoint(x, y));
}

void CBejeweledBoardC::createBejeweledTO(const CBBInit& board) {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) createBejeweledTO(x, y, board.m_TID[y][x], board.m_OID[y][x]);
    }
}

void CBejeweledBoardC::removeBejeweled(int x, int y) {
    if (!onBoard(x, y) || !m_bejeweled[y][x]) return;
    // This reference keeps the gem alive once the cell and the view have let go of it, so that
    // clear can still be called.
    RefPtr<CBejeweledC> gem = m_bejeweled[y][x];
    m_bejeweled[y][x] = nullptr;
    // The pick ends with its gem.
    if (m_selected.get() == gem.get()) {
        m_selected.reset();
        setStateAni(Point());
    }
    removeChild(gem.get(), true);
    gem->clear();
}

void CBejeweledBoardC::removeBejeweled(const CCXYZTOGroups& groups) {
    for (const auto& group : groups) {
        for (const auto& record : group) removeBejeweled(record.x, record.y);
    }
}

// Spares the cells whose z equals the given value. The two explosion steps use this to leave
// seated stones in place.
void CBejeweledBoardC::removeBejeweled(const CCXYZTOGroups& groups, int z) {
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (record.z != z) removeBejeweled(record.x, record.y);
        }
    }
}

// Swaps the table entries and the gems' coordinates but moves nothing on screen: the callers have
// already run the moves. If either gem is in no cell, nothing changes.
void CBejeweledBoardC::exchange(CBejeweledC* a, CBejeweledC* b) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (!a || !b || !seekBejeweledXY(a->getOID(), ax, ay) || !seekBejeweledXY(b->getOID(), bx, by)) return;
    std::swap(m_bejeweled[ay][ax], m_bejeweled[by][bx]);
    if (m_bejeweled[ay][ax]) m_bejeweled[ay][ax]->setXY(ax, ay);
    if (m_bejeweled[by][bx]) m_bejeweled[by][bx]->setXY(bx, by);
}

// Prefers the gem's drawn position, so an effect starts where the gem is seen, and falls back to
// the cell centre when the cell is empty.
Point CBejeweledBoardC::positionOf(int x, int y) const {
    CBejeweledC* gem = getBejeweled(x, y);
    return gem ? gem->getPosition() : getPoint(x, y);
}

// Two usable stones qualify when their column and row distances add up to 1. Cells (2, 3) and (3,
// 3) give 1 and pass, while (2, 3) and (3, 4) give 2 and fail.
bool CBejeweledBoardC::isReplace(CBejeweledC* a, CBejeweledC* b) const {
    if (!a || !b || a == b || !a->getTable() || !b->getTable()) return false;
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (!seekBejeweledXY(a->getOID(), ax, ay) || !seekBejeweledXY(b->getOID(), bx, by)) return false;
    if (!a->getTable()->use || !b->getTable()->use) return false;
    return std::abs(ax - bx) + std::abs(ay - by) == 1;
}

bool CBejeweledBoardC::isEliminate(CBejeweledC* a, CBejeweledC* b) const {
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (!a || !b || !seekBejeweledXY(a->getOID(), ax, ay) || !seekBejeweledXY(b->getOID(), bx, by))
        return false;
    // The swap is tried on a copy of the colours, so the gems stay as they are. Both cells are
    // tested because either stone may complete a line at its new place.
    int colours[kBoardSize][kBoardSize];
    getColourMatrix(colours);
    std::swap(colours[ay][ax], colours[by][bx]);
    return CLogicBejeweledBoard::isEliminate(colours, ax, ay) ||
           CLogicBejeweledBoard::isEliminate(colours, bx, by);
}

// Queues the swap without moving anything. playReplace looks both cells up again when the record's
// turn comes. False means nothing was queued, which tells onTouchBegan to move the pick instead.
bool CBejeweledBoardC::onEventC2CReplace(CBejeweledC* a, CBejeweledC* b) {
    if (!isReplace(a, b)) return false;
    auto record = std::make_shared<CNventCache>(CNventCache::NC_REPLACE);
    record->m_x1 = a->getX();
    record->m_y1 = a->getY();
    record->m_x2 = b->getX();
    record->m_y2 = b->getY();
    pushNventCache(record);
    return true;
}

void CBejeweledBoardC::randChangeBejeweled(int n) {
    // Distinct cells: more than the board holds could never be drawn.
    n = std::clamp(n, 0, kBoardSize * kBoardSize);
    std::vector<std::shared_ptr<CCXYZTO>> changes;
    while (static_cast<int>(changes.size()) < n) {
        int x = static_cast<int>(Random::next() % kBoardSize);
        int y = static_cast<int>(Random::next() % kBoardSize);
        bool drawn = std::any_of(changes.begin(), changes.end(),
                                 [&](const auto& c) { return c->x == x && c->y == y; });
        // A cell drawn before is drawn again. The clamp above ensures that a free cell remains, so
        // the loop can end.
        if (drawn) continue;
        // One of the plain stones, TIDs 8 to 13.
        int tid = 8 + static_cast<int>(Random::next() % 6);
        CBejeweledC* gem = getBejeweled(x, y);
        changes.push_back(std::make_shared<CCXYZTO>(CCXYZTO{x, y, 0, tid, gem ? gem->getOID() : 0}));
    }
    // No gem changes here: the list is queued, and playChange sends it to the server.
    onEventC2CChange(changes);
}

void CBejeweledBoardC::changeBejeweled(int x, int y, int tid) {
    if (!onBoard(x, y)) return;
    CBejeweledC* gem = getBejeweled(x, y);
    onEventC2CChange({std::make_shared<CCXYZTO>(CCXYZTO{x, y, 0, tid, gem ? gem->getOID() : 0})});
}

// Null entries are allowed, as playChange skips them when it fills the request.
void CBejeweledBoardC::onEventC2CChange(const std::vector<std::shared_ptr<CCXYZTO>>& changes) {
    auto record = std::make_shared<CNventCache>(CNventCache::NC_CHANGE);
    record->m_changes = changes;
    pushNventCache(record);
}

CBejeweledC* CBejeweledBoardC::getSelected() const {
    return m_selected.get();
}

void CBejeweledBoardC::removeEnabled() {
    CBejeweledC* gem = m_selected.get();
    int x = 0, y = 0;
    // The cell found by OID must hold this very gem, otherwise the pick is left alone. While the
    // cell holds it, the gem outlives the reset of m_selected below.
    if (!gem || !seekBejeweledXY(gem->getOID(), x, y) || m_bejeweled[y][x].get() != gem) return;
    gem->setState(0);
    setStateAni(Point());
    m_selected.reset();
}

// Removes the old marker first, so at most one is shown. The point (0, 0) means no marker; it is
// free for that use because no cell centre lies there: 81 x - 203 is 0 for no whole x.
void CBejeweledBoardC::setStateAni(const Point& point) {
    if (m_stateAni) {
        m_stateAni->stopAllActions();
        if (m_stateAni->getParent() == this) removeChild(m_stateAni.get(), true);
        m_stateAni = nullptr;
    }
    if (point == Point()) return;
    SpriteFrame* frame = findFrame(kMarkerFrame);
    if (!frame) return;
    m_stateAni = Sprite::createWithSpriteFrame(frame);
    m_stateAni->setPosition(point);
    addChild(m_stateAni.get());
    m_stateAni->runAction(RepeatForever::create(RotateBy::create(kMarkerTurnTime, 360)));
}

// Empty cells and gems without a table entry give 0.
void CBejeweledBoardC::getColourMatrix(int m[kBoardSize][kBoardSize]) const {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const CBejeweledC* gem = m_bejeweled[y][x].get();
            m[y][x] = gem && gem->getTable() ? gem->getTable()->colour : 0;
        }
    }
}

void CBejeweledBoardC::getUseMatrix(int m[kBoardSize][kBoardSize]) const {
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const CBejeweledC* gem = m_bejeweled[y][x].get();
            m[y][x] = gem && gem->getTable() ? gem->getTable()->use : 0;
        }
    }
}

// Cells without a gem keep the values of a freshly made CBBInit.
CBBInit CBejeweledBoardC::getBoard() const {
    CBBInit board;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (const CBejeweledC* gem = m_bejeweled[y][x].get()) {
                board.m_TID[y][x] = gem->getTID();
                board.m_OID[y][x] = gem->getOID();
            }
        }
    }
    return board;
}

// The child to remove comes in data; the node that ran the action is ignored. A child that is not
// held by this view is left alone.
void CBejeweledBoardC::removeChildCallBack(Node*, void* data) {
    auto* child = static_cast<Node*>(data);
    if (child && child->getParent() == this) removeChild(child, true);
}

void CBejeweledBoardC::send(const std::shared_ptr<GameEvent>& event) {
    BoardViewLink::sentToServer(event);
}

void CBejeweledBoardC::playSound(const char* file) {
    Audio::getInstance()->playEffect(FileUtils::getInstance()->fullPathForFilename(file));
}

// ---- Touches ----

bool CBejeweledBoardC::onTouchBegan(Touch* touch, BSelected* selected) {
    // Any waiting or playing record blocks the touch, including an initial board that is still
    // held. A pick therefore starts from a board at rest.
    if (!touch || !m_qeNventCache.empty()) return false;
    CBejeweledC* touched = seekBejeweled(convertTouchToNodeSpaceAR(touch));
    if (!touched) return false;
    // While a target is being chosen, a tap names the gem as the target and makes no pick. The
    // request goes out before the local notice that ends the selection.
    if (selected) {
        auto target = REQ_SelectTargetOk::create();
        target->roleId = BoardViewLink::getCurrentRoleId();
        target->targetType = kGemTarget;
        target->mode = kTargetMode;
        target->target = touched->getOID();
        target->side = kTargetSide;
        send(target);
        BoardViewLink::notifyLocal(EV_ResetSelectControl::create());
        return true;
    }
    CBejeweledC* picked = m_selected.get();
    // Touching the picked gem again leaves it picked.
    if (touched == picked) return false;
    // The pick stays shown until the swap has played.
    if (picked && onEventC2CReplace(touched, picked)) return false;
    // The two gems cannot be swapped, or none was picked: the pick moves to the touched gem.
    removeEnabled();
    touched->setState(1);
    setStateAni(touched->getPosition());
    m_selected.reset(touched);
    return true;
}

// d is the step since the previous move event, not since the touch began.
void CBejeweledBoardC::onTouchMoved(Touch* touch, BSelected*) {
    CBejeweledC* picked = m_selected.get();
    if (!touch || !picked) return;
    Point d = touch->getLocation() - touch->getPreviousLocation();
    // The cast drops the fraction, so a step of 3.9 counts as 3 and still lies in the dead zone.
    int ax = static_cast<int>(std::fabs(d.x));
    int ay = static_cast<int>(std::fabs(d.y));
    if (ax <= kSwipeDeadZone && ay <= kSwipeDeadZone) return;
    // Steps close to a diagonal name no clear direction. With ax = 10 and ay = 8 the difference is
    // 2 and the step is ignored; with ax = 10 and ay = 2 it counts as sideways.
    if (std::abs(ax - ay) <= kSwipeDeadZone) return;
    int x = 0, y = 0;
    if (!seekBejeweledXY(picked->getOID(), x, y)) return;
    if (ay < ax) {
        x += d.x > 0 ? 1 : -1;
    } else {
        // An upward move has a positive d.y but leads to a smaller row number.
        y += d.y > 0 ? -1 : 1;
    }
    if (!onBoard(x, y)) return;
    // Ending the pick here makes later move events of the same touch return early, so one swipe
    // queues at most one swap. If the neighbour turns out to be unsuitable, the pick is gone all
    // the same.
    removeEnabled();
    onEventC2CReplace(picked, getBejeweled(x, y));
}

// A pick outlives its touch, so that a tap on a neighbour can complete the swap.
void CBejeweledBoardC::onTouchEnded(Touch*, BSelected*) {}

// ---- Playback queue ----

void CBejeweledBoardC::pushNventCache(const std::shared_ptr<CNventCache>& record) {
    if (!record) return;
    m_qeNventCache.push_back(record);
    // Starts the record at once when nothing else is playing. Behind a started head, or when
    // called from inside a play, it stays queued.
    drain();
}

// Does nothing while the head is already playing, because m_headStarted holds the loop back.
void CBejeweledBoardC::runNventCache() {
    drain();
}

void CBejeweledBoardC::popNventCache() {
    if (m_qeNventCache.empty()) {
        engine::log("m_qeNventCache empty");
        return;
    }
    m_qeNventCache.pop_front();
    // Must be cleared before drain runs, or the next record would count as started and the queue
    // would stand still.
    m_headStarted = false;
    drain();
}

// Release for callers that know the kind they have finished but hold no record. A kind other than
// the head's is ignored. Analysis records are refused here, since they end by themselves after
// their last wave.
void CBejeweledBoardC::popNventCache(int kind, int, void*) {
    if (m_qeNventCache.empty() || m_qeNventCache.front()->m_type != kind) return;
    if (kind == CNventCache::NC_ANALYSIS) return;
    popNventCache();
}

// Compares the record itself rather than its kind, so a second release of the same record does
// nothing once another has moved up.
void CBejeweledBoardC::popIfHead(const CNventCache* record) {
    if (!m_qeNventCache.empty() && m_qeNventCache.front().get() == record) popNventCache();
}

// Records that end at once are played in this loop: a pop during a play
// leaves the next record to it, so long chains never nest.
void CBejeweledBoardC::drain() {
    if (m_draining) return;
    m_draining = true;
    while (!m_qeNventCache.empty() && !m_headStarted) {
        // Set before the play. If the play pops its record, the flag is cleared and the loop takes
        // the next one; if not, the loop ends and a later pop resumes it.
        m_headStarted = true;
        // Own reference, because play may pop the record while still reading it.
        std::shared_ptr<CNventCache> head = m_qeNventCache.front();
        play(head);
    }
    m_draining = false;
}

void CBejeweledBoardC::play(const std::shared_ptr<CNventCache>& record) {
    switch (record->m_type) {
        case CNventCache::NC_INIT:
            // Held until the battle screen becomes active and releases it.
            if (record->m_board) {
                createBejeweledTO(*record->m_board);
                // The replay starts from the same board as the cells. Later waves and local swaps
                // are applied to it, and repair measures the cells against it.
                m_replay = CBejeweledReplay(*record->m_board);
            }
            return;
        case CNventCache::NC_ANALYSIS:
            // m_wave counts within one record, so each analysis starts at 0 again.
            m_wave = 0;
            playWaves();
            return;
        case CNventCache::NC_REPLACE:
            playReplace(record);
            return;
        case CNventCache::NC_CHANGE:
            playChange(*record);
            return;
        case CNventCache::NC_SOMMON:
        case CNventCache::NC_USESKILL:
        case CNventCache::NC_ADDEFFECT:
        case CNventCache::NC_TRIGEREFFECT:
        case CNventCache::NC_TRIGERAWAKE:
        case CNventCache::NC_REMOVEEFFECT:
        case CNventCache::NC_CHANGETURN:
        case CNventCache::NC_ATTACK:
        case CNventCache::NC_CREATUREDIE:
        case CNventCache::NC_PROPERTYCHANGE:
        case CNventCache::NC_FRIENDBACKUP:
        case CNventCache::NC_BATTLEEND:
            playHosted(record);
            return;
        default:
            // A kind with no presentation is released at once, so it cannot block the records
            // behind it.
            popIfHead(record.get());
            return;
    }
}

// Kinds the screen releases itself (cast, turn change, attack) wait for it;
// the others are released as soon as their presentation has started. A
// record whose screen or payload is missing is released at once, so
// nothing waits for a presentation that cannot come.
void CBejeweledBoardC::playHosted(const std::shared_ptr<CNventCache>& record) {
    IBoardViewHost* host = m_battleScene;
    const CNventCache& r = *record;
    switch (r.m_type) {
        case CNventCache::NC_SOMMON:
            if (host && r.m_sommon) host->runSommon(r.m_sommon);
            break;
        case CNventCache::NC_USESKILL:
            // Returning here skips the release below, so the record stays at the head until the
            // screen pops it. The same holds for the turn change and the attack.
            if (host && r.m_useSkill) return host->runCastSpell(r.m_useSkill);
            break;
        case CNventCache::NC_ADDEFFECT:
            // When it runs, the screen has released the record itself.
            if (host && r.m_addEffect) host->runAddEffect(r.m_addEffect);
            break;
        case CNventCache::NC_TRIGEREFFECT:
            if (host && r.m_trigerEffect) host->runTrigerEffect(r.m_trigerEffect);
            break;
        case CNventCache::NC_TRIGERAWAKE:
            if (host && r.m_trigerAwake) host->runTrigerAwake(r.m_trigerAwake);
            break;
        case CNventCache::NC_REMOVEEFFECT:
            if (host && r.m_removeEffect) host->runRemoveEffect(r.m_removeEffect);
            break;
        case CNventCache::NC_CHANGETURN:
            if (host && r.m_turn) return host->runChangeTurn(r.m_turn->roleId, r.m_turn->round);
            break;
        case CNventCache::NC_ATTACK:
            if (host && r.m_attack) return host->runAttack(r.m_attack);
            break;
        case CNventCache::NC_CREATUREDIE:
            if (host && r.m_creatureDie) host->runCreatureDie(r.m_creatureDie);
            break;
        case CNventCache::NC_PROPERTYCHANGE:
            if (host && r.m_propertyChange) host->runPropertyChange(r.m_propertyChange);
            break;
        case CNventCache::NC_FRIENDBACKUP:
            if (host && r.m_friendBackup) host->runFriendBackup(r.m_friendBackup);
            break;
        case CNventCache::NC_BATTLEEND:
            if (host) host->runBattleEndWithDelay(r.m_winner);
            break;
        default:
            break;
    }
    // The screen may have released the record during its call. popIfHead then finds a different
    // head and leaves it alone.
    popIfHead(record.get());
}

void CBejeweledBoardC::playReplace(const std::shared_ptr<CNventCache>& record) {
    CBejeweledC* a = getBejeweled(record->m_x1, record->m_y1);
    CBejeweledC* b = getBejeweled(record->m_x2, record->m_y2);
    // The gems are kept in the record so that endReplace handles the two that moved, whatever the
    // cells hold by then.
    record->m_bejeweled1 = a;
    record->m_bejeweled2 = b;
    int ax = 0, ay = 0, bx = 0, by = 0;
    // A gem may have left since the swap was queued. The record then ends with no animation and no
    // request.
    if (!a || !b || a == b || !seekBejeweledXY(a->getOID(), ax, ay) ||
        !seekBejeweledXY(b->getOID(), bx, by)) {
        popIfHead(record.get());
        return;
    }
    // Decided before anything moves: it selects the one-way or the return animation, the waiting
    // time and whether endReplace changes the cells.
    bool real = isEliminate(a, b);
    Point pa = getPoint(ax, ay);
    Point pb = getPoint(bx, by);
    if (real) {
        a->runAction(MoveTo::create(kSwapTime, pb));
        b->runAction(MoveTo::create(kSwapTime, pa));
    } else {
        a->runAction(Sequence::create(MoveTo::create(kSwapTime, pb), MoveTo::create(kSwapTime, pa)));
        b->runAction(Sequence::create(MoveTo::create(kSwapTime, pa), MoveTo::create(kSwapTime, pb)));
    }
    // The closure keeps the record alive, and the test inside stops it from acting if the record
    // has been released in the meantime.
    later(real ? kSwapTime : 2 * kSwapTime, [this, record, real] {
        if (!m_qeNventCache.empty() && m_qeNventCache.front() == record) endReplace(*record, real);
    });
    // A swap that makes no line is sent too: the server answers nothing.
    auto request = REQ_BBAnalysis::create();
    request->kind = AT_SWAP;
    request->a = {ax, ay};
    request->b = {bx, by};
    // An answer that comes back during the animation queues up behind this record, which stays at
    // the head until the timer fires.
    send(request);
}

// The marker goes in both cases. The cells change only for a real swap whose gems are both still
// on the board.
void CBejeweledBoardC::endReplace(const CNventCache& record, bool real) {
    removeEnabled();
    CBejeweledC* a = record.m_bejeweled1.get();
    CBejeweledC* b = record.m_bejeweled2.get();
    CCAnalysis swap;
    swap.type = AT_SWAP;
    if (real && seekBejeweledXY(a->getOID(), swap.a.x, swap.a.y) &&
        seekBejeweledXY(b->getOID(), swap.b.x, swap.b.y)) {
        exchange(a, b);
        // The replay must learn of the swap as well, otherwise the next repair would find both
        // cells different and rebuild them as they were before.
        m_replay.applyStep(swap);
    }
    popIfHead(&record);
}

// Sends the wanted changes and releases the record at once. The gems change later, when a wave
// brings a change step.
void CBejeweledBoardC::playChange(const CNventCache& record) {
    auto request = REQ_BBAnalysis::create();
    request->kind = AT_CHANGE;
    for (const auto& change : record.m_changes) {
        if (change) request->cells.push_back(*change);
    }
    send(request);
    popIfHead(&record);
}

// ---- Board steps ----

void CBejeweledBoardC::later(float seconds, std::function<void()> work) {
    // The timer is an action of the board and not of a gem, so removing a gem does not cancel the
    // work.
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(Selector<>(std::move(work)))));
}

// A timer passes only if its record is still the head and its wave is still the current one.
// Timers left from an earlier wave or a released record fail this test.
bool CBejeweledBoardC::isPlaying(const CNventCache* record, size_t wave) const {
    return m_headStarted && !m_qeNventCache.empty() && m_qeNventCache.front().get() == record &&
           m_wave == wave;
}

// The closure holds the record, so the step data it reads lives as long.
void CBejeweledBoardC::laterInWave(float seconds, std::function<void()> work, bool endsStep) {
    if (m_qeNventCache.empty()) return;
    std::shared_ptr<CNventCache> record = m_qeNventCache.front();
    size_t wave = m_wave;
    // Counts the timers the wave must wait for. With steps of 0.15 s and 0.5 s the count is 2,
    // falls to 1 after the first and reaches 0 after the second, which ends the wave.
    if (endsStep) ++m_stepsRunning;
    later(seconds, [this, record, wave, endsStep, work = std::move(work)] {
        if (!isPlaying(record.get(), wave)) return;
        // The step's own changes come before the count, so repair sees the cells after the last
        // step has altered them.
        if (work) work();
        if (endsStep && --m_stepsRunning == 0) {
            endWave();
            playWaves();
        }
    });
}

void CBejeweledBoardC::playWaves() {
    // Held here because the record may be popped while the loop still reads its waves.
    std::shared_ptr<CNventCache> record = m_qeNventCache.front();
    // Goes on until a wave leaves timers running; the last of those calls this method again. A
    // record without waves falls straight through to the release.
    while (m_wave < record->m_waves.size()) {
        const CCWave& wave = record->m_waves[m_wave];
        // The replay takes the wave in before its animation, so that it already shows the result
        // when repair compares at the end.
        m_replay.applyWave(wave);
        size_t index = m_wave;
        m_stepsRunning = 0;
        for (const auto& step : wave) {
            startStep(step);
            // The screen's part of a step may have released the record.
            if (!isPlaying(record.get(), index)) return;
        }
        // A wave that started no timer, such as one with just a reshuffle, ends at once and the
        // loop takes the next.
        if (m_stepsRunning > 0) return;
        endWave();
    }
    popIfHead(record.get());
}

void CBejeweledBoardC::endWave() {
    // Comes before the wave is dropped and before the next one is applied to the replay, so cells
    // and replay are compared at the same stage.
    repair();
    // A long cascade keeps only the waves still to play.
    CCWave().swap(m_qeNventCache.front()->m_waves[m_wave]);
    ++m_wave;
}

// The replay is what the notices made of the board: cells that differ from
// it are rebuilt, and gems held by no cell leave.
void CBejeweledBoardC::repair() {
    const CBBInit& board = m_replay.getBoard();
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            // An unknown TID is turned into 0 together with its OID, so it is compared as an empty
            // cell and not rebuilt after each wave.
            int tid = known(board.m_TID[y][x]) ? board.m_TID[y][x] : 0;
            int oid = tid ? board.m_OID[y][x] : 0;
            CBejeweledC* gem = m_bejeweled[y][x].get();
            bool same = gem ? gem->getTID() == tid && gem->getOID() == oid : tid == 0;
            if (!same) {
                engine::log("board view: cell (%d, %d) rebuilt from the notices", x, y);
                createBejeweledTO(x, y, tid, oid);
            } else if (gem) {
                // The right gem is kept, and just its coordinates and drawn position are corrected
                // where an animation left it elsewhere.
                gem->setXY(x, y);
                if (gem->getPosition() != getPoint(x, y)) gem->setPosition(getPoint(x, y));
            }
        }
    }
    // Comes last, when the cells are final and the gems they hold can be told from the rest.
    dropStrays();
}

void CBejeweledBoardC::dropStrays() {
    const CBejeweledC* held[kBoardSize * kBoardSize];
    for (int i = 0; i < kBoardSize * kBoardSize; ++i)
        held[i] = m_bejeweled[i / kBoardSize][i % kBoardSize].get();
    // The strays are collected first, because removing children would disturb the walk over the
    // child list. The references also keep them alive for the clear after the removal.
    std::vector<RefPtr<CBejeweledC>> strays;
    for (Node* child : getChildren()) {
        auto* gem = dynamic_cast<CBejeweledC*>(child);
        if (gem && std::find(std::begin(held), std::end(held), gem) == std::end(held))
            strays.emplace_back(gem);
    }
    for (const auto& gem : strays) {
        engine::log("board view: removed a gem held by no cell (OID %d)", gem->getOID());
        removeChild(gem.get(), true);
        gem->clear();
    }
}

void CBejeweledBoardC::startStep(const CCAnalysis& step) {
    switch (step.type) {
        case AT_SWAP:
            return startSwap(step);
        case AT_ELIMINATE:
            return startRemove(step.eliminate);
        case AT_COMBINE:
            return startCombine(step.combine);
        case AT_EXPLODE:
            return startExplode(step.explode);
        case AT_ELIMINATE_EXPLODE:
            // Two parts run side by side, each with its own timer. If both have records, the wave
            // waits for the longer one, 2.1 s against 0.8 s.
            startShrink(step.eliminate);
            return startBurst(step.explode);
        case AT_DROP:
            return startDrop(step.drop);
        case AT_CHANGE:
            return startChange(step.change);
        case AT_RESHUFFLE:
            return startReshuffle(step);
        // An unknown type starts no timer and so does not hold the wave up.
        default:
            return;
    }
}

void CBejeweledBoardC::startSwap(const CCAnalysis& step) {
    RefPtr<CBejeweledC> a = getBejeweled(step.a.x, step.a.y);
    RefPtr<CBejeweledC> b = getBejeweled(step.b.x, step.b.y);
    // With a gem missing, the step takes no time and the cells are left to repair.
    if (!a || !b || a.get() == b.get()) return;
    a->runAction(MoveTo::create(kSwapTime, getPoint(step.b)));
    b->runAction(MoveTo::create(kSwapTime, getPoint(step.a)));
    // The table is swapped only after the moves have ended, and the closure's references keep both
    // gems alive until then.
    laterInWave(
        kSwapTime,
        [this, a, b] {
            removeEnabled();
            exchange(a.get(), b.get());
        },
        true);
}

void CBejeweledBoardC::startRemove(const CCXYZTOGroups& groups) {
    if (!hasRecords(groups)) return;
    for (const auto& group : groups) {
        // The screen is told once per group, with the position of the group's first cell.
        if (!group.empty() && onBoard(group.front().x, group.front().y) && m_battleScene)
            m_battleScene->runEliminate(positionOf(group.front().x, group.front().y));
        for (const auto& record : group) {
            // Growing takes 0.05 s, shrinking and fading together 0.1 s, which adds up to the 0.15
            // s of the timer below.
            run(getBejeweled(record.x, record.y),
                Sequence::create(ScaleTo::create(kRemoveGrowTime, kRemoveGrowScale),
                                 Spawn::create(ScaleTo::create(kRemoveFadeTime, kRemoveFadeScale),
                                               FadeOut::create(kRemoveFadeTime))));
        }
    }
    laterInWave(
        kRemoveGrowTime + kRemoveFadeTime,
        [this, &groups] {
            removeBejeweled(groups);
            playSound(kRemoveSound);
        },
        true);
}

// Each group gathers into its centre, the first cell that names a stone:
// a neighbour of the centre on its own side moves straight in, a farther
// cell first reaches that neighbour.
void CBejeweledBoardC::startCombine(const CCXYZTOGroups& groups) {
    if (!hasRecords(groups)) return;
    playSound(kCombineSound);
    for (const auto& group : groups) {
        auto centre = std::find_if(group.begin(), group.end(),
                                   [](const CCXYZTO& r) { return r.TID != 0 && onBoard(r.x, r.y); });
        if (centre == group.end()) continue;
        Point to = getPoint(centre->x, centre->y);
        // The position of the group's first cell is passed to the screen once for each cell of the
        // group that lies on the board.
        Point first =
            onBoard(group.front().x, group.front().y) ? positionOf(group.front().x, group.front().y) : to;
        for (const auto& record : group) {
            if (!onBoard(record.x, record.y)) continue;
            if (m_battleScene) m_battleScene->runEliminate(first);
            CBejeweledC* gem = getBejeweled(record.x, record.y);
            // The centre's own gem does not move; it is replaced with the others when the step
            // ends.
            if (!gem || &record == &*centre) continue;
            // With the centre at (3, 2), a gem at (4, 2) is its own neighbour cell and moves
            // straight in for 0.3 s. A gem at (5, 2) gets (4, 2), reaches it in 0.2 s and covers
            // the rest in 0.1 s, so both arrive together.
            CCXY around = getAroundXY(record.x, record.y, centre->x, centre->y);
            if (around == CCXY{record.x, record.y}) {
                gem->runAction(Spawn::create(MoveTo::create(kCombineTime, to),
                                             ScaleTo::create(kCombineTime, kCombineScale)));
            } else {
                float rest = kCombineTime - kCombineApproachTime;
                gem->runAction(Sequence::create(
                    MoveTo::create(kCombineApproachTime, getPoint(around)),
                    Spawn::create(MoveTo::create(rest, to), ScaleTo::create(rest, kCombineScale))));
            }
        }
    }
    laterInWave(
        kCombineTime,
        [this, &groups] {
            // Every old gem goes before the first new stone is made. Done group by group, a later
            // removal could take a stone just created.
            removeBejeweled(groups);
            for (const auto& group : groups) {
                for (const auto& record : group) {
                    if (record.TID != 0) createBejeweledTO(record.x, record.y, record.TID, record.OID);
                }
            }
        },
        true);
}

void CBejeweledBoardC::startExplode(const CCXYZTOGroups& groups) {
    if (!hasRecords(groups)) return;
    playSound(kExplodeSound);
    for (const auto& group : groups) {
        int sumX = 0, sumY = 0, cells = 0;
        for (const auto& record : group) {
            if (!onBoard(record.x, record.y)) continue;
            // Must come before the removal below, while the gems can still give their positions.
            if (m_battleScene) m_battleScene->runEliminate(positionOf(record.x, record.y));
            sumX += record.x;
            sumY += record.y;
            ++cells;
        }
        if (cells == 0) continue;
        if (ParticleSystem* blast = ParticleSystem::create(kExplodeEffect)) {
            // The blast sits at the mean cell, rounded down: columns 1, 2 and 4 give 7 / 3 = 2.
            blast->setPosition(getPoint(sumX / cells, sumY / cells));
            addChild(blast);
            blast->runAction(Sequence::create(
                DelayTime::create(kExplodeEffectLife),
                CallFuncND::create(this, &CBejeweledBoardC::removeChildCallBack, static_cast<void*>(blast))));
        }
    }
    // The gems vanish as the explosion starts. The timer after it has no work and only holds the
    // wave for 0.5 s.
    removeBejeweled(groups, kSeatedExplosion);
    laterInWave(kExplodeTime, nullptr, true);
}

void CBejeweledBoardC::startShrink(const CCXYZTOGroups& groups) {
    if (!hasRecords(groups)) return;
    for (const auto& group : groups) {
        for (const auto& record : group)
            run(getBejeweled(record.x, record.y), ScaleTo::create(kShrinkTime, kShrinkScale));
    }
    // The gems stay in their cells while they shrink. A cell that the burst has already emptied is
    // passed over by the removal.
    laterInWave(
        kShrinkTime,
        [this, &groups] {
            removeBejeweled(groups);
            playSound(kRemoveSound);
        },
        true);
}

void CBejeweledBoardC::startBurst(const CCXYZTOGroups& groups) {
    if (!hasRecords(groups)) return;
    playSound(kExplodeSound);
    for (const auto& group : groups) {
        for (const auto& record : group) {
            if (!onBoard(record.x, record.y)) continue;
            if (record.z == kSquareBlastCentre) particleStars(getPoint(record.x, record.y), kStarsTexture);
            if (record.z == kCrossBlastCentre) particleStars(getPoint(record.x, record.y), kStars2Texture);
        }
    }
    // As in startExplode, the cells are emptied at the start, and the timer just gives the stars
    // time to show.
    removeBejeweled(groups, kSeatedExplosion);
    laterInWave(kBurstTime, nullptr, true);
}

// Every move falls for sqrt(rows x 0.1) s; the cells change once the
// longest has landed, in list order.
void CBejeweledBoardC::startDrop(const CCXYTOMoveOrGroups& groups) {
    struct Fall {
        // A refill is in no cell until it lands, so this reference goes with it to the closure
        // that places it.
        RefPtr<CBejeweledC> gem;
        CCXYTOMoveOr move;
    };
    auto falls = std::make_shared<std::vector<Fall>>();
    double longest = 0;
    for (const auto& group : groups) {
        for (const auto& move : group) {
            if (!onBoard(move.toX, move.toY)) continue;
            RefPtr<CBejeweledC> gem;
            int fromY = move.fromY;
            if (move.isNew) {
                // A refill enters from above its column; a start farther
                // away would only hold the battle back.
                fromY = std::clamp(fromY, kHighestRefillRow, kBoardSize - 1);
                gem = CBejeweledC::bejeweledWithTOID(move.TID, move.OID, move.toX, move.toY);
                if (!gem) continue;
                gem->setContentSize(Size(kCellSize, kCellSize));
                gem->setPosition(getPoint(move.toX, fromY));
                addChild(gem.get());
            } else {
                gem = getBejeweled(move.fromX, move.fromY);
                // Nothing to move: the entry is skipped, and repair settles the target cell at the
                // end of the wave.
                if (!gem) continue;
            }
            // A fall from row -2 to row 2 covers 4 rows and takes sqrt(4 x 0.1), about 0.63 s.
            double t = std::sqrt(std::abs(move.toY - fromY) * kDropTimePerRow);
            gem->runAction(EaseInOut::create(
                MoveTo::create(static_cast<float>(t), getPoint(move.toX, move.toY)), kDropEaseRate));
            longest = std::max(longest, t);
            falls->push_back({gem, move});
        }
    }
    // If no gem could be moved, there is nothing to wait for and no timer is started.
    if (falls->empty()) return;
    laterInWave(
        static_cast<float>(longest),
        [this, falls] {
            // The order matters because each move empties its source. In one column, the move from
            // row 3 to 4 must come before the one from row 2 to 3, or the second would find its
            // target taken.
            for (const Fall& fall : *falls) {
                const CCXYTOMoveOr& move = fall.move;
                // A taken target is left to the wave's end, which repairs it.
                if (m_bejeweled[move.toY][move.toX]) continue;
                if (!move.isNew) {
                    // The source must still hold this gem. Otherwise clearing it would drop
                    // another one.
                    if (getBejeweled(move.fromX, move.fromY) != fall.gem.get()) continue;
                    m_bejeweled[move.fromY][move.fromX] = nullptr;
                }
                place(move.toX, move.toY, fall.gem.get());
            }
        },
        true);
}

// Only the first change group plays: each gem flashes through the frames
// "beAttackB_1.png", "_2", ... found, then takes its new stone.
void CBejeweledBoardC::startChange(const CCXYZTOGroups& groups) {
    if (groups.empty() || groups.front().empty()) return;
    const CCXYZTOGroup& group = groups.front();
    Animation* flash = Animation::create();
    std::vector<char> name(32);
    // The number of frames is not fixed: the search stops at the first missing number.
    for (int i = 1;; ++i) {
        std::snprintf(name.data(), name.size(), kChangeFrames, i);
        SpriteFrame* frame = findFrame(name.data());
        if (!frame) break;
        flash->addSpriteFrame(frame);
    }
    flash->setDelayPerUnit(kChangeFrameTime);
    // Gives each stone its own picture back after the flash, so one that is not changed does not
    // keep the last flash frame.
    flash->setRestoreOriginalFrame(true);
    playSound(kChangeSound);
    for (const auto& record : group) {
        CBejeweledC* gem = getBejeweled(record.x, record.y);
        if (gem && gem->getSprite() && !flash->getFrames().empty())
            gem->getSprite()->runAction(Animate::create(flash));
    }
    float flashTime = flash->getDuration();
    // Does not count as a step end, because the timer below closes the step 0.1 s later. Four
    // frames would flash for 4 x 0.05 = 0.2 s, and the step would take 0.3 s.
    laterInWave(
        flashTime,
        [this, &group] {
            for (const auto& record : group) {
                CBejeweledC* gem = getBejeweled(record.x, record.y);
                if (gem && known(record.TID)) gem->setChange(record.TID, record.OID);
            }
        },
        false);
    laterInWave(flashTime + kChangeSettleTime, nullptr, true);
}

void CBejeweledBoardC::startReshuffle(const CCAnalysis& step) {
    // Rebuilds every cell at once, with no animation or timer. A step without a board changes
    // nothing.
    if (step.board) createBejeweledTO(*step.board);
}

// Returns null, and shows nothing, if the texture is not available.
ParticleSystem* CBejeweledBoardC::particleStars(const Point& point, const char* texture) {
    Texture2D* picture = findTexture2D(texture);
    if (!picture) return nullptr;
    ParticleSystem* stars = ParticleSystem::createWithTotalParticles(kStarCount);
    ParticleSystem::Config& c = stars->config();
    c.duration = kStarDuration;
    c.emitterMode = ParticleSystem::EmitterMode::Gravity;
    c.gravity = Point(0, 0);
    c.angle = 90;
    // A variance of 360 sends the stars out in all directions, so the base angle hardly matters.
    c.angleVar = 360;
    c.speed = 140;
    c.speedVar = 20;
    // The negative value pulls the stars back towards the centre, while the tangential value below
    // bends their paths.
    c.radialAccel = -120;
    c.radialAccelVar = 0;
    c.tangentialAccel = 30;
    c.tangentialAccelVar = 0;
    c.posVar = Point(0, 0);
    c.life = kStarLife;
    // As large as the life itself, so single stars last from about 0 to 2 s and some outlive the
    // burst step.
    c.lifeVar = 1.0f;
    c.startSpin = 0;
    c.startSpinVar = 0;
    c.endSpin = 0;
    c.endSpinVar = 2000;
    c.startColor = {0.5f, 0.5f, 0.5f, 1.0f};
    c.startColorVar = {0.5f, 0.5f, 0.5f, 1.0f};
    c.endColor = {0.1f, 0.1f, 0.1f, 0.2f};
    c.endColorVar = {0.1f, 0.1f, 0.1f, 0.2f};
    c.startSize = 25;
    c.startSizeVar = 0;
    c.endSize = ParticleSystem::kStartSizeEqualToEndSize;
    // 80 stars over a life of 1 s make 80 per second. With emission lasting 0.5 s, about 40 appear
    // in a burst.
    c.emissionRate = kStarCount / kStarLife;
    c.blendAdditive = false;
    stars->setTexture(picture);
    // Bursts end by themselves; left behind they would pile up on the view.
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(point);
    // The higher order draws the stars above the gems, which are added without one.
    addChild(stars, 10);
    return stars;
}

// ---- Move hint ----

std::optional<CCXYZ2> CBejeweledBoardC::seekEliminateBest(int colour, const ColorAdvice& advice) const {
    // Both matrices are filled anew from the cells for each call, so the advice fits the board as
    // it stands now.
    int colours[kBoardSize][kBoardSize];
    int uses[kBoardSize][kBoardSize];
    getColourMatrix(colours);
    getUseMatrix(uses);
    return CBejeweledSearch::seekEliminateBest(colours, uses, colour, &advice);
}

// Weighs each colour by the mana the role still lacks for its skills, added up over the skills.
// Empty skill slots are skipped.
ColorAdvice CBejeweledBoardC::colorAdviceFor(const Role& role) {
    ColorAdvice advice;
    for (const auto& [slot, skill] : role.m_skills) {
        if (!skill) continue;
        for (const auto& [colour, cost] : skill->m_costs) {
            auto held = role.m_mana.find(colour);
            // The mana held counts in full against each skill. With 3 held and costs of 5 and 2,
            // the needs are 2 and -1; the second is raised to 1, so the colour gets 3.
            int need = cost - (held == role.m_mana.end() ? 0 : held->second);
            advice[colour] += need >= 1 ? need : 1;
        }
    }
    return advice;
}

void CBejeweledBoardC::eliminateTip(const CCXYZ2& swap) {
    CBejeweledC* a = getBejeweled(swap.x1, swap.y1);
    CBejeweledC* b = getBejeweled(swap.x2, swap.y2);
    // A hint shows a pair, so with one gem missing neither pulses.
    if (!a || !b) return;
    for (CBejeweledC* gem : {a, b}) {
        Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(kTipGrowTime, kTipScale),
                                                               ScaleTo::create(kTipShrinkTime, 1.0f)));
        // The tag lets endEliminateTip stop this pulse without touching the gem's other actions.
        pulse->setTag(kTipActionTag);
        gem->runAction(pulse);
    }
}

// Goes through all cells, since the hinted pair is not remembered. The scale is reset because a
// pulse stopped halfway would leave its gem enlarged.
void CBejeweledBoardC::endEliminateTip() {
    for (const auto& row : m_bejeweled) {
        for (const auto& gem : row) {
            if (!gem) continue;
            gem->setScale(1.0f);
            gem->stopActionByTag(kTipActionTag);
        }
    }
}
